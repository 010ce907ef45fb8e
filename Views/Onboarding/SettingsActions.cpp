/*
 * Carries out what the settings pages ask for: starting at login, export, import and reset, the
 * shortcut, the sidebar's order and the excluded folders. State lives in the shared Settings
 * rather than here, so the lists for QML are built afresh on each call. The methods that open a
 * file chooser hand over a callback and report through the given JavaScript function, which is
 * called only when a path was picked. Import and reset also bring the stored shortcut into force
 * before their message is returned.
 */
#include "Views/Onboarding/SettingsActions.h"

#include "Core/Base/SettingDefaults.h"
#include "Core/Base/Settings.h"
#include "Core/Navigation/HotKeyMap.h"
#include "Core/Onboarding/LoginItem.h"
#include "Core/Onboarding/SettingsTransfer.h"
#include "Core/Onboarding/SidebarSettings.h"
#include "Platform/Desktop/HomePlaces.h"
#include "Views/Onboarding/ShortcutKeys.h"

#include "Views/Components/FileChooser.h"
#include "Views/SharedForQml.h"
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QJSEngine>

namespace {
QString program() {
    return QCoreApplication::applicationFilePath();
}

// Sections are identified by their raw value, which also serves as the title. An unknown title
// gives an empty optional, which callers must check before use.
std::optional<Section> byTitle(const QString& title) {
    return Section::fromRawValue(title);
}

// A file or a reset may turn the shortcut off, or on, or change it: put the stored one in force
// rather than registering whatever was read.
QString afterReplacing(const SettingsTransfer::Result& r) {
    // After a failure the shortcut in force is left alone, but the message is returned either way.
    if (r.ok) ShortcutKeys::shared().applySaved();
    return r.message;
}

QList<Section::Group> storedGroups() {
    // A stored value that isn't a string is treated as an empty one, so a setting of the wrong
    // type can't upset the order.
    const QVariant v = Settings::shared().object(SettingKey::sidebarOrder);
    return Section::orderedGroups(
        SidebarList::read(v.typeId() == QMetaType::QString ? v.toString() : QString()));
}
} // namespace

SettingsActions* SettingsActions::create(QQmlEngine*, QJSEngine*) {
    static SettingsActions* actions = new SettingsActions;
    return sharedForQml(actions);
}

SettingsActions::SettingsActions(QObject* parent) : QObject(parent) {}

// Asked anew on each read and tied to this program's own path, so there is no cached flag to fall
// out of step.
bool SettingsActions::openAtLogin() const {
    return LoginItem::isEnabled(program());
}

void SettingsActions::setOpenAtLogin(bool on) {
    LoginItem::setEnabled(program(), on);
    emit openAtLoginChanged(); // the file says what happened, also when it was refused
}

namespace {
// Shared by export and import, so both start in the home folder and offer the same *.json filter.
FileRequest jsonRequest(FileRequest::Kind kind, const QString& title) {
    FileRequest r;
    r.kind = kind;
    r.title = title;
    r.folder = Platform::homeFolder();
    r.filterName = "JSON";
    r.patterns = {"*.json"};
    return r;
}
} // namespace

void SettingsActions::exportSettings(const QJSValue& done) {
    FileRequest r = jsonRequest(FileRequest::Kind::save, "Export Settings");
    r.name = SettingsTransfer::kFileName;
    // The callback holds its own copy of `done`, as it may run after this method has returned. An
    // empty list of paths means nothing was chosen, and then nothing is written or reported.
    FileChooser::shared().choose(r, this, [done](const QStringList& paths) {
        if (!paths.isEmpty())
            QJSValue(done).call({SettingsTransfer::exportTo(Settings::shared(), paths.first()).message});
    });
}

void SettingsActions::importSettings(const QJSValue& done) {
    FileChooser::shared().choose(jsonRequest(FileRequest::Kind::openFile, "Import Settings"), this,
                                 [done](const QStringList& paths) {
                                     if (!paths.isEmpty()) QJSValue(done).call({importFrom(paths.first())});
                                 });
}

QString SettingsActions::importFrom(const QString& path) {
    // The import runs first, as the argument, so afterReplacing() already finds the new values in
    // Settings when it applies the shortcut.
    return afterReplacing(SettingsTransfer::importFrom(Settings::shared(), path));
}

QString SettingsActions::resetAll() {
    return afterReplacing(SettingsTransfer::resetAll(Settings::shared()));
}

QVariantList SettingsActions::sections() const {
    QVariantList out;
    // Label and value are the same text here, because the raw value is both shown and stored.
    for (Section s : Section::allCases())
        out << QVariantMap{{"label", s.rawValue()}, {"value", s.rawValue()}};
    return out;
}

