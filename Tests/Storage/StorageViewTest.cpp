// The storage screen built offscreen over a scanner of its own: what fills it in each state of
// the scan, the chips and the browser, the system-data sheet and the growth popover.
#include "Core/Base/FileName.h"
#include "Core/Base/Fmt.h"
#include "Core/Monitor/VolumeReader.h"
#include "Core/Storage/ScanGrowth.h"
#include "Core/Storage/StorageActions.h"
#include "Core/Storage/StorageBrowser.h"
#include "Core/Storage/StorageScanner.h"
#include "StorageFixture.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"
#include "Views/Processes/IconCache.h"
#include "Views/Storage/StorageQmlTypes.h"
#include "Views/Storage/StorageRouter.h"
#include "Views/Storage/SystemDataMeasure.h"

#include <QSemaphore>
#include <QTemporaryDir>
#include <pwd.h>

namespace {
// Each test gets its own scanner, growth record and files, and the screen is made to use them
// through the overrides. A test calls build() itself, so it can prepare files, growth or the
// system-data source before the screen exists.
class StorageViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        StorageQml::scannerOverride() = &scanner;
        StorageQml::growthOverride() = &growth;
    }
    void TearDown() override {
        // The window goes first, while the objects it shows still exist. The overrides are cleared
        // next, because the members they point to die with the test and a later test would
        // otherwise be handed dangling pointers.
        h.reset();
        StorageQml::scannerOverride() = nullptr;
        StorageQml::growthOverride() = nullptr;
        // Drops whatever source a test has put in, since it is set for the whole program and not
        // for one screen.
        SystemDataMeasure::setSource({});
    }
    QQuickItem* build() {
        h = std::make_unique<QmlHarness>();
        // Installed on the engine before the load, so that the screen finds it while it is being
        // created.
        IconCache::install(h->engine());
        root = h->loadUrl(ModuleFiles::url("Storage/StorageView"), {1100, 760});
        EXPECT_TRUE(root) << h->warnings().join('\n').toStdString();
        return root;
    }
    // Items of the screen and of its popups, which live in the window's overlay.
    template <class T = QQuickItem> T* find(const char* name) {
        // Tried from the narrowest place to the widest: the root itself, the harness, the QObject
        // children of the window's content, and last the visual tree. A miss in one is no failure,
        // only a miss in the last gives null.
        if (root && root->objectName() == name) return qobject_cast<T*>(root);
        if (T* t = h->find<T>(name)) return t;
        if (T* t = h->window()->contentItem()->findChild<T*>(QString::fromLatin1(name))) return t;
        return qobject_cast<T*>(inTree(h->window()->contentItem(), name));
    }
    // Repeated items hang in the item tree, not below their repeater's owner.
    static QQuickItem* inTree(QQuickItem* item, const char* name) {
        // Depth first, the item before its children, so the outermost match wins.
        if (item->objectName() == name) return item;
        for (QQuickItem* c : item->childItems())
            if (QQuickItem* found = inTree(c, name)) return found;
        return nullptr;
    }
    static void allInTree(QQuickItem* item, const char* name, QList<QQuickItem*>& out) {
        // The search goes on below a match, and the list follows the order of childItems(); tests
        // rely on that when they index cards.
        if (item->objectName() == name) out << item;
        for (QQuickItem* c : item->childItems())
            allInTree(c, name, out);
    }
    QList<QQuickItem*> all(const char* name) {
        QList<QQuickItem*> out;
        allInTree(h->window()->contentItem(), name, out);
        return out;
    }
    bool shown(const char* name) {
        QObject* o = find<QObject>(name);
        // A popup is a QObject but no QQuickItem, so its visibility is read as a property. For an
        // item, isVisible() also needs visible parents. A name that is not found counts as not
        // shown.
        if (auto* i = qobject_cast<QQuickItem*>(o)) return i->isVisible();
        return o && o->property("visible").toBool();
    }
    void click(QQuickItem* item) {
        // A fatal assertion leaves only this helper, not the test that called it.
        ASSERT_TRUE(item);
        // The click is a real mouse event at the item's centre in window coordinates, so an item
        // lying above it would receive it instead.
        const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(h->window(), Qt::LeftButton, {}, c.toPoint());
        h->settle();
    }
    void click(const char* name) { click(find(name)); }
    QString subtitle() { return find("storageHeader")->property("subtitle").toString(); }
    void finishScan(const QString& path) {
        scanner.scan(path);
        // The scan ends through the event loop, so waiting has to keep it running. Settling
        // afterwards lets the screen follow the new state before a test looks.
        EXPECT_TRUE(Wait::until([&] { return scanner.state() == StorageScanner::done; }, 10000));
        h->settle();
    }

    QTemporaryDir data;
    // The order of these members matters: the record needs the folder's path, the scanner needs
    // the record's address, and the harness after them is destroyed before them.
    ScanGrowth growth{ScanGrowth::Options{data.filePath("scan-sizes.json"), {}}};
    StorageScanner scanner{StorageScanner::Options{nullptr, &growth, 2, 0}};
    std::unique_ptr<QmlHarness> h;
    QQuickItem* root = nullptr;
    StorageFixture f;
};

