#pragma once
// The per-process network sampler: while a view holds it, it reads each process's cumulative
// byte counters, turns them into rates between samples, sums them per app name with totals
// since the run started, and publishes the per-app list and the per-pid rates.
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

class SamplingRun;

struct AppTraffic {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(double downRate MEMBER downRate)
    Q_PROPERTY(double upRate MEMBER upRate)
    Q_PROPERTY(double totalDown MEMBER totalDown)
    Q_PROPERTY(double totalUp MEMBER totalUp)
public:
    QString name;
    QList<qint32> pids;
    double downRate = 0;
    double upRate = 0;
    double totalDown = 0;
    double totalUp = 0;
    bool operator==(const AppTraffic&) const = default;
};

struct PidRates {
    double down = 0, up = 0;
    bool operator==(const PidRates&) const = default;
};

class AppNetworkMonitor : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList apps READ appsList NOTIFY appsChanged)

public:
    struct Options {
        // The statistics tool's logging output ("name.pid,bytes_in,bytes_out" lines); none
        // when it could not be read. Default: the kernel's TCP sockets.
        std::function<std::optional<QString>()> nettop;
        std::function<double()> monotonic;
        std::function<void(double)> sleep;
    };

    explicit AppNetworkMonitor(QObject* parent = nullptr);
    explicit AppNetworkMonitor(Options options, QObject* parent = nullptr);
    ~AppNetworkMonitor() override;

    Q_INVOKABLE void retain();
    Q_INVOKABLE void release();
    void start();

    const QList<AppTraffic>& apps() const { return m_apps; }
    // A first list has been published (possibly empty: no app used the network meanwhile).
    bool measured() const { return m_measured; }
    const QHash<qint32, PidRates>& byPid() const { return m_byPid; }
    int observers() const;
    int generation() const;
    static constexpr double interval = 2.0;
    static QString prettyName(const QString& name);

    // One sample, on the sampler's queue; tests call it directly while no run is on.
    void sample();
    // Forgets the run's baselines and totals, as a run's start does.
    void resetRun();

    QVariantList appsList() const;

signals:
    void appsChanged();
    void byPidChanged();

private:
    struct Pair {
        double down = 0, up = 0;
    };
    void loop(int token);

    Options m_options;
    QList<AppTraffic> m_apps;
    bool m_measured = false;
    QHash<qint32, PidRates> m_byPid;
    // The run's state, the queue's only.
    QHash<QString, Pair> m_last;
    QHash<QString, Pair> m_totals;
    QStringList m_totalOrder;
    std::optional<double> m_lastTime;
    std::unique_ptr<SamplingRun> m_run;
};

Q_DECLARE_METATYPE(AppTraffic)
