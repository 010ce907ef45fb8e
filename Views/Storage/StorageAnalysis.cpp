/*
 * Turns scan statistics, volume details and duplicate groups into maps and lists that QML can
 * draw, and turns clicks on them into browser searches. The StorageAnalysis methods resolve a
 * possibly null scanner through statsOf() and leave the row building to the AnalysisRows
 * functions, which need only the statistics. Most of the search methods build an AnalysisFilter
 * and pass it to route(). Rows and searches must go on using the same ranked lists and bucket
 * names, since a click comes back as a title, a position or a month key.
 */
#include "StorageAnalysis.h"

#include "AnalysisColors.h"
#include "Core/Base/FileName.h"
#include "Core/Base/Fmt.h"
#include "Core/Base/Palette.h"
#include "Core/Base/Settings.h"
#include "Core/Monitor/VolumeReader.h"
#include "Core/Storage/AnalysisLists.h"
#include "Core/Storage/StorageActions.h"
#include "FileRowsModel.h"

#include <QColor>
#include <QDateTime>

namespace {
using AnalysisColors::rank;
QColor colorOf(const Rgb& c) {
    return AnalysisColors::of(c);
}
const ScanStats& statsOf(StorageScanner* s) {
    static const ScanStats empty;
    return s ? s->stats() : empty;
}
std::optional<QUrl> rootOf(StorageScanner* s) {
    return s ? s->displayRoot() : std::nullopt;
}
// Without a browser the search is dropped. A null scanner still searches, only with no root given.
void route(const AnalysisFilter& f, StorageScanner* scanner, StorageBrowser* browser) {
    if (browser) AnalysisRoutes::search(f, rootOf(scanner), *browser);
}
// A name other than "size" or "accessed" means the age buckets. searchBucket() falls back in the
// same way, and the two must agree for a click to search the list that was drawn.
const QList<ScanStats::Bucket>& bucketsOf(const ScanStats& s, const QString& which) {
    if (which == QLatin1String("size")) return s.sizeBuckets;
    if (which == QLatin1String("accessed")) return s.accessBuckets;
    return s.ageBuckets;
}
// The value is in units of 1e9 bytes: 2,500,000,000 bytes give a bar of 2.5. The exact wording of
// the size belongs in `detail`.
QVariantMap bar(const QString& label, qint64 bytes, const QString& detail, const QColor& color) {
    return {{"label", label}, {"value", double(bytes) / 1e9}, {"detail", detail}, {"color", color}};
}
// A variant that holds no DuplicateGroup gives a default-made one, which is why showDuplicates()
// checks for empty paths.
DuplicateGroup groupOf(const QVariant& v) {
    return v.value<DuplicateGroup>();
}
} // namespace

QVariantList AnalysisRows::categories(const ScanStats& stats) {
    QVariantList out;
    const QList<AnalysisLists::Ranked> list = AnalysisLists::categories(stats);
    for (int i = 0; i < list.size(); ++i) {
        const AnalysisLists::Ranked& r = list[i];
        out.append(QVariantMap{{"title", r.key},
                               {"label", r.key},
                               {"value", double(r.size)},
                               {"symbol", FileCategories::symbol(r.category)},
                               {"color", rank(i)},
                               {"countText", Fmt::number(double(r.count)) + QStringLiteral(" files")},
                               {"sizeText", Fmt::bytes(double(r.size), 1)},
                               {"help", AnalysisLists::categoryHelp(r.category)}});
    }
    return out;
}

// The unnamed QVariant, here and in the methods below, is not read. A QML binding that passes a
// property in it is evaluated again when that property changes, even though the scanner pointer
// stays the same.
QVariantList StorageAnalysis::categories(StorageScanner* scanner, const QVariant&) const {
    return AnalysisRows::categories(statsOf(scanner));
}

QVariantList StorageAnalysis::typeBars(StorageScanner* scanner, const QVariant&) const {
    return AnalysisRows::typeBars(statsOf(scanner));
}

QVariantList StorageAnalysis::bucketBars(const QString& which, StorageScanner* scanner,
                                         const QVariant&) const {
    return AnalysisRows::bucketBars(which, statsOf(scanner));
}

