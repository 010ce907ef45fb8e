#pragma once
// The installed apps: every desktop entry the menus show, with its owner (dpkg, Flatpak or the
// user), version, running state and last use; what an app left in the user's folders; and its
// removal through its owner, with the chosen leftovers moved to the Trash afterwards. The listing
// is in AppsScanner.cpp, the leftovers and the removal in files of their own.
#include "Core/Cleanup/InstalledApp.h"
#include "Platform/Tools/ToolRunner.h"

#include <QByteArray>
#include <QStringList>
#include <functional>

class AppsScanner {
public:
    using ToolRunner =
        std::function<Platform::ToolResult(const QString& path, const QStringList& args, int timeoutMs)>;
    struct FlatpakInstallation {
        QString root; // /var/lib/flatpak, ~/.local/share/flatpak
        bool system = true;
    };
    struct Options {
        QStringList applicationDirs; // each $XDG_DATA_DIRS/applications in order, then $XDG_DATA_HOME's
        QList<FlatpakInstallation> flatpaks;
        QString snapEntries = QStringLiteral("/var/lib/snapd/desktop/applications");
        QString snapFiles = QStringLiteral("/var/lib/snapd/snaps");
        // The entry this program writes so the desktop hands it its links; it is no app of the
        // user's to remove, so it is left out.
        QString ownEntry;
        QString home, dataHome, cacheHome, configHome, stateHome;
        QString dpkgInfo = QStringLiteral("/var/lib/dpkg/info");
        QString procRoot; // empty: the process table's own root
        qint64 uid = 0;
        QString locale;
        ToolRunner runTool;
        // The administrator script's run: its exit status, or why the prompt never ran it.
        std::function<Platform::ToolResult(const QString& script, const QStringList& parameters)> runAdmin;
        std::function<bool(const QString& path)> moveToTrash;
        std::function<void(qint32 pid, quint64 startTicks)> terminate;
        std::function<qint64(const QString& path)> sizeOf;

        // This session's folders, tools and runners.
        static Options system();
    };
    // What removing an app takes, worked out before anything is asked.
    struct RemovalPlan {
        bool allowed = false;
        QStringList packages; // dpkg: every package the package manager would remove
        QString detail;       // the confirmation's sentence about the owner; empty for the Trash
    };

    explicit AppsScanner(Options options = Options::system());

    // Blocking; sorted by name; every size -1.
    QList<InstalledApp> list() const;
    // One record per package of the name-sorted list; the package's other entries named in it.
    static QList<InstalledApp> onePerPackage(const QList<InstalledApp>& apps);
    // Allocated bytes of what the app's owner installed. Blocking.
    qint64 measure(const InstalledApp& app) const;
    QList<Leftover> leftovers(const InstalledApp& app) const;
    RemovalPlan plan(const InstalledApp& app) const;
    // Removes the app through its owner (`confirmed`: the packages the user agreed to), then moves
    // the chosen leftovers to the Trash. True when the app itself went. Blocking. When the
    // administrator prompt itself failed, `problem` receives why (Shell::adminPromptProblem).
    bool uninstall(const InstalledApp& app, const QList<Leftover>& chosen, const QStringList& confirmed = {},
                   QString* problem = nullptr) const;

    static bool isAppleSilicon();
    // The first bytes of an executable: whether it holds x86-64 code only (judged on Apple
    // silicon only).
    static bool isIntelOnly(const QByteArray& head, bool appleSilicon);
    // Whether an app's name may name a folder of its own in the user's shared data folders.
    static bool isLeftoverName(const QString& name);
    static constexpr const char* kRemoveScript = "/usr/bin/apt-get remove -y \"$1\"";
    static constexpr const char* kFeedKey = "X-SUFeedURL";

    const Options& options() const { return m_o; }

private:
    struct Candidate {
        QString path, kind;
        bool exact;
    };
    QList<Candidate> leftoverPlaces(const InstalledApp& app) const;
    void terminateRunning(const InstalledApp& app) const;
    bool removeOwned(const InstalledApp& app, const QStringList& confirmed, QString* problem) const;
    Options m_o;
};
