#include "Core/Monitor/DiskIOReader.h"

#include "Core/Base/SteadyClock.h"
#include "Platform/Kernel/LinuxDisk.h"

std::optional<DiskIOReader::Totals> DiskIOReader::readTotals() {
    QList<Platform::BlockDriverStatistics> drives;
    if (!Platform::blockStorageDrivers(drives)) return std::nullopt;
    Totals t{0, 0};
    for (const auto& d : drives) {
        t.first += d.bytesRead.value_or(0);
        t.second += d.bytesWritten.value_or(0);
    }
    return t;
}

DiskIOReader::Rates DiskIOReader::sample() {
    return sampleAt(readTotals(), SteadyClock::seconds());
}

DiskIOReader::Rates DiskIOReader::sampleAt(const std::optional<Totals>& totals, double now) {
    // Statistics that could not be read are no reading: forget the baseline rather than take
    // zeros as one, so the next good reading does not report the whole total as one interval.
    if (!totals) {
        lastTime.reset();
        return {0, 0};
    }
    const auto [rd, wr] = *totals;
    Rates r{0, 0};
    if (lastTime && rd >= lastRead && wr >= lastWrite) {
        const double dt = now - *lastTime;
        if (dt > 0) r = {double(rd - lastRead) / dt, double(wr - lastWrite) / dt};
    }
    lastRead = rd;
    lastWrite = wr;
    lastTime = now;
    return r;
}