QVariantList StorageAnalysis::bucketRows(const QString& which, StorageScanner* scanner,
                                         const QVariant&) const {
    return AnalysisRows::bucketRows(which, statsOf(scanner));
}

QVariantMap StorageAnalysis::timeline(StorageScanner* scanner, const QVariant&) const {
    return AnalysisRows::timeline(statsOf(scanner), QDateTime::currentDateTime());
}

QString StorageAnalysis::totalText(StorageScanner* scanner, const QVariant&) const {
    return Fmt::bytes(double(statsOf(scanner).totalSize), 1);
}

// Looks the title up in a freshly built list, the same one the rows were made from, because the
// filter needs the category value and not its text.
void StorageAnalysis::searchCategory(const QString& title, StorageScanner* scanner,
                                     StorageBrowser* browser) const {
    // A label that no longer names a kind (the list changed under the pointer) does nothing.
    for (const AnalysisLists::Ranked& r : AnalysisLists::categories(statsOf(scanner)))
        if (r.key == title) {
            AnalysisFilter f;
            f.kind = AnalysisFilter::category;
            f.fileCategory = r.category;
            route(f, scanner, browser);
            return;
        }
}

QVariantList AnalysisRows::typeBars(const ScanStats& stats) {
    QVariantList out;
    const QList<AnalysisLists::Ranked> list = AnalysisLists::extensions(stats);
    // Only the first kTopTypes entries get a bar, fewer when the scan has fewer. They keep their
    // places in the full ranking, so a bar's index can be given to searchType() as its rank.
    for (int i = 0; i < std::min<int>(int(list.size()), AnalysisLists::kTopTypes); ++i) {
        const AnalysisLists::Ranked& r = list[i];
        QVariantMap b = bar(
            AnalysisLists::extensionLabel(r.key), r.size,
            Fmt::bytes(double(r.size), 1) + QStringLiteral(" · ") + Fmt::number(double(r.count)), rank(i));
        // The label is reworded for display; the plain key is what the search filter uses.
        b.insert("key", r.key);
        out.append(b);
    }
    return out;
}

// Counts all the extensions of the scan, not just those that get a bar.
int StorageAnalysis::extensionCount(StorageScanner* scanner, const QVariant&) const {
    return int(statsOf(scanner).extensions.size());
}

// The rank refers to the full list, so rows beyond the top bars work too. With 12 extensions,
// ranks 0 to 11 search and 12 or -1 do nothing. Inside this body the parameter hides the colour
// function of the same name.
void StorageAnalysis::searchType(int rank, StorageScanner* scanner, StorageBrowser* browser) const {
    const QList<AnalysisLists::Ranked> list = AnalysisLists::extensions(statsOf(scanner));
    if (rank < 0 || rank >= list.size()) return;
    AnalysisFilter f;
    f.kind = AnalysisFilter::ext;
    f.text = list[rank].key;
    route(f, scanner, browser);
}

QVariantList AnalysisRows::bucketBars(const QString& which, const ScanStats& stats) {
    const QColor color = colorOf(which == QLatin1String("size") ? Palette::disk() : Palette::cpu());
    QVariantList out;
    for (const ScanStats::Bucket& b : bucketsOf(stats, which))
        out.append(bar(b.label, b.size, Fmt::bytes(double(b.size), 1), color));
    return out;
}

QVariantList AnalysisRows::bucketRows(const QString& which, const ScanStats& stats) {
    QVariantList out;
    for (const ScanStats::Bucket& b : bucketsOf(stats, which))
        out.append(QVariantMap{{"label", b.label},
                               {"text", Fmt::bytes(double(b.size), 1) + QStringLiteral(" · ") +
                                            Fmt::number(double(b.count)) + QStringLiteral(" files")},
                               {"help", QStringLiteral("See the files in ") + b.label}});
    return out;
}

