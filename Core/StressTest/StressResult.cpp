/*
 * Turns the raw figures of a run into a StressResult and words its verdict. build() drops the
 * seconds and readings that are not positive, works out averages and peaks, then passes the filled
 * result to StressVerdict::make(), which picks the texts by stop reason and by whether the run
 * slowed down. The helpers at the end write seconds as a clock or as a phrase.
 */
#include "Core/StressTest/StressResult.h"
#include "Core/Base/Fmt.h"

#include "Core/Monitor/SensorReader.h"

#include <cmath>

namespace Stress {
qint64 rounded(double v) {
    return qint64(std::round(v));
}
} // namespace Stress

namespace {
double mean(const QList<double>& v) {
    // An empty list gives 0, which the rest of the code takes as no value; it also avoids dividing
    // by zero.
    if (v.isEmpty()) return 0;
    double sum = 0;
    for (double x : v)
        sum += x;
    return sum / double(v.size());
}

double highest(const QList<double>& v) {
    // Starts at 0, so a list without positive values gives 0.
    double best = 0;
    for (double x : v)
        best = std::max(best, x);
    return best;
}

QString plural(qint64 n, const QString& noun) {
    return Fmt::count(n, noun);
}
} // namespace

StressResult StressResult::build(StressWorkload workload, StressCPULoad load, int workers,
                                 double plannedDuration, double actualDuration, StressStopReason reason,
                                 const QList<double>& cpuScores, const QList<double>& gpuScores,
                                 const QList<StressSample>& samples, const QList<Fan>& fansNow,
                                 const ThrottleDetector& detector) {
    // Zero means nothing was measured, so it must not pull an average down: scores of 0, 100 and
    // 110 average 105, not 70.
    QList<double> cpu, gpu, cpuTemps, gpuTemps, fans;
    for (double s : cpuScores)
        if (s > 0) cpu << s;
    for (double s : gpuScores)
        if (s > 0) gpu << s;
    for (const StressSample& s : samples) {
        if (s.cpuTemp > 0) cpuTemps << s.cpuTemp;
        if (s.gpuTemp && *s.gpuTemp > 0) gpuTemps << *s.gpuTemp;
        if (s.fanRPM > 0) fans << s.fanRPM;
    }
    StressResult r;
    for (const Fan& f : fansNow)
        r.fanMax = std::max(r.fanMax, f.max);
    r.averageScore = mean(cpu);
    r.bestScore = highest(cpu);
    // The closing speed is the mean of the last ten positive scores, which evens out a single odd
    // second. With ten scores or fewer it equals the average of the run.
    r.lastScore = mean(cpu.size() > 10 ? cpu.mid(cpu.size() - 10) : cpu);
    r.gpuAverageScore = mean(gpu);
    r.maxCPUTemp = highest(cpuTemps);
    // Left unset without a positive reading, so a missing graphics sensor differs from a measured
    // value.
    if (!gpuTemps.isEmpty()) r.maxGPUTemp = highest(gpuTemps);
    r.maxFanRPM = highest(fans);
    r.workload = workload;
    r.load = load;
    r.workers = workers;
    r.plannedDuration = plannedDuration;
    r.actualDuration = actualDuration;
    r.reason = reason;
    // Has to follow the assignments above, since make() reads the peaks, scores, load and reason
    // from r.
    const StressVerdictText t = StressVerdict::make(r, detector);
    r.verdictTitle = t.title;
    r.verdict = t.verdict;
    r.advice = t.advice;
    return r;
}

