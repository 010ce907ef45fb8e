#pragma once
// What the analysis views of a scan list, recomputed from its statistics on every redraw: the
// ranked kinds and extensions, the timeline's window of months, the drives' figures, the
// duplicate sets after a copy leaves, and the texts these lists show.
#include "Core/Storage/BrowserRecords.h"
#include "Core/Storage/DuplicateFinder.h"
#include "Core/Storage/FileCategory.h"
#include "Core/Storage/ScanStats.h"
#include "Core/Storage/SpaceHogs.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

struct VolumeInfo;

namespace AnalysisLists {
struct Ranked {
    QString key; // the extension, or the category's title
    FileCategory category = FileCategory::other;
    qint64 size = 0;
    qint64 count = 0;
};
// Largest first; equal sizes by key, since a hash yields its entries in a different order each run.
QList<Ranked> categories(const ScanStats& stats);
QList<Ranked> extensions(const ScanStats& stats);
constexpr int kTopTypes = 25;
QString extensionLabel(const QString& key);
QString extensionHelp(const QString& key);
QString categoryHelp(FileCategory c);

struct Timeline {
    QList<QPair<qint64, qint64>> months; // month start (s since 1970) → bytes, oldest first
    qint64 older = 0;
};
// The months from 36 calendar months before `now` on (later months included); the rest summed.
Timeline timeline(const QMap<qint64, qint64>& monthly, const QDateTime& now);

struct Drive {
    enum Level { good, warn, bad };
    double purgeable = 0; // may be negative
    double barUsed = 0;
    double legendUsed = 0;
    double purgeableShown = 0;
    double capacity = 0; // what the bar is drawn over
    std::optional<double> fill;
    Level level = good;
};
Drive drive(const VolumeInfo& volume);

// Without the path in any set; sets left with fewer than two copies go.
QList<DuplicateGroup> without(const QList<DuplicateGroup>& groups, const QStringList& paths);
// What a file of a set is now: gone, or a regular file of `size` bytes on disk, or something else.
enum class CopyState { gone, same, changed };
using CopyProbe = std::function<CopyState(const QString& path, qint64 size)>;
CopyState probeCopy(const QString& path, qint64 size);
struct TrashCheck {
    QList<DuplicateGroup> groups; // with vanished copies left out
    bool allowed = false;         // the clicked copy may go: it is the set's and another remains
};
TrashCheck checkTrash(const QList<DuplicateGroup>& groups, const QUuid& group, const QString& path,
                      const CopyProbe& probe = probeCopy);
qint64 wasted(const QList<DuplicateGroup>& groups);
QString duplicateSummary(const QList<DuplicateGroup>& groups);
QString duplicateIdle(qsizetype sizeGroups, double progress);
QString copiesLine(const DuplicateGroup& g);

// A measured place takes its size; then the list is re-sorted largest first, equal sizes keeping
// their order.
void placeMeasured(QList<SpaceHog>& hogs, const QString& path, qint64 size);
double hogTop(const QList<SpaceHog>& hogs);
QString hogSize(qint64 size, bool loading);

QString fileListEmpty(const QString& title, qint64 minFileKB);
QString fileListSummary(const QList<FileNode>& files);
QString forgottenCount(qsizetype n);
// A file row's date: how long ago for the last week, else the day; "—" for a missing date
// (none, or not after 1970).
QString shortDate(qint64 modified, qint64 now);
QString dateTip(qint64 modified);
// The folder of a row, the home folder written "~".
QString location(const QString& path, const QString& home);
} // namespace AnalysisLists

// The filter of a search the analysis views start in the browser.
struct AnalysisFilter {
    enum Kind { ext, category, age, accessed, size, month, forgotten };
    Kind kind = forgotten;
    QString text;
    FileCategory fileCategory = FileCategory::other;
    int index = 0;
    qint64 monthStart = 0; // s since 1970
    // The browser's filter of the same files, whose title this is.
    StorageFilterSpec spec() const;
    QString title() const;
    bool operator==(const AnalysisFilter&) const = default;
};

class StorageBrowser;
namespace AnalysisRoutes {
// Every search and result list of the analysis views goes through these two.
void search(const AnalysisFilter& filter, const std::optional<QUrl>& root, StorageBrowser& browser);
void openResults(const QStringList& paths, const QString& title, const QString& highlight,
                 const std::optional<QUrl>& root, StorageBrowser& browser);
// The filter of the last search started (tests read it).
std::optional<AnalysisFilter>& lastFilter();
} // namespace AnalysisRoutes
