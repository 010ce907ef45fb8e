#pragma once
// Memory figures in bytes, swap use and the kernel's memory-pressure level, read once per tick.
#include "Platform/Kernel/LinuxMemory.h"

#include <QMetaType>

struct MemorySample {
    Q_GADGET
    Q_PROPERTY(double total MEMBER total)
    Q_PROPERTY(double used MEMBER used)
    Q_PROPERTY(double app MEMBER app)
    Q_PROPERTY(double wired MEMBER wired)
    Q_PROPERTY(double compressed MEMBER compressed)
    Q_PROPERTY(double cached MEMBER cached)
    Q_PROPERTY(double free MEMBER free)
    Q_PROPERTY(double swapUsed MEMBER swapUsed)
    Q_PROPERTY(double swapTotal MEMBER swapTotal)
    Q_PROPERTY(int pressure MEMBER pressure)
    Q_PROPERTY(bool measured MEMBER measured)
    Q_PROPERTY(bool pressureKnown MEMBER pressureKnown)
    Q_PROPERTY(bool swapKnown MEMBER swapKnown)
public:
    double total = 0;
    double used = 0;
    double app = 0;
    double wired = 0;
    double compressed = 0;
    double cached = 0;
    double free = 0;
    double swapUsed = 0;
    double swapTotal = 0;
    int pressure = 1;
    bool measured = false;
    bool pressureKnown = false;
    bool swapKnown = false;
    bool operator==(const MemorySample&) const = default;
};

namespace MemoryReader {
MemorySample sample();
// The same from given sources: the parsed meminfo, the bytes of the online memory blocks (0 when
// unknown), the page size and the pressure file's text (empty when it could not be read).
MemorySample sample(const Platform::MemInfo& mi, quint64 blockBytes, quint64 pageSize,
                    const QByteArray& pressureText);
} // namespace MemoryReader

Q_DECLARE_METATYPE(MemorySample)
