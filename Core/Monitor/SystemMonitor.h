#pragma once
// The single live state of the machine: a timer on the monitor's own queue takes one reading of
// every reader each tick, and the main thread publishes it, property by property, in a fixed
// order, extends the live series and feeds the battery stores, alerts and history.
#include "Core/Base/History.h"
#include "Core/Fans/SSDInfo.h"
#include "Core/Monitor/BatteryHealthStore.h"
#include "Core/Monitor/BatteryHistoryStore.h"
#include "Core/Monitor/BatteryReader.h"
#include "Core/Monitor/CPUReader.h"
#include "Core/Monitor/DiskIOReader.h"
#include "Core/Monitor/GPUReader.h"
#include "Core/Monitor/MemoryReader.h"
#include "Core/Monitor/NetworkReader.h"
#include "Core/Monitor/SensorReader.h"
#include "Core/Monitor/VolumeReader.h"
#include "Core/Network/NetInterfaces.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QTimer;
class SerialQueue;
class ProcessMonitor;
class AppNetworkMonitor;
Q_MOC_INCLUDE("Core/Processes/AppNetworkMonitor.h")
Q_MOC_INCLUDE("Core/Processes/ProcessMonitor.h")

class SystemMonitor : public QObject {
    Q_OBJECT
    Q_PROPERTY(CPUSample cpu READ cpu NOTIFY cpuChanged)
    Q_PROPERTY(MemorySample memory READ memory NOTIFY memoryChanged)
    Q_PROPERTY(double netDown READ netDown NOTIFY netDownChanged)
    Q_PROPERTY(double netUp READ netUp NOTIFY netUpChanged)
    Q_PROPERTY(double diskRead READ diskRead NOTIFY diskReadChanged)
    Q_PROPERTY(double diskWrite READ diskWrite NOTIFY diskWriteChanged)
    Q_PROPERTY(BatteryInfo battery READ battery NOTIFY batteryChanged)
    Q_PROPERTY(QVariantList volumes READ volumesList NOTIFY volumesChanged)
    Q_PROPERTY(QVariantList ssds READ ssdsList NOTIFY ssdsChanged)
    Q_PROPERTY(SensorSnapshot sensors READ sensors NOTIFY sensorsChanged)
    Q_PROPERTY(QVariantList gpus READ gpusList NOTIFY gpusChanged)
    Q_PROPERTY(QList<double> cpuTempHistory READ cpuTempHistoryValues NOTIFY cpuTempHistoryChanged)
    Q_PROPERTY(QList<double> gpuHistory READ gpuHistoryValues NOTIFY gpuHistoryChanged)
    Q_PROPERTY(bool hasSampled READ hasSampled NOTIFY hasSampledChanged)
    Q_PROPERTY(QList<double> cpuHistory READ cpuHistoryValues NOTIFY cpuHistoryChanged)
    Q_PROPERTY(QList<double> memHistory READ memHistoryValues NOTIFY memHistoryChanged)
    Q_PROPERTY(QList<double> downHistory READ downHistoryValues NOTIFY downHistoryChanged)
    Q_PROPERTY(QList<double> upHistory READ upHistoryValues NOTIFY upHistoryChanged)
    Q_PROPERTY(QList<double> readHistory READ readHistoryValues NOTIFY readHistoryChanged)
    Q_PROPERTY(QList<double> writeHistory READ writeHistoryValues NOTIFY writeHistoryChanged)
    Q_PROPERTY(QList<double> powerHistory READ powerHistoryValues NOTIFY powerHistoryChanged)
    Q_PROPERTY(double interval READ interval WRITE setInterval NOTIFY intervalChanged)
    // The root volume, or undefined while there is none.
    Q_PROPERTY(QVariant rootVolume READ rootVolumeValue NOTIFY volumesChanged)
    // The process sampler and the per-process network sampler: created here, started by the
    // views that hold them.
    Q_PROPERTY(ProcessMonitor* processes READ processes CONSTANT)
    Q_PROPERTY(AppNetworkMonitor* appNetwork READ appNetwork CONSTANT)

public:
    // Everything one tick reads, carried from the queue to the main thread.
    struct Readings {
        qint64 tick = 0;
        CPUSample cpu;
        MemorySample memory;
        double down = 0, up = 0;
        QList<InterfaceCounter> counters;
        double read = 0, write = 0;
        BatteryInfo battery;
        std::optional<QList<VolumeInfo>> volumes; // when a volume read came back (every 15th tick)
        std::optional<QList<SSDInfo>> ssds;       // only on every 30th tick
        SensorSnapshot sensors;
        QList<GPUInfo> gpus;
    };

