/*
 * Grades each usable pair of temperature and critical point from the thermal zones and the hwmon
 * chips, and returns the worst grade. A pair that cannot be read or looks implausible is skipped,
 * so it does not affect the result. Both sources feed the same `consider` step.
 */
#include "Platform/Kernel/ThermalState.h"
#include "Platform/Kernel/Roots.h"

#include <cmath>

namespace {

bool milli(const QString& path, double* out) {
    if (!Platform::readNumber(path, out)) return false;
    *out /= 1000;
    return true;
}

// Sensors report nonsense when idle or broken (0, −273, 255 °C); such pairs say nothing.
bool plausible(double t, double crit) {
    return t > 0 && t < 150 && crit > 20 && crit < 200;
}

} // namespace

ThermalState Platform::thermalStateFor(double t, double crit) {
    // A reading of 92 against 100 leaves 8, which is serious; at or past the critical point the
    // headroom is zero or negative and lands in critical.
    const double headroom = crit - t;
    if (headroom <= 5) return ThermalState::critical;
    if (headroom <= 10) return ThermalState::serious;
    if (headroom <= 20) return ThermalState::fair;
    return ThermalState::nominal;
}

ThermalState Platform::thermalState() {
    ThermalState worst = ThermalState::nominal;
    auto consider = [&](double t, double crit) {
        if (!plausible(t, crit)) return;
        const ThermalState s = thermalStateFor(t, crit);
        // Compares enum positions, so the enumerators must stay ordered from mild to severe.
        if (int(s) > int(worst)) worst = s;
    };

    const QString thermal = sysPath("class/thermal");
    for (const QString& zone : namesIn(thermal, "thermal_zone")) {
        const QString base = thermal + "/" + zone;
        double t;
        if (!milli(base + "/temp", &t)) continue;
        for (int i = 0; i < 32; ++i) {
            const QString trip = base + "/trip_point_" + QString::number(i);
            const QString type = readLine(trip + "_type");
            // Trip points are taken as numbered without gaps: the first missing type ends the
            // zone.
            if (type.isEmpty()) break;
            double crit;
            if (type == "critical" && milli(trip + "_temp", &crit)) consider(t, crit);
        }
    }

    const QString hwmon = sysPath("class/hwmon");
    for (const QString& chip : namesIn(hwmon, "hwmon")) {
        const QString base = hwmon + "/" + chip;
        for (const QString& f : namesIn(base, "temp", "_crit")) {
            // Dropping the five characters of "_crit" turns "temp1_crit" into "temp1", the stem of
            // "temp1_input".
            const QString stem = base + "/" + f.chopped(5);
            double t, crit;
            if (milli(stem + "_input", &t) && milli(base + "/" + f, &crit)) consider(t, crit);
        }
    }
    return worst;
}
