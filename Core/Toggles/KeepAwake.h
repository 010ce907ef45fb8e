#pragma once
// The one sleep-prevention controller: holds a sleep inhibitor from the login manager while
// active, and every 15 s checks whether its stop condition has come or the battery ran low.
#include "Core/Monitor/BatteryReader.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <functional>
#include <optional>

// What ends a keep-awake. (Qt reserves `forever` as a keyword macro, so that case is
// `untilStopped`: nothing but `stop()` ends it.)
struct KeepAwakeCondition {
    enum class Kind { until, whileAppRuns, untilStopped, whileDownloading };
    Kind kind = Kind::untilStopped;
    QDateTime date;   // until
    QString bundleID; // whileAppRuns: the desktop file's identifier, when known
    QString name;     // whileAppRuns: the program's process name
    static KeepAwakeCondition until(const QDateTime& d) { return {Kind::until, d, {}, {}}; }
    static KeepAwakeCondition whileAppRuns(const QString& bundleID, const QString& name) {
        return {Kind::whileAppRuns, {}, bundleID, name};
    }
    static KeepAwakeCondition untilStopped() { return {}; }
    static KeepAwakeCondition whileDownloading() { return {Kind::whileDownloading, {}, {}, {}}; }
    bool operator==(const KeepAwakeCondition&) const = default;
};

class KeepAwake : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
    Q_PROPERTY(QString refusal READ refusal NOTIFY refusalChanged)
public:
    using Condition = KeepAwakeCondition;
    // A sleep lock: its descriptor (closing it releases it), or −1 and why none was held.
    struct Lock {
        int fd = -1;
        QString refusal;
    };

    // A download counts as running while the monitor's download rate is above this; it has ended
    // once two checks in a row (30 s) found it at or below, so a short stall does not end it.
    static constexpr double kDownloadingBytesPerSecond = 50000;

    struct Options {
        std::function<Lock()> takeInhibitor;
        // Runs the lock's taking and hands its lock back on the main thread; default: on a
        // thread of its own, so a login manager that does not answer holds nothing.
        std::function<void(std::function<Lock()>, std::function<void(Lock)>)> runAway;
        std::function<QDateTime()> now;
        std::function<bool(const QString& bundleID, const QString& name)> appRunning;
        std::function<double()> downloadRate; // bytes per second
        std::function<BatteryInfo()> battery;
        std::function<double()> batteryFloorPercent;
        int checkIntervalMs = 15000;
    };

    static KeepAwake& shared();
    // The machine's own sources for every option left empty.
    KeepAwake();
    explicit KeepAwake(Options options, QObject* parent = nullptr);
    ~KeepAwake() override;

    // On only while the lock is held: a start the login manager refuses leaves it off.
    bool active() const { return m_active; }
    // Why the last start held no lock, in words; empty after a start that held one.
    QString refusal() const { return m_refusal; }
    const Condition& condition() const { return m_condition; }
    bool holdsInhibitor() const { return m_fd >= 0; }

    // Held already, the new condition applies at once; else once the lock is given.
    void start(const Condition& c);
    Q_INVOKABLE void stop();
    // One check of the stop condition and the battery floor, as the timer runs it.
    void check();

    // The popover's ways in.
    Q_INVOKABLE void startUntilStopped() { start(Condition::untilStopped()); }
    Q_INVOKABLE void startFor(int seconds);
    Q_INVOKABLE void startWhileDownloading() { start(Condition::whileDownloading()); }

    // The login manager's "sleep:idle" block inhibitor over the system bus.
    static Lock logindInhibitor();
    static constexpr const char* kNoLoginManager =
        "No login manager (logind) runs on this computer, so Keep Awake can't hold off sleep.";
    static constexpr const char* kRefused =
        "The login manager (logind) refused to hold off sleep, so Keep Awake is off.";
    // Whether a process of that name runs (its command name or its program's file name).
    static bool processRunning(const QString& bundleID, const QString& name);

signals:
    void activeChanged();
    void refusalChanged();
    // It ended by itself (its condition came, or the battery ran low), with why, for the alert.
    void endedByItself(const QString& why);

private:
    void release();
    bool conditionEnded();
    void took(const Lock& lock);
    void begin(const Condition& c);
    void setRefusal(const QString& refusal);

    Options m_options;
    bool m_active = false;
    Condition m_condition;
    int m_fd = -1;
    QString m_refusal;
    int m_quietChecks = 0;
    QTimer m_timer;
    bool m_taking = false;             // a lock is asked for
    std::optional<Condition> m_wanted; // what starts once it is given; none: stopped meanwhile
};
