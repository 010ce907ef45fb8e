#pragma once
// Stand-in for the host's physical memory size, its virtual-memory statistics, the swap-usage and
// memory-pressure sysctls, read from /proc/meminfo, /proc/pressure/memory (under RURODIDA_PROCFS)
// and the memory blocks in /sys/devices/system/memory (under RURODIDA_SYSFS).
#include <QByteArray>
#include <QHash>
#include <QtGlobal>

namespace Platform {

// The fields of /proc/meminfo the mapping uses, in bytes, by name ("MemTotal", "SwapFree", …).
using MemInfo = QHash<QByteArray, quint64>;
MemInfo parseMemInfo(const QByteArray& text);
MemInfo readMemInfo();

quint64 pageSize();
// The bytes of the online memory blocks: the memory the machine has, before the firmware and the
// kernel keep their part back from MemTotal. 0 when the folder is missing or unreadable.
quint64 onlineMemoryBlocks();
// Installed memory: the online blocks (as onlineMemoryBlocks gave them), else MemTotal, else the
// system's page count when meminfo cannot be read.
quint64 physicalMemory(const MemInfo& mi, quint64 blockBytes);

// Page counts shaped like the host statistics the memory reader works from, with Linux's figures
// mapped so that app + wired + compressed pages make up the installed memory less MemAvailable:
// wired is the kernel's own unreclaimable memory plus what it never got (installed − MemTotal),
// compressed the zswap pool, app the rest of what cannot be handed out; external is the file
// cache. So the installed memory less these is exactly what can still be had. Linux has no
// purgeable pages.
struct VMStatistics {
    qint64 internalPages = 0;
    qint64 purgeablePages = 0;
    qint64 externalPages = 0;
    qint64 wirePages = 0;
    qint64 compressorPages = 0;
};
bool vmStatistics64(const MemInfo& mi, quint64 installed, VMStatistics& out);

struct SwapUsage {
    quint64 total = 0;
    quint64 available = 0;
    quint64 used = 0;
};
bool swapUsage(const MemInfo& mi, SwapUsage& out);

// The pressure level 1 (normal), 2 (warning) or 4 (critical) from the kernel's stall figures.
bool memoryPressureLevel(qint32& level);
bool pressureLevelFrom(const QByteArray& pressureText, qint32& level);

} // namespace Platform
