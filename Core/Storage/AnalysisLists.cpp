/*
 * Turns scan results into the rows, figures and texts of the analysis views, and hands their
 * searches on to the browser. Most functions compute from their arguments alone; probeCopy() looks
 * at the disk, and checkTrash() uses it by default to decide whether a duplicate may go. A search
 * travels as an AnalysisFilter, which spec() converts to the browser's own filter. Only
 * lastFilter() holds state between calls.
 */
#include "Core/Storage/AnalysisLists.h"

#include "Core/Base/FileName.h"
#include "Core/Base/Fmt.h"
#include "Core/Monitor/VolumeReader.h"
#include "Core/Storage/StorageBrowser.h"
#include "Core/Storage/StorageRoutes.h"

#include <QFile>
#include <QLocale>
#include <algorithm>
#include <cerrno>
#include <sys/stat.h>

namespace AnalysisLists {

namespace {
void rank(QList<Ranked>& list) {
    std::sort(list.begin(), list.end(), [](const Ranked& a, const Ranked& b) {
        return a.size != b.size ? a.size > b.size : a.key < b.key;
    });
}
} // namespace

QList<Ranked> categories(const ScanStats& stats) {
    QList<Ranked> out;
    out.reserve(stats.categories.size());
    for (auto it = stats.categories.cbegin(); it != stats.categories.cend(); ++it)
        out.append({FileCategories::rawValue(it.key()), it.key(), it->size, it->count});
    rank(out);
    return out;
}

QList<Ranked> extensions(const ScanStats& stats) {
    QList<Ranked> out;
    out.reserve(stats.extensions.size());
    for (auto it = stats.extensions.cbegin(); it != stats.extensions.cend(); ++it)
        out.append({it.key(), FileCategory::other, it->size, it->count});
    rank(out);
    return out;
}

QString extensionLabel(const QString& key) {
    return key == QLatin1String("(none)") ? QStringLiteral("no extension") : QLatin1Char('.') + key;
}

QString extensionHelp(const QString& key) {
    const QString what = key == QLatin1String("(none)")
                             ? QStringLiteral("files with no extension")
                             : FileName::display(QLatin1Char('.') + key) + QStringLiteral(" files");
    return QStringLiteral("See all ") + what + QStringLiteral(", biggest first");
}

QString categoryHelp(FileCategory c) {
    return QStringLiteral("See all ") + FileCategories::rawValue(c).toLower() +
           QStringLiteral(" files, biggest first");
}

// The keys are month starts while the cutoff keeps the day and time of now. With now on 15 June at
// 10:00, the month that began on 1 June three years earlier goes into older, and the July after it
// is the first one listed. The map iterates in key order, which puts the months oldest first.
Timeline timeline(const QMap<qint64, qint64>& monthly, const QDateTime& now) {
    // addMonths keeps the day and time and clamps a day the target month lacks.
    const qint64 cutoff = now.addMonths(-36).toSecsSinceEpoch();
    Timeline t;
    for (auto it = monthly.cbegin(); it != monthly.cend(); ++it) {
        if (it.key() >= cutoff)
            t.months.append({it.key(), it.value()});
        else
            t.older += it.value();
    }
    return t;
}

Drive drive(const VolumeInfo& volume) {
    const VolumeInfo::Usage u = volume.usage();
    Drive d;
    d.purgeable = volume.availableImportant - volume.available;
    d.barUsed = u.usedSegment;
    d.legendUsed = u.used;
    d.purgeableShown = u.purgeable;
    d.capacity = u.capacity;
    d.fill = u.share;
    // An absent fill counts as 0 and so reads good; 0.85 is warn and 0.92 is already bad.
    const double fill = d.fill.value_or(0);
    d.level = fill >= 0.92 ? Drive::bad : fill >= 0.8 ? Drive::warn : Drive::good;
    return d;
}

QList<DuplicateGroup> without(const QList<DuplicateGroup>& groups, const QStringList& paths) {
    QList<DuplicateGroup> out;
    out.reserve(groups.size());
    // Taken by value, since the paths are cut here while the caller's groups stay as they are.
    for (DuplicateGroup g : groups) {
        g.paths.removeIf([&](const QString& p) { return paths.contains(p); });
        if (g.paths.size() >= 2) out.append(std::move(g));
    }
    return out;
}

// lstat does not follow links, so a symbolic link in the copy's place reads as changed. Only
// ENOENT and ENOTDIR count as gone; any other error, such as a folder that may not be searched,
// gives changed. The size compared is the space allocated in 512-byte blocks, not the file's
// length: a 10-byte file held in 8 blocks matches 4096.
CopyState probeCopy(const QString& path, qint64 size) {
    struct stat st {};
    if (::lstat(FileName::toBytes(path).constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? CopyState::gone : CopyState::changed;
    return S_ISREG(st.st_mode) && qint64(st.st_blocks) * 512 == size ? CopyState::same : CopyState::changed;
}

// Probes the whole set, not just the clicked copy, because the answer depends on the others as
// well. From {a, b} with b gone, without() drops the set, so a is refused although it is
// unchanged; from {a, b, c} with b gone, an unchanged a is allowed.
TrashCheck checkTrash(const QList<DuplicateGroup>& groups, const QUuid& group, const QString& path,
                      const CopyProbe& probe) {
    TrashCheck c;
    const auto it =
        std::find_if(groups.begin(), groups.end(), [&](const DuplicateGroup& g) { return g.id == group; });
    // An id that matches no set gives the groups back as they came, with allowed left false.
    if (it == groups.end()) {
        c.groups = groups;
        return c;
    }
    QStringList gone;
    // Stays gone when the path is not among the set's, so such a path is refused.
    CopyState clicked = CopyState::gone;
    for (const QString& p : it->paths) {
        const CopyState s = probe(p, it->size);
        if (s == CopyState::gone) gone.append(p);
        if (p == path) clicked = s;
    }
    c.groups = gone.isEmpty() ? groups : without(groups, gone);
    const bool stillListed = std::any_of(c.groups.begin(), c.groups.end(), [&](const DuplicateGroup& g) {
        return g.id == group && g.paths.contains(path);
    });
    c.allowed = stillListed && clicked == CopyState::same;
    return c;
}

qint64 wasted(const QList<DuplicateGroup>& groups) {
    qint64 sum = 0;
    for (const DuplicateGroup& g : groups)
        sum += g.wasted();
    return sum;
}

QString duplicateSummary(const QList<DuplicateGroup>& groups) {
    return Fmt::count(groups.size(), QStringLiteral("set")) + QStringLiteral(" of duplicates · ") +
           Fmt::bytes(double(wasted(groups)), 1) + QStringLiteral(" could be freed");
}

QString duplicateIdle(qsizetype sizeGroups, double progress) {
    if (progress >= 1) return QStringLiteral("No duplicates found. 🎉");
    return Fmt::count(sizeGroups, QStringLiteral("group")) + QStringLiteral(" of same-size files to check.");
}

QString copiesLine(const DuplicateGroup& g) {
    return QString::number(g.paths.size()) + QStringLiteral(" copies × ") + Fmt::bytes(double(g.size), 1);
}

void placeMeasured(QList<SpaceHog>& hogs, const QString& path, qint64 size) {
    const auto it = std::find_if(hogs.begin(), hogs.end(), [&](const SpaceHog& h) { return h.path == path; });
    if (it != hogs.end()) it->size = size;
    std::stable_sort(hogs.begin(), hogs.end(),
                     [](const SpaceHog& a, const SpaceHog& b) { return a.size > b.size; });
}

// At least 1, so an empty list or one of zero sizes still gives a usable divisor.
double hogTop(const QList<SpaceHog>& hogs) {
    qint64 top = 0;
    for (const SpaceHog& h : hogs)
        top = std::max(top, h.size);
    return top < 1 ? 1.0 : double(top);
}

// A size of 0 stands for a pending measurement only while loading; afterwards it is shown as a
// size.
QString hogSize(qint64 size, bool loading) {
    return loading && size == 0 ? QStringLiteral("…") : Fmt::bytes(double(size), 1);
}

// Chosen by the exact title text, so a list titled anything but "Largest files" gets the second
// answer. The limit shown is at least 16: a minFileKB of 4 still reads 16 KB.
QString fileListEmpty(const QString& title, qint64 minFileKB) {
    if (title == QLatin1String("Largest files"))
        return QStringLiteral("This scan has no files bigger than ") +
               QString::number(std::max<qint64>(minFileKB, 16)) + QStringLiteral(" KB.");
    return QStringLiteral("Nothing here — every large file has been opened this year.");
}

QString fileListSummary(const QList<FileNode>& files) {
    qint64 total = 0;
    for (const FileNode& f : files)
        total += f.size();
    return Fmt::number(double(files.size())) + QStringLiteral(" files · ") + Fmt::bytes(double(total), 1);
}

QString forgottenCount(qsizetype n) {
    return QStringLiteral("in ") + QString::number(n) + QStringLiteral(" files larger than 10 MB");
}

QString shortDate(qint64 modified, qint64 now) {
    // A file without a date reads like one the browser never saw opened.
    return modified <= 0 ? QStringLiteral("—") : BDate::shortText(modified, now);
}

QString dateTip(qint64 modified) {
    if (modified <= 0) return QStringLiteral("Unknown");
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(modified), QStringLiteral("d MMM yyyy HH:mm"));
}

// With home /home/me, /home/me/docs/a.txt gives ~/docs and a file directly in home gives ~. The
// slash added to home keeps /home/me2 from being taken as inside it. A path without a slash gives
// an empty text, and a file in the root folder gives /.
QString location(const QString& path, const QString& home) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) return {};
    const QString folder = slash == 0 ? QStringLiteral("/") : path.left(slash);
    if (!home.isEmpty() && folder == home) return QStringLiteral("~");
    if (!home.isEmpty() && folder.startsWith(home + QLatin1Char('/')))
        return QLatin1Char('~') + folder.mid(home.size());
    return folder;
}

} // namespace AnalysisLists