const QString kDefault = "See exactly what's using your disk — 15 different ways";
} // namespace

TEST_F(StorageViewTest, ContentFollowsTheScannerState) {
    f.file("a/big.bin", 300000);
    ASSERT_TRUE(build());
    // Idle: the start screen with its three targets and no cancelled line.
    EXPECT_TRUE(shown("startArea"));
    EXPECT_FALSE(shown("cancelledLine"));
    EXPECT_FALSE(shown("scanAgainButton"));
    EXPECT_EQ(subtitle(), kDefault);
    QQuickItem* row = find("targetRow");
    ASSERT_TRUE(row);
    QStringList titles;
    // The row can hold other child items too, so only those with the target prefix are read.
    for (QQuickItem* b : row->childItems())
        if (b->objectName().startsWith("target:")) titles << b->property("title").toString();
    EXPECT_EQ(titles, QStringList({"Home Folder", "Entire Disk", "Choose Folder…"}));

    // Scanning: the progress and Cancel, until the walk ends.
    scanner.scan(f.path());
    // Checked before any waiting: scan() has to change the state before it returns, and the screen
    // with it.
    EXPECT_TRUE(shown("scanningArea"));
    EXPECT_TRUE(shown("cancelButton"));
    EXPECT_TRUE(Wait::until([&] { return scanner.state() == StorageScanner::done; }, 10000));
    h->settle();

    // Done: the chosen chart mode under the breadcrumbs, the summary and "Scan Again".
    EXPECT_TRUE(shown("modeArea"));
    EXPECT_TRUE(shown("breadcrumbs"));
    EXPECT_TRUE(shown("treeChart"));
    EXPECT_TRUE(shown("scanAgainButton"));
    EXPECT_TRUE(subtitle().startsWith(f.path() + " · ")) << subtitle().toStdString();
    EXPECT_TRUE(subtitle().contains(" in 1 files · scanned in ")) << subtitle().toStdString();

    // Cancelled: the start screen with its line, the default subtitle and no menu, though the
    // previous result is still held.
    scanner.scan(f.path());
    // Called before the event loop has run again, so the second walk cannot have been reported as
    // done.
    scanner.cancel();
    EXPECT_TRUE(Wait::until([&] { return scanner.state() == StorageScanner::cancelled; }, 10000));
    h->settle();
    EXPECT_TRUE(shown("startArea"));
    EXPECT_TRUE(shown("cancelledLine"));
    EXPECT_FALSE(shown("scanAgainButton"));
    EXPECT_EQ(subtitle(), kDefault);
    // The start screen therefore depends on the state and not on whether a tree exists.
    EXPECT_TRUE(scanner.root().isValid());
    EXPECT_TRUE(h->warnings().isEmpty()) << h->warnings().join('\n').toStdString();
}

// The header names a scanned folder of a hostile name the way every other line shows a name.
TEST_F(StorageViewTest, HeaderShowsTheScannedFolderThroughTheNameHelper) {
    const QByteArray name = "rtl\xe2\x80\xae"
                            "rid\nbad\xff";
    const QByteArray folder = QFile::encodeName(f.path()) + '/' + name;
    // Made from raw bytes with mkdir, so that the ff reaches the disk unchanged.
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    ASSERT_TRUE(build());
    finishScan(FileName::fromBytes(folder));
    EXPECT_TRUE(subtitle().startsWith(f.path() + "/rtl\\u202Erid\\nbad\\xFF · ")) << subtitle().toStdString();
}

