#include "Core/Monitor/MemoryReader.h"

namespace {
MemorySample build(const Platform::MemInfo& mi, quint64 pageSize, bool pressureRead, qint32 level) {
    MemorySample s;
    s.total = double(Platform::physicalMemory(mi));
    Platform::VMStatistics vm;
    if (Platform::vmStatistics64(mi, vm)) {
        const double p = double(pageSize);
        s.app = double(vm.internalPages - vm.purgeablePages) * p;
        s.wired = double(vm.wirePages) * p;
        s.compressed = double(vm.compressorPages) * p;
        s.cached = double(vm.externalPages + vm.purgeablePages) * p;
        s.used = s.app + s.wired + s.compressed;
        s.free = s.total - s.used >= 0 ? s.total - s.used : 0;
        s.measured = true;
    }
    Platform::SwapUsage sw;
    if (Platform::swapUsage(mi, sw)) {
        s.swapUsed = double(sw.used);
        s.swapTotal = double(sw.total);
        s.swapKnown = true;
    }
    if (pressureRead) {
        s.pressure = level;
        s.pressureKnown = true;
    }
    return s;
}
} // namespace

MemorySample MemoryReader::sample() {
    qint32 level = 1;
    const bool known = Platform::memoryPressureLevel(level);
    return build(Platform::readMemInfo(), Platform::pageSize(), known, level);
}

MemorySample MemoryReader::sample(const Platform::MemInfo& mi, quint64 pageSize,
                                  const QByteArray& pressureText) {
    qint32 level = 1;
    const bool known = !pressureText.isEmpty() && Platform::pressureLevelFrom(pressureText, level);
    return build(mi, pageSize, known, level);
}