// The kind decides which field counts: text, fileCategory, monthStart, or index, which age,
// accessed and size share. The other fields are ignored, and forgotten reads none.
StorageFilterSpec AnalysisFilter::spec() const {
    switch (kind) {
    case ext:
        return StorageFilterSpec::ofExt(text);
    case category:
        return StorageFilterSpec::ofCategory(fileCategory);
    case age:
        return StorageFilterSpec::ofAge(index);
    case accessed:
        return StorageFilterSpec::ofAccessed(index);
    case size:
        return StorageFilterSpec::ofSize(index);
    case month:
        return StorageFilterSpec::ofMonth(monthStart);
    case forgotten:
        break;
    }
    return StorageFilterSpec::ofForgotten();
}

QString AnalysisFilter::title() const {
    return spec().title();
}

namespace AnalysisRoutes {

std::optional<AnalysisFilter>& lastFilter() {
    static std::optional<AnalysisFilter> f;
    return f;
}

// Without a root nothing happens and the last filter stays; openResults() instead goes ahead with
// an empty URL.
void search(const AnalysisFilter& filter, const std::optional<QUrl>& root, StorageBrowser& browser) {
    if (!root) return;
    lastFilter() = filter;
    StorageRoutes::search(filter.spec(), root, browser);
}

void openResults(const QStringList& paths, const QString& title, const QString& highlight,
                 const std::optional<QUrl>& root, StorageBrowser& browser) {
    browser.openResults(paths, title, highlight, root.value_or(QUrl()));
}

} // namespace AnalysisRoutes