TEST_F(StorageViewTest, ChipsChooseTheModeAndLeaveTheBrowser) {
    f.file("a/big.bin", 300000);
    ASSERT_TRUE(build());
    QQuickItem* view = find("storageView");
    ASSERT_TRUE(view);
    // The browser belongs to the view; the test takes it from there to see the same history that
    // the chips change.
    auto* b = qvariant_cast<StorageBrowser*>(view->property("browser"));
    ASSERT_TRUE(b);

    // Before any scan Space Hogs and Drives show their views; the others the start screen.
    click("chip:Space Hogs");
    EXPECT_EQ(view->property("mode").toString(), "Space Hogs");
    EXPECT_TRUE(shown("modeArea"));
    // This mode needs a finished scan, so choosing it before one leads back to the start screen.
    click("chip:Largest Files");
    EXPECT_TRUE(shown("startArea"));

    finishScan(f.path());
    click("chip:Explorer");
    EXPECT_TRUE(shown("browserArea"));
    EXPECT_TRUE(b->isActive());
    EXPECT_EQ(b->location().root, QUrl::fromLocalFile(f.path()));
    EXPECT_EQ(b->historyCount(), 1);
    click("chip:Explorer");
    EXPECT_EQ(b->historyCount(), 2) << "each choice of Explorer shows the folder again";
    EXPECT_FALSE(shown("backButton")) << "Explorer's browser has no way back";

    // A chart that opened something in the browser: its way back names the chart.
    click("chip:Treemap");
    EXPECT_FALSE(b->isActive());
    // Leaving for a chart has to raise the flag as well as hide the browser, or a search would go
    // on with nobody to see its results.
    EXPECT_TRUE(b->cancelFlag()) << "a running search stops";
    EXPECT_TRUE(shown("modeArea"));
    // Opened with the label of one chart while the mode is another: the button below names
    // Treemap, so its title follows the chosen mode and not this label.
    b->showFolder(QUrl::fromLocalFile(f.path("a")), "Largest files");
    h->settle();
    EXPECT_TRUE(shown("browserArea"));
    QQuickItem* back = find("backButton");
    ASSERT_TRUE(back && back->isVisible());
    EXPECT_EQ(back->property("title").toString(), "Back to Treemap");
    click(back);
    EXPECT_FALSE(b->isActive());
    EXPECT_EQ(view->property("mode").toString(), "Treemap");
    EXPECT_TRUE(shown("modeArea"));
    EXPECT_TRUE(h->warnings().isEmpty()) << h->warnings().join('\n').toStdString();
}

TEST_F(StorageViewTest, SystemDataSheetFromMeasuringToCards) {
    // Each measurement takes one permit before it returns its list, so the test decides when
    // measuring ends and can look at the screen before that.
    QSemaphore release;
    const QString present = f.path();
    SystemDataMeasure::setSource([&release, present] {
        release.acquire();
        // Three cases for the cards: a path that exists, a path that does not, and an item with
        // neither size nor path.
        return QList<SystemDataItem>{
            {"App caches", "shippingbox", 5300000000, "Temporary files.", "Safe.", true, present},
            {"Docker disk image", "shippingbox", 60000000, "One big file.", "Don't.", false,
             QString("/no/such/place")},
            {"Time Machine local snapshots (3)", "clock.arrow.circlepath", std::nullopt, "Copies.",
             "Leave them.", true, std::nullopt},
        };
    });
    ASSERT_TRUE(build());
    Wait::Holding measuring({.queues = {}, .poolThreads = 1}); // at its gate
    click("systemDataLink");
    EXPECT_TRUE(shown("systemDataSheet"));
    EXPECT_TRUE(shown("measuringLine"));
    EXPECT_TRUE(shown("doneButton"));
    measuring.end();
    // One permit for the one measurement that is waiting; the line disappears when its list
    // arrives.
    release.release();
    EXPECT_TRUE(Wait::until([&] { return !shown("measuringLine"); }, 5000));
    h->settle();
    const QList<QQuickItem*> cards = all("systemDataCard");
    ASSERT_EQ(cards.size(), 3);
    auto text = [](QQuickItem* card, const char* name) {
        QQuickItem* t = inTree(card, name);
        return t ? t->property("text").toString() : QString();
    };
    // The button exists on each card and is only hidden, so its visibility is asked and not its
    // presence.
    auto reveals = [](QQuickItem* card) { return inTree(card, "revealButton")->isVisible(); };
    // Sizes are decimal: 5300000000 bytes are 5.3 GB. An item without a size gets words instead of
    // a zero.
    EXPECT_EQ(text(cards[0], "itemSize"), "5.3 GB");
    EXPECT_TRUE(reveals(cards[0]));
    EXPECT_FALSE(reveals(cards[1])) << "a path that is not there";
    EXPECT_EQ(text(cards[2], "itemSize"), "size not reported");
    EXPECT_FALSE(reveals(cards[2]));
    EXPECT_FALSE(shown("emptyNote"));
    click("doneButton");
    EXPECT_FALSE(shown("systemDataSheet"));

    // Closed while measuring: the late list goes nowhere. Reopened: measured afresh, empty.
    SystemDataMeasure::setSource([&release] {
        release.acquire();
        return QList<SystemDataItem>{};
    });
    // The second half closes the sheet while its measurement is still held at the semaphore.
    Wait::Holding closed({.queues = {}, .poolThreads = 1});
    click("systemDataLink");
    EXPECT_TRUE(shown("measuringLine"));
    click("doneButton");
    EXPECT_FALSE(shown("systemDataSheet"));
    closed.end();
    // Frees the measurement of the sheet that is already closed; settling then gives its list the
    // chance to arrive with nothing there to take it.
    release.release();
    h->settle();
    // A second permit, given in advance, lets the measurement of the reopened sheet pass without
    // stopping. With only one permit the wait for the empty note would run out.
    release.release();
    click("systemDataLink");
    EXPECT_TRUE(Wait::until([&] { return shown("emptyNote"); }, 5000));
    EXPECT_TRUE(h->warnings().isEmpty()) << h->warnings().join('\n').toStdString();
}

