/*
 * Wraps platform queries so that a failed one yields an empty string, zero or a fallback count.
 */
#include "Core/Monitor/SystemInfo.h"

#include "Platform/Kernel/LinuxSystemInfo.h"

QString SystemInfo::sysctlString(const QString& name) {
    QByteArray v;
    if (!Platform::sysctlByName(name, v) || v.isEmpty()) return {};
    // Cut before decoding, or the zero byte and what follows would end up in the QString.
    const qsizetype nul = v.indexOf('\0');
    if (nul >= 0) v.truncate(nul);
    return QString::fromUtf8(v); // invalid sequences become replacement characters
}

QString SystemInfo::osVersion() {
    const Platform::OperatingSystemVersion v = Platform::operatingSystemVersion();
    // Missing parts count as 0, so a bare "12" reads "12.0.0".
    auto part = [](const QString& s) { return s.isEmpty() ? QStringLiteral("0") : s; };
    return v.name + " " + part(v.major) + "." + part(v.minor) + "." + part(v.patch);
}

double SystemInfo::uptime() {
    double s = 0;
    return Platform::uptimeSeconds(s) ? s : 0;
}

int SystemInfo::physicalCoreCount() {
    const int n = Platform::physicalCpuCount();
    return n > 0 ? n : Platform::activeProcessorCount();
}
