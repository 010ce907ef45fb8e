/*
 * Turns the platform's mount records into the sorted volume list and derives the displayed figures
 * from each volume's raw byte counts. volumes() feeds the live records to fromRecords, which fills
 * in missing counts so that usage() can work without them. usage() recomputes from the fields on
 * each call, and reservedText() builds on its result, so nothing has to be refreshed when a field
 * changes.
 */
#include "Core/Monitor/VolumeReader.h"

#include "Core/Base/Fmt.h"

#include <algorithm>

VolumeInfo::Usage VolumeInfo::usage() const {
    Usage u;
    // With total 100, free 10, available 5 and availableImportant 8, this gives used 90, purgeable
    // 3, usedSegment 87, reserved 5, capacity 95 and a share of 90/95, about 0.95.
    u.used = std::max(0.0, total - free);
    const double purgeable = availableImportant - available;
    u.purgeable = std::max(0.0, purgeable);
    u.usedSegment = std::max(0.0, purgeable >= 0 ? u.used - purgeable : u.used);
    u.reserved = std::max(0.0, free - available);
    u.capacity = std::min(total, u.used + std::max(0.0, available));
    // A zero capacity leaves both shares unset instead of dividing by it.
    if (u.capacity > 0) {
        u.share = std::min(1.0, u.used / u.capacity);
        u.freeShare = std::clamp(availableImportant / u.capacity, 0.0, 1.0);
    }
    return u;
}

QString VolumeInfo::reservedText() const {
    const double reserved = usage().reserved;
    // Below a thousandth of the volume the figure is rounding, not a reserve.
    if (reserved < 1e6 || reserved < total / 1000) return {};
    return Fmt::bytes(reserved, 1) + QStringLiteral(" reserved for the system");
}

QList<VolumeInfo> VolumeReader::fromRecords(const QList<Platform::MountedVolume>& records) {
    QList<VolumeInfo> out;
    for (const auto& r : records) {
        if (!r.resourcesRead) continue;
        if (!r.isBrowsable.value_or(true)) continue;
        if (!r.totalCapacity || *r.totalCapacity < 1) continue;
        VolumeInfo v;
        v.url = QUrl::fromLocalFile(r.path);
        v.total = *r.totalCapacity;
        v.available = r.availableCapacity.value_or(0);
        // When no free count was reported the available one stands in, so reserved comes out as
        // zero.
        v.free = r.freeCapacity.value_or(v.available);
        QString fallback = v.url.fileName();
        // The root of the tree has no last component; its path is the only name it has.
        if (fallback.isEmpty()) fallback = r.path;
        v.name = r.name.value_or(fallback);
        v.availableImportant = r.availableForImportantUsage.value_or(v.available);
        v.isInternal = r.isInternal.value_or(false);
        v.isRoot = r.isRootFileSystem.value_or(false);
        v.format = r.formatDescription.value_or(QString());
        out.append(v);
    }
    std::stable_sort(out.begin(), out.end(), [](const VolumeInfo& a, const VolumeInfo& b) {
        if (a.isRoot != b.isRoot) return a.isRoot;
        return a.name < b.name; // UTF-16 code units: upper case before lower case, not localized
    });
    return out;
}

QList<VolumeInfo> VolumeReader::volumes() {
    QList<Platform::MountedVolume> records;
    if (!Platform::mountedVolumes(records)) return {};
    return fromRecords(records);
}
