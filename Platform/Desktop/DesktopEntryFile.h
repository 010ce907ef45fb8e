#pragma once
// Reads the [Desktop Entry] group of a desktop entry file ourselves, without GLib, so an app
// whose program is missing is still listed: keys with their escapes undone and localized
// values chosen for one locale, and the program an Exec line starts.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace Platform {
// An ini-style text as desktop entries and systemd units write it: [group] lines, key=value lines,
// '#' and ';' comments. The first of a repeated key wins in `groups`; `repeated` keeps them all.
struct IniText {
    QHash<QString, QHash<QString, QString>> groups; // group → key → value
    QHash<QString, QStringList> repeated;           // "group/key" → every value, in order
};
IniText parseIni(const QString& text);

struct DesktopEntryKeys {
    QHash<QString, QString> values; // key → value, localized keys already resolved
    QString value(const QString& key) const { return values.value(key); }
    bool flag(const QString& key) const { return values.value(key) == QLatin1String("true"); }
};

// The group's keys; none when the text has no [Desktop Entry] group. `locale` is a POSIX locale
// name (de_DE.UTF-8@euro); Name[de_DE] wins over Name[de], which wins over Name.
std::optional<DesktopEntryKeys> parseDesktopEntry(const QByteArray& text, const QString& locale);
// \s, \n, \t, \r and \\ undone.
QString unescapeDesktopValue(const QString& raw);
// The first word of an Exec line, quotes and their escapes undone; empty when there is none.
QString execProgram(const QString& exec);
// The locale the session's messages use (LC_ALL, LC_MESSAGES, LANG).
QString messagesLocale();
} // namespace Platform
