// The tree charts as the storage screen loads them, offscreen over a real scan: hover names a
// node and shows the hand, leaving restores the cursor, a double click zooms without opening the
// browser, a click opens it once the double-click interval has passed, a secondary click shows
// the node menu.
#include "Core/Cleanup/CleanupScanner.h"
#include "Core/Storage/CleanupUndo.h"
#include "StorageFixture.h"
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"
#include "Views/Cleanup/CleanupPageModel.h"
#include "Views/Storage/StorageQmlTypes.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace {
// Callers get a copy taken at the moment of the call. A property that holds no FileNode converts
// to a default one, so after the pointer has left they test isValid() and not the name.
FileNode hoveredOf(QQuickItem* chart) {
    return chart->property("hovered").value<FileNode>();
}

// The first point of a coarse grid over the folder.
QPoint pointOver(QQuickItem* chart, const QString& name) {
    // Rows are searched from the top in 5-pixel steps, so the result is the topmost hit and then
    // the leftmost. The tests pass the point straight to the window, which relies on the chart
    // sitting at the window's origin.
    for (int y = 5; y < 300; y += 5)
        for (int x = 5; x < 400; x += 5) {
            FileNode n;
            QMetaObject::invokeMethod(chart, "nodeAt", Q_RETURN_ARG(FileNode, n), Q_ARG(double, x),
                                      Q_ARG(double, y));
            if (n.isValid() && n.name() == name) return {x, y};
        }
    // A negative x means the grid met no such node; the caller asserts on it before sending any
    // mouse event there.
    return {-1, -1};
}
} // namespace

TEST(TreeChartView, PointerRoutesOfEveryChart) {
    StorageFixture f;
    // Folder a adds up to 900,000 bytes against 400,000 for b.bin, so it is the largest child and
    // gets a shape the 5-pixel grid can find.
    f.file("a/big.bin", 600000);
    f.file("a/more.bin", 300000);
    f.file("b.bin", 400000);
    ScannerRun s;
    s.run(f.path());
    ASSERT_EQ(s.scanner.state(), StorageScanner::done);
    // The override has to be in place before a chart is loaded. It points at a local object, so it
    // is cleared again before the scanner goes out of scope.
    StorageQml::scannerOverride() = &s.scanner;
    const int wait = QGuiApplication::styleHints()->mouseDoubleClickInterval();

    for (const char* file : {"Storage/SunburstView", "Storage/TreemapView", "Storage/IcicleView"}) {
        SCOPED_TRACE(file);
        // The scanner is shared by the three passes, so each begins unzoomed; the browser and the
        // window are new in each, which lets the history counts start from 0.
        s.scanner.setFocus({});
        StorageBrowser browser;
        QmlHarness h;
        QQuickItem* chart = h.loadUrl(ModuleFiles::url(file), {480, 320});
        ASSERT_TRUE(chart) << h.warnings().join('\n').toStdString();
        chart->setProperty("browser", QVariant::fromValue(&browser));
        chart->setSize({400, 300}); // room outside it to leave to
        h.settle();
        const QPoint over = pointOver(chart, "a");
        ASSERT_GE(over.x(), 0);

        QTest::mouseMove(h.window(), over);
        h.settle();
        EXPECT_EQ(hoveredOf(chart).name(), "a");
        EXPECT_EQ(chart->cursor().shape(), Qt::PointingHandCursor);
        // This point lies inside the 480 by 320 window but beyond the chart's 400 by 300, so the
        // chart sees the pointer leave.
        QTest::mouseMove(h.window(), {470, 315});
        h.settle();
        EXPECT_FALSE(hoveredOf(chart).isValid());
        EXPECT_NE(chart->cursor().shape(), Qt::PointingHandCursor);

        // A secondary click over a node shows its menu.
        QTest::mouseMove(h.window(), over);
        h.settle();
        QTest::mouseClick(h.window(), Qt::RightButton, {}, over);
        h.settle();
        QObject* menu = chart->findChild<QObject*>("nodeMenu");
        ASSERT_TRUE(menu);
        EXPECT_TRUE(Wait::until([&] { return menu->property("visible").toBool(); }, 1000))
            << h.warnings().join(QChar(10)).toStdString();
        // The menu is closed first so that an open popup does not stand between the double click
        // and the chart.
        QMetaObject::invokeMethod(menu, "close");
        h.settle();

        QTest::mouseDClick(h.window(), Qt::LeftButton, {}, over);
        h.settle();
        EXPECT_EQ(s.scanner.focus().name(), "a");
        EXPECT_EQ(browser.historyCount(), 0) << "a double click does not also browse";

        // The double click has just zoomed into a. Without this reset the point in over, found in
        // the unzoomed chart, could lie on one of a's children.
        s.scanner.setFocus({});
        h.settle();
        QTest::mouseClick(h.window(), Qt::LeftButton, {}, over);
        // Checked straight after the click, with no settling, so the interval has had no time to
        // pass. The wait below allows that interval plus two seconds for a slow machine.
        EXPECT_EQ(browser.historyCount(), 0) << "a single click waits for the double-click interval";
        EXPECT_TRUE(Wait::until([&] { return browser.historyCount() == 1; }, wait + 2000));
        EXPECT_EQ(browser.location().root, QUrl::fromLocalFile(f.path("a")));
        EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
    }
    StorageQml::scannerOverride() = nullptr;
}

