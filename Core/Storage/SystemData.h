#pragma once
// What usually hides in the system's opaque "System Data" figure, measured item by item: big
// support and cache folders of the home, the swap in use on disk, and local backup snapshots
// where the system keeps them.
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <optional>

struct SystemDataItem {
    QString title;
    QString symbol;
    std::optional<qint64> size;
    QString detail;
    QString verdict;
    bool safe = false;
    std::optional<QString> path;
    bool operator==(const SystemDataItem&) const = default;
};

namespace SystemData {
struct Options {
    QString home;  // the user's home folder when empty
    QString swaps; // the kernel's swap table; procfs "swaps" when empty
};
// Blocking and slow (folder walks); never fails. Largest first.
QList<SystemDataItem> scan(const Options& options = {});

// The pieces of the scan, each a plain function of what was measured or read.
// Lines naming a local snapshot in the snapshot tool's listing.
int snapshotCount(const QString& listing);
// Swap on disk in use, in bytes, from the kernel's swap table: compressed memory (zram) is not
// disk, so it is left out. Absent when the table cannot be read.
std::optional<qint64> swapUsed(const QString& table);
// The folder rows' absolute paths under `home`, in table order.
QList<QStringList> rowPaths(const QString& home);
// Allocated bytes of the paths that exist; absent when none does.
std::optional<qint64> size(const QStringList& paths);
// The list from the measurements: `rowSizes` in table order, a snapshot count, swap in use.
QList<SystemDataItem> assemble(int snapshots, const QList<std::optional<qint64>>& rowSizes,
                               const QList<QStringList>& paths, std::optional<qint64> swap);

constexpr qint64 kFloorBytes = 50000000;
} // namespace SystemData