// The sunburst's centre at the screen's default size holds the widest size figures whole.
TEST_F(StorageViewTest, SunburstCentreHoldsItsSize) {
    f.file("a/big.bin", 300000);
    ASSERT_TRUE(build());
    finishScan(f.path());
    QQuickItem* size = find("centreSize");
    ASSERT_TRUE(size && size->isVisible());
    for (const char* text : {"42.0 GB", "999.9 MB", "1,023.5 KB"}) {
        // Writing the text replaces what the scan put there, so the wide figures can be tried
        // without files of that size.
        size->setProperty("text", QString::fromUtf8(text));
        h->settle();
        EXPECT_FALSE(size->property("truncated").toBool()) << text;
        // Half a pixel is allowed for rounding in the text's measured width.
        EXPECT_LE(size->property("contentWidth").toDouble(), size->width() + 0.5) << text;
    }
}

TEST_F(StorageViewTest, GrowthPopoverListsTheLargestChanges) {
    // Builds a finished tree without touching the disk. The children are added first, since the
    // root's size is their sum and setChildren() needs their numbers.
    auto tree = [](QList<qint64> sizes) {
        auto t = std::make_shared<FileTree>();
        std::vector<uint32_t> kids;
        qint64 total = 0;
        for (int i = 0; i < sizes.size(); ++i) {
            kids.push_back(
                t->addNode(QString("folder %1").arg(i).toStdString(), FileTree::directory, sizes[i], 1, 0));
            total += sizes[i];
        }
        const uint32_t root = t->addNode("/data", FileTree::directory, total, 1, 0);
        t->setChildren(root, kids);
        t->setRoot(root);
        return FileNode(t, root);
    };
    QList<qint64> before, after;
    for (int i = 0; i < 15; ++i) {
        before << 1000000000;
        // Folder 3 shrinks to 650000000 while the others grow by 300 MB and up: folder 0 to
        // 1300000000, folder 14 to 1314000000. No two changes are equal, so their ranking has no
        // ties.
        after << 1000000000 + (i == 3 ? -350000000 : 300000000 + i * 1000000);
    }
    growth.update(tree(before), "/data");
    ASSERT_TRUE(build());
    EXPECT_FALSE(shown("growthLink")) << "a first scan has nothing to compare";
    // Updated while the screen is open: the link has to appear from the record's change alone,
    // without a rebuild.
    growth.update(tree(after), "/data");
    h->settle();
    ASSERT_TRUE(shown("growthLink"));
    EXPECT_TRUE(find("growthLink")->property("title").toString().startsWith("What changed since "));
    click("growthLink");
    EXPECT_TRUE(shown("growthPopover"));
    const QList<QQuickItem*> rows = all("growthRow");
    // Fifteen folders changed, but the list stops at twelve rows.
    ASSERT_EQ(rows.size(), 12);
    EXPECT_TRUE(find("growthHeader")->property("text").toString().startsWith("Since your scan on "));
    // A press outside closes it.
    QTest::mouseClick(h->window(), Qt::LeftButton, {}, QPoint(40, 700));
    h->settle();
    EXPECT_FALSE(shown("growthPopover"));
    EXPECT_TRUE(h->warnings().isEmpty()) << h->warnings().join('\n').toStdString();
}

