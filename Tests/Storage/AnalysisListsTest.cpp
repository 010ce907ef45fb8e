// The analysis views' arithmetic and lists: the bar charts' unit, hit tests and fades, the
// donut's slices, the drives' figures, the ranked kinds and types, the timeline's window, the
// duplicate sets after a copy leaves, the space hogs' re-sort and the list texts.
#include "Core/Storage/AnalysisLists.h"
#include "Core/Monitor/VolumeReader.h"
#include "Core/Storage/AnalysisCharts.h"
#include "Core/Storage/StorageBrowser.h"
#include "TreeFixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimeZone>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <numbers>
#include <sys/stat.h>
#include <unistd.h>

using namespace AnalysisLists;

// The largest value alone picks one unit for the whole axis: with 1 and 0.2 the axis stays in GB,
// although 0.2 by itself would read in MB.
TEST(BarChartMath, UnitByLargestValue) {
    struct Case {
        QList<double> values;
        QString label;
        double factor;
        QString axis;
    };
    // The limits are inclusive: 1 stays GB and 0.001 stays MB, while 0.0009 drops to KB. An empty
    // list counts as a largest value of 0 and gets KB. "files" and lower-case "gb" keep factor 1,
    // so the label must be exactly "GB" for a rescale.
    const QList<Case> cases{
        {{0.5, 0.25}, "GB", 1000, "MB"}, {{1, 0.2}, "GB", 1, "GB"}, {{0.001}, "GB", 1000, "MB"},
        {{0.0009}, "GB", 1e6, "KB"},     {{}, "GB", 1e6, "KB"},     {{0.0001, 5}, "files", 1, "files"},
        {{0.5}, "gb", 1, "gb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis.toStdString());
        const BarChartMath::Unit u = BarChartMath::unit(c.values, c.label);
        EXPECT_EQ(u.factor, c.factor);
        EXPECT_EQ(u.label, c.axis);
    }
    // The factor multiplies values given in GB, so a bar of 0.25 beside one of 0.5 is drawn as 250
    // MB.
    EXPECT_EQ(0.25 * BarChartMath::unit({0.5}, "GB").factor, 250);
}

TEST(BarChartMath, HitTestsAndFades) {
    // The plot spans x from 40 to 540, so ten bars get slots of 50: 89.9 is still slot 0 and 90
    // opens slot 1. A point just outside snaps to the nearest end bar: 39 gives bar 0 and 541.9
    // gives bar 9, but 37.9 and 543 are too far out.
    const QRectF plot(40, 0, 500, 200);
    struct Case {
        double x;
        std::optional<int> bar;
    };
    for (const Case& c : QList<Case>{{39, 0},
                                     {37.9, std::nullopt},
                                     {40, 0},
                                     {89.9, 0},
                                     {90, 1},
                                     {539, 9},
                                     {541.9, 9},
                                     {543, std::nullopt}})
        EXPECT_EQ(BarChartMath::barIndex(c.x, plot, 10), c.bar) << c.x;
    // With no bars there is no slot width to compute, so even a point inside the plot hits
    // nothing.
    EXPECT_EQ(BarChartMath::barIndex(100, plot, 0), std::nullopt);
    // A plot of width 0 would give slots of width 0; the answer has to be none, not an index from
    // a division by zero.
    EXPECT_EQ(BarChartMath::barIndex(100, QRectF(40, 0, 0, 200), 10), std::nullopt);
    // Rows along y: the same rule.
    EXPECT_EQ(BarChartMath::rowIndex(-2, QRectF(0, 0, 100, 300), 10), 0);
    // Ten rows over 300 are 30 high, so 299 lies in the last one (270 to 300), and 303 is 3 past
    // the edge, beyond the margin.
    EXPECT_EQ(BarChartMath::rowIndex(299, QRectF(0, 0, 100, 300), 10), 9);
    EXPECT_EQ(BarChartMath::rowIndex(303, QRectF(0, 0, 100, 300), 10), std::nullopt);
    // 25 rows of 30 make 750, and a fixed 40 is added for what surrounds them.
    EXPECT_EQ(BarChartMath::hbarHeight(25, 30), 790);

    // UTC keeps the month starts and the day counts below the same on machines in different time
    // zones.
    const QTimeZone utc = QTimeZone::utc();
    const QList<QDateTime> months{QDateTime(QDate(2026, 1, 1), {}, utc),
                                  QDateTime(QDate(2026, 2, 1), {}, utc),
                                  QDateTime(QDate(2026, 3, 1), {}, utc)};
    // 12 February is 11 days from 1 February and 17 from 1 March, so index 1 wins.
    EXPECT_EQ(BarChartMath::nearestDate(QDateTime(QDate(2026, 2, 12), {}, utc), months), 1);
    // A date exactly between two bars goes to the lower index.
    const QDateTime between = months[0].addMSecs(months[0].msecsTo(months[1]) / 2);
    EXPECT_EQ(BarChartMath::nearestDate(between, months), 0);
    // Without dates the result is none, which a caller can tell apart from index 0.
    EXPECT_EQ(BarChartMath::nearestDate(between, {}), std::nullopt);

    // While bar 2 is hovered it keeps full opacity and the other four fade to 0.45.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(BarChartMath::opacity(i, 2), i == 2 ? 1.0 : 0.45);
    // An index of -1 stands for no hover, and then no bar fades.
    EXPECT_EQ(BarChartMath::opacity(3, -1), 1.0);

    // A month's bar spans its whole month, so a gap month leaves a gap.
    const double lo = double(months[0].toMSecsSinceEpoch());
    // The axis ends on 1 April, one month after the last bar's start, so the last bar has its full
    // width. January to March 2026 is 31 + 28 + 31 = 90 days: over 900 pixels January takes 310,
    // and March ends exactly at the right edge.
    const double hi = double(months[2].addMonths(1).toMSecsSinceEpoch());
    const QRectF jan = BarChartMath::monthSpan(months[0], lo, hi, QRectF(0, 0, 900, 100));
    const QRectF mar = BarChartMath::monthSpan(months[2], lo, hi, QRectF(0, 0, 900, 100));
    EXPECT_DOUBLE_EQ(jan.left(), 0);
    EXPECT_NEAR(jan.width(), 900.0 * 31 / 90, 1e-9);
    EXPECT_NEAR(mar.right(), 900, 1e-9);
}

// Slices are a start and a span in radians, running clockwise from 12 o'clock. Values 3 and 1
// split the circle into 270° and 90°, so the second slice covers the upper left quarter.
TEST(DonutMath, SlicesAndRingHits) {
    const QList<DonutMath::Slice> s = DonutMath::slices({3, 1});
    EXPECT_NEAR(s[0].span * 180 / std::numbers::pi, 270, 1e-9);
    EXPECT_NEAR(s[1].start * 180 / std::numbers::pi, 270, 1e-9);
    EXPECT_NEAR(s[1].span * 180 / std::numbers::pi, 90, 1e-9);

    // The shorter side sets the ring: 200 high gives an outer radius of 100, and the hole takes
    // 0.6 of that. The hit at distance 97 below shows that the ring reacts out to 100, not just to
    // the 94 left after kStandOut.
    const DonutMath::Ring ring = DonutMath::ring({300, 200});
    EXPECT_EQ(ring.r, 100);
    EXPECT_EQ(ring.hole, 60);
    EXPECT_EQ(ring.r - DonutMath::kStandOut, 94);
    const QPointF c = ring.centre;
    // Straight right (3 o'clock, 90°) lies in the first slice; 9 o'clock starts the second.
    EXPECT_EQ(DonutMath::hit(c + QPointF(97, 0), ring, s), 0);
    // Both edges are exclusive: exactly 100 is already outside and exactly 60 is still the hole.
    EXPECT_EQ(DonutMath::hit(c + QPointF(100, 0), ring, s), std::nullopt);
    EXPECT_EQ(DonutMath::hit(c + QPointF(60, 0), ring, s), std::nullopt);
    EXPECT_EQ(DonutMath::hit(c + QPointF(-80, 0), ring, s), 1) << "the border goes to the later slice";
    // The point is about 81 from the centre and, with y growing downwards, at about 346° clockwise
    // from the top, so it falls between 270° and 360°.
    EXPECT_EQ(DonutMath::hit(c + QPointF(-20, -79), ring, s), 1);

    // All zeros: spans of 0, never hit; the total never divides by zero.
    const QList<DonutMath::Slice> zero = DonutMath::slices({0, 0});
    EXPECT_EQ(zero[0].span, 0);
    EXPECT_EQ(DonutMath::hit(c + QPointF(80, 0), ring, zero), std::nullopt);
    // Shares alone matter, not magnitudes: 2.5e9 of 10e9 is a quarter turn.
    EXPECT_NEAR(DonutMath::slices({2.5e9, 7.5e9})[0].span / (2 * std::numbers::pi), 0.25, 1e-12);
}

TEST(AnalysisLists, Drives) {
    // Free blocks as the available space unless a case keeps some back for root.
    const auto drive = [](double total, double available, double important, double free = -1) {
        VolumeInfo v;
        v.total = total;
        v.available = available;
        v.availableImportant = important;
        // A negative argument marks "not given", because 0 free blocks is a real figure a case may
        // want to pass.
        v.free = free < 0 ? available : free;
        return AnalysisLists::drive(v);
    };
    // Purgeable space is what the important figure adds to the available one: 150 - 50 = 100. The
    // legend counts it as used (1000 - 50 = 950), while the bar leaves it out (950 - 100 = 850).
    const Drive d = drive(1000, 50, 150);
    EXPECT_EQ(d.purgeable, 100);
    EXPECT_EQ(d.barUsed, 850);
    EXPECT_EQ(d.legendUsed, 950);
    EXPECT_EQ(d.level, Drive::bad);
    // Here the important figure is below the available one, so the difference is -100. It must not
    // reach the bar: used stays 1000 - 300 = 700 and the purgeable part shown is 0.
    const Drive neg = drive(1000, 300, 200);
    EXPECT_EQ(neg.barUsed, 700);
    EXPECT_EQ(neg.purgeableShown, 0);
    // Exactly 80% used already warns; one unit more free, 201 of 1000 further down, is still good.
    EXPECT_EQ(drive(1000, 200, 200).level, Drive::warn);
    EXPECT_EQ(drive(100, 8, 8).level, Drive::bad);
    EXPECT_EQ(drive(1000, 201, 201).level, Drive::good);
    // A volume with a total of 0 has nothing to divide by, so it gets no fill at all and raises no
    // warning level.
    EXPECT_EQ(drive(0, 0, 0).level, Drive::good);
    EXPECT_FALSE(drive(0, 0, 0).fill.has_value());
    // An ext4 volume of 1000 with 50 reserved: 120 free blocks, 70 of them available.
    const Drive ext4 = drive(1000, 70, 70, 120);
    // Used is total less free blocks, 1000 - 120 = 880. Taking it from the available 70 would
    // wrongly count the 50 reserved blocks as used.
    EXPECT_EQ(ext4.legendUsed, 880);
    EXPECT_EQ(ext4.barUsed, 880);
    // df's share: of the 950 the user can fill, 880 are used; the bar is drawn over those 950.
    EXPECT_DOUBLE_EQ(*ext4.fill, 880.0 / 950.0);
    EXPECT_EQ(ext4.capacity, 950);
    EXPECT_EQ(ext4.level, Drive::bad);
}

TEST(AnalysisLists, KindsAndTypesByRank) {
    ScanStats s;
    // Each entry is bytes first, then the number of files: 500 bytes in 5 files.
    s.extensions.insert("(none)", {500, 5});
    for (int i = 0; i < 25; ++i)
        s.extensions.insert(QString("e%1").arg(i, 2, 10, QChar('0')), {100, 1});
    // Archive and video tie at 10 bytes. Video has more files, yet archive must come first, so the
    // file count plays no part in the order.
    s.categories.insert(FileCategory::archive, {10, 1});
    s.categories.insert(FileCategory::video, {10, 2});
    s.categories.insert(FileCategory::image, {90, 3});
    const QList<Ranked> types = extensions(s);
    ASSERT_EQ(types.size(), 26);
    EXPECT_EQ(types[0].key, "(none)");
    // Equal sizes by key, whatever order the hash yields.
    for (int i = 1; i < 26; ++i)
        EXPECT_EQ(types[i].key, QString("e%1").arg(i - 1, 2, 10, QChar('0')));
    // "(none)" is the key under which files without an extension are counted; the label and the
    // help put words in its place, where other keys get a leading dot.
    EXPECT_EQ(extensionLabel("(none)"), "no extension");
    EXPECT_EQ(extensionLabel("mov"), ".mov");
    EXPECT_EQ(extensionHelp("(none)"), "See all files with no extension, biggest first");
    EXPECT_EQ(extensionHelp("mov"), "See all .mov files, biggest first");

    const QList<Ranked> kinds = categories(s);
    ASSERT_EQ(kinds.size(), 3);
    EXPECT_EQ(kinds[0].category, FileCategory::image);
    EXPECT_EQ(kinds[1].key, "Archives & Disk Images") << "ties by title";
    EXPECT_EQ(categoryHelp(FileCategory::archive), "See all archives & disk images files, biggest first");

    // The index is the position of a bucket in its own list, so the same number can mean a
    // different span for age and for accessed. The fields a kind does not use are left at neutral
    // values.
    AnalysisFilter none{AnalysisFilter::ext, "(none)"};
    EXPECT_EQ(none.title(), "Files with no extension");
    EXPECT_EQ((AnalysisFilter{AnalysisFilter::accessed, {}, FileCategory::other, 6}).title(),
              "Last opened: Over 5 years");
    EXPECT_EQ((AnalysisFilter{AnalysisFilter::age, {}, FileCategory::other, 4}).title(),
              "Changed: 1–2 years");
}

namespace {
// Local time in a zone with daylight saving for the test's span.
struct PinnedZone {
    // The member is initialised before the constructor's body runs, so it holds the value from
    // before the change.
    QByteArray old = qgetenv("TZ");
    PinnedZone() {
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
    ~PinnedZone() {
        // An empty saved value is put back by removing the variable, since to the C library an
        // empty TZ means UTC and not the system's zone.
        if (old.isEmpty())
            qunsetenv("TZ");
        else
            qputenv("TZ", old);
        // The C library keeps its zone data until tzset reads TZ again.
        tzset();
    }
};
// A month's key is local midnight on its first day, in seconds. It depends on the zone in force,
// so the keys have to be made while the zone is pinned.
qint64 monthKey(int y, int m) {
    return QDateTime(QDate(y, m, 1), QTime(0, 0)).toSecsSinceEpoch();
}
} // namespace

TEST(AnalysisLists, TimelineWindow) {
    PinnedZone zone;
    QMap<qint64, qint64> monthly;
    monthly.insert(monthKey(2023, 12), 7); // a file of 9 December 2023
    monthly.insert(monthKey(2023, 6), 3);
    monthly.insert(monthKey(2024, 1), 5); // 1 January 2024
    monthly.insert(monthKey(2025, 3), 11);
    monthly.insert(monthKey(2027, 2), 13); // dated in the future
    // The window reaches back three years, to noon on 10 December 2023. December 2023 has its key
    // on the 1st, before that cutoff, so its 7 goes to the older sum with June's 3, even though
    // the month is partly inside. There is no upper limit, so February 2027 stays.
    const Timeline t = timeline(monthly, QDateTime(QDate(2026, 12, 10), QTime(12, 0)));
    ASSERT_EQ(t.months.size(), 3);
    EXPECT_EQ(t.months[0].first, monthKey(2024, 1));
    EXPECT_EQ(t.months[2].first, monthKey(2027, 2));
    EXPECT_EQ(t.older, 10);

    // At the first instant of a month the cutoff month itself is shown: 37 months.
    QMap<qint64, qint64> every;
    // From December 2023 to December 2026, both included, there are 37 month starts.
    for (QDate d(2023, 12, 1); d <= QDate(2026, 12, 1); d = d.addMonths(1))
        every.insert(QDateTime(d, QTime(0, 0)).toSecsSinceEpoch(), 1);
    EXPECT_EQ(timeline(every, QDateTime(QDate(2026, 12, 1), QTime(0, 0))).months.size(), 37);
    // One second later the cutoff has passed the key of 1 December 2023, and that month drops out.
    EXPECT_EQ(timeline(every, QDateTime(QDate(2026, 12, 1), QTime(0, 0, 1))).months.size(), 36);
}

namespace {
// Each set gets a fresh id, by which checkTrash finds it again after others have left the list.
DuplicateGroup group(qint64 size, QStringList paths) {
    return {QUuid::createUuid(), size, std::move(paths), {}};
}
} // namespace

TEST(AnalysisLists, DuplicateSetsAfterACopyLeaves) {
    // One copy of each set stays, so the waste is 2 × 100 MB + 1 × 1 GB = 1.2 GB.
    const QList<DuplicateGroup> groups{group(100'000'000, {"/a/1", "/a/2", "/a/3"}),
                                       group(1'000'000'000, {"/b/1", "/b/2"})};
    EXPECT_EQ(duplicateSummary(groups), "2 sets of duplicates · 1.2 GB could be freed");
    EXPECT_EQ(copiesLine(groups[0]), "3 copies × 100 MB");
    EXPECT_EQ(duplicateIdle(4, 0), "4 groups of same-size files to check.");
    EXPECT_EQ(duplicateIdle(0, 1), "No duplicates found. 🎉");

    // Without /b/2 only one copy is left, which duplicates nothing, so the whole set goes. The
    // untouched set keeps its id.
    const QList<DuplicateGroup> one = without(groups, {"/b/2"});
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].id, groups[0].id);
    const QList<DuplicateGroup> two = without(groups, {"/a/1"});
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0].paths, QStringList({"/a/2", "/a/3"}));

    // Copies deleted elsewhere leave first; the clicked copy goes only while it is still the
    // set's file and another copy remains.
    struct Case {
        const char* what;
        // Paths not named here are answered as unchanged.
        QHash<QString, CopyState> disk;
        int group;
        QString clicked;
        bool allowed;
        int groupsLeft;
    };
    const QList<Case> cases{
        {"all there", {}, 1, "/b/1", true, 2},
        {"the other copy is gone", {{"/b/2", CopyState::gone}}, 1, "/b/1", false, 1},
        {"the clicked copy is gone", {{"/b/1", CopyState::gone}}, 1, "/b/1", false, 1},
        {"the clicked copy changed", {{"/a/2", CopyState::changed}}, 0, "/a/2", false, 2},
        {"one of three gone", {{"/a/3", CopyState::gone}}, 0, "/a/1", true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The state of each path comes from the function passed in, so these cases need no files
        // on disk. A pair that loses one copy is dropped and the click refused, whichever of the
        // two is gone; a set of three can lose one and still let another go.
        const TrashCheck check =
            checkTrash(groups, groups[c.group].id, c.clicked,
                       [&](const QString& p, qint64) { return c.disk.value(p, CopyState::same); });
        EXPECT_EQ(check.allowed, c.allowed);
        EXPECT_EQ(check.groups.size(), c.groupsLeft);
    }
}

TEST(AnalysisLists, CopyProbeOnDisk) {
    QTemporaryDir dir;
    const QString file = dir.path() + "/f";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(100000, 'x'));
    f.close();
    struct stat st {};
    ::lstat(QFile::encodeName(file).constData(), &st);
    // Sizes here are the space allocated, not the length of 100000 bytes. st_blocks counts units
    // of 512 whatever the file system's block size, so the expected figure is read from the file
    // itself.
    const qint64 size = qint64(st.st_blocks) * 512;
    EXPECT_EQ(probeCopy(file, size), CopyState::same);
    EXPECT_EQ(probeCopy(file, size + 4096), CopyState::changed);
    // A folder at the path counts as changed, not as gone: something is there, but it is not the
    // file.
    EXPECT_EQ(probeCopy(dir.path(), size), CopyState::changed);
    ASSERT_EQ(
        ::symlink(QFile::encodeName(file).constData(), QFile::encodeName(dir.path() + "/l").constData()), 0);
    EXPECT_EQ(probeCopy(dir.path() + "/l", size), CopyState::changed) << "a link is not the copy";
    EXPECT_EQ(probeCopy(dir.path() + "/missing", size), CopyState::gone);
}

