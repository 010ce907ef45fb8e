#pragma once
// What the Stress Test screen draws and copies from a run: the two chart series, thinned to at
// most 240 points, and the plain-text report of a result.
#include "Core/Base/ChartRecords.h"
#include "Core/StressTest/StressResult.h"

namespace StressSeries {
constexpr int kMaxPoints = 240;
// The hottest sample of each step, so no peak is lost.
QList<LineSample> temperature(const QList<StressSample>& samples);
// Every step-th positive score: the graphics score for a graphics-only run.
QList<LineSample> score(const QList<StressSample>& samples, StressWorkload workload);

QString workloadLabel(StressWorkload w);
// "1,234 passes/s", "12 loads/s" or "—".
QString scoreText(const StressResult& r);
// The best processor second; a graphics-only run keeps no best second of its own, so "—".
QString bestSecond(const StressResult& r);
// The lines of the copied report, joined with line feeds; `when` is the formatted date and time.
QString report(const StressResult& r, bool throttling, const QString& when);
} // namespace StressSeries
