// The storage screen's rules: modes, what fills the content area, the subtitle, the scan targets,
// the breadcrumbs, the insights strip, the growth rows and the chip layout.
#include "Core/Storage/StoragePage.h"
#include "Core/Base/Fmt.h"
#include "Core/Base/Settings.h"
#include "Core/Storage/ChipFlowLayout.h"
#include "Core/Storage/StorageCrumbs.h"
#include "Core/Storage/StorageInsights.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <limits>

using Content = StoragePage::Content;
using State = StorageScanner::State;

namespace {
// A tree /home/me › Library › Caches › big, with sizes given per level.
struct Chain {
    std::shared_ptr<FileTree> tree = std::make_shared<FileTree>();
    QList<FileNode> nodes;
    // Builds a single chain of depth + 1 nodes, root first, and keeps nodes[i] as level i. The
    // depth can be at most 3, since there are four names, and sizes needs at least depth + 1
    // entries. Extra entries are ignored, so {100, 0} with depth 0 uses only the 100.
    Chain(const char* rootName, QList<qint64> sizes, int depth) {
        std::vector<uint32_t> ids;
        const char* names[] = {rootName, "Library", "Caches", "big"};
        // Nodes are added before any are linked, because linking needs the ids of both parent and
        // child. Sizes are taken as given and never summed, so a parent need not match its child.
        for (int i = 0; i <= depth; ++i)
            ids.push_back(tree->addNode(names[i], FileTree::directory, sizes[i], 1, 0));
        for (int i = 0; i < depth; ++i)
            tree->setChildren(ids[i], {ids[i + 1]});
        tree->setRoot(ids[0]);
        for (uint32_t id : ids)
            nodes << FileNode(tree, id);
    }
};

// Flattens each target to one string so a whole row compares at once: the title, then ":" and the
// path if there is one, then "!" if prominent. A divider becomes a lone dash. The chooser flag is
// left out, so it needs a check of its own.
QStringList rendered(const QList<StoragePage::Target>& targets) {
    QStringList out;
    for (const StoragePage::Target& t : targets)
        out << (t.divider ? QString("—")
                          : t.title + (t.path.isEmpty() ? "" : ":" + t.path) + (t.prominent ? "!" : ""));
    return out;
}

// A null string means nothing is stored, which differs from storing an empty one. The folder is
// new on each call, so no earlier setting can leak into the result.
QString modeOf(const QString& stored) {
    QTemporaryDir dir;
    Settings s(dir.filePath("settings.json"));
    if (!stored.isNull()) s.set("storageMode", stored);
    return StorageMode::fromSettings(s).rawValue();
}
} // namespace

TEST(StorageMode, RawValuesSymbolsAndTheStoredMode) {
    ASSERT_EQ(StorageMode::allCases().size(), 15);
    QStringList raws;
    for (const StorageMode m : StorageMode::allCases())
        raws << m.rawValue();
    // Compares order as well as spelling. These strings are also what the settings hold, so a
    // changed one would no longer match a mode saved earlier.
    EXPECT_EQ(raws, QStringList({"Sunburst", "Treemap", "Icicle", "Folder Bars", "Explorer", "Categories",
                                 "File Types", "Largest Files", "By Age", "Not Opened", "Size Mix",
                                 "Timeline", "Duplicates", "Space Hogs", "Drives"}));
    EXPECT_EQ(StorageMode(StorageMode::bars).symbol(), "chart.bar.xaxis");
    EXPECT_EQ(StorageMode(StorageMode::drives).symbol(), "externaldrive");
    EXPECT_EQ(StorageMode(StorageMode::explorer).tooltip(), "Browse the scanned folder inside Rurodida");
    EXPECT_EQ(StorageMode(StorageMode::largest).tooltip(), "Show Largest Files");

    EXPECT_EQ(StorageMode::fromRawValue("Folder Bars"), StorageMode(StorageMode::bars));
    // Lookup is exact: letter case and a trailing space both matter, and an empty string matches
    // no mode.
    for (const char* wrong : {"folder bars", "Treemap ", "treemap", ""})
        EXPECT_FALSE(StorageMode::fromRawValue(wrong).has_value()) << wrong;

    EXPECT_EQ(modeOf(QString()), "Sunburst");
    EXPECT_EQ(modeOf("Treemap"), "Treemap");
    // A stored value that matches no mode falls back to the same default as no value at all.
    EXPECT_EQ(modeOf("TREEMAP"), "Sunburst");
}

