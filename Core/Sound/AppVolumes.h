#pragma once
// A volume per app: each app's streams on the sound server turned up or down from the level they
// had, remembered per app in the settings, behind one switch.
#include "Core/Base/SettingKinds.h"
#include "Core/Sound/AudioApp.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QVariant>
#include <functional>
#include <optional>

class AudioDevices;
class Settings;
namespace Platform {
struct DesktopEntry;
}

class AppVolumes : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList apps READ appList NOTIFY appsChanged)
    Q_PROPERTY(QString lastError READ lastErrorText NOTIFY lastErrorChanged)
    Q_PROPERTY(bool enabled READ enabled WRITE setEnabled NOTIFY enabledChanged)
public:
    struct Options {
        AudioDevices* devices = nullptr; // default: the shared engine, whose server this uses
        Settings* settings = nullptr;    // default: the shared settings
        qint64 ownPid = 0;               // default: this program's
        // The desktop entry that owns a process.
        std::function<std::optional<Platform::DesktopEntry>(qint32 pid)> entryForPid;
        // The name of the app with this desktop id; empty when there is none.
        std::function<QString(const QString& bundleID)> runningName;
    };
    static inline const QString enabledKey = SettingKey::appVolumeEnabled;

    static AppVolumes& shared();
    AppVolumes();
    explicit AppVolumes(Options options, QObject* parent = nullptr);
    ~AppVolumes() override;

    const QVector<AudioApp>& apps() const { return m_apps; }
    const std::optional<QString>& lastError() const { return m_lastError; }
    bool enabled() const { return m_enabled; }
    void setEnabled(bool on);
    bool isHeld(quint32 appId) const { return m_holds.contains(appId); }

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void setGain(const AudioApp& app, float gain);
    Q_INVOKABLE float gain(const AudioApp& app) const;
    Q_INVOKABLE void outputChanged();
    // Ends every hold and puts the server's memory of those apps back; part of quitting.
    Q_INVOKABLE void stopAll();

    static QString key(const AudioApp& app);
    QVector<AudioApp> audioApps() const;

signals:
    void appsChanged();
    void lastErrorChanged();
    void enabledChanged();
    void changed();

private:
    struct Hold {
        float gain = 1;
        QMap<quint32, QVector<double>> base; // each stream's level before the hold touched it
        QSet<QString> restoreIds;
    };
    void applySaved();
    void start(const AudioApp& app, float gain);
    void apply(const AudioApp& app, Hold& hold);
    void stop(quint32 appId);
    void setLastError(std::optional<QString> text);
    QVariantList appList() const;
    QString lastErrorText() const { return m_lastError.value_or(QString()); }

    Options m_options;
    QVector<AudioApp> m_apps;
    std::optional<QString> m_lastError;
    bool m_enabled = false;
    QHash<quint32, Hold> m_holds;
};
