/*
 * Gathers the cpufreq and thermal_throttle files of the cpuN folders in sysfs into one CpuClocks
 * snapshot.
 */
#include "Platform/Kernel/CpuThrottle.h"

#include "Platform/Kernel/Roots.h"

#include <QDir>

namespace Platform {

std::optional<double> baseFrequencyKHz() {
    for (const char* name : {"base_frequency", "amd_pstate_nominal_freq"}) {
        double v = 0;
        if (readNumber(sysPath(QStringLiteral("devices/system/cpu/cpu0/cpufreq/") + name), &v) && v > 0)
            return v;
    }
    return std::nullopt;
}

CpuClocks readCpuClocks() {
    CpuClocks c;
    c.baseKHz = baseFrequencyKHz();
    const QString root = sysPath("devices/system/cpu");
    const QStringList cpus = QDir(root).entryList({"cpu[0-9]*"}, QDir::Dirs);
    // Sized by the highest processor number, not the folder count, so that index and number agree:
    // cpu0, cpu1 and cpu4 give five entries, with 2 and 3 left at 0. Without folders, -1 + 1 gives
    // an empty list.
    int highest = -1;
    for (const QString& cpu : cpus)
        highest = std::max(highest, cpu.mid(3).toInt());
    c.currentKHz = QList<double>(highest + 1, 0.0);
    for (const QString& cpu : cpus) {
        const int n = cpu.mid(3).toInt();
        double khz = 0;
        if (readNumber(root + "/" + cpu + "/cpufreq/scaling_cur_freq", &khz)) c.currentKHz[n] = khz;
        const QString counters = root + "/" + cpu + "/thermal_throttle";
        for (const QString& f : QDir(counters).entryList({"*_throttle_count"}, QDir::Files)) {
            double v = 0;
            // The total comes into being with the first counter read, which keeps "no counters"
            // apart from a count of zero.
            if (readNumber(counters + "/" + f, &v))
                c.throttleEvents = c.throttleEvents.value_or(0) + quint64(v);
        }
    }
    return c;
}

} // namespace Platform
