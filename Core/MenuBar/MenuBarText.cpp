/*
 * Stateless rules that turn raw readings into short texts and colours. Input that cannot be
 * converted or divided is caught first and gets a fixed answer.
 */
#include "Core/MenuBar/MenuBarText.h"

#include "Core/Base/Fmt.h"
#include "Core/Monitor/BatteryReader.h"
#include "Core/Monitor/GPUReader.h"
#include "Core/Monitor/MemoryReader.h"

#include <algorithm>
#include <cmath>

QString MenuBarText::pressureWord(const MemorySample& m) {
    if (!m.pressureKnown) return QStringLiteral("Unknown");
    // With critical above 3 and normal below 2, both 2 and 3 read as a warning.
    if (m.pressure > 3) return QStringLiteral("Critical");
    if (m.pressure < 2) return QStringLiteral("Normal");
    return QStringLiteral("Warning");
}

QString MenuBarText::compactRate(double bytesPerSecond) {
    // In bits a rate under 1000 bit/s keeps the formatter's smallest form, a bare count ("0b").
    return Fmt::shortRate(bytesPerSecond);
}

QString MenuBarText::clock(int minutes) {
    // 125 minutes give "2:05"; hours run on past 24.
    return QString::asprintf("%d:%02d", minutes / 60, minutes % 60);
}

QString MenuBarText::wholeRpm(double rpm) {
    // Must come before the cast: converting a double outside the qint64 range, which ends near
    // 9.22e18, is undefined.
    if (!std::isfinite(rpm) || std::fabs(rpm) >= 9.0e18) return QStringLiteral("—");
    return QString::number(qint64(std::trunc(rpm)));
}

std::optional<double> MenuBarText::busiestGpu(const QList<GPUInfo>& gpus) {
    std::optional<double> top;
    // GPUs whose load is unknown are skipped, so the result is also empty when none reports a
    // load.
    for (const GPUInfo& g : gpus)
        if (g.loadKnown) top = std::max(top.value_or(g.utilization), g.utilization);
    return top;
}

double MenuBarText::health(const BatteryInfo& b) {
    if (b.designCapacity <= 0) return 0;
    return std::min(double(b.maxCapacity) / b.designCapacity, 1.0);
}

Rgb MenuBarText::levelColour(double level, bool dark) {
    if (level >= 0.9) return Palette::bad(dark);
    if (level >= 0.7) return Palette::warn(dark);
    return Palette::good(dark);
}

Rgb MenuBarText::valueColour(std::optional<double> level, bool colorful, const Rgb& tint) {
    if (!colorful || !level) return tint;
    // A white tint means a dark panel, where the system's dark status colours read.
    return levelColour(*level, tint.r > 0.5);
}
