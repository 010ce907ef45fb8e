#pragma once
// Finds newer versions of the installed apps: packaged apps through their package manager
// (without root and, for apt, without the network), the others through the update feed their
// entry declares. Runs only when asked; nothing is kept between launches.
#include "Core/Cleanup/AppsScanner.h"

#include <QDateTime>
#include <QObject>
#include <QUrl>
#include <functional>
#include <optional>

class SerialQueue;

struct AppUpdate {
    enum class Source { feed, appStore };
    QString path;
    QString name;
    QString installed;
    QString latest;
    Source source = Source::feed;
    std::optional<QString> storeURL;
    std::optional<QString> notes;
    QString sourceLabel() const;
    bool operator==(const AppUpdate&) const = default;
};

class AppUpdateChecker : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool checking READ checking NOTIFY checkingChanged)
    Q_PROPERTY(int checked READ checked NOTIFY progressChanged)
    Q_PROPERTY(int total READ total NOTIFY progressChanged)
    Q_PROPERTY(QDateTime lastCheck READ lastCheck NOTIFY lastCheckChanged)
public:
    using Fetch = std::function<void(const QUrl&, std::function<void(std::optional<QByteArray>)>)>;
    struct Options {
        std::function<QList<InstalledApp>()> apps;
        AppsScanner::ToolRunner runTool;
        Fetch fetch; // completions on the main thread
        std::function<bool(const QString& uri)> openURL;
        std::function<bool(const QString& entry)> launch;
        bool askRemotes = true; // Flatpak's and snapd's lists of updates come over the network
        static Options system(QObject* owner);
    };

    static AppUpdateChecker& shared();
    explicit AppUpdateChecker(Options options, QObject* parent = nullptr);
    ~AppUpdateChecker() override;

    const QList<AppUpdate>& updates() const { return m_updates; }
    bool checking() const { return m_checking; }
    int checked() const { return m_checked; }
    int total() const { return m_total; }
    QDateTime lastCheck() const { return m_lastCheck; }

    void check();
    void open(const AppUpdate& update) const;

    // Whether version a is newer than b by their leading dotted numbers.
    static bool isNewer(const QString& a, const QString& b);
    static constexpr int kInFlight = 6;

signals:
    void updatesChanged();
    void checkingChanged();
    void progressChanged();
    void lastCheckChanged();

private:
    struct Pending {
        InstalledApp app;
        QUrl feed;
    };
    void begin(const QList<InstalledApp>& apps, QList<AppUpdate> found, QList<Pending> feeds);
    void pump();
    void finishOne(const Pending& p, const std::optional<QByteArray>& body);
    void finish();
    Options m_o;
    std::unique_ptr<SerialQueue> m_queue;
    QList<AppUpdate> m_updates;
    QList<AppUpdate> m_found;
    QList<Pending> m_waiting;
    int m_inFlight = 0;
    bool m_checking = false;
    int m_checked = 0;
    int m_total = 0;
    QDateTime m_lastCheck;
};
