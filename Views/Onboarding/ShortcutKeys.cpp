/*
 * Turns one key press into the stored shortcut and switches the grab around it. start() releases
 * the grab, press() writes the new keys and stop() ends the recording by putting whatever is
 * stored in force. The application's calls sit in one static Grab, and each is tested before use
 * because it may be empty.
 */
#include "Views/Onboarding/ShortcutKeys.h"

#include "Core/Base/Settings.h"
#include "Core/Navigation/HotKeyMap.h"
#include "Views/SharedForQml.h"

#include <QApplication>
#include <QJSEngine>
#include <QKeySequence>

namespace {
ShortcutKeys::Grab& grab() {
    static ShortcutKeys::Grab g;
    return g;
}
} // namespace

ShortcutKeys& ShortcutKeys::shared() {
    static ShortcutKeys* keys = new ShortcutKeys;
    return *keys;
}

ShortcutKeys* ShortcutKeys::create(QQmlEngine*, QJSEngine*) {
    return sharedForQml(shared());
}

ShortcutKeys::ShortcutKeys(QObject* parent) : QObject(parent) {}

void ShortcutKeys::setGrab(Grab g) {
    grab() = std::move(g);
}

bool ShortcutKeys::available() const {
    return grab().hasDisplay && grab().hasDisplay();
}

void ShortcutKeys::start() {
    if (m_recording) return;
    m_recording = true;
    // Released first, so that pressing the present shortcut can be recorded instead of setting it
    // off.
    if (grab().unregister) grab().unregister();
    emit recordingChanged();
}

void ShortcutKeys::stop() {
    if (!m_recording) return;
    m_recording = false;
    emit recordingChanged();
    applySaved();
}

void ShortcutKeys::applySaved() {
    if (Settings::shared().holdsFalse(SettingKey::hotkeyEnabled)) {
        if (grab().unregister) grab().unregister();
    } else if (grab().registerSaved) {
        grab().registerSaved();
    }
}

bool ShortcutKeys::press(int qtKey, int qtModifiers, const QString& text) {
    if (!m_recording) return false;
    // Tested before the modifiers, so Ctrl+Escape cancels too; the stored keys stay and are
    // registered again.
    if (qtKey == Qt::Key_Escape) {
        stop();
        return true;
    }
    const auto code = HotKeyMap::keyCodeForQtKey(qtKey);
    // Shift alone does not count: Shift+K beeps and the recording goes on.
    const bool held = qtModifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!held || !code) {
        QApplication::beep();
        return true;
    }
    // The key's own character, not what the modifiers make of it (Ctrl+K types a control code).
    QString label = QKeySequence(qtKey).toString(QKeySequence::PortableText);
    // A key with a longer name, such as F5, takes its typed character if that is printable, else
    // it ends up stored as "?".
    if (label.size() != 1) label = text.size() == 1 && text[0].isPrint() ? text : QString();
    label = label.toUpper();
    // Written before stop(), which registers from the stored values.
    Settings::shared().apply(
        {{SettingKey::hotkeyKeyCode, qint64(*code)},
         {SettingKey::hotkeyModifiers, qint64(HotKeyMap::carbonModifiersFromQt(qtModifiers))},
         {SettingKey::hotkeyKeyLabel, label.isEmpty() ? QStringLiteral("?") : label}});
    stop();
    return true;
}
