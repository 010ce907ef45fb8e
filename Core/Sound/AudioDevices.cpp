/*
 * Keeps a sorted snapshot of the sound server's devices and turns volume, mute, balance and
 * default requests into calls on that server. reload() fills the list, the default ids and the
 * server state; start() calls it and then registers a listener that brings later changes back as
 * queued reloads. Volume, mute and balance are not in the snapshot: their getters and setters
 * resolve the id through find() against the server's current mirror. The list stays empty until
 * start() or reload() has run.
 */
#include "Core/Sound/AudioDevices.h"

#include "Platform/Desktop/SoundServer.h"

#include <QPointer>
#include <algorithm>

using Platform::ChannelSide;
using Platform::SoundDevice;

AudioDevices& AudioDevices::shared() {
    static AudioDevices instance;
    return instance;
}

AudioDevices::AudioDevices(Options options, QObject* parent)
    : QObject(parent),
      m_server(options.server ? std::move(options.server)
                              : std::shared_ptr<Platform::SoundServer>(Platform::makeSoundServer())) {}

AudioDevices::~AudioDevices() = default;

QVector<AudioDevice> AudioDevices::outputs() const {
    QVector<AudioDevice> out;
    std::copy_if(m_devices.begin(), m_devices.end(), std::back_inserter(out),
                 [](const AudioDevice& d) { return d.hasOutput; });
    return out;
}

QVector<AudioDevice> AudioDevices::inputs() const {
    QVector<AudioDevice> out;
    std::copy_if(m_devices.begin(), m_devices.end(), std::back_inserter(out),
                 [](const AudioDevice& d) { return d.hasInput; });
    return out;
}

QVariantList AudioDevices::variants(const QVector<AudioDevice>& list) const {
    QVariantList out;
    for (const AudioDevice& d : list)
        out << QVariant::fromValue(d);
    return out;
}

// May be called again: each call reloads, but the listener is registered once, so one server
// change does not queue several reloads.
void AudioDevices::start() {
    reload();
    if (m_listening) return;
    m_listening = true;
    QPointer<AudioDevices> self(this);
    // The queued call moves the work to the thread this object lives in, so m_devices and the
    // signals are not touched from the server's thread.
    m_server->addListener([self] {
        // The server's thread only schedules the reload; the engine may be gone by then.
        QMetaObject::invokeMethod(
            self.data(),
            [self] {
                if (!self) return;
                self->reload();
                emit self->serverChanged();
            },
            Qt::QueuedConnection);
    });
}

namespace {
AudioDevice describeDevice(const SoundDevice& d, bool sink) {
    AudioDevice out;
    out.id = sink ? AudioTransport::sinkId(d.index) : AudioTransport::sourceId(d.index);
    out.name = d.description.isEmpty() ? d.name : d.description;
    out.uid = d.name;
    out.hasOutput = sink;
    out.hasInput = !sink;
    const auto described = AudioTransport::describe(d.properties, d.driver, d.activePort, sink);
    out.transport = described.transport;
    out.symbol = described.symbol;
    out.sampleRate = d.sampleRate;
    return out;
}
} // namespace

// Rebuilds everything from one mirror, so list, defaults and server state belong together. A
// default that is not listed, such as a monitor set as default source, leaves its id at 0, which
// no device has. The signals go out on each call, changed or not.
void AudioDevices::reload() {
    const Platform::SoundMirror mirror = m_server->mirror();
    QVector<AudioDevice> list;
    quint32 output = 0, input = 0;
    for (const SoundDevice& d : mirror.sinks) {
        if (d.name.isEmpty()) continue;
        list << describeDevice(d, true);
        if (d.name == mirror.defaultSink) output = list.last().id;
    }
    for (const SoundDevice& d : mirror.sources) {
        // A monitor only repeats a sink's output: it is no microphone.
        if (d.name.isEmpty() || d.monitor) continue;
        list << describeDevice(d, false);
        if (d.name == mirror.defaultSource) input = list.last().id;
    }
    // Built-in devices lead, then names in order; the sort is stable, so a sink stays ahead of a
    // source that compares equal.
    std::stable_sort(list.begin(), list.end(), [](const AudioDevice& a, const AudioDevice& b) {
        const bool aBuiltIn = a.transport == "Built-in", bBuiltIn = b.transport == "Built-in";
        if (aBuiltIn != bBuiltIn) return aBuiltIn;
        return a.name < b.name;
    });
    m_devices = list;
    m_serverRunning = mirror.connected;
    m_serverWaiting = mirror.waiting;
    m_serverSilent = mirror.silent;
    emit devicesChanged();
    m_defaultOutput = output;
    emit defaultOutputChanged();
    m_defaultInput = input;
    emit defaultInputChanged();
}

QString AudioDevices::unansweredText(const QString& consequence) const {
    if (m_serverWaiting) return QStringLiteral("Waiting for the sound server to answer…");
    if (m_serverSilent)
        return "The sound server is not answering, so " + consequence + ". Rurodida keeps trying.";
    return "No sound server (PipeWire or PulseAudio) is running, so " + consequence + ".";
}

