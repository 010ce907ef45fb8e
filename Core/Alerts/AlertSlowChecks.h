#pragma once
// The alert engine's slow checks: the free-space forecast, the internet connection, the public
// address and the Bluetooth batteries, each paced by its own clock and fired through the engine.
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class AlertEngine;
struct AlertBTDevice;
class PathMonitor;
class PublicAddress;

class AlertSlowChecks {
public:
    // `engine` owns the checks and outlives them.
    explicit AlertSlowChecks(AlertEngine& engine);
    ~AlertSlowChecks();

    // At most one forecast a day, while space runs out within the rule's days.
    void diskForecast(const std::optional<double>& rootFree, const QDateTime& now);
    // The checks that follow the readings, after the rules have fired.
    void run(const QDateTime& now);
    // A network path update, on the main thread.
    void setOnline(bool online) { m_online = online; }

private:
    void checkInternet(const QDateTime& now);
    void checkPublicIP();
    void publicIPReceived(const QString& text);
    void checkBluetooth(const QDateTime& now);
    void bluetoothRead(const QList<AlertBTDevice>& devices);

    AlertEngine& m_engine;
    QDateTime m_lastNetCheck;
    std::optional<QDateTime> m_offlineSince;
    std::optional<QString> m_lastIP;
    QDateTime m_lastBTCheck;
    bool m_online = true;
    std::unique_ptr<PathMonitor> m_path;
    std::unique_ptr<PublicAddress> m_publicAddress;
};
