#pragma once
// The programs this computer starts on its own, as the malware check examines them: the items of
// the startup list (autostart entries and systemd units, under the titles that list gives them)
// and the user's crontab, each with the program and the arguments it really starts.
#include <QList>
#include <QString>
#include <QStringList>

struct StartupItem;

struct LaunchItem {
    enum Scope { user, allUsers, system };
    QString label;
    QString file;          // the entry or unit file; empty for a crontab line
    QString program;       // absolute when it could be resolved
    QStringList arguments; // the whole command line, the program first
    QStringList says;      // an autostart entry's names and the other files it names
    Scope scope = user;
    bool isUnit = false; // a systemd unit (stopped by name when removed)
    bool operator==(const LaunchItem&) const = default;
};

namespace LaunchItems {
// An autostart entry's Exec= value split by the desktop entry rules; field codes dropped.
QStringList splitExec(const QString& exec);
// A unit's ExecStart= value split by systemd's rules; the prefixes -@:+! dropped.
QStringList splitExecStart(const QString& value);
// A bare program name as found in /usr/local/bin, /usr/bin or /bin; a path is kept as it is.
QString resolve(const QString& program);

// An item of the startup list with the command line its file holds.
LaunchItem fromStartupItem(const StartupItem& item);
// One item per command line of `crontab -l`.
QList<LaunchItem> crontab(const QString& output);
} // namespace LaunchItems
