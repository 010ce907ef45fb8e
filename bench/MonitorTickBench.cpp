// The monitor's tick body on this machine: ordinary ticks, the 15th (volumes) and the 30th
// (volumes and drives) apart, and the publishing step on its own. The figure that matters is
// the CPU time of an ordinary tick.
#include "Core/Monitor/SystemMonitor.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdlib>

namespace {
SystemMonitor* monitor = nullptr;

void TickBody(benchmark::State& state, qint64 first, qint64 step) {
    qint64 t = first;
    for (auto _ : state) {
        benchmark::DoNotOptimize(monitor->readTick(t));
        t += step;
        // Ordinary ticks cycle through 1…14, 16…29 and so on without landing on a multiple of 15.
        if (step == 1 && t % 15 == 0) ++t;
    }
}

void OrdinaryTick(benchmark::State& state) {
    TickBody(state, 1, 1);
}
void VolumeTick(benchmark::State& state) {
    TickBody(state, 15, 30); // 15, 45, 75 …: volumes but no drives
}
void DriveTick(benchmark::State& state) {
    TickBody(state, 30, 30); // volumes and drives
}

void OrdinaryTickAndPublish(benchmark::State& state) {
    qint64 t = 1;
    for (auto _ : state) {
        monitor->publish(monitor->readTick(t));
        if (++t % 15 == 0) ++t;
    }
}
// Each reader alone, to see where a tick's time goes.
void Readers(benchmark::State& state) {
    CPUReader cpu;
    NetworkReader net;
    DiskIOReader disk;
    SensorReader sensors;
    const int which = int(state.range(0));
    for (auto _ : state) {
        switch (which) {
        case 0:
            benchmark::DoNotOptimize(cpu.sample());
            break;
        case 1:
            benchmark::DoNotOptimize(MemoryReader::sample());
            break;
        case 2:
            benchmark::DoNotOptimize(net.sample());
            break;
        case 3:
            benchmark::DoNotOptimize(NetInterfaces::counters());
            break;
        case 4:
            benchmark::DoNotOptimize(disk.sample());
            break;
        case 5:
            benchmark::DoNotOptimize(BatteryReader::read());
            break;
        case 6:
            benchmark::DoNotOptimize(sensors.read());
            break;
        case 7:
            benchmark::DoNotOptimize(GPUReader::read());
            break;
        case 8:
            benchmark::DoNotOptimize(VolumeReader::volumes());
            break;
        }
    }
    static const char* const names[] = {"cpu",     "memory",  "network", "counters", "disk",
                                        "battery", "sensors", "gpus",    "volumes"};
    state.SetLabel(names[which]);
}
} // namespace

BENCHMARK(Readers)->DenseRange(0, 8)->Unit(benchmark::kMicrosecond);
BENCHMARK(OrdinaryTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(VolumeTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(DriveTick)->Unit(benchmark::kMicrosecond);
BENCHMARK(OrdinaryTickAndPublish)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    // The battery stores write into the data folder: keep the developer's own untouched.
    QTemporaryDir home;
    setenv("XDG_DATA_HOME", home.path().toUtf8().constData(), 1);
    setenv("XDG_CONFIG_HOME", home.path().toUtf8().constData(), 1);
    QCoreApplication app(argc, argv);
    SystemMonitor m;
    monitor = &m;
    m.publish(m.readTick(0)); // discovery and first baselines are not what a tick costs
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