void StorageAnalysis::searchBucket(const QString& which, int index, StorageScanner* scanner,
                                   StorageBrowser* browser) const {
    AnalysisFilter f;
    f.kind = which == QLatin1String("size")       ? AnalysisFilter::size
             : which == QLatin1String("accessed") ? AnalysisFilter::accessed
                                                  : AnalysisFilter::age;
    // The position of the bucket within its own list; it means nothing without the kind set above.
    f.index = index;
    route(f, scanner, browser);
}

void StorageAnalysis::searchForgotten(StorageScanner* scanner, StorageBrowser* browser) const {
    // No field is set, so this search is whatever a default-made AnalysisFilter stands for;
    // changing those defaults changes it.
    route(AnalysisFilter{}, scanner, browser);
}

QVariantMap StorageAnalysis::forgotten(StorageScanner* scanner, const QVariant&) const {
    const ScanStats& s = statsOf(scanner);
    return {{"size", Fmt::bytes(double(s.forgottenSize), 1)},
            {"count", AnalysisLists::forgottenCount(s.forgotten.size())},
            {"tracked", s.accessTimesTracked}};
}

// The three lists run in parallel: entry i of bars, dates and keys is the same month. The time
// comes in as an argument, so the same statistics and time give the same months. What lies before
// the charted months is not drawn, only summed up in the explanation.
QVariantMap AnalysisRows::timeline(const ScanStats& stats, const QDateTime& now) {
    const AnalysisLists::Timeline t = AnalysisLists::timeline(stats.monthly, now);
    const QColor color = colorOf(Palette::network());
    QVariantList bars, dates, keys;
    for (const auto& [key, bytes] : t.months) {
        const QDateTime d = QDateTime::fromSecsSinceEpoch(key);
        bars.append(bar(QLocale().toString(d.date(), QStringLiteral("MMM yyyy")), bytes,
                        Fmt::bytes(double(bytes), 1), color));
        dates.append(d);
        // Seconds since the epoch as a double, the number type of QML. Whole seconds of this size
        // are held exactly: 1704067200 comes back unchanged when searchMonth() casts it to qint64.
        keys.append(double(key));
    }
    return {{"bars", bars},
            {"dates", dates},
            {"keys", keys},
            {"explanation",
             QStringLiteral("Space added each month (by file creation date), last 3 years. Click a bar "
                            "to list that month's files. Older files: ") +
                 Fmt::bytes(double(t.older), 1) + QLatin1Char('.')}};
}

void StorageAnalysis::searchMonth(double monthStart, StorageScanner* scanner, StorageBrowser* browser) const {
    AnalysisFilter f;
    f.kind = AnalysisFilter::month;
    f.monthStart = qint64(monthStart);
    route(f, scanner, browser);
}

QVariantMap StorageAnalysis::drive(const QVariant& volume) const {
    const VolumeInfo v = volume.value<VolumeInfo>();
    const AnalysisLists::Drive d = AnalysisLists::drive(v);
    // Indexed by the drive's level, so the order matters and the level must stay within 0 to 2:
    // level 1 reads "warn".
    static const char* levels[] = {"good", "warn", "bad"};
    // The bar and the legend take their used space from separate fields, barUsed and legendUsed.
    // Likewise the header shows availableImportant while "free" shows available, so the figures in
    // each pair may differ.
    return {{"barUsed", d.barUsed},
            {"purgeable", d.purgeableShown},
            {"level", QString::fromLatin1(levels[d.level])},
            {"header",
             Fmt::bytes(v.availableImportant, 1) + QStringLiteral(" available of ") + Fmt::bytes(v.total, 1)},
            {"reserved", v.reservedText()},
            {"used", Fmt::bytes(d.legendUsed, 1)},
            {"purgeableText", Fmt::bytes(d.purgeableShown, 1)},
            {"free", Fmt::bytes(v.available, 1)},
            {"path", v.url.toLocalFile()},
            {"name", v.name},
            {"format", v.format},
            {"total", d.capacity}};
}

void StorageAnalysis::browseFolder(const QString& path, StorageBrowser* browser) const {
    if (browser) browser->showFolder(QUrl::fromLocalFile(path));
}

QString StorageAnalysis::fileListEmpty(const QString& title) const {
    return AnalysisLists::fileListEmpty(title, Settings::shared().integer(SettingKey::storageMinFileKB));
}

