/*
 * Streams float samples to or from PulseAudio through its blocking simple API, with one thread per
 * stream. startPlayer and startRecorder hand their loop to a Pipe, whose constructor starts the
 * thread and whose destructor raises the stop flag and joins it. Both loops open the stream on
 * that thread, move blocks of kFrames frames and look at the flag between blocks.
 */
#include "Platform/Desktop/SoundPipes.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <atomic>
#include <thread>
#include <vector>

namespace Platform {
namespace {

constexpr int kFrames = 1024;

class Pipe final : public SoundPipe {
public:
    template <typename Body> explicit Pipe(Body body) : m_thread([this, body] { body(m_stop); }) {}
    // Joining waits for the block in hand to finish. A callback must not destroy its own pipe, as
    // a thread cannot join itself.
    ~Pipe() override {
        m_stop = true;
        m_thread.join();
    }

private:
    // Declared before the thread, which reads it through a reference as soon as it starts.
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

pa_simple* open(const PipeFormat& f, pa_stream_direction_t dir, const char* name) {
    pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, f.rate, uint8_t(f.channels)};
    const QByteArray server = f.server.toUtf8();
    const QByteArray device = f.device.toUtf8();
    // Small buffers keep a stopped tone from ringing on and the level bar prompt.
    pa_buffer_attr attr{};
    attr.maxlength = uint32_t(-1);
    // Four blocks are queued: 1024 frames × 2 channels × 4 bytes × 4 is 32768 bytes, about 85 ms
    // at 48 kHz.
    attr.tlength = uint32_t(kFrames * f.channels * sizeof(float) * 4);
    attr.prebuf = uint32_t(-1);
    attr.minreq = uint32_t(-1);
    attr.fragsize = uint32_t(kFrames * f.channels * sizeof(float));
    int error = 0;
    return pa_simple_new(server.isEmpty() ? nullptr : server.constData(), "Rurodida", dir,
                         device.isEmpty() ? nullptr : device.constData(), name, &spec, nullptr, &attr,
                         &error);
}

} // namespace

std::unique_ptr<SoundPipe> startPlayer(const PipeFormat& format, std::function<bool(float*, int)> fill,
                                       std::function<void()> failed) {
    return std::make_unique<Pipe>([format, fill, failed](const std::atomic<bool>& stop) {
        pa_simple* s = open(format, PA_STREAM_PLAYBACK, "Test tone");
        if (!s) {
            failed();
            return;
        }
        std::vector<float> buf(size_t(kFrames) * format.channels);
        int error = 0;
        bool more = true;
        while (more && !stop) {
            // The block is written even when fill returns false, so fill has to silence the part
            // it leaves unused.
            more = fill(buf.data(), kFrames);
            if (pa_simple_write(s, buf.data(), buf.size() * sizeof(float), &error) < 0) break;
        }
        // A sound that ended by itself is played out; a stopped one drops what is still queued.
        if (!stop)
            pa_simple_drain(s, &error);
        else
            pa_simple_flush(s, &error);
        pa_simple_free(s);
    });
}

std::unique_ptr<SoundPipe> startRecorder(const PipeFormat& format,
                                         std::function<void(const float*, int)> buffer,
                                         std::function<void()> failed) {
    return std::make_unique<Pipe>([format, buffer, failed](const std::atomic<bool>& stop) {
        pa_simple* s = open(format, PA_STREAM_RECORD, "Microphone test");
        if (!s) {
            failed();
            return;
        }
        std::vector<float> buf(size_t(kFrames) * format.channels);
        int error = 0;
        while (!stop) {
            if (pa_simple_read(s, buf.data(), buf.size() * sizeof(float), &error) < 0) {
                failed();
                break;
            }
            buffer(buf.data(), kFrames);
        }
        pa_simple_free(s);
    });
}

} // namespace Platform
