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
        // The administrator script's exit status.
        std::function<int(const QString& script)> runAdmin;
        std::shared_ptr<CloudProvider> cloud;

        // This session's folders, from the environment and the home folder.
        static Options system();
        // Every folder at its default place below `home`, as a desktop without XDG variables.
        static Options inHome(const QString& home);
    };
    struct CleanResult {
        qint64 total = 0;
        QStringList handled; // the items dealt with; the others are still where they were
    };

    explicit CleanupScanner(Options options = Options::system());

    QList<CleanupCategory> scan() const;
    // The app caches, largest first: the cache folder's children of 1 MB or more that no other
    // category reports, and each Flatpak app's cache. Space Hogs shows their sum as its figure,
    // so both screens count the same folders the same way.
    QList<CleanupItem> appCaches() const;
    CleanResult clean(const QList<CleanupItem>& items) const;
    QString prettyName(const QString& name) const;

    QString trashPath() const;
    // The Trash's own category as measured now: none when the Trash is empty.
    QList<CleanupCategory> trashCategory() const;
    const Options& options() const { return m_o; }
    static constexpr const char* kAptScript = "/usr/bin/apt-get clean";

    // Allocated bytes of a path; an item that is itself a link measures 0.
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