TEST(AnalysisLists, SpaceHogsResortStably) {
    QList<SpaceHog> hogs{{"A", "", "/a", 0, true}, {"B", "", "/b", 0, false}, {"C", "", "/c", 0, false}};
    // With all sizes still 0 the top is 1, so it can be used as a divisor for the bars.
    EXPECT_EQ(hogTop(hogs), 1);
    // The flag says that measuring is still under way: a 0 then means "not known yet", and
    // afterwards it is a real result.
    EXPECT_EQ(hogSize(0, true), "…");
    EXPECT_EQ(hogSize(0, false), "0 B");
    placeMeasured(hogs, "/c", 500'000'000);
    EXPECT_EQ(hogs[0].path, "/c");
    EXPECT_EQ(hogs[1].path, "/a") << "the waiting places keep their order";
    placeMeasured(hogs, "/b", 2'000'000'000);
    placeMeasured(hogs, "/a", 0);
    placeMeasured(hogs, "/gone", 9); // no match: still sorted
    EXPECT_EQ(hogs[0].path, "/b");
    // 500 MB against the top of 2 GB fills a quarter of the bar.
    EXPECT_EQ(double(hogs[1].size) / hogTop(hogs), 0.25);
    EXPECT_EQ(double(hogs[2].size) / hogTop(hogs), 0);
    // A size that is known is shown even while the other places are still being measured.
    EXPECT_EQ(hogSize(hogs[1].size, true), "500 MB");
}

TEST(AnalysisLists, FileListTexts) {
    EXPECT_EQ(fileListEmpty("Largest files", 256), "This scan has no files bigger than 256 KB.");
    EXPECT_EQ(fileListEmpty("Largest files", 512), "This scan has no files bigger than 512 KB.");
    // The text does not just echo the setting: 4 is raised to 16.
    EXPECT_EQ(fileListEmpty("Largest files", 4), "This scan has no files bigger than 16 KB.");
    // The title chooses the sentence; for this list the threshold is not mentioned.
    EXPECT_EQ(fileListEmpty("Forgotten files", 512),
              "Nothing here — every large file has been opened this year.");
    EXPECT_EQ(forgottenCount(12345), "in 12345 files larger than 10 MB");

    TreeFixture t;
    const uint32_t a = t.file("a", 1'000'000), b = t.file("b", 500'000);
    const uint32_t root = t.folder("/r", 1'500'000);
    t.kids(root, {a, b});
    t.setRoot(root);
    // Sizes add up in decimal units: 1,000,000 + 500,000 bytes read as 1.5 MB.
    EXPECT_EQ(fileListSummary({t.node(a), t.node(b)}), "2 files · 1.5 MB");

    const QString home = QDir::homePath();
    // The location is the folder that holds the file, with the home folder shortened to "~".
    EXPECT_EQ(location(home + "/f.txt", home), "~");
    EXPECT_EQ(location(home + "/Documents/f.txt", home), "~/Documents");
    // The home path must match up to a whole path component, or a neighbour whose name merely
    // begins the same would be shown as being inside it.
    EXPECT_EQ(location(home + "x/f.txt", home), home + "x");
    // Cutting the name off "/f" leaves an empty string; the root has to be shown as "/".
    EXPECT_EQ(location("/f", home), "/");
    // A time of 0 stands for "not known" in both texts, not for 1970.
    EXPECT_EQ(dateTip(0), "Unknown");
    EXPECT_EQ(shortDate(0, 1000), "—");
    const qint64 now = 2'000'000'000;
    EXPECT_EQ(shortDate(now - 59, now), "just now");
    EXPECT_EQ(shortDate(now - 3600, now), "1 h ago");
    // 604799 seconds is one short of seven days; ages are cut down to whole units, so it reads 6
    // days.
    EXPECT_EQ(shortDate(now - 604799, now), "6 d ago");
}

TEST(AnalysisRoutes, SearchesAndResults) {
    StorageBrowser browser;
    // The last filter is shared by the whole process, so one left by an earlier test would spoil
    // the check that a search without a root records nothing.
    AnalysisRoutes::lastFilter().reset();
    AnalysisRoutes::search({AnalysisFilter::age, {}, FileCategory::other, 4}, std::nullopt, browser);
    EXPECT_EQ(browser.historyCount(), 0) << "no root: nothing";
    EXPECT_FALSE(AnalysisRoutes::lastFilter());
    const QUrl root = QUrl::fromLocalFile("/data");
    AnalysisRoutes::search({AnalysisFilter::age, {}, FileCategory::other, 4}, root, browser);
    EXPECT_EQ(browser.location().kind, BrowserLocation::search);
    EXPECT_EQ(browser.location().heading(), "Changed: 1–2 years");
    EXPECT_EQ(browser.location().spec, StorageFilterSpec::ofAge(4)) << "the browser gets the filter itself";
    EXPECT_EQ(AnalysisRoutes::lastFilter()->index, 4);

    // No root is passed here, so it is taken from the files: /x is the folder that holds both.
    AnalysisRoutes::openResults({"/x/a", "/x/b"}, "Largest files", "/x/b", std::nullopt, browser);
    EXPECT_EQ(browser.location().kind, BrowserLocation::results);
    EXPECT_EQ(browser.location().root, QUrl::fromLocalFile("/x"));
    EXPECT_EQ(browser.location().highlight, "/x/b");
    EXPECT_EQ(browser.originLabel(), "") << "results keep the origin label";
    // The search and the results make two steps; the search without a root added none.
    EXPECT_EQ(browser.historyCount(), 2);
}
