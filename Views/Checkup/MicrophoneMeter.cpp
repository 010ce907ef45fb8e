/*
 * Finds the default microphone, records from it and keeps a smoothed level for the screen. start
 * looks for the input on a worker thread, whose answer leads to opened or failed; opened starts
 * the recorder, and its buffers update the level. Results come back as queued calls carrying the
 * generation they began with. start and stop both raise m_generation, so a late result is
 * recognised and dropped.
 */
#include "MicrophoneMeter.h"

#include "Core/Checkup/HardwareTests.h"
#include "Platform/Desktop/PulseSoundServer.h"
#include "Platform/Desktop/SoundPipes.h"

#include <QPointer>
#include <QThread>

namespace {
MicrophoneMeter::Input defaultInput(const QString& server) {
    Platform::PulseSoundServer::Options o;
    o.server = server;
    Platform::PulseSoundServer client(o);
    const Platform::SoundMirror m = client.mirror();
    // The channel count is the number of volumes, so a source without volumes is passed over. A
    // source with 2 volumes and a sample rate of 0 gives 2 channels at 48000.
    for (const Platform::SoundDevice& d : m.sources)
        if (d.name == m.defaultSource && !d.monitor && !d.volumes.isEmpty())
            return {d.name, unsigned(d.volumes.size()), d.sampleRate ? d.sampleRate : 48000};
    return {};
}

MicrophoneMeter::Options& defaults() {
    static MicrophoneMeter::Options options{{}, defaultInput};
    return options;
}
} // namespace

void MicrophoneMeter::setDefaultOptions(Options options) {
    // start calls findInput without testing it, and calling an empty std::function throws, so a
    // missing one is filled in. Meters made earlier keep the options they copied.
    if (!options.findInput) options.findInput = defaultInput;
    defaults() = std::move(options);
}

MicrophoneMeter::MicrophoneMeter(QObject* parent) : QObject(parent), m_options(defaults()) {}

MicrophoneMeter::~MicrophoneMeter() {
    stop();
}

QString MicrophoneMeter::deniedText() const {
    if (!m_denied) return {};
    return m_noDevice
               ? QStringLiteral("No microphone found. The built-in microphone may be broken or disabled.")
               : QStringLiteral("Microphone access was denied.");
}

void MicrophoneMeter::start() {
    const int generation = ++m_generation;
    QPointer<MicrophoneMeter> self(this);
    const Options options = m_options;
    QThread* worker = QThread::create([self, options, generation] {
        const Input input = options.findInput(options.server);
        QMetaObject::invokeMethod(
            self.data(),
            [self, input, generation] {
                if (!self) return;
                if (input.device.isEmpty() || input.channels == 0)
                    self->failed(generation, true);
                else
                    self->opened(generation, input);
            },
            Qt::QueuedConnection);
    });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    worker->start();
}

void MicrophoneMeter::opened(int generation, const Input& input) {
    // Stopped, or started again, while the input was being looked for.
    if (generation != m_generation) return;
    QPointer<MicrophoneMeter> self(this);
    const int channels = int(input.channels);
    auto onBuffer = [self, generation, channels](const float* samples, int frames) {
        // Measured inside the callback, so only one number crosses to the meter's thread and the
        // samples pointer is not used later.
        const float fresh = HardwareTests::bufferLevel(samples, frames, channels);
        QMetaObject::invokeMethod(
            self.data(),
            [self, generation, fresh] {
                if (!self || generation != self->m_generation || !self->m_running) return;
                self->m_level = HardwareTests::smoothLevel(self->m_level, fresh);
                emit self->levelChanged();
            },
            Qt::QueuedConnection);
    };
    auto onFailed = [self, generation] {
        // Queued, so failed does not reset m_pipe from inside the recorder's own callback, and a
        // failure reported during startRecorder is handled after m_running is set.
        QMetaObject::invokeMethod(
            self.data(),
            [self, generation] {
                if (self) self->failed(generation, false);
            },
            Qt::QueuedConnection);
    };
    m_pipe = Platform::startRecorder({m_options.server, input.device, input.rate, input.channels}, onBuffer,
                                     onFailed);
    m_running = true;
    emit stateChanged();
}

void MicrophoneMeter::failed(int generation, bool noDevice) {
    if (generation != m_generation) return;
    m_pipe.reset();
    m_denied = true;
    m_noDevice = noDevice;
    m_running = false;
    m_level = 0;
    emit levelChanged();
    emit stateChanged();
}

void MicrophoneMeter::stop() {
    // Raised even when nothing is recording, which cancels a search still under way; the signals
    // go out only if the meter was running or showed a level.
    ++m_generation;
    m_pipe.reset();
    const bool changed = m_running || m_level != 0;
    m_running = false;
    m_level = 0;
    if (changed) {
        emit levelChanged();
        emit stateChanged();
    }
}
