#pragma once
// What a stress run loads, for how long and why it stopped; one reading per tick; and the
// throttling detector that watches the work rate against the temperature.
#include "Platform/Kernel/CpuThrottle.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QUuid>
#include <optional>

enum class StressWorkload { cpu, gpu, both };
enum class StressCPULoad { all, half, single };
enum class StressDuration { oneMinute = 60, fiveMinutes = 300, tenMinutes = 600, thirtyMinutes = 1800 };
enum class StressStopReason { finished, stoppedByUser, tooHot, batteryLow, appQuit, failed };

namespace Stress {
QString rawValue(StressWorkload w);
QString rawValue(StressCPULoad l);
QString rawValue(StressStopReason r);
std::optional<StressWorkload> workload(const QString& raw);
std::optional<StressCPULoad> cpuLoad(const QString& raw);
std::optional<StressStopReason> stopReason(const QString& raw);
std::optional<StressDuration> duration(int seconds);

// "All 8 cores", "All 8 threads (4 cores)", "Half the cores", "Single core".
QString label(StressCPULoad l, int logical, int physical);
// Threads a load starts on a machine with this many logical processors.
int threads(StressCPULoad l, int logical);
// The machine's active logical processors and physical cores, read anew at each call.
int logicalCount();
int physicalCount();
// Whether the kernel throttled the loaded processors (busy at least half the tick): its throttle
// counters rose since the previous reading, or their mean clock fell below the base clock.
bool clocksThrottled(const Platform::CpuClocks& now, std::optional<quint64> previousEvents,
                     const QList<double>& perCore);
} // namespace Stress

struct StressSample {
    Q_GADGET
    Q_PROPERTY(QDateTime time MEMBER time)
    Q_PROPERTY(double cpu MEMBER cpu)
    Q_PROPERTY(QList<double> perCore MEMBER perCore)
    Q_PROPERTY(double cpuTemp MEMBER cpuTemp)
    Q_PROPERTY(QVariant gpuTemp READ gpuTempValue)
    Q_PROPERTY(double fanRPM MEMBER fanRPM)
    Q_PROPERTY(double score MEMBER score)
    Q_PROPERTY(double gpuScore MEMBER gpuScore)
    Q_PROPERTY(bool throttling MEMBER throttling)
public:
    QUuid id = QUuid::createUuid();
    QDateTime time;
    double cpu = 0;
    QList<double> perCore;
    double cpuTemp = 0; // 0: the machine reports none
    std::optional<double> gpuTemp;
    double fanRPM = 0;
    double score = 0;    // processor passes since the previous tick
    double gpuScore = 0; // graphics dispatches since the previous tick
    bool throttling = false;

    QVariant gpuTempValue() const { return gpuTemp ? QVariant(*gpuTemp) : QVariant(); }
};

struct ThrottleDetector {
    static constexpr double warmup = 15;
    static constexpr double dropThreshold = 0.15;
    static constexpr double nearLimit = 3;
    static constexpr double eventGap = 30;

    double bestScore = 0;
    bool isThrottling = false;
    double dropPercent = 0;
    double startedAt = 0; // monotonic seconds
    std::optional<double> lastEventAt;

    // Feeds one tick; true only for a new throttle event. The chip counts as near its limit within
    // nearLimit degrees of it, or when the kernel reports that it throttled the processor this tick
    // (which covers machines that give no temperature).
    bool update(double score, double temp, double limit, double at, bool kernelThrottled = false);
};
