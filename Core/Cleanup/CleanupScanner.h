#pragma once
// Finds removable clutter in the home folder by category, and removes what the user ticked:
// to the Trash with a restore record, by offloading cloud copies, or by emptying the Trash.
#include "Core/Cleanup/CleanupTypes.h"

#include <QStringList>
#include <functional>
#include <memory>

class CloudProvider;

class CleanupScanner {
public:
    // How an administrator run went: its exit status, and why it never reached its script when
    // it did not (no prompt program, no authentication agent), empty otherwise.
    struct AdminOutcome {
        int exitCode = 0;
        QString problem;
        AdminOutcome(int code = 0, QString why = {}) : exitCode(code), problem(std::move(why)) {}
    };
    struct Options {
        QString home;
        QString cacheDir;            // $XDG_CACHE_HOME
        QString stateDir;            // $XDG_STATE_HOME
        QString dataDir;             // $XDG_DATA_HOME: the Trash is its "Trash"
        QString configDir;           // $XDG_CONFIG_HOME
        QString downloads;           // the XDG download folder
        QStringList applicationDirs; // where desktop entries name the apps
        QString crashDir = QStringLiteral("/var/crash");
        QString journalDir = QStringLiteral("/var/log/journal");
        QString aptArchives = QStringLiteral("/var/cache/apt/archives");
        uint uid = 0;
        qint64 now = 0; // seconds since 1970; 0: the current time
        std::function<qint64(const QString&)> sizeOf;
        std::function<bool(const QString& path, QString* inTrash)> moveToTrash;
        std::function<AdminOutcome(const QString& script)> runAdmin;
        std::shared_ptr<CloudProvider> cloud;

        // This session's folders, from the environment and the home folder.
        static Options system();
        // Every folder at its default place below `home`, as a desktop without XDG variables.
        static Options inHome(const QString& home);
    };
    struct CleanResult {
        qint64 total = 0;    // what the volume gained, and what the moves to the Trash will free
        QStringList handled; // the items dealt with; the others are still where they were
        QStringList reasons; // why the others stayed, one sentence each, without repeats
        int movedToTrash = 0;
        int leftInTrash = 0; // of those moved, the ones still in the Trash when the run ended
    };

    explicit CleanupScanner(Options options = Options::system());

    QList<CleanupCategory> scan() const;
    // The app caches, largest first: the cache folder's children of 1 MB or more that no other
    // category reports, and each Flatpak app's cache.
    QList<CleanupItem> appCaches() const;
    CleanResult clean(const QList<CleanupItem>& items) const;
    QString prettyName(const QString& name) const;

    QString trashPath() const;
    // The Trash's own category as measured now: none when the Trash is empty.
    QList<CleanupCategory> trashCategory() const;
    const Options& options() const { return m_o; }
    static constexpr const char* kAptScript = "/usr/bin/apt-get clean";

    // The bytes removing a path gives back to its volume (hard-linked files only with their last
    // name inside); an item that is itself a link measures 0.
    static qint64 allocatedSize(const QString& path);

private:
    QList<CleanupItem> children(const QString& folder, qint64 minSize, const QStringList& skip,
                                bool select) const;
    QString place(const QString& relative) const;
    QList<CleanupItem> table(const QList<std::pair<QString, QString>>& rows, qint64 above, bool select) const;
    QList<CleanupItem> logs() const;
    bool downloadsUsable() const;
    bool actionAllowed(const CleanupItem& item) const;
    QStringList roots() const;
    Options m_o;
};
