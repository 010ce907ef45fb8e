#pragma once
// Stand-ins for sysctlbyname, the process information's system version and processor count and
// the boot time: /proc/cpuinfo, /proc/sys, /sys/class/dmi/id, CPU topology, /proc/uptime,
// os-release ($RURODIDA_OSRELEASE, else /etc/os-release) and the debian_version beside it.
#include "Platform/Kernel/SysctlNames.h"

#include <QByteArray>
#include <QString>

namespace Platform {

// The value of a named kernel fact as bytes; false when the machine has no such fact. Knows the
// macOS names its callers ask for (SysctlNames.h) and Linux's own dotted names under /proc/sys
// (kernel.osrelease, …).
bool sysctlByName(const QString& name, QByteArray& value);

struct OperatingSystemVersion {
    QString name;                // "Debian GNU/Linux"
    QString major, minor, patch; // decimal digits as the system writes them
};
OperatingSystemVersion operatingSystemVersion();
OperatingSystemVersion parseOsRelease(const QByteArray& text);
// Takes the minor and patch numbers from debian_version's text when it holds a point release of
// the same major version.
void refineWithPointRelease(OperatingSystemVersion& v, const QByteArray& debianVersion);

// The machine's maker, as DMI names it, is Apple: texts about that maker's hardware and
// accessories apply only there. `sysRoot` empty: Platform::sysRoot().
bool isAppleHardware(const QString& sysRoot = {});

// Seconds since boot; false when unknown.
bool uptimeSeconds(double& seconds);

// Distinct physical cores of the online processors; 0 when the topology cannot be read.
int physicalCpuCount();
int activeProcessorCount();

} // namespace Platform
