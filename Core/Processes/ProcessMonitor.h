#pragma once
// The process sampler: while a view holds it, it lists every process, turns the kernel's
// cumulative counters into rates between two samples, groups the processes into apps, notices
// the ones that ended, and publishes all of it on the main thread.
#include "Core/Processes/AppResolver.h"
#include "Core/Processes/ProcessTypes.h"

#include <QHash>
#include <QObject>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

class SamplingRun;

// One process: its pid and its start, so that a reused pid is another process.
struct ProcessKey {
    qint32 pid = 0;
    quint64 start = 0;
    bool operator==(const ProcessKey&) const = default;
};
inline size_t qHash(const ProcessKey& k, size_t seed = 0) {
    return qHashMulti(seed, k.pid, k.start);
}

class ProcessMonitor : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList rows READ rowsList NOTIFY rowsChanged)
    Q_PROPERTY(QVariantList groups READ groupsList NOTIFY groupsChanged)
    Q_PROPERTY(QVariantList recentlyEnded READ recentlyEndedList NOTIFY recentlyEndedChanged)
    Q_PROPERTY(QDateTime lastUpdate READ lastUpdate NOTIFY lastUpdateChanged)
    Q_PROPERTY(bool energyInWatts READ energyInWatts NOTIFY energyInWattsChanged)

public:
    enum class KillResult { done, notPermitted, failed };
    Q_ENUM(KillResult)

    // What the kernel's per-process accounting adds to the listing; none when it cannot be asked.
    struct Resources {
        quint64 energy = 0; // billed energy in nanojoules; this system reports none
        quint64 disk = 0;   // bytes read plus written over the process's life
        quint64 wakeups = 0;
    };
    struct Options {
        std::function<std::optional<QList<Platform::ProcessEntry>>()> list;
        std::function<std::optional<Resources>(const Platform::ProcessEntry&)> resources;
        AppResolver::Options apps;
        std::function<QDateTime()> clock;  // the sample's time (lastUpdate, ended records)
        std::function<double()> monotonic; // the spans rates are computed over
        std::function<void(double)> sleep; // replaces the pause between samples
        // On the sampling queue when no run follows a sample (a run ended, a background
        // sample): the listing lets go of what it keeps between listings.
        std::function<void()> idle;
        std::optional<qint64> ownUid; // default: this program's user
    };
    // The engines each published sample feeds on the main thread, in this order.
    struct Consumers {
        std::function<void(const QList<AppGroup>&, double interval)> evaluateApps; // AlertEngine.evaluateApps
        std::function<void(const QList<AppGroup>&, double interval)> recordApps;   // HistoryStore.recordApps
    };
    // Sends a signal to the process with the start given; 0 or an errno value.
    using Signaller = std::function<int(qint32 pid, int signal, std::optional<quint64> startTicks)>;

    explicit ProcessMonitor(QObject* parent = nullptr);
    explicit ProcessMonitor(Options options, QObject* parent = nullptr);
    ~ProcessMonitor() override;

    Q_INVOKABLE void retain();
    Q_INVOKABLE void release();
    void start();
    // One sample while nothing holds the sampler (the alert engine's request).
    void backgroundSample();
    // The system monitor's tick: a run under way takes its samples in step with it, so that a
    // window showing both redraws once per tick. Any thread: the ticks come from the monitor's queue.
    void nudge();
    void setConsumers(Consumers c) { m_consumers = std::move(c); }

    const QList<ProcessRow>& rows() const { return m_rows; }
    const QList<AppGroup>& groups() const { return m_groups; }
    const QList<EndedProcess>& recentlyEnded() const { return m_recentlyEnded; }
    QDateTime lastUpdate() const { return m_lastUpdate; }
    bool energyInWatts() const { return m_energyInWatts; }
    int observers() const;
    int generation() const;
    static constexpr double interval = 2.0;

    static std::optional<QDateTime> startTime(qint32 pid);
    static KillResult quit(qint32 pid, bool force, std::optional<quint64> startTicks = {},
                           const Signaller& signaller = {});
    static KillResult quit(const AppGroup& group, bool force, const Signaller& signaller = {});

    // The sampling steps, on the sampler's queue; tests call them directly while no run is on.
    void sample();
    QList<EndedProcess> trackEnded(const QList<ProcessRow>& rows, const QDateTime& now, bool detect);
    QList<AppGroup> group(const QList<ProcessRow>& rows);
    QString displayName(const QString& path, const std::optional<QString>& bundle);

    QVariantList rowsList() const;
    QVariantList groupsList() const;
    QVariantList recentlyEndedList() const;

signals:
    void rowsChanged();
    void groupsChanged();
    void recentlyEndedChanged();
    void lastUpdateChanged();
    void energyInWattsChanged();

private:
    struct LiveInfo {
        QString name, path;
        std::optional<QString> bundle;
        QString user;
        std::optional<QDateTime> started;
        bool wasApp = false;
        double peakCPU = 0;
        qint32 pid = 0;
        quint64 seen = 0; // the last sample that listed the process
    };
    struct Peak {
        double cpu = 0, mem = 0;
    };
    struct Publication {
        QList<ProcessRow> rows;
        QList<AppGroup> groups;
        QList<EndedProcess> ended;
        double elapsed = 0;
        bool watts = false;
        QDateTime now;
    };
    void loop(int token);
    void publish(const Publication& p);
    QString bundleName(const QString& bundle);
    std::optional<QString> scriptOf(const Platform::ProcessEntry& e) const;

    Options m_options;
    Consumers m_consumers;
    // Published, main thread.
    QList<ProcessRow> m_rows;
    QList<AppGroup> m_groups;
    QList<EndedProcess> m_recentlyEnded;
    QDateTime m_lastUpdate;
    bool m_energyInWatts = false;
    // Sampling state, the queue's only.
    AppResolver m_apps;
    QHash<ProcessKey, double> m_lastCPU;
    QHash<ProcessKey, quint64> m_lastEnergy, m_lastWakeups, m_lastDisk;
    QHash<ProcessKey, Peak> m_peaks;
    QHash<ProcessKey, LiveInfo> m_liveInfo;
    quint64 m_samples = 0; // samples tracked, the last one numbering what it listed
    bool m_sawBilledEnergy = false;
    std::optional<double> m_lastTime; // monotonic seconds
    QHash<QString, QString> m_nameCache;
    qint64 m_ownUid = 0;
    std::unique_ptr<SamplingRun> m_run; // last: its destructor waits for a running sample
};
