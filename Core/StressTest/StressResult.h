#pragma once
// The summary of a finished stress run with its plain-language verdict, and the two ways the
// screens write a run's seconds.
#include "Core/StressTest/StressTypes.h"

#include <QList>
#include <QString>
#include <optional>

struct Fan;

struct StressResult {
    StressWorkload workload = StressWorkload::cpu;
    StressCPULoad load = StressCPULoad::all;
    int workers = 0;
    double plannedDuration = 0;
    double actualDuration = 0;
    StressStopReason reason = StressStopReason::finished;
    double averageScore = 0;
    double bestScore = 0;
    double lastScore = 0;
    double gpuAverageScore = 0;
    double maxCPUTemp = 0;
    std::optional<double> maxGPUTemp;
    double maxFanRPM = 0;
    double fanMax = 0;
    QString verdictTitle;
    QString verdict;
    QString advice;

    // Gathers the numbers of a run: its positive scores, its samples and the fans at the stop.
    static StressResult build(StressWorkload workload, StressCPULoad load, int workers,
                              double plannedDuration, double actualDuration, StressStopReason reason,
                              const QList<double>& cpuScores, const QList<double>& gpuScores,
                              const QList<StressSample>& samples, const QList<Fan>& fansNow,
                              const ThrottleDetector& detector);
};

struct StressVerdictText {
    QString title;
    QString verdict;
    QString advice;
};

namespace StressVerdict {
StressVerdictText make(const StressResult& result, const ThrottleDetector& detector);
}

namespace StressTiming {
// "4:05", "1:00:00".
QString clock(double seconds);
} // namespace StressTiming

namespace StressTestTiming {
// "45 seconds", "1 minute", "2 minutes".
QString phrase(double seconds);
} // namespace StressTestTiming

namespace Stress {
// Halves away from zero.
qint64 rounded(double v);
} // namespace Stress