QVariantList SettingsActions::accents() const {
    QVariantList out;
    for (const SettingDefaults::Accent& a : SettingDefaults::accents()) {
        QString name = QString::fromLatin1(a.name);
        // Only the label gets a capital: a name of "blue" would show as "Blue" while its value
        // stays "blue". The name must not be empty, since its first character is accessed.
        name[0] = name[0].toUpper();
        out << QVariantMap{
            {"label", name}, {"value", QString::fromLatin1(a.name)}, {"color", QColor::fromRgb(a.light)}};
    }
    return out;
}

QString SettingsActions::shortcutText() const {
    return HotKeyMap::displayString(Settings::shared());
}

void SettingsActions::resetShortcut() {
    // The list of new values is empty and the three keys go in one call, so key code, modifiers
    // and label are handled together.
    Settings::shared().apply(
        {}, {SettingKey::hotkeyKeyCode, SettingKey::hotkeyModifiers, SettingKey::hotkeyKeyLabel});
}

// Flattens the groups into one list, in stored order. "first" and "last" mark the group's edges:
// in a group of three they are true at index 0 and index 2, and in a group of one both are true on
// the same row.
QVariantList SettingsActions::sidebarRows() const {
    const QVariant v = Settings::shared().object(SettingKey::sidebarHidden);
    const QStringList hidden = SidebarList::read(v.typeId() == QMetaType::QString ? v.toString() : QString());
    QVariantList out;
    for (const Section::Group& g : storedGroups())
        for (qsizetype i = 0; i < g.members.size(); ++i) {
            const Section s = g.members[i];
            out << QVariantMap{{"title", s.rawValue()},
                               {"symbol", s.symbol()},
                               {"group", g.title},
                               {"first", i == 0},
                               {"last", i == g.members.size() - 1},
                               {"shown", !hidden.contains(s.rawValue())},
                               {"locked", s == Section::settings}};
        }
    return out;
}

void SettingsActions::setHidden(const QString& title, bool hide) {
    // The settings section can't be hidden, matching its "locked" row, since hiding it would take
    // away the way back to this page. Unknown titles are ignored too.
    if (auto s = byTitle(title); s && *s != Section::settings)
        SidebarSettings::setHidden(Settings::shared(), *s, hide);
}

void SettingsActions::move(const QString& title, int offset) {
    const auto s = byTitle(title);
    if (!s) return;
    // The index counts within the section's own group, and only that group's members are passed
    // on. Using the stored order keeps the index in line with what sidebarRows() shows.
    for (const Section::Group& g : storedGroups())
        if (const qsizetype i = g.members.indexOf(*s); i >= 0)
            SidebarSettings::move(Settings::shared(), g.members, int(i), offset);
}

void SettingsActions::resetSidebar() {
    // All three settings change in one call. The hidden and order lists become empty strings,
    // while the collapsed state gets its own default text.
    Settings::shared().apply({{SettingKey::sidebarHidden, QString()},
                              {SettingKey::sidebarOrder, QString()},
                              {SettingKey::sidebarCollapsed, SidebarCollapse::defaultRaw()}});
}

void SettingsActions::chooseFolder(const QJSValue& done) {
    FileRequest r;
    r.kind = FileRequest::Kind::folder;
    r.title = "Choose a Folder";
    FileChooser::shared().choose(r, this, [done](const QStringList& paths) {
        // The path is made absolute and tidied before it is reported: "/srv/a/../b/" becomes
        // "/srv/b", the form addExcluded() stores.
        if (!paths.isEmpty()) QJSValue(done).call({QDir::cleanPath(QDir(paths.first()).absolutePath())});
    });
}

void SettingsActions::addExcluded(const QString& path) {
    // A relative path would depend on the current folder, so only absolute ones are accepted.
    if (path.isEmpty() || !QDir::isAbsolutePath(path)) return;
    QStringList list = Settings::shared().stringList(SettingKey::storageExcluded);
    const QString clean = QDir::cleanPath(path);
    // Compared after cleaning, so "/data/" isn't added when "/data" is already there, and nothing
    // is written.
    if (list.contains(clean)) return;
    Settings::shared().set(SettingKey::storageExcluded, list << clean);
}

void SettingsActions::removeExcluded(const QString& path) {
    QStringList list = Settings::shared().stringList(SettingKey::storageExcluded);
    // The match is on the exact text, so the path must be given as stored. Settings are written
    // only when at least one entry was removed.
    if (list.removeAll(path)) Settings::shared().set(SettingKey::storageExcluded, list);
}
