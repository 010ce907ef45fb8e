#pragma once
// The statistics of one storage scan: totals, sums by kind and extension, age and size
// histograms, bytes per month, the largest and the forgotten files, same-size candidates.
#include "Core/Storage/FileCategory.h"
#include "Core/Storage/FileTree.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QStringList>
#include <array>

struct ScanStats {
    struct Sum {
        qint64 size = 0;
        qint64 count = 0;
        bool operator==(const Sum&) const = default;
    };
    struct Bucket {
        QString label;
        int order = 0;
        qint64 size = 0;
        qint64 count = 0;
        bool operator==(const Bucket&) const = default;
    };

    qint64 totalSize = 0;
    qint64 fileCount = 0;
    qint64 folderCount = 0;
    QMap<FileCategory, Sum> categories;
    QHash<QString, Sum> extensions;
    QList<Bucket> ageBuckets = makeAgeBuckets();
    QList<Bucket> accessBuckets = makeAgeBuckets();
    QList<Bucket> sizeBuckets = makeSizeBuckets();
    // Key: the first instant of the local calendar month, in seconds since 1970.
    QMap<qint64, qint64> monthly;
    QList<FileNode> largest;
    QList<FileNode> forgotten;
    qint64 forgottenSize = 0;
    QMap<qint64, QStringList> sizeGroups;
    qint64 errors = 0;
    // False on a disk mounted without access times: the last-use figures are then last changes.
    bool accessTimesTracked = true;

    static constexpr int kBuckets = 7;
    static const std::array<double, kBuckets> ageLimits;
    static const std::array<qint64, kBuckets> sizeLimits;
    static const QStringList& ageLabels();
    static const QStringList& sizeLabels();
    static int ageIndex(double seconds);
    static int sizeIndex(qint64 bytes);
    static QList<Bucket> makeAgeBuckets();
    static QList<Bucket> makeSizeBuckets();
};
