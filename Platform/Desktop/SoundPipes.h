#pragma once
// Raw sample streams to and from the sound server, each on a thread of its own: a player that
// pulls interleaved float frames until it is told to stop, and a recorder that hands over every
// buffer it reads. Nothing here touches the caller's thread; failures come back through the
// callbacks, from the stream's thread.
#include <QString>
#include <functional>
#include <memory>

namespace Platform {

class SoundPipe {
public:
    virtual ~SoundPipe() = default; // stops the stream and waits for its thread
};

struct PipeFormat {
    QString server; // empty: the session's own
    QString device; // empty: the server's default
    unsigned rate = 48000;
    unsigned channels = 2;
};

// `fill` writes `frames` frames and returns false once the sound is over; `failed` is called
// when the stream cannot be opened.
std::unique_ptr<SoundPipe> startPlayer(const PipeFormat& format, std::function<bool(float*, int frames)> fill,
                                       std::function<void()> failed);
// `buffer` receives `frames` frames of `channels` interleaved samples each.
std::unique_ptr<SoundPipe> startRecorder(const PipeFormat& format,
                                         std::function<void(const float*, int frames)> buffer,
                                         std::function<void()> failed);

} // namespace Platform
