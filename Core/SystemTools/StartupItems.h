#pragma once
// Everything that starts with the session or the machine: the desktop's autostart entries and
// the service units of the user's and the system's service manager, each with whether it is
// switched off, whether it runs now, who makes it and one sentence on what it does; and the
// switch that turns one on or off. No state is kept between calls: every load starts afresh.
#include "Core/Base/Shell.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

struct StartupItem {
    enum class Scope { user, allUsers, system };

    QString label;     // the file name without its extension
    QString plistPath; // the file's full path; the item's identity
    QString program;   // what it starts, as written in the file; empty when nothing
    Scope scope = Scope::user;
    bool runAtLoad = false;
    bool keepAlive = false;
    bool disabled = false;
    bool running = false;
    std::optional<int> pid;
    QString vendor;
    QString explanation;
    std::optional<QString> appPath; // the autostart entry, whose icon stands for the item
    // The file belongs to an installed package of the distribution: the system's own item.
    bool systemOwned = false;

    QString id() const { return plistPath; }
    bool isUnit() const { return plistPath.endsWith(QLatin1String(".service")); }
    bool operator==(const StartupItem&) const = default;

    static QString scopeText(Scope scope); // "Your account", "All users", "System (daemon)"
    static std::optional<Scope> scopeFromText(const QString& text);
};

namespace StartupItems {
struct Options {
    QString home;             // default: the user's home folder
    QString etcRoot = "/etc"; // /etc/xdg/autostart, /etc/systemd/{user,system}, /etc/os-release
    QString dpkgInfo = "/var/lib/dpkg/info";
    QString procRoot;    // default: Platform::procRoot()
    uint uid = uint(-1); // default: getuid()
    // Tools. Defaults: Shell::runFull, Shell::exitCode and Shell::runAsAdmin.
    std::function<ShellResult(const QString& path, const QStringList& args)> run;
    std::function<int(const QString& path, const QStringList& args)> exitCode;
    std::function<bool(const QString& script, const QStringList& parameters)> runAsAdmin;
};

QList<StartupItem> load(const Options& options = {});
// Switches one item in its own place and says whether that was accepted; re-reads nothing.
bool setEnabled(const StartupItem& item, bool enabled, const Options& options = {});

// A unit file name that may be handed to the service manager as one argument.
bool validUnitName(const QString& name);
// Who makes a job and what it does, from its label and program.
struct Explanation {
    QString vendor, text;
};
Explanation explain(const QString& label, const QString& program);
// The distribution's name from os-release (its NAME), "Linux" when it has none.
QString systemVendor(const QString& etcRoot = "/etc");
QString systemExplanation(const QString& vendor);

// The service manager's answers. Unit file states ("list-unit-files"): unit → switched off,
// for the states that say so either way. Main processes ("show -p Id,MainPID"): unit → pid.
QHash<QString, bool> parseUnitFileStates(const QString& text);
QHash<QString, int> parseMainPids(const QString& text);
// launchd's texts: its disabled list ("label" => disabled|enabled|true|false) and its job list
// (pid, last status and label, by tabs, under a header line).
QHash<QString, bool> parseDisabled(const QString& text);
QHash<QString, int> parseJobList(const QString& text);
} // namespace StartupItems