// A folder is opened in the browser, while a file opens as a result list with that file picked
// out. The list holds all the paths of the rows model it was clicked in, or just the file itself
// when `rows` is null or another kind of object.
void StorageAnalysis::openFile(const FileNode& node, QObject* rows, const QString& title,
                               StorageScanner* scanner, StorageBrowser* browser) const {
    if (!browser || !node.isValid()) return;
    if (node.isDirectory()) {
        browser->showFolder(QUrl::fromLocalFile(node.path()));
        return;
    }
    const auto* model = qobject_cast<FileRowsModel*>(rows);
    AnalysisRoutes::openResults(model ? model->paths() : QStringList{node.path()}, title, node.path(),
                                rootOf(scanner), *browser);
}

QVariantList StorageAnalysis::groups(DuplicateFinder* finder, const QVariant&) const {
    QVariantList out;
    if (finder)
        for (const DuplicateGroup& g : finder->groups())
            out.append(QVariant::fromValue(g));
    return out;
}

// An explicit request: it searches again even when groups are already there, but does not start a
// second run beside one under way.
void StorageAnalysis::findDuplicates(DuplicateFinder* finder, StorageScanner* scanner) const {
    if (finder && !finder->running()) finder->run(statsOf(scanner).sizeGroups);
}

// Unlike findDuplicates(), this needs the autoRun setting and an empty result, so coming back to
// the view does not repeat a search that found something.
void StorageAnalysis::autoStart(DuplicateFinder* finder, StorageScanner* scanner) const {
    if (finder && Settings::shared().boolean(SettingKey::autoRun) && finder->groups().isEmpty() &&
        !finder->running())
        finder->run(statsOf(scanner).sizeGroups);
}

QString StorageAnalysis::duplicateSummary(DuplicateFinder* finder, const QVariant&) const {
    return finder ? AnalysisLists::duplicateSummary(finder->groups()) : QString();
}

// The unnamed double is not read; the progress comes from the finder itself, or is 0 without one.
QString StorageAnalysis::duplicateIdle(DuplicateFinder* finder, StorageScanner* scanner, double) const {
    return AnalysisLists::duplicateIdle(statsOf(scanner).sizeGroups.size(), finder ? finder->progress() : 0);
}

QString StorageAnalysis::copiesLine(const QVariant& group) const {
    return AnalysisLists::copiesLine(groupOf(group));
}

QString StorageAnalysis::fileName(const QString& path) const {
    return FileName::displayLast(path);
}

void StorageAnalysis::showDuplicates(const QVariant& group, const QString& path, StorageScanner* scanner,
                                     StorageBrowser* browser) const {
    const DuplicateGroup g = groupOf(group);
    // The title below is made from the first path, so a group without paths has to stop here.
    if (!browser || g.paths.isEmpty()) return;
    AnalysisRoutes::openResults(g.paths, QStringLiteral("Duplicates of ") + fileName(g.paths.first()), path,
                                rootOf(scanner), *browser);
}

// Checks the finder's present groups before trashing, as the group handed in by the view may be
// out of date; only its id and the space freed are taken from it. The copy leaves the list when
// the trash action reports success, so after a failure it stays listed.
void StorageAnalysis::trashCopy(DuplicateFinder* finder, const QVariant& group, const QString& path) const {
    if (!finder) return;
    const DuplicateGroup g = groupOf(group);
    // Copies deleted elsewhere leave first, so the list never offers a set of one.
    const AnalysisLists::TrashCheck check = AnalysisLists::checkTrash(finder->groups(), g.id, path);
    // Set even when the trashing is then refused, so the view drops what the check found to be
    // gone.
    finder->setGroups(check.groups);
    if (!check.allowed) return;
    StorageActions::shared().trash(
        QStringList{path}, g.frees(path),
        [finder = QPointer<DuplicateFinder>(finder), path](const StorageActions::Result& r) {
            if (r.ok() && finder) finder->setGroups(AnalysisLists::without(finder->groups(), {path}));
        });
}
