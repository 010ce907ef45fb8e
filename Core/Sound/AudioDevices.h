#pragma once
// The sound devices: the list, the default output and input, and each device's volume, mute,
// balance and default role, all read from and written to the desktop's sound server.
#include "Core/Sound/AudioDevice.h"

#include <QObject>
#include <QVariant>
#include <QVector>
#include <memory>
#include <optional>

namespace Platform {
class SoundServer;
struct SoundDevice;
} // namespace Platform

class AudioDevices : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList devices READ deviceList NOTIFY devicesChanged)
    Q_PROPERTY(QVariantList outputs READ outputList NOTIFY devicesChanged)
    Q_PROPERTY(QVariantList inputs READ inputList NOTIFY devicesChanged)
    Q_PROPERTY(quint32 defaultOutput READ defaultOutput NOTIFY defaultOutputChanged)
    Q_PROPERTY(quint32 defaultInput READ defaultInput NOTIFY defaultInputChanged)
    // The last reading reached a sound server; without one no device can be listed.
    Q_PROPERTY(bool serverRunning READ serverRunning NOTIFY devicesChanged)
    Q_PROPERTY(bool serverWaiting READ serverWaiting NOTIFY devicesChanged)
    Q_PROPERTY(bool serverSilent READ serverSilent NOTIFY devicesChanged)
public:
    struct Options {
        std::shared_ptr<Platform::SoundServer> server; // default: the session's own
    };
    static AudioDevices& shared();
    explicit AudioDevices(Options options = {}, QObject* parent = nullptr);
    ~AudioDevices() override;

    const QVector<AudioDevice>& devices() const { return m_devices; }
    QVector<AudioDevice> outputs() const;
    QVector<AudioDevice> inputs() const;
    quint32 defaultOutput() const { return m_defaultOutput; }
    quint32 defaultInput() const { return m_defaultInput; }
    bool listening() const { return m_listening; }
    bool serverRunning() const { return m_serverRunning; }
    // The first connection to the server has not answered yet.
    bool serverWaiting() const { return m_serverWaiting; }
    // A server took the connection and gave no answer within the bound; the client keeps trying.
    bool serverSilent() const { return m_serverSilent; }
    // What can be said while no server has given its picture, followed by `consequence`
    // (", so …"): that it is on its way, that it is not answering, or that there is none.
    Q_INVOKABLE QString unansweredText(const QString& consequence) const;
    Platform::SoundServer& server() const { return *m_server; }

    Q_INVOKABLE void start();
    Q_INVOKABLE void reload();

    std::optional<float> volume(quint32 id, bool output) const;
    std::optional<bool> isMuted(quint32 id, bool output) const;
    std::optional<float> balance(quint32 id) const;
    Q_INVOKABLE void setVolume(quint32 id, bool output, float volume);
    Q_INVOKABLE void setMuted(quint32 id, bool output, bool muted);
    Q_INVOKABLE void setBalance(float balance, quint32 id);
    Q_INVOKABLE void setDefault(quint32 id, bool output);

    // For QML, where absent reads undefined.
    Q_INVOKABLE QVariant volumeOf(quint32 id, bool output) const;
    Q_INVOKABLE QVariant mutedOf(quint32 id, bool output) const;
    Q_INVOKABLE QVariant balanceOf(quint32 id) const;

    // The pure arithmetic of the controls, on the loudest left and right channels.
    static float balanceFrom(float left, float right);
    static QVector<double> scaled(const QVector<double>& channels, double volume);
    static std::optional<std::pair<double, double>> stereo(const Platform::SoundDevice& device);

signals:
    void devicesChanged();
    void defaultOutputChanged();
    void defaultInputChanged();
    // A write went out: the values read through the getters may have changed.
    void changed();
    // The server's mirror changed (devices, defaults or streams).
    void serverChanged();

private:
    std::optional<Platform::SoundDevice> find(quint32 id, bool output) const;
    QVariantList variants(const QVector<AudioDevice>& list) const;
    QVariantList deviceList() const { return variants(m_devices); }
    QVariantList outputList() const { return variants(outputs()); }
    QVariantList inputList() const { return variants(inputs()); }

    std::shared_ptr<Platform::SoundServer> m_server;
    QVector<AudioDevice> m_devices;
    quint32 m_defaultOutput = 0;
    quint32 m_defaultInput = 0;
    bool m_listening = false;
    bool m_serverRunning = false;
    bool m_serverWaiting = false;
    bool m_serverSilent = false;
};
