#include "Core/Monitor/SystemMonitor.h"

#include "Core/Base/SerialQueue.h"
#include "Core/Base/Variants.h"
#include "Core/Processes/AppNetworkMonitor.h"
#include "Core/Processes/ProcessMonitor.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>

namespace {
constexpr double kMinimumInterval = 0.5;
constexpr double kMaximumInterval = 3600;
constexpr int kVolumeEvery = 15;
constexpr int kDrivesEvery = 30;
} // namespace

// statvfs on a hard network mount whose server has gone blocks until the server is back. The
// reads therefore run on their own queue, and at most one is outstanding: while it hangs the
// monitor keeps its last volumes and every other reading goes on.
struct SystemMonitor::VolumeRead {
    using Volumes = QList<VolumeInfo>;

    VolumeRead(std::function<Volumes()> read, int waitMs) : source(std::move(read)), wait(waitMs) {}

    // A read that has come back since the last tick is taken; on a volume tick a new one starts
    // unless the last is still out, and is waited for a moment, so a healthy machine publishes
    // the volumes with the tick that asked for them.
    std::optional<Volumes> take(bool due) {
        std::optional<Volumes> out;
        if (pending.valid() && pending.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready)
            out = pending.get();
        if (!due || pending.valid()) return out;
        auto result = std::make_shared<std::promise<Volumes>>();
        pending = result->get_future();
        queue.async([result, read = source] { result->set_value(read()); });
        if (pending.wait_for(wait) == std::future_status::ready) out = pending.get();
        return out;
    }

    std::function<Volumes()> source;
    std::chrono::milliseconds wait;
    std::future<Volumes> pending; // valid while a read has not been taken
    // Its destructor waits for a read still running.
    SerialQueue queue{QStringLiteral("rurodida.volumes")};
};

SystemMonitor& SystemMonitor::shared() {
    // Lives as long as the process: the timer and pending ticks may refer to it until the end.
    static SystemMonitor* instance = new SystemMonitor;
    return *instance;
}

SystemMonitor::SystemMonitor(QObject* parent) : SystemMonitor(Options{}, parent) {}

SystemMonitor::SystemMonitor(Options options, QObject* parent)
    : QObject(parent), m_sensorReader(options.sensors),
      m_volumeRead(std::make_unique<VolumeRead>(
          options.volumes ? std::move(options.volumes) : [] { return VolumeReader::volumes(); },
          options.volumeWaitMs)),
      m_queue(std::make_unique<SerialQueue>(QStringLiteral("rurodida.monitor"))),
      m_processes(std::make_unique<ProcessMonitor>()), m_appNetwork(std::make_unique<AppNetworkMonitor>()) {
    // The ticks end with the event loop, as a timer of the main thread's would: none starts while
    // the application takes itself apart. Not waited for: a reading under way may be slow.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, [this] {
            m_queue->async([this] {
                if (m_queueTimer) m_queueTimer->stop();
            });
        });
}

SystemMonitor::~SystemMonitor() {
    // The timer goes on the thread that owns it; then the running tick finishes before the readers
    // it uses go away.
    m_queue->sync([this] {
        delete m_queueTimer;
        m_queueTimer = nullptr;
    });
    m_queue.reset();
}

double SystemMonitor::saneInterval(double seconds) {
    // A stored or typed interval of 0 or NaN would make the timer spin; a huge one would stop
    // the monitor for good.
    if (std::isnan(seconds) || seconds <= 0) return kDefaultInterval;
    return std::clamp(seconds, kMinimumInterval, kMaximumInterval);
}

void SystemMonitor::setInterval(double seconds) {
    const double next = saneInterval(seconds);
    if (next == m_interval) return;
    m_interval = next;
    emit intervalChanged();
    restart();
}

void SystemMonitor::restart() {
    m_queue->async([this] {
        if (m_queueTimer) m_queueTimer->stop();
    });
    sampleNow();
    m_periodMs = int(std::llround(m_interval * 1000.0));
    m_queue->async([this, ms = m_periodMs] {
        if (!m_queueTimer) {
            m_queueTimer = new QTimer;
            m_queueTimer->setTimerType(Qt::CoarseTimer);
            QObject::connect(m_queueTimer, &QTimer::timeout, [this] { tick(m_tick.fetch_add(1)); });
        }
        m_queueTimer->start(ms);
    });
}

