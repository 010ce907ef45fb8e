#pragma once
// Finds discoverable devices in range for ten seconds, strongest first, and pairs one of them
// through BlueZ with our own agent, asking the user to compare the number when the device does.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

class QTimer;

class BluetoothDiscovery : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariant found READ foundList NOTIFY changed)
    Q_PROPERTY(bool scanning READ scanning NOTIFY changed)
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString pairingAddress READ pairingAddress NOTIFY changed)
    Q_PROPERTY(QString pairingName READ pairingName NOTIFY changed)
    // {id, value, digits, deviceName}, or empty when nothing waits for the user.
    Q_PROPERTY(QVariant prompt READ promptMap NOTIFY changed)
    Q_PROPERTY(QString finishedName READ finishedName NOTIFY changed)
public:
    struct Found {
        QString name;
        QString address;
        std::optional<int> rssi;
        bool paired = false;
        QString path;
        QString symbol() const;
    };
    struct NumericPrompt {
        QString id;
        qint64 value = 0;
        QString deviceName;
    };
    struct Options {
        QString busAddress; // empty: the system bus
        int scanMs = 10000;
        std::function<bool()> permitted; // default: BluetoothControl::usageDescriptionPresent
    };
    static constexpr const char* kAgentPath = "/org/rurodida/bluetooth/agent";

    explicit BluetoothDiscovery(QObject* parent = nullptr);
    BluetoothDiscovery(Options options, QObject* parent = nullptr);
    ~BluetoothDiscovery() override;

    const QList<Found>& found() const { return m_found; }
    QVariantList foundList() const;
    bool scanning() const { return m_scanning; }
    QString status() const { return m_status; }
    QString pairingAddress() const { return m_pairingAddress; }
    QString pairingName() const { return m_pairingName; }
    const std::optional<NumericPrompt>& prompt() const { return m_prompt; }
    QVariantMap promptMap() const;
    QString finishedName() const { return m_finishedName; }

    // The agent answers only while the add-device panel is open.
    Q_INVOKABLE void registerAgent();
    Q_INVOKABLE void unregisterAgent();
    Q_INVOKABLE void startScan();
    Q_INVOKABLE void stopScan();
    Q_INVOKABLE void pair(const QString& address);
    Q_INVOKABLE void reply(const QString& promptId, bool accepted);
    Q_INVOKABLE void cancelPairing();
    // The panel's status sentence; the page also says there what it could not do.
    void setStatus(const QString& status);

    // Called by the agent object for every request BlueZ makes of it.
    bool handleAgentCall(const QDBusMessage& message);

signals:
    void changed();
    // A device was paired, also one whose pairing this side had already abandoned.
    void paired();

private slots:
    void onInterfacesAdded(const QDBusMessage& m);
    void onPropertiesChanged(const QDBusMessage& m);

private:
    QDBusConnection connection() const;
    bool permitted() const;
    void add(const QString& path, const QVariantMap& device);
    void scanEnded();
    void finishPairing(const QString& error);
    void trust(const QString& path);
    void dropPairing();
    QString nameOr(const QString& fallback) const;

    Options m_options;
    QList<Found> m_found;
    bool m_scanning = false;
    QString m_status;
    QString m_pairingAddress, m_pairingName, m_pairingPath, m_finishedName;
    std::optional<NumericPrompt> m_prompt;
    QDBusMessage m_promptCall;
    QString m_adapter;
    QMap<QString, QVariantMap> m_known; // device path → its Device1 properties
    quint64 m_scanGeneration = 0;
    quint64 m_pairGeneration = 0;
    bool m_agentRegistered = false;
    bool m_subscribed = false;
    QTimer* m_timer = nullptr;
    std::unique_ptr<class BluetoothAgent> m_agent;
};
