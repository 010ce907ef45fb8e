/*
 * Turns process kinds to and from their texts and works out run times, the processor count and age
 * texts for the process records. An absent time stays absent as an invalid QVariant, or reads as a
 * dash.
 */
#include "Core/Processes/ProcessTypes.h"

#include "Core/Base/Fmt.h"
#include "Platform/Kernel/LinuxProcesses.h"

#include <cmath>

namespace {
// In the order of ProcessKind's values: the enum's number is the index here, so the two must
// change together, along with the 4 in processKindFrom.
constexpr const char* kKindTexts[] = {"App", "Background", "System", "Other user"};
} // namespace

QString processKindText(ProcessKind k) {
    return QString::fromLatin1(kKindTexts[int(k)]);
}

std::optional<ProcessKind> processKindFrom(const QString& raw) {
    for (int i = 0; i < 4; ++i)
        if (raw == QLatin1String(kKindTexts[i])) return ProcessKind(i);
    return std::nullopt;
}

std::optional<double> EndedProcess::ranFor() const {
    if (!startedAt) return std::nullopt;
    return double(startedAt->msecsTo(endedAt)) / 1000.0;
}

QVariant EndedProcess::ranForValue() const {
    const auto r = ranFor();
    return r ? QVariant(*r) : QVariant();
}

double CPUScale::cores() {
    static const double n = std::max(1, Platform::onlineProcessors());
    return n;
}

QString ProcessAge::text(std::optional<double> seconds) {
    if (!seconds || std::isnan(*seconds) || *seconds < 0) return QStringLiteral("—");
    if (*seconds < 60) return QString::number(qint64(*seconds)) + " s";
    const double minutes = std::floor(*seconds / 60);
    // Beyond the range of whole minutes there is no sensible age: the longest one shown.
    return Fmt::duration(minutes >= double(INT_MAX) || std::isinf(minutes) ? INT_MAX : int(minutes));
}
