#pragma once
// The desktop's sound server as the sound engines see it: a mirror of its devices and streams,
// read synchronously, and fire-and-forget writes. Volumes are fractions of the server's normal
// level (1.0 = 100 %), one per channel.
#include <QMap>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

namespace Platform {

enum class ChannelSide { Left, Right, Centre };

struct SoundDevice {
    quint32 index = 0;
    QString name;        // the server's name, which set-default takes
    QString description; // what people read
    QString driver;      // the module that made it ("module-combine-sink.c")
    QString activePort;
    bool monitor = false; // a source that only mirrors a sink's output
    QMap<QString, QString> properties;
    QVector<double> volumes;
    QVector<ChannelSide> sides;
    bool muted = false;
    quint32 sampleRate = 0;
    bool operator==(const SoundDevice&) const = default;
};

struct SoundStream {
    quint32 index = 0;
    quint32 sink = 0;
    bool corked = false;
    QMap<QString, QString> properties; // application.process.id, application.name, …
    QVector<double> volumes;
    bool operator==(const SoundStream&) const = default;
};

struct SoundMirror {
    bool connected = false;
    bool waiting = false; // the first connection is still on its way: nothing is known yet
    // The server took the connection and gave no picture within the bound; the client keeps
    // trying, and nothing is known until it answers.
    bool silent = false;
    QString defaultSink;
    QString defaultSource;
    QVector<SoundDevice> sinks;
    QVector<SoundDevice> sources;
    QVector<SoundStream> streams;
};

class SoundServer {
public:
    virtual ~SoundServer() = default;
    virtual SoundMirror mirror() const = 0;
    // Called from any thread after the mirror changed; listeners are never removed.
    virtual void addListener(std::function<void()> onChange) = 0;
    virtual void setDeviceVolume(bool sink, quint32 index, const QVector<double>& volumes) = 0;
    virtual void setDeviceMute(bool sink, quint32 index, bool muted) = 0;
    // False when the server refused the new default at once.
    virtual bool setDefault(bool sink, const QString& name) = 0;
    // `refused` gets the server's status when it turns the write down; a stream that is gone by
    // then is no refusal.
    virtual void setStreamVolume(quint32 index, const QVector<double>& volumes,
                                 std::function<void(int status)> refused) = 0;
    // Puts the level the server remembers for a stream's app back to 100 %.
    virtual void forgetStreamLevel(const QString& restoreId) = 0;
    // Waits, briefly, until the writes sent so far have been answered (before quitting).
    virtual void flush() {}
};

// The server this session talks to. Without one the mirror stays empty and unconnected.
std::shared_ptr<SoundServer> makeSoundServer();
// From now on makeSoundServer() hands out this one (screen tests, demonstrations).
void useSoundServer(std::shared_ptr<SoundServer> server);

// A server that is not there: the empty mirror, writes that go nowhere.
class NoSoundServer final : public SoundServer {
public:
    SoundMirror mirror() const override { return {}; }
    void addListener(std::function<void()>) override {}
    void setDeviceVolume(bool, quint32, const QVector<double>&) override {}
    void setDeviceMute(bool, quint32, bool) override {}
    bool setDefault(bool, const QString&) override { return false; }
    void setStreamVolume(quint32, const QVector<double>&, std::function<void(int)>) override {}
    void forgetStreamLevel(const QString&) override {}
};

} // namespace Platform
