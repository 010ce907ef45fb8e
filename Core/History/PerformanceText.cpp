/*
 * Turns readings into fixed English wording and keeps no state; the three pressure functions
 * repeat the same cut-offs, 2 and 4, so the pill's text, its tone and the note agree only while
 * these change together.
 */
#include "Core/History/PerformanceText.h"

#include "Core/Monitor/SystemInfo.h"
#include "Platform/Kernel/LinuxSystemInfo.h"

QString PerformanceText::subtitle(const QString& brand, int threads) {
    // A name of nothing but spaces counts as none.
    const QString name = brand.trimmed().isEmpty() ? QStringLiteral("Unknown processor") : brand.trimmed();
    return QStringLiteral("%1 · %2 threads").arg(name).arg(threads);
}

QString PerformanceText::subtitle() {
    // Both values are fetched anew on each call; the other overload handles a blank name.
    return subtitle(SystemInfo::sysctlString(Platform::SysctlNames::kCpuBrand),
                    Platform::activeProcessorCount());
}

QString PerformanceText::pressureText(bool known, int pressure) {
    if (!known) return QStringLiteral("Pressure: not read");
    // The higher cut-off comes first because 4 also passes the test for 2: 3 gives Warning, 1
    // gives Normal.
    if (pressure >= 4) return QStringLiteral("Pressure: Critical");
    if (pressure >= 2) return QStringLiteral("Pressure: Warning");
    return QStringLiteral("Pressure: Normal");
}

QString PerformanceText::pressureTone(bool known, int pressure) {
    if (!known) return QStringLiteral("secondary");
    if (pressure >= 4) return QStringLiteral("bad");
    return pressure >= 2 ? QStringLiteral("warn") : QStringLiteral("good");
}

QString PerformanceText::memoryNote(bool measured, bool known, int pressure) {
    // Either flag being false settles the note before the number is looked at.
    if (!measured || !known)
        return QStringLiteral(
            "The system didn't report memory pressure this time, so Rurodida can't say whether "
            "memory is under strain. This refreshes on the next sample.");
    if (pressure >= 4)
        return QStringLiteral("Your computer is out of memory and is heavily using the disk instead. Quit "
                              "apps you aren't using.");
    if (pressure >= 2)
        return QStringLiteral(
            "Memory is tight. The system is compressing memory to keep up; closing browser tabs helps.");
    return QStringLiteral("High “used” memory is normal — the system keeps memory busy to make apps faster. "
                          "Pressure is what matters, and it's fine.");
}

QString PerformanceText::loadText(const QList<double>& load) {
    // Places the list lacks read as 0, so a list holding just 0.5 gives "0.50  0.00  0.00".
    const auto at = [&](int i) { return load.value(i, 0); };
    return QString::asprintf("%.2f  %.2f  %.2f", at(0), at(1), at(2));
}
