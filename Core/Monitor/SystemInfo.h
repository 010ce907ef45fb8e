#pragma once
// Small questions about the machine: a named kernel fact, the system version, the uptime and
// the number of physical cores. Callable from any thread.
#include "Platform/Kernel/SysctlNames.h"

#include <QString>

namespace SystemInfo {
// The fact as text up to its first zero byte; empty when the machine has none. The facts known
// by their other-platform names are in Platform::SysctlNames.
QString sysctlString(const QString& name);
// The system's name and its major, minor and patch numbers ("Debian GNU/Linux 12.11.0").
QString osVersion();
// Seconds since the machine booted; 0 when unknown.
double uptime();
int physicalCoreCount();
} // namespace SystemInfo