// An id of the wrong direction gives nothing, such as a source id with output true. The mirror is
// read anew, so a device that left since the last reload() gives nullopt too.
std::optional<SoundDevice> AudioDevices::find(quint32 id, bool output) const {
    if (id == 0 || AudioTransport::isSourceId(id) == output) return std::nullopt;
    const Platform::SoundMirror mirror = m_server->mirror();
    const quint32 index = AudioTransport::indexOf(id);
    for (const SoundDevice& d : output ? mirror.sinks : mirror.sources)
        if (d.index == index) return d;
    return std::nullopt;
}

std::optional<float> AudioDevices::volume(quint32 id, bool output) const {
    const auto d = find(id, output);
    if (!d || d->volumes.isEmpty()) return std::nullopt;
    return float(*std::max_element(d->volumes.begin(), d->volumes.end()));
}

// Sets the loudest channel to the volume and scales the rest by the same factor: {0.5, 0.25} at
// 0.8 becomes {0.8, 0.4}. When all channels are 0 there is no ratio to keep, so each takes the
// volume itself.
QVector<double> AudioDevices::scaled(const QVector<double>& channels, double volume) {
    const double v = std::clamp(volume, 0.0, 1.0);
    const double m = channels.isEmpty() ? 0 : *std::max_element(channels.begin(), channels.end());
    QVector<double> out;
    for (double c : channels)
        out << std::clamp(m > 0 ? c * v / m : v, 0.0, 1.0);
    return out;
}

void AudioDevices::setVolume(quint32 id, bool output, float volume) {
    if (const auto d = find(id, output); d && !d->volumes.isEmpty())
        m_server->setDeviceVolume(output, d->index, scaled(d->volumes, volume));
    emit changed();
}

std::optional<bool> AudioDevices::isMuted(quint32 id, bool output) const {
    const auto d = find(id, output);
    if (!d) return std::nullopt;
    return d->muted;
}

void AudioDevices::setMuted(quint32 id, bool output, bool muted) {
    if (const auto d = find(id, output)) m_server->setDeviceMute(output, d->index, muted);
    emit changed();
}

// Takes the loudest channel of each side and leaves centre channels out. A device lacking channels
// on either side has no balance and gives nullopt.
std::optional<std::pair<double, double>> AudioDevices::stereo(const SoundDevice& d) {
    std::optional<double> left, right;
    for (int i = 0; i < d.volumes.size() && i < d.sides.size(); ++i) {
        if (d.sides[i] == ChannelSide::Centre) continue;
        auto& side = d.sides[i] == ChannelSide::Left ? left : right;
        side = std::max(side.value_or(0), d.volumes[i]);
    }
    if (!left || !right) return std::nullopt;
    return std::pair{*left, *right};
}

// 0 is left alone, 0.5 is even and 1 is right alone: left 0.8 with right 0.4 gives 0.4 / 1.6 =
// 0.25. The equality test also catches two silent sides, which would otherwise divide by zero.
float AudioDevices::balanceFrom(float left, float right) {
    if (left == right) return 0.5f;
    if (left > right) return right / (2 * left);
    return 1 - left / (2 * right);
}

std::optional<float> AudioDevices::balance(quint32 id) const {
    const auto d = find(id, true);
    if (!d) return std::nullopt;
    const auto lr = stereo(*d);
    if (!lr) return std::nullopt;
    return balanceFrom(float(lr->first), float(lr->second));
}

void AudioDevices::setBalance(float balance, quint32 id) {
    const auto d = find(id, true);
    if (!d) return;
    const auto lr = stereo(*d);
    if (!lr) return;
    const double b = std::clamp(double(balance), 0.0, 1.0);
    const auto [left, right] = *lr;
    // The inverse of balanceFrom(): one side takes the louder level m and the other is set below
    // it. With m 0.8 and balance 0.25, left is 0.8 and right is 2 * 0.8 * 0.25 = 0.4.
    const double m = std::max(left, right);
    const double newLeft = std::clamp(b <= 0.5 ? m : 2 * m * (1 - b), 0.0, 1.0);
    const double newRight = std::clamp(b <= 0.5 ? 2 * m * b : m, 0.0, 1.0);
    // Channels of one side keep their ratio to that side's loudest.
    QVector<double> volumes = d->volumes;
    for (int i = 0; i < volumes.size() && i < d->sides.size(); ++i) {
        if (d->sides[i] == ChannelSide::Centre) continue;
        const bool isLeft = d->sides[i] == ChannelSide::Left;
        const double from = isLeft ? left : right, to = isLeft ? newLeft : newRight;
        // A silent side has no ratio to scale, so its channels all take the new level.
        volumes[i] = from > 0 ? volumes[i] * to / from : to;
    }
    m_server->setDeviceVolume(true, d->index, volumes);
    emit changed();
}

void AudioDevices::setDefault(quint32 id, bool output) {
    const auto d = find(id, output);
    if (!d || !m_server->setDefault(output, d->name)) return;
    // Picks up the new default at once instead of waiting for the listener; a refused request
    // emits nothing.
    reload();
}

QVariant AudioDevices::volumeOf(quint32 id, bool output) const {
    const auto v = volume(id, output);
    return v ? QVariant(double(*v)) : QVariant();
}

QVariant AudioDevices::mutedOf(quint32 id, bool output) const {
    const auto v = isMuted(id, output);
    return v ? QVariant(*v) : QVariant();
}

QVariant AudioDevices::balanceOf(quint32 id) const {
    const auto v = balance(id);
    return v ? QVariant(double(*v)) : QVariant();
}
