#pragma once
// The app that owns a process: the desktop entry that claims it (its app unit, else the entry
// whose program it runs), with the entry's name and the entry as the path whose icon stands for
// it; outside any entry the caller's name and the executable itself.
#include "Core/Processes/AppResolver.h"

#include <QHash>
#include <QMetaType>
#include <memory>
#include <mutex>
#include <optional>

struct AppIdentityInfo {
    QString name;
    std::optional<QString> bundle;
    std::optional<QString> iconPath;
    bool operator==(const AppIdentityInfo&) const = default;
};

class AppIdentity {
public:
    struct Options {
        QString procRoot; // empty: the proc root at each call
        std::function<QList<Platform::DesktopEntry>()> entries;
    };
    explicit AppIdentity(Options options = {});
    ~AppIdentity();

    // Any thread.
    static AppIdentityInfo name(qint32 pid, const QString& fallback);
    AppIdentityInfo identify(qint32 pid, const QString& fallback);

private:
    static AppIdentity& shared();
    std::optional<QString> bundleOf(qint32 pid, const QString& executable);

    Options m_options;
    std::mutex m_lock; // the name cache
    QHash<QString, QString> m_nameCache;
    std::mutex m_resolverLock;
    std::unique_ptr<AppResolver> m_resolver;
};

Q_DECLARE_METATYPE(AppIdentityInfo)