// Beside the growth link the forecast sentence wraps rather than losing its end, where its
// figure is.
TEST_F(StorageViewTest, TheForecastWrapsBesideTheGrowthLink) {
    auto tree = [](qint64 size) {
        auto t = std::make_shared<FileTree>();
        const uint32_t x = t->addNode("folder a", FileTree::directory, size, 1, 0);
        const uint32_t root = t->addNode("/data", FileTree::directory, size, 1, 0);
        t->setChildren(root, {x});
        t->setRoot(root);
        return FileNode(t, root);
    };
    // The first update only gives the record something to compare with; the second, after the
    // build, brings up the link that narrows the sentence's room.
    growth.update(tree(1000000000), "/data");
    ASSERT_TRUE(build());
    growth.update(tree(1500000000), "/data");
    h->settle();
    ASSERT_TRUE(shown("growthLink"));
    QQuickItem* text = find("freeSpaceText");
    ASSERT_TRUE(text);
    VolumeInfo volume;
    // The volume is set only so that the text becomes visible; the sentence itself is replaced
    // below.
    volume.availableImportant = 31.2e9;
    // The property sits three parents above the text. Another level of nesting in the screen would
    // make this set it on the wrong item, and the text would then not depend on this volume.
    text->parentItem()->parentItem()->parentItem()->setProperty("rootVolume", QVariant::fromValue(volume));
    h->settle();
    ASSERT_TRUE(shown("freeSpaceText"));
    const QString sentence =
        "31.2 GB free of 500.1 GB, shrinking by about 2.4 GB a day over the last two weeks: "
        "at this rate the startup disk is full in about 13 days.";
    // A fixed long sentence makes the check one of layout alone, independent of this machine's
    // disk and its history.
    text->setProperty("text", sentence);
    h->settle();
    EXPECT_FALSE(text->property("truncated").toBool());
    EXPECT_GT(text->property("lineCount").toInt(), 1);
    EXPECT_LE(text->property("contentWidth").toDouble(), text->width() + 0.5);
    const QRectF box = text->mapRectToScene(QRectF(0, 0, text->width(), text->height()));
    // Only the left edge of the link is compared, so a height of 1 is enough.
    const QRectF link = find("growthLink")->mapRectToScene(QRectF(0, 0, find("growthLink")->width(), 1));
    EXPECT_LE(box.right(), link.left()) << "the sentence never runs under the link";
}

// With two changes the popover is small; it stays inside the window, its rows and its footnote
// on its background.
TEST_F(StorageViewTest, GrowthPopoverOfTwoRowsStaysInTheWindow) {
    auto tree = [](qint64 a, qint64 b) {
        auto t = std::make_shared<FileTree>();
        const uint32_t x = t->addNode("folder a", FileTree::directory, a, 1, 0);
        const uint32_t y = t->addNode("folder b", FileTree::directory, b, 1, 0);
        const uint32_t root = t->addNode("/data", FileTree::directory, a + b, 1, 0);
        t->setChildren(root, {x, y});
        t->setRoot(root);
        return FileNode(t, root);
    };
    growth.update(tree(1000000000, 1000000000), "/data");
    ASSERT_TRUE(build());
    // One folder grows by 500 MB and the other shrinks by 400 MB, so there are exactly two rows,
    // one in each direction.
    growth.update(tree(1500000000, 600000000), "/data");
    h->settle();
    click("growthLink");
    ASSERT_TRUE(shown("growthPopover"));
    h->settle();
    // The popover is no item and has no scene geometry of its own. The parent of its content item
    // is the item that spans the whole popup, edges included.
    QQuickItem* popup =
        find<QObject>("growthPopover")->property("contentItem").value<QQuickItem*>()->parentItem();
    ASSERT_TRUE(popup);
    const QRectF box = popup->mapRectToScene(QRectF(0, 0, popup->width(), popup->height()));
    EXPECT_GE(box.top(), 0);
    EXPECT_LE(box.bottom(), h->window()->height());
    QList<QQuickItem*> rows = all("growthRow");
    ASSERT_EQ(rows.size(), 2);
    // The footnote joins the rows for the same check, since it lies lowest and would be the first
    // to stick out of a popup that is too short.
    rows << find("growthFootnote");
    for (QQuickItem* r : rows) {
        const QRectF row = r->mapRectToScene(QRectF(0, 0, r->width(), r->height()));
        EXPECT_TRUE(box.contains(row)) << row.top() << " " << box.top() << " " << box.bottom();
    }
}

