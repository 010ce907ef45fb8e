#pragma once
// The malware check: a read-only look at where unwanted software settles here (programs started
// on their own, settings and program folders, installed apps, browser policies and extensions),
// most severe first. It blocks while it reads and waits for its tools; callers run it off the
// main thread.
#include "Core/Security/LaunchItems.h"
#include "Core/Security/ThreatFinding.h"
#include "Core/SystemTools/StartupItems.h"
#include "Platform/Tools/ToolRunner.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <functional>
#include <optional>

namespace ThreatCheck {

struct App {
    QString path;
    QString name;
    QString bundleID;
};

struct Options {
    QString home; // empty: the user's home folder
    // Empty: the XDG folders of the user's home when `home` is empty, else .config and
    // .local/share below `home`.
    QString configHome, dataHome;
    QString etcRoot = QStringLiteral("/etc");
    QString optRoot = QStringLiteral("/opt");
    QString usrRoot = QStringLiteral("/usr");
    QString dpkgInfo = QStringLiteral("/var/lib/dpkg/info");
    // Runs a tool by its conventional path with standard error merged.
    std::function<Platform::ToolResult(const QString& path, const QStringList& args)> run;
    // The startup list, as the Startup Items screen shows it; default: StartupItems::load over
    // the roots above. The user's crontab is read beside it.
    std::function<QList<StartupItem>()> startupItems;
    // The installed apps; default: the desktop's application entries.
    std::function<QList<App>()> apps;
};

QList<ThreatFinding> run(const Options& options = {});

// The launch items examined: the startup list's own items (the system's skipped), then the
// user's crontab lines.
QList<LaunchItem> launchItems(const Options& options);
// The program an item really starts, looking through a shell wrapper.
QString effectiveProgram(const LaunchItem& item);
// The first known-adware name found in the text, lower-cased; none when none is.
std::optional<QString> matchAdware(const QString& text);
const QStringList& adwareNames();
// The configuration profiles a `profiles list` answer names.
int countProfiles(const QString& output);
// Every path the installed packages own, from dpkg's file lists.
QSet<QString> packageFiles(const QString& dpkgInfo);

} // namespace ThreatCheck
