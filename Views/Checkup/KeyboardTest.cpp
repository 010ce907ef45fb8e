/*
 * Watches key events through an event filter on the application between start and stop, and
 * collects their scan codes in sets. eventFilter decides what is counted and what is held back,
 * record sorts the code and may give the verdict, and the getters read the set of drawn keys.
 * Stopping keeps the collected keys; clear empties them.
 */
#include "KeyboardTest.h"

#include "CheckupPageModel.h"
#include "Core/Checkup/HardwareTests.h"

#include <QCoreApplication>
#include <QKeyEvent>

KeyboardTest::KeyboardTest(QObject* parent) : QObject(parent) {}

KeyboardTest::~KeyboardTest() {
    stop();
}

QVariantList KeyboardTest::pressedList() const {
    QVariantList out;
    for (quint16 c : m_pressed)
        out << int(c);
    return out;
}

QString KeyboardTest::countText() const {
    return HardwareTests::keyCountText(m_pressed);
}

void KeyboardTest::start() {
    if (m_active) return;
    m_active = true;
    qApp->installEventFilter(this);
    emit activeChanged();
}

void KeyboardTest::stop() {
    if (!m_active) return;
    m_active = false;
    qApp->removeEventFilter(this);
    emit activeChanged();
}

void KeyboardTest::clear() {
    m_pressed.clear();
    m_others.clear();
    emit pressedChanged();
}

namespace {
bool isModifier(int key) {
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_CapsLock:
        return true;
    default:
        return false;
    }
}
} // namespace

bool KeyboardTest::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // A key event reaches its window first and its items after; it is counted at the window.
    const bool atWindow = watched->isWindowType();
    if (isModifier(key->key())) {
        // Modifiers light up on pressing and on releasing, and keep working.
        if (type != QEvent::ShortcutOverride && atWindow) record(key->nativeScanCode());
        return false;
    }
    if (type == QEvent::KeyPress && atWindow) record(key->nativeScanCode());
    if (type == QEvent::ShortcutOverride) {
        // Claimed, so no shortcut fires; the press that follows is then swallowed here.
        event->accept();
        return true;
    }
    // Returning true stops a press from reaching its target. A release is let through, and for
    // keys other than modifiers it is not counted.
    return type == QEvent::KeyPress;
}

void KeyboardTest::record(quint32 nativeScanCode) {
    // Sets make repeats harmless: holding a key down sends many presses but adds its code once.
    // Codes without a drawn key are kept apart, so they cannot affect the completeness check.
    if (auto code = HardwareTests::codeForKeycode(nativeScanCode))
        m_pressed.insert(*code);
    else
        m_others.insert(nativeScanCode);
    emit pressedChanged();
    CheckupPageModel& checkup = CheckupPageModel::shared();
    // The contains check keeps a verdict the user has already given, good or bad.
    if (HardwareTests::keyboardComplete(m_pressed) && !checkup.manualTests().contains("Keyboard"))
        checkup.setManualTest("Keyboard", true);
}
