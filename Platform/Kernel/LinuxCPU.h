#pragma once
// Stand-in for the kernel's per-processor load query and getloadavg: tick counters per logical
// processor from /proc/stat (under RURODIDA_PROCFS), mapped so that busy time agrees with top.
#include <QByteArray>
#include <QList>
#include <QtGlobal>

namespace Platform {

// The four counters of one processor, in the kernel order the readers expect. Linux keeps 64-bit
// counters; only their low 32 bits are handed on, as the readers take differences modulo 2^32.
struct ProcessorLoad {
    quint32 user = 0;
    quint32 system = 0;
    quint32 idle = 0;
    quint32 nice = 0;
    bool operator==(const ProcessorLoad&) const = default;
};

// One entry per logical processor in kernel order. False (and nothing filled) when the
// statistics cannot be read.
bool processorLoadInfo(QList<ProcessorLoad>& out);
bool parseProcessorLoad(const QByteArray& procStat, QList<ProcessorLoad>& out);

// Fills up to three load averages and returns how many it filled; -1 when none can be read.
int loadAverages(double out[3]);

} // namespace Platform
