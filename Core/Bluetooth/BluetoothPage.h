#pragma once
// The devices page's state while it is shown: the last reading, the banner, the action waiting
// for consent, the open sections, the device being acted on, and the reload cycle that records
// each reading in the battery log. The page's QML draws from the lists it publishes.
#include "Core/Bluetooth/BTDevice.h"
#include "Core/Bluetooth/BluetoothControl.h"
#include "Core/Bluetooth/BluetoothDiscovery.h"

#include <QObject>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>

class KeyedListModel;
class QTimer;
template <class T, class Key> class KeyedList;

class BluetoothPage : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("Core/Processes/KeyedListModel.h")
    Q_PROPERTY(QVariant devices READ devicesList NOTIFY changed)
    // The same rows as two lists that follow each device by its identifier, so a card is made
    // once per device and redrawn only when its own row changes.
    Q_PROPERTY(KeyedListModel* connectedDevices READ connectedDevices CONSTANT)
    Q_PROPERTY(KeyedListModel* pairedDevices READ pairedDevices CONSTANT)
    Q_PROPERTY(int connectedCount READ connectedCount NOTIFY changed)
    Q_PROPERTY(int deviceCount READ deviceCount NOTIFY changed)
    Q_PROPERTY(QVariant controller READ controllerMap NOTIFY changed)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(QString failure READ failure NOTIFY changed)
    Q_PROPERTY(QVariant toast READ toast NOTIFY changed)
    Q_PROPERTY(QVariant pending READ pending NOTIFY changed)
    Q_PROPERTY(bool showAddPanel READ showAddPanel WRITE setShowAddPanel NOTIFY changed)
    Q_PROPERTY(bool showPowerConfirm READ showPowerConfirm WRITE setShowPowerConfirm NOTIFY changed)
    Q_PROPERTY(QString busy READ busy NOTIFY changed)
    Q_PROPERTY(QString preview READ preview CONSTANT)
    Q_PROPERTY(QString previewText READ previewText CONSTANT)
    Q_PROPERTY(bool permitted READ permitted CONSTANT)
    Q_PROPERTY(bool assume READ assume CONSTANT)
    Q_PROPERTY(bool powerAvailable READ adapterPresent NOTIFY changed)
    Q_PROPERTY(bool removalAvailable READ adapterPresent NOTIFY changed)
    // A controller answered and is on: only then can the add-device panel find anything.
    Q_PROPERTY(bool canPair READ canPair NOTIFY changed)
    // Why nothing can be paired now; empty while pairing is possible or the first reading is out.
    Q_PROPERTY(QString pairingBlocked READ pairingBlocked NOTIFY changed)
    Q_PROPERTY(QVariant alertOptions READ alertOptions CONSTANT)
    Q_PROPERTY(BluetoothDiscovery* discovery READ discovery CONSTANT)
public:
    struct Options {
        std::function<BluetoothReading()> read; // default: BluetoothReader::read, off the main thread
        std::function<void(BluetoothControl::Action, const BTDevice&, BluetoothControl::Completion)> perform;
        std::function<void(bool, BluetoothControl::Completion)> setPower;
        std::function<bool()> openSettings;   // default: BluetoothControl::openSystemSettings
        std::function<double()> generalLevel; // default: BluetoothThresholds::generalLevel
        QString preview, panel;               // default: the launch arguments
        bool dump = false;
        bool useArguments = true;
        int reloadMs = 60000, actionReloadMs = 3000, powerReloadMs = 3500, toastMs = 12000;
    };
    explicit BluetoothPage(QObject* parent = nullptr);
    BluetoothPage(Options options, QObject* parent = nullptr);
    ~BluetoothPage() override;

    QVariantList devicesList() const;
    KeyedListModel* connectedDevices() const;
    KeyedListModel* pairedDevices() const;
    int connectedCount() const;
    int deviceCount() const { return int(m_devices.size()); }
    QVariantMap controllerMap() const;
    bool loading() const { return m_loading; }
    QString failure() const { return m_failure; }
    QVariantMap toast() const { return m_toast; }
    QVariantMap pending() const { return m_pending; }
    bool showAddPanel() const { return m_showAddPanel; }
    void setShowAddPanel(bool on);
    bool showPowerConfirm() const { return m_showPowerConfirm; }
    void setShowPowerConfirm(bool on);
    QString busy() const { return m_busy; }
    QString preview() const { return m_options.preview; }
    QString previewText() const;
    bool permitted() const;
    bool assume() const;
    bool adapterPresent() const { return m_adapterPresent; }
    bool canPair() const { return m_adapterPresent && m_controller.on; }
    QString pairingBlocked() const;
    QVariantList alertOptions() const;
    BluetoothDiscovery* discovery() const { return m_discovery; }
    const QList<BTDevice>& deviceRecords() const { return m_devices; }

    // Appearing and going away.
    Q_INVOKABLE void start();
    Q_INVOKABLE void stop();
    Q_INVOKABLE void reload();
    Q_INVOKABLE void connectDevice(const QString& id);
    Q_INVOKABLE void askDisconnect(const QString& id);
    Q_INVOKABLE void askForget(const QString& id);
    Q_INVOKABLE void cancelPending();
    Q_INVOKABLE void confirmPending();
    Q_INVOKABLE void switchPower(bool on);
    Q_INVOKABLE void closeToast();
    Q_INVOKABLE void toggle(const QString& set, const QString& id);
    Q_INVOKABLE void setAlertLevel(const QString& id, int level);
    // Says so on screen when nothing could be opened.
    Q_INVOKABLE void openSettings();
    // The add-device panel: opening starts a scan; closing stops it and abandons any pairing.
    Q_INVOKABLE void openAddPanel();
    Q_INVOKABLE void closeAddPanel();
    // [{label, heading, samples}] of the device's logged batteries over the last seven days.
    Q_INVOKABLE QVariantList historySeries(const QString& id) const;

    void publish(const BluetoothReading& reading);
    void show(const BluetoothControl::BTResult& result);

signals:
    void changed();

private:
    const BTDevice* device(const QString& id) const;
    void run(BluetoothControl::Action action, const BTDevice& device);
    void applyDebugState();
    int thresholdOf(const BTDevice& d) const;
    void updateLists();

    Options m_options;
    QList<BTDevice> m_devices;
    BTController m_controller;
    bool m_adapterPresent = false;
    bool m_loading = true;
    QString m_failure;
    BluetoothReading::Failure m_failureKind = BluetoothReading::Failure::none;
    QVariantMap m_toast, m_pending;
    bool m_showAddPanel = false, m_showPowerConfirm = false;
    QSet<QString> m_expanded, m_history, m_revealed;
    QString m_busy;
    bool m_didDump = false, m_didApplyDebug = false;
    quint64 m_generation = 0;
    quint64 m_toastSerial = 0;
    BluetoothDiscovery* m_discovery = nullptr;
    std::unique_ptr<KeyedList<QVariantMap, QString>> m_connectedList, m_pairedList;
    QTimer* m_timer = nullptr;
};
