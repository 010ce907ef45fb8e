#pragma once
// The application's fan control: the user's per-fan settings, kept across launches, turned with
// the live sensors into the wanted state of every fan and sent to the fan helper every 3 s while
// any fan is not automatic; the helper's installation and removal; its socket exchange.
#include "Platform/Desktop/FanHelperPaths.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

class QTimer;
class SerialQueue;
class Settings;
struct SensorSnapshot;

// One fan's wish. Any mode but "auto" counts as controlling; only "fixed" and "curve" hold the
// fan.
struct FanSetting {
    Q_GADGET
    Q_PROPERTY(QString mode MEMBER mode)
    Q_PROPERTY(double rpm MEMBER rpm)
    Q_PROPERTY(double low MEMBER low)
    Q_PROPERTY(double high MEMBER high)
public:
    QString mode = QStringLiteral("auto");
    double rpm = 0;   // the held speed of "fixed"
    double low = 50;  // °C: "curve" runs at the minimum up to here
    double high = 80; // °C: and at the maximum from here
    bool operator==(const FanSetting&) const = default;
};

class FanControl : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList settings READ settingsList NOTIFY settingsChanged)
    Q_PROPERTY(bool isControlling READ isControlling NOTIFY settingsChanged)
    Q_PROPERTY(bool helperReachable READ helperReachable NOTIFY helperReachableChanged)
    Q_PROPERTY(QString message READ messageText NOTIFY messageChanged)
    Q_PROPERTY(bool hasMessage READ hasMessage NOTIFY messageChanged)
    Q_PROPERTY(bool helperInstalled READ helperInstalled NOTIFY helperInstalledChanged)

public:
    using Setting = FanSetting;
    using Completion = std::function<void(bool ok, const QString& message)>;
    using Sender = std::function<std::optional<QJsonObject>(const QJsonObject&)>;

    // Everything fan control reaches outside itself; an empty field is the machine's own.
    struct Options {
        Settings* settings = nullptr;                          // Settings::shared()
        std::function<SensorSnapshot()> sensors;               // the shared monitor's last snapshot
        Sender send;                                           // the helper's socket
        std::function<bool(const char* key, double*)> smcRead; // the application's SMC connection
        // Holds the machine awake while controlling; the returned object is the hold.
        std::function<std::shared_ptr<void>()> beginActivity;
        // Empty: the system itself. Only tests install under another root, through this field;
        // nothing in the environment moves where the shipped program installs as root.
        QString installRoot;
        QStringList elevation;         // the administrator prompt (pkexec)
        QStringList helperCandidates;  // beside the executable, then the prefix's libexec folder
        std::optional<QString> digest; // the helper this build shipped (FanControl::buildDigest)
        int pushIntervalMs = 3000;
        int answerWaitMs = 1000; // between the installation and the status probe
    };

    // The installed helper's socket; the application never follows an override of it.
    static constexpr const char* kSocketPath = Platform::FanHelperPaths::kSocket;

    static FanControl& shared();
    explicit FanControl(QObject* parent = nullptr);
    explicit FanControl(Options options, QObject* parent = nullptr);
    ~FanControl() override;

    // The SHA-256 of the helper shipped beside this build, set once at start by the program.
    static void setBuildDigest(const QString& digest);
    static QString buildDigest();

    const QList<Setting>& settings() const { return m_settings; }
    Setting setting(int fan) const;
    void update(int fan, const Setting& s);
    Q_INVOKABLE void resetAll();
    bool isControlling() const;
    void sync();
    Q_INVOKABLE void refreshStatus();
    bool controlledByAnotherApp(int fan) const;
    void releaseNow();
    bool helperInstalled() const;
    bool helperReachable() const { return m_helperReachable; }
    const std::optional<QString>& message() const { return m_message; }

    void install(Completion completion);
    void uninstall(Completion completion);

    // The entries a push sends for a snapshot: one per fan number up to the highest reported,
    // numbers without a reported fan automatic. The curve is worked out here.
    QJsonArray entries(const SensorSnapshot& snapshot) const;
    static double curveSpeed(const Setting& s, double temp, double min, double max);

    bool pushTimerActive() const;
    bool activityHeld() const { return bool(m_activity); }

    // Blocks for at most the socket's 2-second time-outs per read and write. None when there is
    // no helper, the exchange failed, or what came back is not a JSON object.
    static std::optional<QJsonObject> send(const QJsonObject& request);
    // The same exchange on another socket (the helper's own tests start it elsewhere).
    static std::optional<QJsonObject> send(const QJsonObject& request, const QString& socketPath);

    // For QML.
    QVariantList settingsList() const;
    QString messageText() const { return m_message.value_or(QString()); }
    bool hasMessage() const { return m_message.has_value(); }

signals:
    void settingsChanged();
    void helperReachableChanged();
    void messageChanged();
    void helperInstalledChanged();

private:
    void push();
    void save();
    void load();
    void setReachable(bool reachable);
    void setMessage(const std::optional<QString>& message);
    std::optional<QJsonObject> exchange(const QJsonObject& request) const;
    QString shippedHelper() const;

    Options m_options;
    QList<Setting> m_settings;
    bool m_helperReachable = false;
    std::optional<QString> m_message;
    QTimer* m_timer = nullptr; // while controlling
    std::shared_ptr<void> m_activity;
    std::unique_ptr<SerialQueue> m_queue;
    bool m_lastInstalled = false;

    void noteInstalled();
};

Q_DECLARE_METATYPE(FanSetting)
