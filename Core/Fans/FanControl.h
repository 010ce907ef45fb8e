#pragma once
// The application's fan control: the user's per-fan settings (FanSettings), turned with the live
// sensors into the wanted state of every fan and pushed to the fan helper (FanHelperLink) every
// 3 s while any fan is not automatic.
#include "Core/Fans/FanHelperLink.h"
#include "Core/Fans/FanSettings.h"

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
    using Sender = FanHelperLink::Sender;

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
        std::optional<QString> digest; // the helper this build shipped (FanHelperLink::buildDigest)
        int pushIntervalMs = 3000;
        int answerWaitMs = 1000; // between the installation and the status probe
    };

    static FanControl& shared();
    explicit FanControl(QObject* parent = nullptr);
    explicit FanControl(Options options, QObject* parent = nullptr);
    ~FanControl() override;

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

    // What a push sends for a snapshot (FanSettings::entries of the current settings).
    QJsonArray entries(const SensorSnapshot& snapshot) const;

    bool pushTimerActive() const;
    bool activityHeld() const { return bool(m_activity); }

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
    void setReachable(bool reachable);
    void setMessage(const std::optional<QString>& message);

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
