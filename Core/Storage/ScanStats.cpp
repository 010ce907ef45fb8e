/*
 * Defines the histogram bounds and labels and finds the bucket for an age or a size. Limits,
 * labels and buckets share one index, so a change to one list has to be made in the others and in
 * kBuckets.
 */
#include "Core/Storage/ScanStats.h"

#include <limits>

const std::array<double, ScanStats::kBuckets> ScanStats::ageLimits = {
    604800, 2592000, 15724800, 31536000, 63072000, 157680000, std::numeric_limits<double>::infinity()};

const std::array<qint64, ScanStats::kBuckets> ScanStats::sizeLimits = {
    100000, 1000000, 10000000, 100000000, 1000000000, 10000000000, std::numeric_limits<qint64>::max()};

const QStringList& ScanStats::ageLabels() {
    static const QStringList labels = {"Last 7 days",    "Last 30 days",   "Last 6 months", "Last year",
                                       "1\u20132 years", "2\u20135 years", "Over 5 years"};
    return labels;
}

const QStringList& ScanStats::sizeLabels() {
    static const QStringList labels = {"< 100 KB",       "100 KB\u20131 MB", "1\u201310 MB",
                                       "10\u2013100 MB", "100 MB\u20131 GB", "1\u201310 GB",
                                       "> 10 GB"};
    return labels;
}

int ScanStats::ageIndex(double seconds) {
    for (int i = 0; i < kBuckets; ++i)
        if (ageLimits[size_t(i)] > seconds) return i;
    // Reached when no limit is greater than the value, as for infinity, which isn't greater than
    // itself.
    return kBuckets - 1;
}

int ScanStats::sizeIndex(qint64 bytes) {
    // Each limit is excluded from its own bucket: 99999 bytes gives 0, while 100000 gives 1.
    for (int i = 0; i < kBuckets; ++i)
        if (sizeLimits[size_t(i)] > bytes) return i;
    return kBuckets - 1;
}

namespace {
QList<ScanStats::Bucket> bucketsFor(const QStringList& labels) {
    QList<ScanStats::Bucket> list;
    // The order equals the position, so an index from ageIndex() or sizeIndex() addresses its
    // bucket directly.
    for (int i = 0; i < labels.size(); ++i)
        list.append({labels[i], i, 0, 0});
    return list;
}
} // namespace

QList<ScanStats::Bucket> ScanStats::makeAgeBuckets() {
    return bucketsFor(ageLabels());
}

QList<ScanStats::Bucket> ScanStats::makeSizeBuckets() {
    return bucketsFor(sizeLabels());
}
