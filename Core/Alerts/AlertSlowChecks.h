#pragma once
// The alert engine's slow checks: the free-space forecast, the internet connection, the public
// address and the Bluetooth batteries, each paced by its own clock and fired through the engine.
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class PathMonitor;
class PublicAddress;
class Settings;

// One Bluetooth device as the battery check sees it.
struct AlertBTDevice {
    struct Battery {
        QString label; // "Battery" for a single or main battery
        int level = 0; // percent; 0 when it was not read
    };
    QString name;
    QString address;
    bool connected = false;
    QList<Battery> batteries;
};

class AlertSlowChecks {
public:
    // What the checks ask of the engine that runs them: its rules' switches and thresholds, its
    // cool-down stamps, and its one way to fire.
    class Host {
    public:
        virtual ~Host() = default;
        virtual bool isOn(const QString& rule) const = 0;
        virtual double threshold(const QString& rule) const = 0;
        virtual bool hasFired(const QString& key) const = 0;
        virtual void fire(const QString& rule, const std::optional<QString>& key, const QString& title,
                          const QString& body, bool force) = 0;
    };
    // Where the checks read from.
    struct Sources {
        Settings* settings = nullptr;
        std::function<std::optional<double>()> freeSpaceTrend; // bytes per day
        std::function<QString(double free)> freeSpaceSentence;
        std::function<QList<AlertBTDevice>()> bluetooth; // blocking; run off the main thread
        QUrl publicAddressUrl;
        int publicAddressTimeoutMs = 15000;
        bool watchPath = true; // follow the network path (else `setOnline` is fed)
    };

    // `host` owns the checks and outlives them; `owner` is the main-thread object whose life
    // bounds the readings that come back.
    AlertSlowChecks(Host& host, QObject* owner, Sources sources);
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

    Host& m_host;
    QPointer<QObject> m_owner;
    Sources m_sources;
    QDateTime m_lastNetCheck;
    std::optional<QDateTime> m_offlineSince;
    std::optional<QString> m_lastIP;
    QDateTime m_lastBTCheck;
    bool m_online = true;
    std::unique_ptr<PathMonitor> m_path;
    std::unique_ptr<PublicAddress> m_publicAddress;
};
