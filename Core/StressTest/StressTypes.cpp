/*
 * Turns the stress run's choices into text and back, works out how many threads a load starts, and
 * decides whether the processor is being slowed down. Parsing compares against the same spellings
 * that writing produces, so the two directions agree. The kernel-side check is stateless and takes
 * the previous counter from its caller, while the detector keeps its best score and last event
 * between ticks, so ticks must reach it in time order.
 */
#include "Core/StressTest/StressTypes.h"

#include "Core/Monitor/SystemInfo.h"

#include <QThread>
#include <unistd.h>

namespace Stress {

QString rawValue(StressWorkload w) {
    switch (w) {
    case StressWorkload::cpu:
        return "cpu";
    case StressWorkload::gpu:
        return "gpu";
    case StressWorkload::both:
        return "both";
    }
    return {};
}

QString rawValue(StressCPULoad l) {
    switch (l) {
    case StressCPULoad::all:
        return "all";
    case StressCPULoad::half:
        return "half";
    case StressCPULoad::single:
        return "single";
    }
    return {};
}

QString rawValue(StressStopReason r) {
    switch (r) {
    case StressStopReason::finished:
        return "finished";
    case StressStopReason::stoppedByUser:
        return "stoppedByUser";
    case StressStopReason::tooHot:
        return "tooHot";
    case StressStopReason::batteryLow:
        return "batteryLow";
    case StressStopReason::appQuit:
        return "appQuit";
    case StressStopReason::failed:
        return "failed";
    }
    return {};
}

// Tries the listed cases in turn, so an enumerator left out of a caller's list can be written but
// not read back.
template <class E, class... Cases> std::optional<E> fromRaw(const QString& raw, Cases... cases) {
    for (E c : {cases...})
        if (rawValue(c) == raw) return c;
    return std::nullopt;
}

std::optional<StressWorkload> workload(const QString& raw) {
    return fromRaw<StressWorkload>(raw, StressWorkload::cpu, StressWorkload::gpu, StressWorkload::both);
}

std::optional<StressCPULoad> cpuLoad(const QString& raw) {
    return fromRaw<StressCPULoad>(raw, StressCPULoad::all, StressCPULoad::half, StressCPULoad::single);
}

std::optional<StressStopReason> stopReason(const QString& raw) {
    using R = StressStopReason;
    return fromRaw<R>(raw, R::finished, R::stoppedByUser, R::tooHot, R::batteryLow, R::appQuit, R::failed);
}

std::optional<StressDuration> duration(int seconds) {
    for (StressDuration d : {StressDuration::oneMinute, StressDuration::fiveMinutes,
                             StressDuration::tenMinutes, StressDuration::thirtyMinutes})
        if (int(d) == seconds) return d;
    return std::nullopt;
}

QString label(StressCPULoad l, int logical, int physical) {
    switch (l) {
    case StressCPULoad::all:
        return logical == physical ? QString("All %1 cores").arg(logical)
                                   : QString("All %1 threads (%2 cores)").arg(logical).arg(physical);
    case StressCPULoad::half:
        return "Half the cores";
    case StressCPULoad::single:
        return "Single core";
    }
    return {};
}

int threads(StressCPULoad l, int logical) {
    switch (l) {
    case StressCPULoad::all:
        return std::max(1, logical);
    case StressCPULoad::half:
        // Integer division rounds down: 7 logical processors give 3 threads, and 1 would give 0
        // without the floor of one.
        return std::max(1, logical / 2);
    case StressCPULoad::single:
        return 1;
    }
    return 1;
}

int logicalCount() {
    // sysconf returns -1 on failure, hence the fallback to Qt's count.
    const long n = ::sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? int(n) : std::max(1, QThread::idealThreadCount());
}

int physicalCount() {
    return SystemInfo::physicalCoreCount();
}

bool clocksThrottled(const Platform::CpuClocks& now, std::optional<quint64> previousEvents,
                     const QList<double>& perCore) {
    // A rise needs two readings; with no previous count the decision falls to the clocks.
    if (now.throttleEvents && previousEvents && *now.throttleEvents > *previousEvents) return true;
    if (!now.baseKHz) return false;
    double sum = 0;
    int n = 0;
    for (qsizetype i = 0; i < perCore.size() && i < now.currentKHz.size(); ++i)
        if (perCore[i] >= 0.5 && now.currentKHz[i] > 0) {
            sum += now.currentKHz[i];
            ++n;
        }
    // Idle cores are left out because their low clocks would pull the mean down. Loaded cores at
    // 2800000 and 3000000 kHz average 2900000, which is throttled against a base of 3000000.
    return n > 0 && sum / n < *now.baseKHz;
}

} // namespace Stress

bool ThrottleDetector::update(double score, double temp, double limit, double at, bool kernelThrottled) {
    if (at - startedAt < warmup) return false;
    if (score <= 0) return false;
    if (score > bestScore) bestScore = score;
    const double drop = bestScore > 0 ? (bestScore - score) / bestScore : 0;
    dropPercent = drop;
    // With a best score of 1000, a score of 800 is a drop of 0.2, above 0.15; at a limit of 95 it
    // counts from 92 degrees, or at any temperature if the kernel throttled.
    if (drop > dropThreshold && (temp >= limit - nearLimit || kernelThrottled)) {
        if (isThrottling) return false;
        isThrottling = true;
        // The state is already set here, but an episode within 30 seconds of the last reported
        // event isn't reported, and the gap keeps running from that event.
        if (lastEventAt && at - *lastEventAt <= eventGap) return false;
        lastEventAt = at;
        return true;
    }
    // Recovery needs a drop below 0.05; between that and 0.15 the state holds, so a wavering score
    // doesn't flip it.
    if (drop < dropThreshold / 3) isThrottling = false;
    return false;
}
