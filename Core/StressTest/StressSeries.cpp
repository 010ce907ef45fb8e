/*
 * Prepares a run for the screen and the clipboard. The two series functions first drop samples
 * without a positive value, then thin the rest in equal steps to fit kMaxPoints: temperature()
 * keeps the peak of each step, score() the first entry. report() puts a result into text with the
 * label and score helpers.
 */
#include "Core/StressTest/StressSeries.h"

#include "Core/Base/Fmt.h"

namespace StressSeries {

namespace {
qsizetype stepFor(qsizetype n) {
    // Division rounded up, so the steps never yield more than kMaxPoints: 240 samples give 1, 241
    // and 480 give 2, 481 give 3.
    return (n + kMaxPoints - 1) / kMaxPoints;
}
LineSample point(const StressSample& s, double value) {
    LineSample p;
    p.date = s.time;
    p.value = value;
    return p;
}
} // namespace

QList<LineSample> temperature(const QList<StressSample>& all) {
    // A machine without a processor temperature records 0; that is no reading, not 0 °C.
    QList<StressSample> samples;
    for (const StressSample& s : all)
        if (s.cpuTemp > 0) samples.append(s);
    QList<LineSample> out;
    const qsizetype n = samples.size();
    const qsizetype step = n <= kMaxPoints ? 1 : stepFor(n);
    for (qsizetype i = 0; i < n; i += step) {
        qsizetype best = i;
        // The bound cuts the last group short when it isn't full. On equal temperatures the
        // earliest sample wins, and its own time goes with it, so the peak stays where it
        // happened.
        for (qsizetype j = i + 1; j < std::min(n, i + step); ++j)
            if (samples[j].cpuTemp > samples[best].cpuTemp) best = j;
        out.append(point(samples[best], samples[best].cpuTemp));
    }
    return out;
}

QList<LineSample> score(const QList<StressSample>& samples, StressWorkload workload) {
    QList<LineSample> kept;
    for (const StressSample& s : samples) {
        // A run with both loads charts the processor's score.
        const double v = workload == StressWorkload::gpu ? s.gpuScore : s.score;
        if (v > 0) kept.append(point(s, v));
    }
    if (kept.size() <= kMaxPoints) return kept;
    const qsizetype step = stepFor(kept.size());
    QList<LineSample> out;
    for (qsizetype i = 0; i < kept.size(); i += step)
        out.append(kept[i]);
    return out;
}

QString workloadLabel(StressWorkload w) {
    switch (w) {
    case StressWorkload::cpu:
        return "Processor (CPU)";
    case StressWorkload::gpu:
        return "Graphics (GPU)";
    case StressWorkload::both:
        return "Both at once";
    }
    // Reached only by a value outside the enum.
    return {};
}

QString scoreText(const StressResult& r) {
    // A run with both loads shows the processor's average and falls back to the graphics figure
    // when no processor pass was counted.
    if (r.workload != StressWorkload::gpu && r.averageScore > 0)
        return Fmt::number(r.averageScore) + " passes/s";
    if (r.gpuAverageScore > 0) return Fmt::number(r.gpuAverageScore) + " loads/s";
    return "—";
}

QString bestSecond(const StressResult& r) {
    return r.workload == StressWorkload::gpu ? QStringLiteral("—") : Fmt::number(r.bestScore);
}

QString report(const StressResult& r, bool throttling, const QString& when) {
    QStringList lines;
    lines << "Rurodida stress test — " + when << r.verdictTitle << r.verdict;
    lines << "Load: " + workloadLabel(r.workload) + ", " + QString::number(r.workers) + " thread" +
                 (r.workers == 1 ? "" : "s") + ", " + StressTestTiming::phrase(r.actualDuration);
    lines << "Score: " + scoreText(r) + " (best second: " + bestSecond(r) + ")";
    if (r.maxCPUTemp > 0) lines << "Hottest CPU sensor: " + Fmt::temp(r.maxCPUTemp, 0);
    if (r.maxGPUTemp) lines << "Hottest GPU sensor: " + Fmt::temp(*r.maxGPUTemp, 0);
    if (r.maxFanRPM > 0) lines << "Fans reached " + QString::number(qint64(r.maxFanRPM)) + " RPM";
    // Taken from the caller's flag, not worked out from r, so it can say "yes" although the
    // verdict names another cause for the stop.
    lines << QString("Slowed down while hot: ") + (throttling ? "yes" : "no");
    return lines.join('\n');
}

} // namespace StressSeries
