#pragma once
// The desktop's sound server through its native protocol (PulseAudio, or PipeWire's service of
// it). The client library's own thread keeps a mirror of the server's devices and streams; the
// getters copy the mirror, writes go out from the owner's thread. The application never starts a
// server: without one the mirror stays empty and the client tries again, less and less often.
#include "Platform/Desktop/SoundServer.h"

#include <memory>

namespace Platform {

class PulseSoundServer final : public SoundServer {
public:
    struct Options {
        // The server's address ("unix:/path/native"); empty: the session's own (PULSE_SERVER, the
        // runtime folder's socket).
        QString server;
        // How long construction waits for the first full mirror, so the first read sees devices;
        // 0: not at all, the mirror says it is waiting until then.
        int firstFillMs = 1500;
        // How long a connection may go without giving its first full picture before the mirror
        // says the server is not answering; the client then connects again.
        int answerMs = 8000;
    };
    PulseSoundServer();
    explicit PulseSoundServer(Options options);
    ~PulseSoundServer() override;
    PulseSoundServer(const PulseSoundServer&) = delete;
    PulseSoundServer& operator=(const PulseSoundServer&) = delete;

    SoundMirror mirror() const override;
    void addListener(std::function<void()> onChange) override;
    void setDeviceVolume(bool sink, quint32 index, const QVector<double>& volumes) override;
    void setDeviceMute(bool sink, quint32 index, bool muted) override;
    bool setDefault(bool sink, const QString& name) override;
    void setStreamVolume(quint32 index, const QVector<double>& volumes,
                         std::function<void(int status)> refused) override;
    void forgetStreamLevel(const QString& restoreId) override;
    void flush() override;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

} // namespace Platform