// The sheet over this machine's own home folder and swap, kept as a picture for a person to read.
TEST_F(StorageViewTest, SheetPictureOfThisMachine) {
    // The home folder comes from the account's entry and not from the HOME variable, so a changed
    // environment does not redirect the measurement.
    const passwd* pw = ::getpwuid(::getuid());
    const QString home = pw ? QString::fromLocal8Bit(pw->pw_dir) : QString();
    SystemDataMeasure::setSource([home] { return SystemData::scan({home, {}}); });
    ASSERT_TRUE(build());
    click("systemDataLink");
    // Two minutes, because this measures real folders of unknown size instead of a prepared list.
    EXPECT_TRUE(Wait::until([&] { return !shown("measuringLine"); }, 120000));
    h->settle();
    const QImage image = h->grab();
    // Only the existence of a picture is checked; what it shows differs from machine to machine.
    EXPECT_FALSE(image.isNull());
    image.save(picturesDir() + "/storage-system-data.png");
}

// A file trashed from one view leaves every view at once: its row, its folder's bar, the header's
// size and count, and the list's summary.
TEST_F(StorageViewTest, TrashFromLargestFilesLeavesEveryView) {
    f.file("a/big.bin", 5'000'000);
    f.file("a/keep.bin", 2'000'000);
    f.file("b/other.bin", 1'500'000);
    // Answers each question with button 0 so that no dialog waits for a person. The object is
    // shared by the program, so the answer is taken back once the file is gone.
    StorageActions::shared().setConfirmer(
        StorageActions::answering([](const StorageActions::Alert&) { return 0; }));
    ASSERT_TRUE(build());
    finishScan(f.path());
    EXPECT_TRUE(subtitle().contains(" in 3 files · ")) << subtitle().toStdString();
    // Worked out before the click, because the file's allocated space can no longer be read
    // afterwards. It is the space on disk that the tree counts, which need not be the 5000000
    // bytes written.
    const qint64 left = scanner.root().size() - f.allocated("a/big.bin");
    click("chip:Largest Files");
    QQuickItem* row = find("fileRow:big.bin");
    ASSERT_TRUE(row);
    const QPointF at = row->mapToScene(QPointF(row->width() / 2, row->height() / 2));
    // The right button opens the row's menu; its trash entry exists to click only after the screen
    // has settled.
    QTest::mouseClick(h->window(), Qt::RightButton, {}, at.toPoint());
    h->settle();
    click("fileRowTrash");
    h->settle();
    StorageActions::shared().setConfirmer({});

    EXPECT_FALSE(QFile::exists(f.path("a/big.bin")));
    // The row may be destroyed or just hidden by its list, and both count as gone.
    EXPECT_FALSE(find("fileRow:big.bin") && find("fileRow:big.bin")->isVisible());
    EXPECT_TRUE(find("fileRow:keep.bin"));
    EXPECT_TRUE(subtitle().contains(Fmt::bytes(double(scanner.root().size()), 1) + " in 2 files · "))
        << subtitle().toStdString();
    // The tree is corrected in place: the root loses exactly the file's allocated space, without
    // another scan.
    EXPECT_EQ(scanner.root().size(), left);
    EXPECT_EQ(find("fileListSummary")->property("text").toString(),
              "2 files · " + Fmt::bytes(double(scanner.stats().totalSize), 1));

    // The folder's bar in Folder Bars shows what is left in it.
    click("chip:Folder Bars");
    const FileNode a = childNamed(scanner.root(), "a");
    ASSERT_TRUE(a.isValid());
    // Of the two files in a only keep.bin is left, so the count has gone down in the folder as
    // well as at the root.
    EXPECT_EQ(a.fileCount(), 1);
    QStringList texts;
    // A std::function, because the lambda has to call itself. Hidden items are skipped with
    // everything below them, so a stale figure in an invisible view cannot satisfy the check.
    std::function<void(QQuickItem*)> read = [&](QQuickItem* i) {
        if (!i->isVisible()) return;
        if (i->property("text").isValid()) texts << i->property("text").toString();
        for (QQuickItem* c : i->childItems())
            read(c);
    };
    read(find("folderBars"));
    // The expected text comes from the router's own formatting, so the check is about the folder's
    // size and not about how it is written.
    EXPECT_TRUE(texts.contains(StorageRouter().sizeText(a))) << texts.join(" | ").toStdString();
    EXPECT_TRUE(h->warnings().isEmpty()) << h->warnings().join('\n').toStdString();
}
