#pragma once
// The alert engine: it reads the live readings after every monitor tick and the apps after every
// process sample, fires the rules that hold through one `fire` with a per-key cool-down, keeps
// the event log (AlertEventLog), posts notifications outside quiet hours and publishes the
// current strain; the slow checks live in AlertSlowChecks. Main thread only; the slow checks hop
// back before they touch it.
#include "Core/Alerts/AlertEventLog.h"
#include "Core/Alerts/AlertRules.h"
#include "Core/Alerts/AlertSlowChecks.h"
#include "Core/Fans/SSDInfo.h"
#include "Core/Monitor/BatteryReader.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

struct AppGroup;
class Settings;
class SystemMonitor;

class AlertEngine : public QObject, private AlertSlowChecks::Host {
    Q_OBJECT
    Q_PROPERTY(QVariantList events READ eventsList NOTIFY eventsChanged)
    // Empty while nothing is strained.
    Q_PROPERTY(QString strained READ strainedText NOTIFY strainedChanged)
    Q_PROPERTY(double generalBluetoothLevel READ generalBluetoothLevel NOTIFY changed)
public:
    using Event = AlertEvent;
    using BTDevice = AlertBTDevice;

    // The readings one evaluation looks at, as the monitor published them.
    struct Readings {
        int pressure = 1;
        double swapUsed = 0;
        std::optional<double> rootFree; // the startup volume's space for important use
        BatteryInfo battery;
        std::optional<double> cpuTemp;
        std::optional<SSDInfo> firstSsd;
    };

    // The slow checks' sources (the settings, the free-space trend, Bluetooth, the echo service,
    // the network path), then what the engine itself reads and posts through.
    struct Options : AlertSlowChecks::Sources {
        std::function<QDateTime()> now;
        QString logFile; // alerts.json in the data folder
        // Whether notifications can be posted at all (a session bus is connected).
        std::function<bool()> hasBundle;
        std::function<void(const QString& title, const QString& body, const QString& rule)> post;
        std::function<void()> requestPermission;
        std::function<double()> cores;
    };

    static constexpr double cooldown = 1800;

    static AlertEngine& shared();
    explicit AlertEngine(Options options, QObject* parent = nullptr);
    ~AlertEngine() override;

    static const QList<AlertRule>& rules() { return AlertRules::all(); }
    static Section section(const QString& ruleID) { return AlertRules::sectionFor(ruleID); }

    Q_INVOKABLE bool isOn(const QString& rule) const override;
    Q_INVOKABLE double threshold(const QString& rule) const override;
    Q_INVOKABLE void setOn(const QString& rule, bool on);
    Q_INVOKABLE void setThreshold(const QString& rule, double value);
    Q_INVOKABLE QString thresholdText(const QString& rule) const;
    Q_INVOKABLE void requestPermission();
    Q_INVOKABLE void clearHistory();
    // The alerts page's test: logged and posted past any cool-down.
    Q_INVOKABLE void sendTest();
    double generalBluetoothLevel() const { return threshold("btLow"); }
    bool inQuietHours() const;

    void fire(const QString& rule, const std::optional<QString>& key, const QString& title,
              const QString& body, bool force) override;

    void evaluate(SystemMonitor& monitor);
    // `backgroundSample` asks the process sampler for one sample while nothing holds it.
    void evaluate(const Readings& r, const std::function<void()>& backgroundSample = {});
    void evaluateApps(const QList<AppGroup>& groups, double interval);
    // A network path update, on the main thread.
    void setOnline(bool online);

    const QList<Event>& events() const { return m_log.events(); }
    const std::optional<QString>& strained() const { return m_strained; }
    QString strainedText() const { return m_strained.value_or(QString()); }
    QVariantList eventsList() const;
    QString logFile() const { return m_log.path(); }

    static Readings readingsOf(const SystemMonitor& monitor);

signals:
    void eventsChanged();
    void strainedChanged();
    void changed();

private:
    bool hasFired(const QString& key) const override { return m_lastFired.contains(key); }
    QDateTime now() const;

    Options m_options;
    AlertEventLog m_log;
    std::optional<QString> m_strained;
    QHash<QString, QDateTime> m_lastFired;
    std::optional<QDateTime> m_hotSince;
    QHash<QString, int> m_appHighCount;
    QHash<QString, QList<std::pair<QDateTime, double>>> m_appMemory;
    QDateTime m_lastProcessTick;
    std::unique_ptr<AlertSlowChecks> m_slow;
};