TEST(StoragePage, ContentAreaByStateModeAndBrowser) {
    const StorageMode sunburst = StorageMode::sunburst, hogs = StorageMode::hogs,
                      drives = StorageMode::drives, explorer = StorageMode::explorer,
                      largest = StorageMode::largest;
    // The rows pin which input wins. An open browser beats the mode and the state, as with hogs
    // after a cancelled scan. Explorer shows the browser even when idle, hogs and drives show
    // their view without a finished scan, and the other modes tested go from start to scanning to
    // their view, returning to start on cancel.
    struct Case {
        StorageMode mode;
        State state;
        bool browser;
        Content content;
    } cases[] = {
        {sunburst, StorageScanner::idle, false, Content::start},
        {largest, StorageScanner::idle, false, Content::start},
        {hogs, StorageScanner::idle, false, Content::modeView},
        {drives, StorageScanner::idle, false, Content::modeView},
        {explorer, StorageScanner::idle, false, Content::browser},
        {sunburst, StorageScanner::scanning, false, Content::scanning},
        {hogs, StorageScanner::scanning, false, Content::modeView},
        {drives, StorageScanner::scanning, false, Content::modeView},
        {explorer, StorageScanner::scanning, false, Content::browser},
        {sunburst, StorageScanner::done, false, Content::modeView},
        {sunburst, StorageScanner::done, true, Content::browser},
        {hogs, StorageScanner::cancelled, true, Content::browser},
        {sunburst, StorageScanner::cancelled, false, Content::start},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.rawValue().toStdString() + " " + std::to_string(c.state) + " " +
                     std::to_string(c.browser));
        EXPECT_EQ(StoragePage::content(c.mode, c.state, c.browser), c.content);
    }
    EXPECT_TRUE(StoragePage::showsScanAgain(StorageScanner::done));
    for (State s : {StorageScanner::idle, StorageScanner::scanning, StorageScanner::cancelled})
        EXPECT_FALSE(StoragePage::showsScanAgain(s));
}

TEST(StoragePage, SubtitleOnlyForAFinishedScanWithARoot) {
    // Depth 0 makes a lone root, so the second size is unused.
    const Chain home("/home/me", {45200000000, 0}, 0);
    EXPECT_EQ(StoragePage::subtitle(StorageScanner::done, home.nodes[0], 1204331, 41.3),
              "/home/me · 45.2 GB in 1,204,331 files · scanned in 41.3s");
    // The fallback text spells out the number of modes, so it has to change together with the list
    // of 15 checked in the StorageMode test.
    const QString plain = "See exactly what's using your disk — 15 different ways";
    // A finished scan without a root still gets the plain text; the loop below covers the reverse,
    // a valid root in a state other than done.
    EXPECT_EQ(StoragePage::subtitle(StorageScanner::done, FileNode(), 3, 1), plain);
    for (State s : {StorageScanner::idle, StorageScanner::scanning, StorageScanner::cancelled})
        EXPECT_EQ(StoragePage::subtitle(s, home.nodes[0], 3, 1), plain);
}