    // The subsystems the publishing step feeds after the battery stores. Each is called on the
    // main thread once per tick, in this order; an unset one is skipped.
    struct Consumers {
        std::function<void(SystemMonitor&)> evaluateAlerts;                   // AlertEngine.evaluate
        std::function<void(SystemMonitor&, double interval)> recordHistory;   // HistoryStore.record
        std::function<void(const QList<InterfaceCounter>&)> recordInterfaces; // HistoryStore.recordInterfaces
    };

    // Where a tick's readings come from, beside the kernel-file roots; an empty one is the
    // machine's own.
    struct Options {
        SensorReader::Options sensors;
        std::function<QList<VolumeInfo>()> volumes; // VolumeReader::volumes
        // How long a volume tick waits for the read it started before it goes on without it.
        int volumeWaitMs = 1000;
    };

    static SystemMonitor& shared();
    explicit SystemMonitor(QObject* parent = nullptr);
    explicit SystemMonitor(Options options, QObject* parent = nullptr);
    ~SystemMonitor() override;

    static constexpr double kDefaultInterval = 2.0;
    // The interval actually used for a requested one: 0.5 s … 1 h, and 2 s for a value that is
    // not a number, zero or negative.
    static double saneInterval(double seconds);

    double interval() const { return m_interval; }
    void setInterval(double seconds);
    Q_INVOKABLE void restart();
    Q_INVOKABLE void sampleNow();

    const CPUSample& cpu() const { return m_cpu; }
    const MemorySample& memory() const { return m_memory; }
    double netDown() const { return m_netDown; }
    double netUp() const { return m_netUp; }
    double diskRead() const { return m_diskRead; }
    double diskWrite() const { return m_diskWrite; }
    const BatteryInfo& battery() const { return m_battery; }
    const QList<VolumeInfo>& volumes() const { return m_volumes; }
    const QList<SSDInfo>& ssds() const { return m_ssds; }
    const SensorSnapshot& sensors() const { return m_sensors; }
    const QList<GPUInfo>& gpus() const { return m_gpus; }
    bool hasSampled() const { return m_hasSampled; }
    const History& cpuTempHistory() const { return m_cpuTempHistory; }
    const History& gpuHistory() const { return m_gpuHistory; }
    const History& cpuHistory() const { return m_cpuHistory; }
    const History& memHistory() const { return m_memHistory; }
    const History& downHistory() const { return m_downHistory; }
    const History& upHistory() const { return m_upHistory; }
    const History& readHistory() const { return m_readHistory; }
    const History& writeHistory() const { return m_writeHistory; }
    const History& powerHistory() const { return m_powerHistory; }
    std::optional<VolumeInfo> rootVolume() const;

    // The SSD page's own fresh reading; the monitor's next drive tick replaces it again.
    void setSsds(const QList<SSDInfo>& list);

    BatteryHistoryStore& batteryHistory() { return m_batteryHistory; }
    BatteryHealthStore& batteryHealthLog() { return m_batteryHealthLog; }
    void setConsumers(Consumers c) { m_consumers = std::move(c); }
    ProcessMonitor* processes() const { return m_processes.get(); }
    AppNetworkMonitor* appNetwork() const { return m_appNetwork.get(); }

    // The tick body: one reading of every reader. Runs on the monitor's queue; tests and the
    // benchmark call it directly while no tick is queued. The volumes are read on a queue of
    // their own: a volume read that has not come back by the next volume tick is not asked for
    // again, and every tick publishes the rest as usual, keeping the last volumes.
    Readings readTick(qint64 t);
    // The publishing step, on the main thread.
    void publish(const Readings& r);

