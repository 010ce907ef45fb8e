/*
 * Both sample() overloads end in build(), which turns page counts into bytes and fills one
 * MemorySample. The live one gathers its inputs from the platform layer and keeps the memory block
 * total between calls, while the other takes them as arguments.
 */
#include "Core/Monitor/MemoryReader.h"

#include "Platform/Kernel/Roots.h"

#include <optional>

namespace {
// The three groups of figures succeed or fail separately: one that could not be read keeps its
// defaults and its flag stays false, so a zero with a false flag means unknown.
MemorySample build(const Platform::MemInfo& mi, quint64 blockBytes, quint64 pageSize, bool pressureRead,
                   qint32 level) {
    MemorySample s;
    const quint64 installed = Platform::physicalMemory(mi, blockBytes);
    s.total = double(installed);
    Platform::VMStatistics vm;
    if (Platform::vmStatistics64(mi, installed, vm)) {
        const double p = double(pageSize);
        s.app = double(vm.internalPages - vm.purgeablePages) * p;
        s.wired = double(vm.wirePages) * p;
        s.compressed = double(vm.compressorPages) * p;
        s.cached = double(vm.externalPages + vm.purgeablePages) * p;
        s.used = s.app + s.wired + s.compressed;
        // Clamped because the installed size and the page counts are separate figures: with 8 GiB
        // total and 9 GiB used, free is 0 and not -1 GiB.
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

// The memory blocks cost a file read each (hundreds on a large machine), and they only change
// when memory is brought online or taken away, which moves MemTotal too: read them again only then.
quint64 onlineMemoryBlocks(const Platform::MemInfo& mi) {
    struct Known {
        QString root;
        quint64 memTotal = 0;
        quint64 blocks = 0;
    };
    // One copy per thread, so no lock is needed; each calling thread pays for its own first read.
    thread_local std::optional<Known> known;
    const QString root = Platform::sysRoot();
    const quint64 memTotal = mi.value("MemTotal");
    if (!known || known->root != root || known->memTotal != memTotal)
        known = Known{root, memTotal, Platform::onlineMemoryBlocks()};
    return known->blocks;
}
} // namespace

MemorySample MemoryReader::sample() {
    qint32 level = 1;
    const bool known = Platform::memoryPressureLevel(level);
    const Platform::MemInfo mi = Platform::readMemInfo();
    return build(mi, onlineMemoryBlocks(mi), Platform::pageSize(), known, level);
}

MemorySample MemoryReader::sample(const Platform::MemInfo& mi, quint64 blockBytes, quint64 pageSize,
                                  const QByteArray& pressureText) {
    qint32 level = 1;
    // When this is false the level is ignored and the sample keeps its default pressure of 1.
    const bool known = !pressureText.isEmpty() && Platform::pressureLevelFrom(pressureText, level);
    return build(mi, blockBytes, pageSize, known, level);
}