TEST(TreeChartView, FolderBarsFollowARemoval) {
    StorageFixture f;
    f.file("a/big.bin", 600000);
    f.file("b.bin", 400000);
    f.file("c.bin", 300000);
    ScannerRun s;
    s.run(f.path());
    StorageQml::scannerOverride() = &s.scanner;
    StorageBrowser browser;
    QmlHarness h;
    QQuickItem* view = h.loadUrl(ModuleFiles::url("Storage/FolderBarsView"), {480, 320});
    ASSERT_TRUE(view) << h.warnings().join('\n').toStdString();
    view->setProperty("browser", QVariant::fromValue(&browser));
    h.settle();
    // The property is read anew at each call because toList() returns a copy, which would not
    // follow the removal.
    const auto rows = [&] { return view->property("rows").toList(); };
    ASSERT_EQ(rows().size(), 3);
    const FileNode b = childNamed(s.scanner.root(), "b.bin");
    s.scanner.remove(b);
    h.settle();
    ASSERT_EQ(rows().size(), 2);
    // Row 0 is folder a, the largest. With b.bin gone its share is about 600,000 of 900,000, or
    // 0.67; a total still counting b.bin would give about 0.46.
    const double share = rows()[0].toMap().value("share").toDouble();
    EXPECT_NEAR(share, double(f.allocated("a/big.bin")) / double(s.scanner.root().size()), 1e-9)
        << "the shares are of the folder without the removed row";
    StorageQml::scannerOverride() = nullptr;
}

// A cleanup moves a cache to the Trash and every view lets it go; "Restore last cleanup", clicked
// on its card, puts it back and every view takes it back: the folder bars' row, the scan's totals
// (the header's), the largest files, the cleanup's category and its Trash row.
TEST(TreeChartView, EveryViewTakesBackWhatARestorePutBack) {
    StorageFixture f;
    f.file(".cache/app/blob.bin", 1'400'000);
    f.file("keep.bin", 400'000);
    ScannerRun s;
    s.run(f.path());
    StorageQml::scannerOverride() = &s.scanner;
    // Both totals are taken before the cleanup and are what the restore must bring back exactly.
    const qint64 files = s.scanner.root().fileCount(), bytes = s.scanner.stats().totalSize;
    const qint64 blob = f.allocated(".cache/app/blob.bin");

    StorageBrowser browser;
    QmlHarness h;
    QQuickItem* view = h.loadUrl(ModuleFiles::url("Storage/FolderBarsView"), {480, 320});
    ASSERT_TRUE(view) << h.warnings().join('\n').toStdString();
    view->setProperty("browser", QVariant::fromValue(&browser));
    h.settle();
    // A missing row gives -1 and an emptied one 0. The difference matters after the cleanup, when
    // .cache is still listed but holds nothing.
    const auto rowSize = [&](const QString& name) -> qint64 {
        for (const QVariant& r : view->property("rows").toList()) {
            const FileNode n = r.toMap().value("node").value<FileNode>();
            if (n.name() == name) return n.size();
        }
        return -1;
    };
    ASSERT_EQ(rowSize(".cache"), blob);

    CleanupScanner::Options o = CleanupScanner::Options::inHome(f.path());
    o.dataDir = QDir::cleanPath(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"))); // the Trash's
    o.runAdmin = [](const QString&) { return 1; };
    // The second argument stands in for the confirmation dialog and agrees at once; otherwise
    // clean() would have nobody to answer it.
    CleanupPageModel screen(CleanupScanner(o),
                            [](const QString&, const QString&, auto agreed) { agreed(true); });
    screen.scan();
    ASSERT_TRUE(Wait::until([&] { return !screen.scanning(); }));
    const auto category = [&](const QString& id) -> qint64 {
        for (const CleanupCategory& c : screen.rawCategories())
            if (c.id == id) return c.total();
        return -1;
    };
    ASSERT_EQ(category("caches"), blob);
    screen.setCategorySelected("caches", true);
    screen.clean();
    ASSERT_TRUE(Wait::until([&] { return !screen.cleaning(); }));
    // The end of the cleaning does not yet mean the categories are up to date, so the Trash total
    // gets a wait of its own. Only then are the other views compared.
    ASSERT_TRUE(Wait::until([&] { return category("trash") >= blob; }));
    h.settle();
    EXPECT_EQ(category("caches"), -1);
    EXPECT_EQ(rowSize(".cache"), 0);
    EXPECT_EQ(s.scanner.root().fileCount(), files - 1);
    // The empty case is tested first because index 0 of an empty list is not allowed.
    EXPECT_TRUE(s.scanner.stats().largest.isEmpty() || s.scanner.stats().largest[0].name() != "blob.bin");

    QmlHarness cardWindow;
    QQuickItem* card = cardWindow.loadUrl(ModuleFiles::url("Cleanup/RestoreLastCleanupCard"), {600, 200});
    ASSERT_TRUE(card) << cardWindow.warnings().join('\n').toStdString();
    card->setProperty("version", 1);
    cardWindow.settle();
    QQuickItem* button = findItem(card, "restoreButton");
    ASSERT_TRUE(button && button->isVisible());
    clickItem(cardWindow, button);
    ASSERT_TRUE(there(f.path(".cache/app/blob.bin")));
    EXPECT_EQ(findItem(card, "resultText")->property("text").toString(), "Put back 1 item.");
    // The card has a window of its own; it is the first window, with the folder bars, that has to
    // catch up here before its rows are read.
    h.settle();

    EXPECT_EQ(rowSize(".cache"), blob);
    EXPECT_EQ(s.scanner.root().fileCount(), files);
    EXPECT_EQ(s.scanner.stats().totalSize, bytes);
    ASSERT_FALSE(s.scanner.stats().largest.isEmpty());
    EXPECT_EQ(s.scanner.stats().largest[0].name(), "blob.bin");
    EXPECT_TRUE(Wait::until([&] { return category("caches") == blob; }));
    EXPECT_TRUE(Wait::until([&] { return category("trash") == -1; })) << "the Trash is empty again";
    StorageQml::scannerOverride() = nullptr;
}