    // Samples requested so far (the next tick number) and the running timer's period.
    qint64 requestedTicks() const { return m_tick.load(); }
    int timerPeriodMs() const { return m_periodMs; }

    // For QML.
    QVariantList volumesList() const;
    QVariantList ssdsList() const;
    QVariantList gpusList() const;
    QVariant rootVolumeValue() const;
    QList<double> cpuTempHistoryValues() const { return m_cpuTempHistory.values; }
    QList<double> gpuHistoryValues() const { return m_gpuHistory.values; }
    QList<double> cpuHistoryValues() const { return m_cpuHistory.values; }
    QList<double> memHistoryValues() const { return m_memHistory.values; }
    QList<double> downHistoryValues() const { return m_downHistory.values; }
    QList<double> upHistoryValues() const { return m_upHistory.values; }
    QList<double> readHistoryValues() const { return m_readHistory.values; }
    QList<double> writeHistoryValues() const { return m_writeHistory.values; }
    QList<double> powerHistoryValues() const { return m_powerHistory.values; }

signals:
    void cpuChanged();
    void memoryChanged();
    void netDownChanged();
    void netUpChanged();
    void diskReadChanged();
    void diskWriteChanged();
    void batteryChanged();
    void volumesChanged();
    void ssdsChanged();
    void sensorsChanged();
    void gpusChanged();
    void cpuTempHistoryChanged();
    void gpuHistoryChanged();
    void hasSampledChanged();
    void cpuHistoryChanged();
    void memHistoryChanged();
    void downHistoryChanged();
    void upHistoryChanged();
    void readHistoryChanged();
    void writeHistoryChanged();
    void powerHistoryChanged();
    void intervalChanged();
    // Once after every publishing step and after the SSD page's own reading, when every property
    // of it has been announced: for observers that redraw from the whole live state at once.
    void published();

private:
    struct VolumeRead;

    // Published state, in declaration order.
    CPUSample m_cpu;
    MemorySample m_memory;
    double m_netDown = 0;
    double m_netUp = 0;
    double m_diskRead = 0;
    double m_diskWrite = 0;
    BatteryInfo m_battery;
    QList<VolumeInfo> m_volumes;
    QList<SSDInfo> m_ssds;
    SensorSnapshot m_sensors;
    QList<GPUInfo> m_gpus;
    History m_cpuTempHistory{90};
    History m_gpuHistory{90};
    bool m_hasSampled = false;
    History m_cpuHistory{90};
    History m_memHistory{90};
    History m_downHistory{90};
    History m_upHistory{90};
    History m_readHistory{90};
    History m_writeHistory{90};
    History m_powerHistory{90};

    // Members held for the monitor's life. The readers' state is touched only on the queue.
    BatteryHistoryStore m_batteryHistory;
    BatteryHealthStore m_batteryHealthLog;
    CPUReader m_cpuReader;
    NetworkReader m_network;
    DiskIOReader m_diskIO;
    SensorReader m_sensorReader;
    std::unique_ptr<VolumeRead> m_volumeRead; // touched only on the monitor's queue

    // One tick on the monitor's queue: the nudge to the process sampler, the reading, and its
    // publication posted to the main thread.
    void tick(qint64 t);

    Consumers m_consumers;
    // Ticks are timed on the monitor's queue, whose thread owns the timer: the main thread wakes
    // once a tick, for the publication, and not also to ask for the reading.
    QTimer* m_queueTimer = nullptr; // touched only on the monitor's queue
    int m_periodMs = 0;             // the running timer's period, main thread
    std::atomic<qint64> m_tick{0};
    QPointer<SystemMonitor> m_self{this}; // copied by the ticks, which publish only while it is set
    double m_interval = kDefaultInterval;
    std::unique_ptr<SerialQueue> m_queue;
    std::unique_ptr<ProcessMonitor> m_processes;
    std::unique_ptr<AppNetworkMonitor> m_appNetwork;
};