void SystemMonitor::sampleNow() {
    // The tick body needs no check that the monitor lives: the destructor waits for a running one
    // and drops those not yet begun.
    m_queue->async([this, t = m_tick.fetch_add(1)] { tick(t); });
}

void SystemMonitor::tick(qint64 t) {
    m_processes->nudge();
    Readings r = readTick(t);
    SerialQueue::onMain([self = m_self, r = std::move(r)] {
        if (self) self->publish(r);
    });
}

SystemMonitor::Readings SystemMonitor::readTick(qint64 t) {
    Readings r;
    r.tick = t;
    r.cpu = m_cpuReader.sample();
    r.memory = MemoryReader::sample();
    // The rates and the per-interface counters come from the same table: one read per tick.
    const auto interfaces = NetInterfaces::counterTable();
    std::tie(r.down, r.up) = m_network.sample(interfaces);
    r.counters = NetInterfaces::counters(interfaces);
    std::tie(r.read, r.write) = m_diskIO.sample();
    r.battery = BatteryReader::read();
    r.volumes = m_volumeRead->take(t % kVolumeEvery == 0);
    if (t % kDrivesEvery == 0) r.ssds = SSDReader::readAll();
    r.sensors = m_sensorReader.read();
    r.gpus = GPUReader::read();
    return r;
}

void SystemMonitor::publish(const Readings& r) {
    m_cpu = r.cpu;
    emit cpuChanged();
    m_memory = r.memory;
    emit memoryChanged();
    m_netDown = r.down;
    emit netDownChanged();
    m_netUp = r.up;
    emit netUpChanged();
    m_hasSampled = true;
    emit hasSampledChanged();
    m_diskRead = r.read;
    emit diskReadChanged();
    m_diskWrite = r.write;
    emit diskWriteChanged();
    m_battery = r.battery;
    emit batteryChanged();
    if (r.volumes) {
        m_volumes = *r.volumes;
        emit volumesChanged();
    }
    if (r.ssds) {
        m_ssds = *r.ssds;
        emit ssdsChanged();
    }
    m_sensors = r.sensors;
    emit sensorsChanged();
    m_gpus = r.gpus;
    emit gpusChanged();

    m_cpuTempHistory.append(m_sensors.cpuTemp.value_or(0));
    emit cpuTempHistoryChanged();
    double gpu = 0;
    bool first = true;
    for (const GPUInfo& g : m_gpus) {
        if (!g.loadKnown) continue;
        gpu = first ? g.utilization : std::max(gpu, g.utilization);
        first = false;
    }
    m_gpuHistory.append(gpu);
    emit gpuHistoryChanged();
    m_cpuHistory.append(m_cpu.total);
    emit cpuHistoryChanged();
    m_memHistory.append(m_memory.total > 0 ? m_memory.used / m_memory.total : 0);
    emit memHistoryChanged();
    m_downHistory.append(r.down);
    emit downHistoryChanged();
    m_upHistory.append(r.up);
    emit upHistoryChanged();
    m_readHistory.append(r.read);
    emit readHistoryChanged();
    m_writeHistory.append(r.write);
    emit writeHistoryChanged();
    m_powerHistory.append(std::fabs(m_battery.batteryFlow()));
    emit powerHistoryChanged();

    m_batteryHistory.record(m_battery);
    m_batteryHealthLog.record(m_battery);
    if (m_consumers.evaluateAlerts) m_consumers.evaluateAlerts(*this);
    if (m_consumers.recordHistory) m_consumers.recordHistory(*this, m_interval);
    if (m_consumers.recordInterfaces) m_consumers.recordInterfaces(r.counters);
    emit published();
}

std::optional<VolumeInfo> SystemMonitor::rootVolume() const {
    for (const VolumeInfo& v : m_volumes)
        if (v.isRoot) return v;
    if (!m_volumes.isEmpty()) return m_volumes.first();
    return std::nullopt;
}

void SystemMonitor::setSsds(const QList<SSDInfo>& list) {
    m_ssds = list;
    emit ssdsChanged();
    emit published();
}

QVariantList SystemMonitor::volumesList() const {
    return Variants::gadgetList(m_volumes);
}

QVariantList SystemMonitor::ssdsList() const {
    return Variants::gadgetList(m_ssds);
}

QVariantList SystemMonitor::gpusList() const {
    return Variants::gadgetList(m_gpus);
}

QVariant SystemMonitor::rootVolumeValue() const {
    const auto v = rootVolume();
    return v ? QVariant::fromValue(*v) : QVariant();
}
