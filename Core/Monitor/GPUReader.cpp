/*
 * Turns each accelerator entry's statistics into a GPUInfo and drops entries whose statistics are
 * not a map. Load and memory each have a preferred key and a fallback, and a value counts only
 * when it is a number. When neither load key qualifies, loadKnown goes false and utilization stays
 * 0, while missing memory leaves memoryUsed empty.
 */
#include "Core/Monitor/GPUReader.h"
#include "Core/Base/Variants.h"
#include "Platform/Kernel/Accelerators.h"

namespace {

using Variants::isNumber;

// Strips control characters, such as a closing NUL, from both ends only; those inside the text
// stay, and a text of nothing else becomes empty.
QString trimControls(const QString& s) {
    auto control = [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; };
    int from = 0, to = s.size();
    while (from < to && control(s[from]))
        ++from;
    while (to > from && control(s[to - 1]))
        --to;
    return s.mid(from, to - from);
}

} // namespace

QVariant GPUInfo::memoryUsedValue() const {
    return memoryUsed ? QVariant(*memoryUsed) : QVariant();
}

QList<GPUInfo> GPUReader::read() {
    return read(Platform::accelerators());
}

QList<GPUInfo> GPUReader::read(const QList<Platform::AcceleratorEntry>& entries) {
    namespace Stats = Platform::AcceleratorStatistics;
    QList<GPUInfo> out;
    for (const Platform::AcceleratorEntry& e : entries) {
        if (e.performanceStatistics.typeId() != QMetaType::QVariantMap) continue;
        const QVariantMap stats = e.performanceStatistics.toMap();
        GPUInfo g;
        double percent = 0;
        if (isNumber(stats.value(Stats::kDeviceUtilization)))
            percent = stats.value(Stats::kDeviceUtilization).toDouble();
        else if (isNumber(stats.value(Stats::kGPUActivity)))
            percent = stats.value(Stats::kGPUActivity).toDouble();
        else
            g.loadKnown = false; // (the Intel drivers publish none): no load is not an idle GPU
        if (isNumber(stats.value(Stats::kInUseSystemMemory)))
            g.memoryUsed = stats.value(Stats::kInUseSystemMemory).toDouble();
        else if (isNumber(stats.value(Stats::kVramUsedBytes)))
            g.memoryUsed = stats.value(Stats::kVramUsedBytes).toDouble();
        g.name = name(e);
        // Percent to fraction: a published 45 becomes 0.45.
        g.utilization = percent / 100;
        out.append(g);
    }
    return out;
}

QString GPUReader::name(const Platform::AcceleratorEntry& entry) {
    // Nearest model first; one that is neither bytes nor a string is passed over for the next, and
    // a shorter list simply ends the search sooner.
    for (int i = 0; i < 3 && i < entry.models.size(); ++i) {
        const QVariant& m = entry.models[i];
        if (m.typeId() == QMetaType::QByteArray) return trimControls(QString::fromUtf8(m.toByteArray()));
        if (m.typeId() == QMetaType::QString) return m.toString();
    }
    return entry.className;
}