StressVerdictText StressVerdict::make(const StressResult& r, const ThrottleDetector& detector) {
    // At least one minute is named: 20 s gives 1, and 150 s is 2.5 minutes and gives 3.
    const qint64 minutes = std::max<qint64>(1, Stress::rounded(r.actualDuration / 60));
    // Both scores are the processor's. A graphics-only run has none, so its ratio is 1 and only
    // the detector can mark it as slowed.
    const double ratio = r.bestScore > 0 ? r.lastScore / r.bestScore : 1;
    // Either sign is enough. A best score of 100 and a closing score of 88 give a ratio of 0.88,
    // which counts as slowed even if the detector saw nothing.
    const bool slowed = detector.isThrottling || ratio < 0.9;
    const QString temp =
        r.maxCPUTemp > 0 ? QString::number(Stress::rounded(r.maxCPUTemp)) + " °C" : "unknown";
    const QString fans =
        r.maxFanRPM > 0 ? " with the fans at " + QString::number(qint64(r.maxFanRPM)) + " RPM" : QString();
    // For a ratio of 0.88 this is 12. When the detector alone reports throttling the figure can be
    // small, even 0.
    const qint64 slower = Stress::rounded(std::max(0.0, 1 - ratio) * 100);
    StressVerdictText t;
    switch (r.reason) {
    case StressStopReason::finished:
        if (slowed && !detector.isThrottling && r.maxCPUTemp <= 0) {
            // The scores fell, but with neither a temperature nor the throttle detector nothing
            // shows that heat was the cause; programs running beside the test slow it as well.
            t = {"Finished — the speed fell, cause unknown",
                 "It finished about " + QString::number(slower) +
                     " % slower than it started, but this computer reports no processor temperature "
                     "and no throttling was seen, so heat can't be named as the cause.",
                 "Programs running beside the test take speed from it too; close them and run it "
                 "again to see whether the drop repeats."};
        } else if (slowed) {
            t = {"Finished — your computer slowed down to stay cool",
                 "It reached " + temp + fans + " and finished about " + QString::number(slower) +
                     " % slower than it started.",
                 "This is normal behaviour, not a fault: the system slows the chip down before it can be "
                 "damaged. It only matters if ordinary work feels slow."};
        } else {
            t = {"Finished — your computer held full speed for " + plural(minutes, "minute"),
                 "It reached " + temp + fans +
                     " and kept the same speed all the way through — cooling is healthy.",
                 "Nothing to fix — this computer's cooling copes with a full load."};
        }
        break;
    case StressStopReason::stoppedByUser:
        // Uses the phrase rather than the minutes above, so a run of 20 s reads "20 seconds" and
        // not one minute.
        t = {"Stopped after " + StressTestTiming::phrase(r.actualDuration),
             "You stopped the test early. It reached " + temp + fans + ".",
             "Run the full duration if you want a complete picture — most laptops only start slowing down "
             "after "
             "a few minutes."};
        break;
    case StressStopReason::tooHot:
        t = {"Stopped early — it got too hot",
             "The test reached " + temp +
                 " and stopped itself, as designed. Your computer was slowing down to protect itself, which "
                 "is "
                 "what it should do.",
             "That is normal for a thin laptop under a full load. If it reaches this temperature in normal "
             "work — "
             "not a stress test — have the cooling checked: dust in the vents and old thermal paste are the "
             "usual "
             "causes."};
        break;
    case StressStopReason::batteryLow:
        t = {"Stopped to protect your battery",
             "The battery dropped below 20 % while unplugged, so the test stopped rather than run your "
             "battery flat.",
             "Plug the charger in and run it again — a stress test should always run on power."};
        break;
    case StressStopReason::appQuit:
        t = {"Stopped because Rurodida quit",
             "All load was released when the app closed — nothing is left running.", QString()};
        break;
    case StressStopReason::failed:
        t = {"The test couldn't run", "Something stopped the workers from starting.",
             "Try again; if it keeps happening, the GPU test is the likely part to leave out."};
        break;
    }
    // Comes after the switch because it replaces the advice chosen there. A finished single-core
    // run that held its speed would otherwise be told that the cooling copes with a full load,
    // which one busy core doesn't show. Slowed runs and the other stop reasons keep their advice.
    if (r.load == StressCPULoad::single && r.workload != StressWorkload::gpu && !slowed &&
        (r.reason == StressStopReason::finished || r.reason == StressStopReason::stoppedByUser))
        t.advice = "Remember this was a single-core test: use “All cores” to test the cooling properly.";
    return t;
}

QString StressTiming::clock(double seconds) {
    // Rounding before the choice of format keeps the two in step: 3599.6 becomes 3600 and reads
    // "1:00:00", not "60:00". Negative input reads "0:00".
    const qint64 s = Stress::rounded(std::max(0.0, seconds));
    if (s < 3600) return QString::asprintf("%d:%02d", int(s / 60), int(s % 60));
    return QString::asprintf("%d:%02d:%02d", int(s / 3600), int((s % 3600) / 60), int(s % 60));
}

QString StressTestTiming::phrase(double seconds) {
    // The limit is tested on the unrounded value. From 60 s on, whole minutes are named: 89 s
    // gives 1 and 90 s gives 2.
    if (seconds < 60) return QString::number(Stress::rounded(seconds)) + " seconds";
    return plural(Stress::rounded(seconds / 60), "minute");
}