TEST(StoragePage, StartRowsAndTheMenu) {
    // An empty location gives the same order as "home", while "disk" puts the disk first. A path
    // adds a row ahead of the usual ones, titled by its last component and with the trailing slash
    // dropped.
    struct Case {
        const char* location;
        QStringList row;
    } cases[] = {
        {"", {"Home Folder:/home/me!", "Entire Disk:/!", "Choose Folder…"}},
        {"home", {"Home Folder:/home/me!", "Entire Disk:/!", "Choose Folder…"}},
        {"disk", {"Entire Disk:/!", "Home Folder:/home/me!", "Choose Folder…"}},
        {"/home/me/Projects/",
         {"Projects:/home/me/Projects!", "Home Folder:/home/me!", "Entire Disk:/!", "Choose Folder…"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        // The home folder is passed in, so the expected paths don't depend on who runs the test.
        EXPECT_EQ(rendered(StoragePage::startTargets(c.location, "/home/me")), c.row);
    }
    const QList<StoragePage::Target> menu = StoragePage::menuTargets("/home/me");
    EXPECT_EQ(rendered(menu), QStringList({"Home Folder:/home/me", "Entire Startup Disk:/",
                                           "Applications:/usr", "—", "Choose Folder…"}));
    // Index 4 is the entry after the divider.
    EXPECT_TRUE(menu[4].chooser);
    // Nothing follows the slash in the root path, so the path itself is returned instead of an
    // empty title.
    EXPECT_EQ(StoragePage::lastComponent("/"), "/");
}

TEST(StorageCrumbs, ChainTitlesAndInfo) {
    const Chain deep("/home/me", {45200000000, 12300000000, 300, 1}, 3);
    // Asked for the deepest node, the crumbs still run from the root down, and only the last one
    // is the focus.
    const QList<StorageCrumbs::Crumb> crumbs = StorageCrumbs::crumbs(deep.nodes[3]);
    QStringList titles;
    for (const auto& c : crumbs)
        titles << c.title + (c.isFocus ? "*" : "");
    EXPECT_EQ(titles, QStringList({"me", "Library", "Caches", "big*"}));
    EXPECT_EQ(crumbs[0].node, deep.nodes[0]);

    const Chain top("/", {100, 0}, 0);
    // Asserted, not just expected, because the next lines index the first crumb.
    ASSERT_EQ(StorageCrumbs::crumbs(top.nodes[0]).size(), 1);
    EXPECT_EQ(StorageCrumbs::crumbs(top.nodes[0])[0].title, "/");
    EXPECT_TRUE(StorageCrumbs::crumbs(top.nodes[0])[0].isFocus);
    EXPECT_TRUE(StorageCrumbs::crumbs(FileNode()).isEmpty());

    const QString hint =
        "click a shape to browse it in Rurodida, double-click to zoom, right-click for actions";
    // The share is the first node's size over the second's: 12.3 GB / 45.2 GB = 27.2%. With no
    // first node, the check below expects the second node's size and the hint.
    EXPECT_EQ(StorageCrumbs::info(deep.nodes[1], deep.nodes[0], hint),
              "Library — 12.3 GB (27.2%) · click to open in Rurodida");
    EXPECT_EQ(StorageCrumbs::info(FileNode(), deep.nodes[0], hint), "45.2 GB · " + hint);
    // A focus of 0 or 1 byte divides by 1.
    EXPECT_EQ(StorageCrumbs::info(deep.nodes[2], deep.nodes[3], hint),
              "Caches — 300 B (" + Fmt::percent(300, 1) + ") · click to open in Rurodida");
}

TEST(StorageInsights, FreeSpaceLabel) {
    // Days left are free space over daily loss: 1,200,000,000 / 60,000,000 = 20, which warns,
    // while 3,000,000,000 gives 50, which doesn't. A loss of exactly 50,000,000 doesn't count as
    // filling, however little space is free.
    struct Case {
        const char* name;
        std::optional<double> trend;
        double free;
        bool filling;
        double days;
        bool warn;
    } cases[] = {
        {"20 days left", -60000000, 1200000000, true, 20, true},
        {"50 days left", -60000000, 3000000000, true, 50, false},
        {"exactly the threshold", -50000000, 100000000, false, 0, false},
        {"no trend", std::nullopt, 100000000, false, 0, false},
        {"growing", 80000000, 100000000, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StorageInsights::FreeSpace f = StorageInsights::freeSpace(c.trend, c.free, "sentence");
        EXPECT_EQ(f.filling, c.filling);
        EXPECT_EQ(f.warn, c.warn);
        EXPECT_EQ(f.icon, c.filling ? "chart.line.downtrend.xyaxis" : "chart.line.flattrend.xyaxis");
        // The days are read only for filling rows; in the others the field of the case is just a
        // placeholder.
        if (c.filling) {
            EXPECT_DOUBLE_EQ(*f.daysLeft, c.days);
        }
        EXPECT_EQ(f.text, "sentence");
    }
}

TEST(StorageInsights, GrowthRowsAndDates) {
    QList<ScanGrowth::Change> changes;
    changes << ScanGrowth::Change{"Movies", "/m", 1234000000} << ScanGrowth::Change{"Old", "/o", -350000000};
    // Thirteen more make 15 changes, of which 12 are kept in the order given. The last row is
    // therefore f9, after the two named ones and f0 to f8.
    for (int i = 0; i < 13; ++i)
        changes << ScanGrowth::Change{QString("f%1").arg(i), "/f", 300000000};
    const QList<StorageInsights::GrowthRow> rows = StorageInsights::growthRows(changes);
    ASSERT_EQ(rows.size(), 12);
    EXPECT_EQ(rows[0].change, "+1.2 GB");
    EXPECT_TRUE(rows[0].grew);
    // The sign is U+2212, the true minus, not the ASCII hyphen. A change of zero takes it too, as
    // the last row check shows.
    EXPECT_EQ(rows[1].change, QString::fromUtf8("\u2212") + "350 MB");
    EXPECT_FALSE(rows[1].grew);
    EXPECT_EQ(rows[11].name, "f9");
    EXPECT_EQ(StorageInsights::growthRows({ScanGrowth::Change{"Same", "/s", 0}})[0].change,
              QString::fromUtf8("\u2212") + "0 B");

    // Explicit locales keep the date order independent of the machine's own settings.
    const QLocale gb(QLocale::English, QLocale::UnitedKingdom), us(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(StorageInsights::abbreviatedDate(QDate(2026, 12, 8), gb), "8 Dec 2026");
    EXPECT_EQ(StorageInsights::abbreviatedDate(QDate(2026, 12, 8), us), "Dec 8, 2026");
}

TEST(ChipFlowLayout, RowsSizesAndPlaces) {
    const double inf = std::numeric_limits<double>::infinity();
    auto widths = [](const QList<ChipFlowLayout::Row>& rows) {
        QList<QList<double>> out;
        for (const auto& r : rows) {
            // The row is added before its chips, so a row without chips would still show up as an
            // empty list.
            out.append(QList<double>());
            for (const auto& p : r)
                out.last() << p.size.width();
        }
        return out;
    };
    const QList<QSizeF> three{{50, 20}, {60, 20}, {70, 20}};
    // The first two chips need 50 + 6 + 60 = 116, so a width of 116 holds them and 115 doesn't. At
    // 40 no chip fits, yet each gets a row of its own with no empty row before it.
    struct Case {
        double width;
        QList<QList<double>> rows;
    } cases[] = {
        {120, {{50, 60}, {70}}},  {116, {{50, 60}, {70}}}, {115, {{50}, {60}, {70}}},
        {40, {{50}, {60}, {70}}}, {inf, {{50, 60, 70}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(widths(ChipFlowLayout::rows(three, c.width, 6)), c.rows);
    }
    // No chips still give one row, but the size checks below expect it to have no height.
    EXPECT_EQ(ChipFlowLayout::rows({}, 100, 6).size(), 1);
    EXPECT_EQ(ChipFlowLayout::sizeThatFits({}, std::nullopt, 6), QSizeF(0, 0));
    EXPECT_EQ(ChipFlowLayout::sizeThatFits({}, 90.0, 6), QSizeF(90, 0));
    // Without a width everything sits on one row: 50 + 6 + 60 + 6 + 70 = 192.
    EXPECT_EQ(ChipFlowLayout::sizeThatFits(three, std::nullopt, 6), QSizeF(192, 20));
    // The given width is returned, not the 116 in use. Two rows of 20 with a gap of 6 make 46.
    EXPECT_EQ(ChipFlowLayout::sizeThatFits(three, 120.0, 6), QSizeF(120, 46));
    EXPECT_EQ(ChipFlowLayout::sizeThatFits({{200, 10}}, 100.0, 6), QSizeF(100, 10))
        << "overflows, keeps the width";

    // Rows as tall as their tallest chip; chips at the top of their row.
    const QList<QSizeF> mixed{{50, 20}, {50, 30}, {50, 10}};
    // Two chips take 106 of the 110, so the third wraps. The second starts at x = 5 + 50 + 6 = 61,
    // and the next row lies below the 30-high chip, at y = 43.
    EXPECT_EQ(ChipFlowLayout::place(mixed, {5, 7}, 110, 6),
              QList<QPointF>({{5, 7}, {61, 7}, {5, 7 + 30 + 6}}));
}
