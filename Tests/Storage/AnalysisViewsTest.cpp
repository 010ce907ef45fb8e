// The analysis views as the storage screen loads them, offscreen over a real scan of a tree the
// test builds: bars, rows and cards route their filters, the file list opens its results, the
// duplicates go through their states and trash one copy at a time, the space hogs measure on
// the pool and a closed view's pass stops.
#include "Core/Base/FileName.h"
#include "Core/Base/Fmt.h"
#include "Core/Cleanup/CleanupScanner.h"
#include "Core/Storage/AnalysisLists.h"
#include "Core/Storage/TrashPaths.h"
#include "StorageFixture.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/HostileNames.h"
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"
#include "Views/Storage/FileRowsModel.h"
#include "Views/Storage/SpaceHogsMeasure.h"
#include "Views/Storage/StorageAnalysis.h"
#include "Views/Storage/StorageQmlTypes.h"

#include <QQmlContext>
#include <QTemporaryDir>
#include <QThreadPool>
#include <atomic>
#include <ftw.h>
#include <sys/time.h>

namespace {
// Modification and access times `years` back.
void age(const StorageFixture& f, const QString& rel, double years) {
    // A year is taken as 365.25 days, which is close enough because the ages used lie well inside
    // their buckets.
    const qint64 t = QDateTime::currentSecsSinceEpoch() - qint64(years * 365.25 * 86400);
    // utimes takes the access time first and the modification time second. Both get the same
    // value, so a file lands in the same span in the view by change and in the view by last
    // opening.
    struct timeval tv[2] = {{t, 0}, {t, 0}};
    ::utimes(QFile::encodeName(f.path(rel)).constData(), tv);
}

// A finished scan of five files in three folders, which the views find through the override.
// Members are destroyed in reverse order, so the scanner goes before the files it has read.
struct Scene {
    StorageFixture f;
    ScannerRun s;
    Scene() {
        f.file("photos/a.jpg", 3'000'000);
        f.file("photos/b.png", 1'500'000);
        f.file("old/archive.zip", 12'000'000);
        f.file("old/notes.txt", 400'000);
        f.file("docs/report.pdf", 800'000);
        // The times must be set before the scan, which records them. At 6 years the archive falls
        // in the last bucket, and at 1.5 years the notes fall in "1–2 years".
        age(f, "old/archive.zip", 6);
        age(f, "old/notes.txt", 1.5);
        s.run(f.path());
        StorageQml::scannerOverride() = &s.scanner;
    }
    // This body runs before the scanner member is destroyed, so the override never points to a
    // dead scanner.
    ~Scene() { StorageQml::scannerOverride() = nullptr; }
};

// A view of the module with its browser beside it.
struct Loaded {
    // The harness owns the window and the items. The two pointers below are borrowed and last only
    // as long as it does.
    QmlHarness h;
    QQuickItem* view = nullptr;
    StorageBrowser* browser = nullptr;
    // The type and the extra text are pasted into the QML source, so extra holds property bindings
    // in QML syntax. The browser is a sibling of the view and is handed to it by id, which lets a
    // test see where a click led.
    Loaded(const QByteArray& type, const QByteArray& extra = {}, QSize size = {900, 700}) {
        QQuickItem* root = h.load(
            "import QtQuick\nimport Rurodida\nItem {\n StorageBrowser { id: b; objectName: \"b\" }\n " +
                type + " { objectName: \"view\"; anchors.fill: parent; browser: b\n" + extra + "}\n}",
            size);
        // A fatal assertion returns from its function and cannot be used in a constructor. A
        // failed load is therefore noted here and leaves the view null, which the tests check
        // before they go on.
        EXPECT_TRUE(root) << h.warnings().join('\n').toStdString();
        if (!root) return;
        view = h.find("view");
        browser = root->findChild<StorageBrowser*>("b");
        h.settle();
    }
    QQuickItem* item(const char* name) const { return findItem(view, name); }
};

std::optional<AnalysisFilter> lastSearch() {
    return AnalysisRoutes::lastFilter();
}
} // namespace

TEST(AnalysisViews, BarChartHoverTipAndClick) {
    QmlHarness h;
    // The values run from 0.1 to 0.5 GB, all below 1, so the axis has to switch to MB.
    QQuickItem* root = h.load(R"(import QtQuick
import Rurodida
Item {
    property int picked: -1
    ClickableBarChart {
        id: chart
        objectName: "chart"
        width: 400; height: 280
        yLabel: "GB"
        bars: [0, 1, 2, 3, 4].map(i => ({ "label": "b" + i, "value": 0.1 * (i + 1), "detail": "d" + i, "color": "red" }))
        onSelected: index => parent.picked = index
    }
    BarChartTip { objectName: "tip"; chart: chart }
})");
    ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
    QQuickItem* chart = h.find("chart");
    EXPECT_EQ(chart->property("unitLabel").toString(), "MB");
    const QRectF plot = chart->property("plotRect").toRectF();
    // Five bars share the plot's width, so 2.5 slots from the left is the middle of bar 2.
    const double slot = plot.width() / 5;
    QTest::mouseMove(h.window(), QPoint(int(plot.left() + slot * 2.5), int(plot.center().y())));
    h.settle();
    EXPECT_EQ(chart->property("hover").toInt(), 2);
    EXPECT_EQ(chart->cursor().shape(), Qt::PointingHandCursor);
    for (int i = 0; i < 5; ++i) {
        double o = 0;
        QMetaObject::invokeMethod(chart, "barOpacity", Q_RETURN_ARG(double, o), Q_ARG(int, i));
        EXPECT_EQ(o, i == 2 ? 1.0 : 0.45);
    }
    QQuickItem* tip = h.find("tip");
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->property("title").toString(), "b2");
    // The tip reads its title from the hovered bar and offers the click that would open it.
    EXPECT_EQ(tip->property("secondary").toString(), "Click to see these files");
    // A click in the margin beside the last bar selects it.
    QTest::mouseClick(h.window(), Qt::LeftButton, {}, QPoint(int(plot.right() + 1), int(plot.center().y())));
    h.settle();
    // One pixel past the plot is still within the hit margin, so the click goes to the last of the
    // five bars.
    EXPECT_EQ(root->property("picked").toInt(), 4);
    // Ten pixels past the edge is beyond the margin. The hover must end there, and the hand cursor
    // and the tip with it.
    QTest::mouseMove(h.window(), QPoint(int(plot.right() + 10), 5));
    h.settle();
    EXPECT_EQ(chart->property("hover").toInt(), -1);
    EXPECT_NE(chart->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_FALSE(tip->isVisible());
}

// Axes with little to show: an empty scan's file types read only 0 on their value axis, and a
// timeline of one month names that month.
TEST(AnalysisViews, AxesOfAnEmptyScanAndOfASingleMonth) {
    StorageFixture f;
    ScannerRun s;
    s.run(f.path());
    StorageQml::scannerOverride() = &s.scanner;
    {
        // The view lives in its own scope so that it is gone before the override is cleared.
        Loaded l("FileTypesView");
        ASSERT_TRUE(l.view);
        QQuickItem* chart = l.item("typesChart");
        ASSERT_TRUE(chart);
        EXPECT_EQ(chart->property("valueLabels").toStringList(), QStringList{"0"});
    }
    StorageQml::scannerOverride() = nullptr;

    QmlHarness h;
    // Months in Date.UTC count from 0, so 4 is May. The second chart starts at 11, December 2025,
    // and the following indexes run over into 2026.
    QQuickItem* root = h.load(R"(import QtQuick
import Rurodida
Item {
    ClickableBarChart {
        objectName: "one"
        width: 600; height: 320
        yLabel: "GB"; dateAxis: true
        bars: [{ "label": "May", "value": 2.5, "detail": "", "color": "blue" }]
        dates: [new Date(Date.UTC(2026, 4, 1))]
    }
    ClickableBarChart {
        objectName: "year"
        width: 600; height: 320
        yLabel: "GB"; dateAxis: true
        bars: Array.from({ length: 12 }, (_, i) => ({ "label": "m", "value": 1, "detail": "", "color": "blue" }))
        dates: Array.from({ length: 12 }, (_, i) => new Date(Date.UTC(2025, 11 + i, 1)))
    }
})");
    ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
    EXPECT_EQ(h.find("one")->property("monthLabels").toStringList(), QStringList{"May 2026"});
    // Twelve months are too many to name each one, so every third gets a label. They start at the
    // quarters, not at the first bar: December 2025 has none, and January carries the year for
    // those after it.
    EXPECT_EQ(h.find("year")->property("monthLabels").toStringList(),
              (QStringList{"Jan 2026", "Apr", "Jul", "Oct"}));
    EXPECT_EQ(h.find("one")->property("valueLabels").toStringList().first(), "0");
    // A chart with a value has more than the 0 that the empty scan showed.
    EXPECT_GT(h.find("one")->property("valueLabels").toStringList().size(), 1);
}

TEST(AnalysisViews, DonutHoverLinesAndClick) {
    QmlHarness h;
    QQuickItem* root = h.load(R"(import QtQuick
import Rurodida
Item {
    property string picked
    DonutChart {
        objectName: "donut"
        width: 300; height: 200
        centerTitle: "Total"; centerValue: "10 GB"
        slices: [{ "label": "A", "value": 2.5e9, "color": "red" }, { "label": "B", "value": 7.5e9, "color": "blue" }]
        onSliceSelected: label => parent.picked = label
    }
})");
    ASSERT_TRUE(root);
    QQuickItem* donut = h.find("donut");
    // With nothing hovered the centre shows the title and value it was given.
    EXPECT_EQ(donut->property("centerLines").toStringList(), QStringList({"Total", "10 GB"}));
    // The chart is 300 by 200, so its centre is (150, 100), the outer radius 100 and the hole 60.
    // The point is 57 right and 57 up: about 81 from the centre and at 45°, inside slice A, which
    // spans the first quarter.
    QMetaObject::invokeMethod(donut, "hoverAt", Q_ARG(double, 150 + 57), Q_ARG(double, 100 - 57));
    EXPECT_EQ(donut->property("hovered").toString(), "A");
    // A hover replaces the centre text with the slice's label, its size and its share: 2.5 of 10
    // GB is 25.0%.
    EXPECT_EQ(donut->property("centerLines").toStringList(), QStringList({"A", "2.5 GB", "25.0%"}));
    QMetaObject::invokeMethod(donut, "clickAt", Q_ARG(double, 150 + 57), Q_ARG(double, 100 - 57));
    EXPECT_EQ(root->property("picked").toString(), "A");
    // Straight right is the border at 90°: the later slice.
    QMetaObject::invokeMethod(donut, "hoverAt", Q_ARG(double, 150 + 80), Q_ARG(double, 100));
    EXPECT_EQ(donut->property("hovered").toString(), "B");
    // The earlier pick is cleared first, or the old "A" would hide whether the last click did
    // anything.
    root->setProperty("picked", "");
    QMetaObject::invokeMethod(donut, "hoverAt", Q_ARG(double, 150), Q_ARG(double, 100));
    QMetaObject::invokeMethod(donut, "clickAt", Q_ARG(double, 150), Q_ARG(double, 100));
    EXPECT_EQ(root->property("picked").toString(), "") << "a click in the hole does nothing";
}

TEST(AnalysisViews, BucketViewsRouteTheirFilters) {
    Scene scene;
    {
        Loaded age("AgeView");
        ASSERT_TRUE(age.view);
        QQuickItem* chart = age.item("bucketChart");
        ASSERT_TRUE(chart);
        QRectF bar;
        // The bar's place is asked from the chart, so the test does not depend on the layout.
        // Index 4 is the "1–2 years" bucket, where the notes of 1.5 years lie.
        QMetaObject::invokeMethod(chart, "barRect", Q_RETURN_ARG(QRectF, bar), Q_ARG(int, 4));
        QMetaObject::invokeMethod(chart, "clickAt", Q_ARG(double, bar.center().x()), Q_ARG(double, 100));
        ASSERT_TRUE(lastSearch());
        EXPECT_EQ(lastSearch()->kind, AnalysisFilter::age);
        EXPECT_EQ(lastSearch()->index, 4);
        EXPECT_EQ(age.browser->location().heading(), "Changed: 1–2 years");
        // The table's fourth row.
        QQuickItem* table = age.item("bucketTable");
        ASSERT_TRUE(table);
        QList<QQuickItem*> rows;
        // The table has other children besides its rows; a row is known by its help property.
        for (QQuickItem* c : table->childItems())
            if (c->property("help").isValid()) rows << c;
        // There are seven buckets, and a row's position is the index its filter carries.
        ASSERT_EQ(rows.size(), 7);
        EXPECT_EQ(rows[3]->property("help").toString(), "See the files in Last year");
        // The click lands near the right end of the row, so the row has to react over its width
        // and not just at its label.
        clickItem(age.h, rows[3], QPointF(rows[3]->width() - 30, rows[3]->height() / 2));
        EXPECT_EQ(lastSearch()->index, 3);
        // The click on the bar and the click on the row each add one step to the history.
        EXPECT_EQ(age.browser->historyCount(), 2);
        // Every bar in the CPU colour.
        const QVariantList bars = chart->property("bars").toList();
        for (const QVariant& b : bars)
            EXPECT_EQ(b.toMap().value("color").value<QColor>(),
                      bars[0].toMap().value("color").value<QColor>());
    }
    {
        Loaded unused("UnusedView");
        ASSERT_TRUE(unused.view);
        QQuickItem* table = unused.item("accessTable");
        QList<QQuickItem*> rows;
        for (QQuickItem* c : table->childItems())
            if (c->property("help").isValid()) rows << c;
        ASSERT_EQ(rows.size(), 7);
        // The last of the seven rows is the span that the filter titles "Over 5 years".
        clickItem(unused.h, rows[6]);
        EXPECT_EQ(lastSearch()->kind, AnalysisFilter::accessed);
        EXPECT_EQ(lastSearch()->index, 6);
        // The card passes a filter of its own kind instead of a bucket index.
        clickItem(unused.h, unused.item("forgottenCard"));
        EXPECT_EQ(lastSearch()->kind, AnalysisFilter::forgotten);
        // The archive alone qualifies: 12 MB and not opened for 6 years. The notes are also over a
        // year old but have just 400 KB, far below the 10 MB limit.
        EXPECT_EQ(unused.item("forgottenCount")->property("text").toString(), "in 1 files larger than 10 MB");
        EXPECT_EQ(unused.item("fileListSummary")->property("text").toString(), "1 files · 12.0 MB");
    }
}

TEST(AnalysisViews, KindsAndTypesSearch) {
    Scene scene;
    Loaded kinds("CategoriesView");
    ASSERT_TRUE(kinds.view);
    QQuickItem* donut = kinds.item("donut");
    ASSERT_TRUE(donut);
    // The largest kind is the first slice, starting at 12 o'clock.
    QMetaObject::invokeMethod(donut, "hoverAt", Q_ARG(double, donut->width() / 2 + 5),
                              Q_ARG(double, donut->height() / 2 - donut->height() * 0.4));
    // The point was 5 right of the centre and 0.4 of the height above it. With the height as the
    // shorter side, the hole ends at 0.3 and the ring at 0.5, so it lies on the ring just past the
    // top.
    const QString first = donut->property("hovered").toString();
    EXPECT_EQ(first, "Archives & Disk Images");
    // The corner (0, 0) is outside the ring, yet the search opens: clickAt acts on the slice
    // hovered last and not on its own point. A click therefore needs a hover before it.
    QMetaObject::invokeMethod(donut, "clickAt", Q_ARG(double, 0), Q_ARG(double, 0));
    EXPECT_EQ(kinds.browser->location().heading(), "All Archives & Disk Images");

    Loaded types("FileTypesView");
    QQuickItem* chart = types.item("typesChart");
    ASSERT_TRUE(chart);
    // The scene has five extensions, jpg, png, zip, txt and pdf, each with a row of 30, plus the
    // fixed 40.
    EXPECT_EQ(chart->height(), 5 * 30 + 40);
    const QRectF plot = chart->property("plotRect").toRectF();
    // 45 below the top of the plot is in the second row, 30 to 60. By size the zip comes first and
    // the jpg second.
    QMetaObject::invokeMethod(chart, "clickAt", Q_ARG(double, plot.center().x()),
                              Q_ARG(double, plot.top() + 45));
    EXPECT_EQ(lastSearch()->kind, AnalysisFilter::ext);
    EXPECT_EQ(lastSearch()->text, "jpg");

    // A label that names no kind any more does nothing.
    const int before = kinds.browser->historyCount();
    // The kind is looked up by its title, which a chart may still show after a new scan. When
    // nothing matches, the browser must stay where it was.
    StorageAnalysis().searchCategory("Nothing like it", &scene.s.scanner, kinds.browser);
    EXPECT_EQ(kinds.browser->historyCount(), before);

    // The full list: ranks 0 and 10 share a colour, "(none)" reads "no extension".
    ScanStats many;
    // The sizes fall by one from entry to entry, so the rank equals i and "(none)" is sure to be
    // row 3.
    for (int i = 0; i < 26; ++i)
        many.extensions.insert(i == 3 ? QString("(none)") : QString("e%1").arg(i), {1000 - i, 1});
    TypeRowsModel rows;
    rows.setStats(many);
    ASSERT_EQ(rows.rowCount(), 26);
    EXPECT_EQ(rows.data(rows.index(0), TypeRowsModel::ColorRole),
              rows.data(rows.index(10), TypeRowsModel::ColorRole));
    EXPECT_NE(rows.data(rows.index(0), TypeRowsModel::ColorRole),
              rows.data(rows.index(1), TypeRowsModel::ColorRole));
    EXPECT_EQ(rows.data(rows.index(3), TypeRowsModel::LabelRole).toString(), "no extension");
    EXPECT_EQ(rows.data(rows.index(3), TypeRowsModel::HelpRole).toString(),
              "See all files with no extension, biggest first");
}

TEST(AnalysisViews, TheFiftySeventhRowOpensTheWholeList) {
    StorageFixture f;
    // Written without a sync per file: only the order of the sizes matters here.
    f.folder("big");
    // The sizes differ by 8192 bytes, more than a common block of 4096, so they stay distinct
    // after rounding to blocks and the order is definite.
    for (int i = 0; i < 60; ++i) {
        QFile out(f.path(QString("big/f%1.bin").arg(i, 2, 10, QChar('0'))));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(300'000 + i * 8192, 'x'));
    }
    ScannerRun s;
    s.run(f.path());
    StorageQml::scannerOverride() = &s.scanner;
    Loaded list("FileListView", "title: \"Largest files\"; subtitle: \"s\"; largest: true");
    ASSERT_TRUE(list.view);
    // This is a reference into the scanner's own figures, so it is valid here because no scan runs
    // after it is taken.
    const QList<FileNode>& largest = s.scanner.stats().largest;
    ASSERT_EQ(largest.size(), 60);
    // Index 56 is the fifty-seventh row. Calling open directly means the row does not have to be
    // scrolled into view.
    QMetaObject::invokeMethod(list.view, "open", Q_ARG(FileNode, largest[56]));
    EXPECT_EQ(list.browser->location().title, "Largest files");
    // The browser gets the full list of 60 paths, not a part of it around the chosen row, and
    // finds the row again by its highlight.
    EXPECT_EQ(list.browser->location().paths.size(), 60);
    EXPECT_EQ(list.browser->location().highlight, largest[56].path());
    EXPECT_EQ(list.browser->location().root, s.scanner.displayRoot());
    StorageQml::scannerOverride() = nullptr;
}

TEST(AnalysisViews, LargestFilesOpenTheirResults) {
    Scene scene;
    Loaded list("FileListView", "title: \"Largest files\"; subtitle: \"s\"; largest: true");
    ASSERT_TRUE(list.view);
    // All five files are in the list, even the smallest of 400 KB, so its sum equals the total of
    // the scan.
    EXPECT_EQ(list.item("fileListSummary")->property("text").toString(),
              "5 files · " + Fmt::bytes(double(scene.s.scanner.stats().totalSize), 1));
    // By size the third file is b.png, after the archive and a.jpg.
    const FileNode third = scene.s.scanner.stats().largest[2];
    QMetaObject::invokeMethod(list.view, "open", Q_ARG(FileNode, third));
    EXPECT_EQ(list.browser->location().kind, BrowserLocation::results);
    EXPECT_EQ(list.browser->location().title, "Largest files");
    EXPECT_EQ(list.browser->location().paths.size(), 5);
    EXPECT_EQ(list.browser->location().highlight, third.path());
    // The top level of the scene holds folders alone, so child 0 is a folder whichever comes
    // first.
    QMetaObject::invokeMethod(list.view, "open", Q_ARG(FileNode, scene.s.scanner.root().child(0)));
    EXPECT_EQ(list.browser->location().kind, BrowserLocation::folder) << "a folder node opens as itself";

    // The setting is shared by the whole process. The view reads it for the text of an empty list,
    // and here it has no list because `largest` is not set.
    Settings::shared().set("storage.minFileKB", 512);
    Loaded empty("FileListView", "title: \"Largest files\"; subtitle: \"s\"");
    EXPECT_EQ(empty.item("fileListEmpty")->property("text").toString(),
              "This scan has no files bigger than 512 KB.");
    EXPECT_FALSE(empty.item("fileList")->isVisible());
    // An empty value removes the setting again, so later tests start from the default.
    Settings::shared().set("storage.minFileKB", QVariant());
}

// Largest Files lists one name of a hard-linked file. Moving it to the Trash through the row's
// menu frees nothing while the other name holds the data, and the prompt says so; the size then
// moves to the name that stays, in the tree, the folder bars' folder and the list.
TEST(AnalysisViews, TrashingOneNameOfAHardLinkedFileFromLargestFiles) {
    StorageFixture f;
    f.file("x/big.bin", 3'000'000);
    f.folder("y");
    // The link gives the same file a second name in another folder. The data goes only when both
    // names are gone.
    ASSERT_EQ(::link(f.bytes("x/big.bin").c_str(), f.bytes("y/twin.dat").c_str()), 0);
    f.file("z/other.bin", 1'000'000);
    ScannerRun s;
    s.run(f.path());
    StorageQml::scannerOverride() = &s.scanner;
    QStringList prompts;
    // The confirmer stands in for the dialog: it keeps the text and answers at once with 0, the
    // choice that goes ahead.
    StorageActions::shared().setConfirmer(StorageActions::answering([&](const StorageActions::Alert& a) {
        prompts << a.text;
        return 0;
    }));
    const qint64 size = f.allocated("x/big.bin");
    // Three names but two files: the linked pair is listed once.
    ASSERT_EQ(s.scanner.stats().largest.size(), 2);
    const FileNode counted = s.scanner.stats().largest[0];
    ASSERT_EQ(counted.size(), size);
    // Which of the two names the scan counts is not fixed, so the test asks which one it was and
    // works out the other.
    const QString stays = counted.name() == "big.bin" ? f.path("y/twin.dat") : f.path("x/big.bin");

    Loaded list("FileListView", "title: \"Largest files\"; subtitle: \"s\"; largest: true");
    ASSERT_TRUE(list.view);
    // A row's object name is made from the file's name, so the row is found whichever name was
    // counted.
    QQuickItem* row = list.item(("fileRow:" + counted.name()).toUtf8().constData());
    ASSERT_TRUE(row);
    // The right button opens the row's menu; the point is 20 from the left and in the middle of
    // the row's height.
    QTest::mouseClick(list.h.window(), Qt::RightButton, {},
                      row->mapToScene({20, row->height() / 2}).toPoint());
    list.h.settle();
    // The menu is looked for from the window's content item because a popup is not a child of the
    // view.
    QQuickItem* trash = findItem(list.h.window()->contentItem(), "fileRowTrash");
    ASSERT_TRUE(trash && trash->isVisible());
    clickItem(list.h, trash);
    ASSERT_EQ(prompts.size(), 1);
    EXPECT_TRUE(prompts[0].startsWith("This frees about 0 B once you empty the Trash."))
        << prompts[0].toStdString();
    // The file has to be gone before the figures are looked at, since the list had two entries
    // before the move as well.
    ASSERT_TRUE(Wait::until([&] { return !there(counted.path()); }));
    ASSERT_TRUE(Wait::until([&] { return s.scanner.stats().largest.size() == 2; }));
    list.h.settle();

    // The name that stays carries the size now, everywhere the scan shows it.
    EXPECT_EQ(s.scanner.stats().largest[0].path(), stays);
    // Both totals must agree after the change: the other name takes over the size, so the root
    // still holds both files.
    EXPECT_EQ(s.scanner.stats().totalSize, s.scanner.root().size());
    EXPECT_EQ(s.scanner.root().size(), size + f.allocated("z/other.bin"));
    // The second to last part of the path is the folder, x or y, that holds the name that stays.
    const FileNode folder = childNamed(s.scanner.root(), stays.section('/', -2, -2));
    EXPECT_EQ(folder.size(), size);
    EXPECT_EQ(folder.fileCount(), 1);
    EXPECT_TRUE(list.item(("fileRow:" + stays.section('/', -1)).toUtf8().constData()));
    // The confirmer refers to the local list of prompts, so it must be removed before the test
    // ends.
    StorageActions::shared().setConfirmer({});
    StorageQml::scannerOverride() = nullptr;
}

// Each copy's path line shows every folder on the way as the list shows that name: a folder's
// edge space, line break or reordering mark stays visible where it is.
TEST(AnalysisViews, DuplicatePathLinesShowEachFolderAsTheListDoes) {
    StorageFixture f;
    // The names are handled as bytes, since not each name on disk survives the way through text.
    const QByteArray top = FileName::toBytes(f.path());
    // All files have the same content, so they must end up in one set with one path line for each
    // folder.
    for (const HostileName& n : hostileFolders())
        ASSERT_TRUE(writeHostile(top, n.rel + "/same.bin", QByteArray(1'300'000, 'x'))) << n.label;
    ScannerRun s;
    s.run(f.path());
    StorageQml::scannerOverride() = &s.scanner;
    Loaded v("DuplicatesView");
    ASSERT_TRUE(v.view);
    auto* finder = v.view->findChild<DuplicateFinder*>("finder");
    ASSERT_TRUE(finder);
    clickItem(v.h, v.item("findButton"));
    // The search runs in the background; its groups are read after it reports that it has stopped.
    ASSERT_TRUE(Wait::until([&] { return !finder->running(); }, 10000));
    v.h.settle();
    ASSERT_EQ(finder->groups().size(), 1);
    QStringList drawn, wanted;
    for (QQuickItem* t : itemsNamed(v.view, "duplicatePath"))
        drawn << t->property("text").toString();
    for (const QString& p : finder->groups()[0].paths)
        wanted << FileName::displayPath(p);
    // The lines are compared as a collection: sorting both sides keeps the order of the rows out
    // of the check.
    drawn.sort();
    wanted.sort();
    EXPECT_EQ(drawn, wanted);
    EXPECT_EQ(wanted.size(), hostileFolders().size());
    // Besides matching displayPath, no line may hold a space right before a slash, a real line
    // break or U+202E, the mark that reverses the text after it. This catches a displayPath that
    // itself lets one of them through.
    for (const QString& line : drawn)
        EXPECT_FALSE(line.contains(QLatin1String(" /")) || line.contains('\n') ||
                     line.contains(QChar(0x202E)))
            << line.toStdString();
    StorageQml::scannerOverride() = nullptr;
    ::nftw(
        top.constData(), [](const char* p, const struct stat*, int, FTW*) { return ::remove(p), 0; }, 16,
        FTW_DEPTH | FTW_PHYS);
}

TEST(AnalysisViews, DuplicatesThroughTheirStates) {
    StorageFixture f;
    // There are two sets: a pair of 1.3 MB with 1.3 MB to free, and three copies of 1.1 MB with
    // 2.2 MB to free. The second therefore leads the list although its files are smaller.
    f.file("a/one.bin", 1'300'000);
    f.file("b/one.bin", 1'300'000);
    f.file("c/two.bin", 1'100'000);
    f.file("d/two.bin", 1'100'000);
    f.file("e/two.bin", 1'100'000);
    // Two names of one file also have the same size, but removing one would free nothing, so they
    // must not count as duplicates.
    f.file("links/x.bin", 1'700'000);
    ASSERT_EQ(::link(QFile::encodeName(f.path("links/x.bin")).constData(),
                     QFile::encodeName(f.path("links/y.bin")).constData()),
              0);
    ScannerRun s;
    s.run(f.path());
    StorageQml::scannerOverride() = &s.scanner;
    // The answer 1 cancels and 0 goes ahead. The confirmer refers to both variables, so the test
    // can switch the answer and count the questions without setting it again.
    int asked = 0, answer = 1;
    StorageActions::shared().setConfirmer(StorageActions::answering([&](const StorageActions::Alert&) {
        ++asked;
        return answer;
    }));

    Loaded v("DuplicatesView");
    ASSERT_TRUE(v.view);
    auto* finder = v.view->findChild<DuplicateFinder*>("finder");
    ASSERT_TRUE(finder);
    // Before the search the text counts groups by size alone; the contents have not been compared
    // yet.
    QQuickItem* idle = v.item("duplicatesIdle");
    EXPECT_EQ(idle->property("text").toString(), "2 groups of same-size files to check.")
        << "the hard-linked pair is one file";
    EXPECT_EQ(v.item("findButton")->property("text").toString(), "Find Duplicates");
    clickItem(v.h, v.item("findButton"));
    ASSERT_TRUE(Wait::until([&] { return !finder->running(); }, 10000));
    v.h.settle();
    ASSERT_EQ(finder->groups().size(), 2);
    EXPECT_EQ(v.item("findButton")->property("text").toString(), "Search Again");
    const qint64 a = f.allocated("a/one.bin"), c = f.allocated("c/two.bin");
    // One copy of each set stays: one of the pair and two of the three can go. The sizes are those
    // allocated on disk, so they are taken from the fixture.
    EXPECT_EQ(v.item("duplicatesSummary")->property("text").toString(),
              "2 sets of duplicates · " + Fmt::bytes(double(a + 2 * c), 1) + " could be freed");

    StorageAnalysis bridge;
    // The group is copied, because trashing a file changes the finder's list while the path is
    // still needed to check the disk. The result says whether the copy has left its place.
    const auto trash = [&](int group, int copy) {
        const DuplicateGroup g = finder->groups()[group];
        bridge.trashCopy(finder, QVariant::fromValue(g), g.paths[copy]);
        return !there(g.paths[copy]); // the confirmer answers at once
    };
    // "Show" on the second copy of the first set.
    const DuplicateGroup first = finder->groups()[0];
    // The browser gets all copies of the set, titled after the first one's file name, with the
    // chosen copy highlighted.
    bridge.showDuplicates(QVariant::fromValue(first), first.paths[1], &s.scanner, v.browser);
    EXPECT_EQ(v.browser->location().title, "Duplicates of " + first.paths[0].section('/', -1));
    EXPECT_EQ(v.browser->location().highlight, first.paths[1]);
    EXPECT_EQ(v.browser->location().paths, first.paths);

    // Cancel changes nothing.
    EXPECT_FALSE(trash(0, 0));
    // The question was asked once, so it was the answer and not an earlier check that kept the
    // file.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(finder->groups().size(), 2);
    answer = 0;
    // One of three: the set stays with two (the sets are by waste: the three copies come first).
    ASSERT_EQ(finder->groups()[0].paths.size(), 3);
    // Two copies are left after this, still a set, so the number of sets does not change.
    EXPECT_TRUE(trash(0, 2));
    EXPECT_EQ(finder->groups().size(), 2);
    EXPECT_EQ(finder->groups()[0].paths.size(), 2);
    // A copy deleted elsewhere leaves its set, and nothing is trashed.
    const DuplicateGroup pair = finder->groups()[1];
    ASSERT_TRUE(QFile::remove(pair.paths[1]));
    const int before = asked;
    // The disk is checked before the question: the missing copy leaves the set, the one that
    // remains is the last, and so it is neither asked about nor moved.
    EXPECT_FALSE(trash(1, 0));
    EXPECT_EQ(asked, before) << "not even asked";
    EXPECT_TRUE(there(pair.paths[0]));
    ASSERT_EQ(finder->groups().size(), 1);
    // One of two: the set goes.
    EXPECT_TRUE(trash(0, 0));
    EXPECT_TRUE(finder->groups().isEmpty());
    v.h.settle();
    EXPECT_EQ(idle->property("text").toString(), "No duplicates found. 🎉");
    // The confirmer refers to the local variables, so it must not outlive them.
    StorageActions::shared().setConfirmer({});
    StorageQml::scannerOverride() = nullptr;
}

// A row's buttons act alone: Trash moves its copy and leaves the browser where it was, as it
// does not show the set. The browser's list of a set then drops the copy as the header does.
TEST(AnalysisViews, DuplicateButtonsActAloneAndTheResultsFollowATrash) {
    StorageFixture f;
    for (const char* name : {"a/same.bin", "b/same.bin", "c/same.bin"})
        f.file(name, 1'200'000);
    ScannerRun s;
    s.run(f.path());
    StorageQml::scannerOverride() = &s.scanner;
    // Answered once the click is over, as the sheet is.
    StorageActions::Answer pending;
    // The confirmer only keeps the callback. The click handler returns first and the test decides
    // later, so the row must cope with an answer that comes after its click has ended.
    StorageActions::shared().setConfirmer([&](const StorageActions::Alert&, StorageActions::Answer answered) {
        pending = std::move(answered);
    });

    Loaded v("DuplicatesView");
    ASSERT_TRUE(v.view);
    auto* finder = v.view->findChild<DuplicateFinder*>("finder");
    clickItem(v.h, v.item("findButton"));
    ASSERT_TRUE(Wait::until([&] { return !finder->running(); }, 10000));
    v.h.settle();
    ASSERT_EQ(finder->groups().size(), 1);
    const QStringList copies = finder->groups()[0].paths;
    ASSERT_EQ(copies.size(), 3);

    // The buttons are looked up afresh at each call, because a change to the set may rebuild the
    // rows. A row past the end gives null.
    const auto button = [&](const char* name, int row) {
        const QList<QQuickItem*> all = itemsNamed(v.view, name);
        return row < all.size() ? all[row] : nullptr;
    };
    clickItem(v.h, button("showCopy", 0));
    EXPECT_EQ(v.browser->location().title, "Duplicates of same.bin");
    EXPECT_EQ(v.browser->location().highlight, copies[0]);
    // The browser loads its entries in the background, so their number is awaited.
    ASSERT_TRUE(Wait::until([&] { return v.browser->entryCount() == 3; }));

    // The third copy is trashed while the first is highlighted. If the click also reached the row,
    // the highlight would move to the third.
    clickItem(v.h, button("trashCopy", 2));
    ASSERT_TRUE(pending);
    // The callback is taken out before it is called, so a new question raised during the call
    // would be stored and not overwritten. 0 goes ahead.
    std::exchange(pending, {})(0);
    ASSERT_TRUE(Wait::until([&] { return !there(copies[2]); }));
    v.h.settle();
    EXPECT_EQ(v.browser->location().highlight, copies[0]) << "the Trash button is no tap on its row";
    EXPECT_EQ(finder->groups()[0].paths.size(), 2);
    // The open results follow the trash without a new click: they fall from three entries to two.
    ASSERT_TRUE(Wait::until([&] { return v.browser->entryCount() == 2; }));
    for (const BrowserEntry& e : v.browser->entries())
        EXPECT_NE(e.path, copies[2]);

    StorageActions::shared().setConfirmer({});
    StorageQml::scannerOverride() = nullptr;
}

TEST(AnalysisViews, SpaceHogsMeasureAndAClosedViewStops) {
    // The counters and the flag are shared between the pool's thread and the test's, so they are
    // atomic. One counts measurements begun, the other those finished.
    std::atomic<int> measured{0}, entered{0};
    std::atomic<bool> release{false};
    SpaceHogsMeasure::setMeasure([&](const QString& p) -> qint64 {
        ++entered;
        while (!release.load())
            QThread::msleep(2);
        ++measured;
        return p.endsWith("a") ? 2'000'000'000 : p.endsWith("b") ? 500'000'000 : 0;
    });
    QVariantList hogs;
    // The places are given in the reverse of their final order, so a list that is not sorted again
    // would fail. One place alone, a, is marked as safe to clean.
    for (const char* p : {"/x/c", "/x/b", "/x/a"})
        hogs << QVariant::fromValue(SpaceHog{QString("T") + p, "d", p, 0, QByteArray(p).endsWith("a")});
    {
        Wait::Holding measuring({.queues = {}, .poolThreads = 1}); // until released
        QmlHarness h;
        // The property has to be set before the QML is loaded, since the view reads it as it is
        // created.
        h.engine().rootContext()->setContextProperty("testHogs", hogs);
        QQuickItem* root = h.load("import QtQuick\nimport Rurodida\nItem { StorageBrowser { id: b }\n"
                                  "SpaceHogsView { objectName: \"view\"; anchors.fill: parent; browser: b; "
                                  "hogs: testHogs; loading: true } }",
                                  {800, 600});
        ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
        auto* m = h.find<SpaceHogsMeasure>("hogsMeasure");
        ASSERT_TRUE(m);
        // No place has a size yet, so each row shows the waiting sign and not "0 B".
        for (const QVariant& r : m->rows())
            EXPECT_EQ(r.toMap().value("sizeText").toString(), "…");
        measuring.end();
        // Both holds must go: the first on the pool, and this one inside the measurement.
        release = true;
        ASSERT_TRUE(Wait::until([&] { return !m->loading(); }, 5000));
        const QVariantList rows = m->rows();
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[0].toMap().value("path").toString(), "/x/a");
        // Fractions are of the largest place: 2 GB gives 1.0, 500 MB gives 0.25 and 0 gives 0.0.
        EXPECT_EQ(rows[0].toMap().value("fraction").toDouble(), 1.0);
        EXPECT_EQ(rows[1].toMap().value("fraction").toDouble(), 0.25);
        EXPECT_EQ(rows[2].toMap().value("fraction").toDouble(), 0.0);
        EXPECT_EQ(rows[2].toMap().value("sizeText").toString(), "0 B");
        EXPECT_TRUE(rows[0].toMap().value("safeToClean").toBool());
        // A second pass, then the view goes while its first place is being measured.
        release = false;
        // Only the finished count starts again from 0; the count of those begun goes on and is
        // compared with its value before the pass.
        measured = 0;
        const int before = entered;
        m->measure();
        // One more begun means that the worker is now held inside the first place. The scope then
        // ends and destroys the view while that is still running.
        ASSERT_TRUE(Wait::until([&] { return entered == before + 1; }));
    }
    release = true;
    // The pass ends on its own once its place is measured; nothing else of this test is queued.
    ASSERT_TRUE(QThreadPool::globalInstance()->waitForDone(10000));
    EXPECT_EQ(measured.load(), 1) << "the pass stopped at its next place";
    // The function refers to local variables; an empty one takes its place before they go.
    SpaceHogsMeasure::setMeasure({});
}

// Space Hogs' app caches row is the whole caches folder, as the disk holds it: every child, small
// ones and the ones other rows name too, and nothing from outside it.
TEST(AnalysisViews, SpaceHogsAppCachesAreTheWholeCachesFolder) {
    QTemporaryDir home;
    const auto fill = [&](const QString& rel, int bytes) {
        writeFixture(home.path() + "/" + rel, QByteArray(bytes, 'x'));
    };
    fill(".cache/org.example.Big/data", 2'000'000);
    fill(".cache/tiny/data", 100'000);      // below the cleanup's smallest item
    fill(".cache/pip/wheels/w", 3'000'000); // the developer category's
    fill(".cache/loose-file", 200'000);     // a file straight in the folder
    fill(".var/app/org.flat.App/cache/c", 1'500'000);
    // The children come to 2.0 + 0.1 + 3.0 + 0.2 = 5.3 MB. With the 1.5 MB from outside the folder
    // it would be 6.8, so the upper limit of 6.0 proves that it is left out and leaves room for
    // rounding to blocks and for the folders themselves.
    const qint64 figure = SpaceHogsMeasure::placeSize(home.path() + "/.cache");
    EXPECT_EQ(figure, SpaceHogs::size(home.path() + "/.cache"));
    EXPECT_GT(figure, 5'300'000);
    EXPECT_LT(figure, 6'000'000);

    // On this session the Space Hogs place is the folder the cleanup reads.
    const CleanupScanner session;
    // Both paths are cleaned before they are compared, so a trailing or double slash makes no
    // difference.
    for (const SpaceHog& h : SpaceHogs::candidates(QDir::homePath()))
        if (h.title == "App caches")
            EXPECT_EQ(QDir::cleanPath(h.path), QDir::cleanPath(session.options().cacheDir));
}

// One kind for every file name: each row of the categories view and the list a click on it opens
// count the same files and bytes, and so do the chips of the folder's own listing.
TEST(AnalysisViews, ARowAndTheListItOpensCountTheSameFiles) {
    struct Case {
        const char* name;
        FileCategory kind;
    };
    // The rules behind the kinds: a version after ".so" still makes a library, a name that only
    // starts with a dot has no extension, a space at the end spoils the extension, upper case does
    // not matter, and the last extension decides, so "notes.so.txt" is a document.
    const Case cases[] = {
        {"libfoo.so.1.2", FileCategory::app},      {"ld-linux-x86-64.so.2", FileCategory::app},
        {"libbar.so", FileCategory::app},          {".mp4", FileCategory::other},
        {"clip.mp4 ", FileCategory::other},        {"README", FileCategory::other},
        {"trailing.", FileCategory::other},        {"archive.tar.gz", FileCategory::archive},
        {"two..dots.pdf", FileCategory::document}, {"MOVIE.MP4", FileCategory::video},
        {"Photo.JPeG", FileCategory::image},       {"notes.so.txt", FileCategory::document}};
    StorageFixture f;
    int i = 0;
    for (const Case& c : cases) {
        // The function is checked on each name first, so a wrong count later points to the scan or
        // the list and not to the kind itself.
        EXPECT_EQ(FileCategories::ofName(c.name), c.kind) << c.name;
        // Every other one small, so the small files' kinds are counted too.
        f.file(QString("k/") + c.name, i++ % 2 ? 20'000 + i * 4096 : 300'000 + i * 4096);
    }
    ScannerRun s;
    s.run(f.path());
    StorageQml::scannerOverride() = &s.scanner;
    Loaded kinds("CategoriesView");
    ASSERT_TRUE(kinds.view);
    QList<QQuickItem*> rows;
    // The lambda calls itself, so it needs a declared type it can refer to. It walks the whole
    // tree of items, as the rows may lie at any depth.
    std::function<void(QQuickItem*)> collect = [&](QQuickItem* item) {
        // A row is known by having both its data and a help text.
        if (item->property("modelData").isValid() && item->property("help").isValid()) rows << item;
        for (QQuickItem* child : item->childItems())
            collect(child);
    };
    collect(kinds.view);
    ASSERT_EQ(rows.size(), 6) << "apps, others, archives, documents, videos and images";
    for (QQuickItem* row : rows) {
        const QVariantMap data = row->property("modelData").toMap();
        const QString title = data.value("title").toString();
        SCOPED_TRACE(title.toStdString());
        // A row's title is also the raw value of its kind, so the kind is found back from it.
        const FileCategory kind = *FileCategories::fromRawValue(title);
        const ScanStats::Sum sum = s.scanner.stats().categories.value(kind);
        EXPECT_EQ(data.value("countText").toString(), Fmt::number(double(sum.count)) + " files");
        // The expected count comes from the table above and not from the scan: 3 apps, 4 others, 2
        // documents, and 1 each of archives, videos and images make the 12 files.
        int expected = 0;
        for (const Case& c : cases)
            expected += c.kind == kind;
        EXPECT_EQ(sum.count, expected);
        clickItem(kinds.h, row);
        // The wait checks the kind as well as the loading flag, since the list of the row clicked
        // before also counts as a finished search.
        ASSERT_TRUE(Wait::until([&] {
            return kinds.browser->location().kind == BrowserLocation::search &&
                   kinds.browser->location().spec.fileCategory == kind && !kinds.browser->loading();
        }));
        qint64 bytes = 0;
        for (const BrowserEntry& e : kinds.browser->entries())
            bytes += e.size;
        EXPECT_EQ(kinds.browser->entryCount(), sum.count);
        // Equal counts could hide two files swapped between kinds; the sizes differ from file to
        // file, so the bytes are compared too.
        EXPECT_EQ(bytes, sum.size);
        if (kind == FileCategory::video) EXPECT_EQ(kinds.browser->entries().first().name, "MOVIE.MP4");
    }
    // All files lie in this one folder, so the chips of its listing must equal the counts of the
    // whole scan.
    kinds.browser->showFolderPath(f.path("k"));
    ASSERT_TRUE(Wait::until([&] { return !kinds.browser->loading() && kinds.browser->entryCount() > 0; }));
    const QMap<FileCategory, int> chips = kinds.browser->typeCounts();
    for (auto it = s.scanner.stats().categories.begin(); it != s.scanner.stats().categories.end(); ++it)
        EXPECT_EQ(chips.value(it.key()), it.value().count)
            << FileCategories::rawValue(it.key()).toStdString();
    StorageQml::scannerOverride() = nullptr;
}

// The space hogs follow a move to the Trash made anywhere: the place it left and the Trash are
// measured again.
TEST(AnalysisViews, SpaceHogsFollowAMoveToTheTrash) {
    StorageFixture f;
    f.file("docs/film.bin", 600'000);
    // The allocated size is taken now, while the file is still at this path.
    const qint64 size = f.allocated("docs/film.bin");
    // The path ends in the folder for the trashed files. Dropping its last part gives the Trash
    // folder itself, which is the place measured.
    const QString trash = QDir::cleanPath(TrashPaths::homeTrashFiles()).section('/', 0, -2);
    // The folder may not exist before the first file is trashed, and it has to be there for the
    // first measurement.
    QDir().mkpath(trash);
    QVariantList hogs;
    hogs << QVariant::fromValue(SpaceHog{"Trash", "d", trash, 0, true})
         << QVariant::fromValue(SpaceHog{"Docs", "d", f.path("docs"), 0, false});
    QmlHarness h;
    h.engine().rootContext()->setContextProperty("testHogs", hogs);
    QQuickItem* root =
        h.load("import QtQuick\nimport Rurodida\nItem { StorageBrowser { id: b }\n"
               "SpaceHogsView { anchors.fill: parent; browser: b; hogs: testHogs; loading: true } }",
               {800, 600});
    ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
    auto* m = h.find<SpaceHogsMeasure>("hogsMeasure");
    ASSERT_TRUE(m);
    ASSERT_TRUE(Wait::until([&] { return !m->loading(); }));
    // Places are found by title because the list is sorted again after a measurement. -1 cannot be
    // mistaken for a measured 0.
    const auto sizeOf = [&](const QString& title) -> qint64 {
        for (const SpaceHog& p : m->places())
            if (p.title == title) return p.size;
        return -1;
    };
    // The Trash may already hold something, so the growth is checked against this figure and not
    // against 0.
    const qint64 inTrash = sizeOf("Trash");
    ASSERT_EQ(sizeOf("Docs"), size);
    // The move is made directly and not through the view, so the view has to learn of it by
    // itself.
    ASSERT_EQ(StorageActions::moveToTrash({{f.path("docs/film.bin"), true}}).moved.size(), 1);
    // Docs falls to exactly 0, but the Trash is only held to a lower limit, because it also stores
    // a small record for each file. The sizes count once no measuring is under way, as one place
    // may be updated before the other.
    EXPECT_TRUE(Wait::until([&] {
        return !m->loading() && sizeOf("Docs") == 0 && sizeOf("Trash") >= inTrash + size;
    })) << sizeOf("Docs")
        << " " << sizeOf("Trash");
}
