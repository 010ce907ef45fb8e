// The cleanup screen's state over a fixture home: after a cleanup only what was dealt with
// leaves the list, a failed item stays ticked, and the freed line says how many could not go.
#include "CleanupFixture.h"
#include "Core/Base/FileName.h"
#include "Core/Base/Fmt.h"
#include "Core/Storage/StorageActions.h"
#include "Tests/Storage/StorageFixture.h"
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"
#include "Views/Cleanup/CleanupPageModel.h"
#include "Views/Components/Sheets.h"

#include <QTest>

namespace {
class CleanupScreenTest : public CleanupFixture {};

TEST_F(CleanupScreenTest, FailedItemsStayListedAndTicked) {
    for (const char* n : {"a", "b", "c"})
        fill(QString(".cache/") + n + "/data", 10);
    for (const char* n : {"a", "b", "c"})
        sizes[home(QString(".cache/") + n)] = 2000000;
    CleanupScanner::Options o = options();
    const auto move = o.moveToTrash;
    o.moveToTrash = [move](const QString& p, QString* t) { return !p.endsWith("/b") && move(p, t); };
    QStringList asked;
    bool agree = false;
    CleanupPageModel screen(CleanupScanner(o), [&](const QString& m, const QString& d, auto agreed) {
        asked << m + " " + d;
        agreed(agree);
    });
    screen.scan();
    ASSERT_TRUE(Wait::until([&] { return !screen.scanning(); }));
    ASSERT_EQ(screen.rawCategories().size(), 1);
    EXPECT_EQ(screen.selectedLine(), "6.0 MB selected");

    screen.clean(); // cancelled: nothing changes
    EXPECT_FALSE(screen.cleaning());
    EXPECT_EQ(screen.rawCategories()[0].items.size(), 3);
    agree = true;
    screen.clean();
    EXPECT_TRUE(screen.cleaning());
    ASSERT_TRUE(Wait::until([&] { return !screen.cleaning(); }));
    EXPECT_EQ(asked.size(), 2);
    EXPECT_TRUE(asked[0].startsWith("Clean 6.0 MB? 3 items will be moved to the Trash."));
    ASSERT_EQ(screen.rawCategories().size(), 1);
    const QList<CleanupItem> left = screen.rawCategories()[0].items;
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].path, home(".cache/b"));
    EXPECT_TRUE(left[0].selected);
    EXPECT_TRUE(screen.freedLine().startsWith("Freed 4.0 MB."));
    EXPECT_TRUE(screen.freedLine().endsWith(
        " 1 couldn't be moved. Some may be in use, on a volume without a Trash, or protected by the system."))
        << screen.freedLine().toStdString();
    EXPECT_EQ(screen.version(), 1);

    screen.setCategorySelected("caches", false);
    EXPECT_EQ(screen.selectedLine(), "Select what to clean");
}
} // namespace

namespace {
// A file trashed from another screen shows in the Trash row at once; the Trash appears when it
// was empty at the scan.
TEST_F(CleanupScreenTest, TheTrashRowFollowsMovesFromOtherScreens) {
    CleanupPageModel screen(CleanupScanner(options(false)), {});
    screen.scan();
    ASSERT_TRUE(Wait::until([&] { return !screen.scanning(); }));
    const auto trashSize = [&]() -> qint64 {
        for (const CleanupCategory& c : screen.rawCategories())
            if (c.id == "trash") return c.total();
        return 0;
    };
    EXPECT_EQ(trashSize(), 0);
    fill("Downloads/movie.bin", 300000);
    ASSERT_FALSE(StorageActions::moveToTrash({{home("Downloads/movie.bin"), true}}).moved.isEmpty());
    EXPECT_TRUE(Wait::until([&] { return trashSize() >= 300000; })) << trashSize();
}
} // namespace

namespace {
// The first text under the item that starts with `start`.
QString textStarting(QQuickItem* item, const QString& start) {
    if (!item) return {};
    if (const QString t = item->property("text").toString(); t.startsWith(start)) return t;
    for (QQuickItem* child : item->childItems())
        if (const QString t = textStarting(child, start); !t.isEmpty()) return t;
    return {};
}

// Clean with the Trash ticked, through the screen: what the card says is what left the disk (the
// moved caches counted once, the Trash by what it held before they went into it), and with the
// Trash emptied nothing of this run waits there. The scan of the home follows the emptying: the
// file that was in the Trash leaves its tree and its largest files.
TEST_F(CleanupScreenTest, FreedCountsWhatLeftTheDiskWhenTheTrashIsEmptiedToo) {
    for (const bool withTrash : {true, false}) {
        SCOPED_TRACE(withTrash);
        fill(".cache/a/data", 2'000'000);
        fill(".cache/b/data", 1'200'000);
        fill("old.bin", 900'000);
        ASSERT_EQ(StorageActions::moveToTrash({{home("old.bin"), true}}).moved.size(), 1);
        const QString inTrash = home(".local/share/Trash/files/old.bin");
        ASSERT_TRUE(there(inTrash));
        ScannerRun s;
        s.run(home());
        const auto listed = [&](const QString& path) {
            for (const FileNode& n : s.scanner.stats().largest)
                if (n.path() == path) return true;
            return false;
        };
        ASSERT_TRUE(listed(inTrash));
        const qint64 caches =
            CleanupScanner::allocatedSize(home(".cache/a")) + CleanupScanner::allocatedSize(home(".cache/b"));
        const qint64 trash = CleanupScanner::allocatedSize(home(".local/share/Trash"));
        // The home as du sees it, without the restore record the cleanup writes.
        const auto homeSize = [&] {
            return CleanupScanner::allocatedSize(home()) -
                   CleanupScanner::allocatedSize(home(".local/share/Rurodida"));
        };
        const qint64 homeBefore = homeSize();

        QmlHarness h;
        QQuickItem* root = h.load(
            "import QtQuick\nimport Rurodida\nItem { CleanupView { anchors.fill: parent } }", {900, 900});
        ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
        Sheets::setHost(h.window());
        ASSERT_TRUE(Wait::until([&] { return itemsNamed(root, "categoryCheck").size() >= 2; }));
        h.settle();
        // The caches are ticked for the user; the Trash, the last card, is not.
        if (withTrash) clickItem(h, itemsNamed(root, "categoryCheck").last());
        clickItem(h, findItem(root, "cleanButton"));
        QQuickItem* agree = nullptr;
        ASSERT_TRUE(
            Wait::until([&] { return (agree = findItem(h.window()->contentItem(), "sheetButton0")); }));
        clickItem(h, agree);
        QQuickItem* card = findItem(root, "freedCard");
        ASSERT_TRUE(Wait::until([&] { return card->isVisible(); }, 10000));
        const QString text = textStarting(card, "Freed");
        if (withTrash) {
            EXPECT_FALSE(there(inTrash));
            EXPECT_EQ(homeBefore - homeSize(), caches + trash);
            EXPECT_EQ(text, "Freed " + Fmt::bytes(double(caches + trash), 1) + ".");
            EXPECT_TRUE(Wait::until([&] { return !listed(inTrash); }));
            EXPECT_EQ(s.scanner.root().tree()->find(FileName::toStd(inTrash)), FileTree::kNone);
        } else {
            EXPECT_TRUE(there(inTrash));
            EXPECT_EQ(text,
                      "Freed " + Fmt::bytes(double(caches), 1) +
                          QString::fromUtf8(". Items are in the Trash — empty it to reclaim the space."));
        }
        Sheets::setHost(nullptr);
        EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
    }
}
} // namespace

namespace {
// The developer row says what clearing the package cache needs, and once the package manager
// has cleared it the scan of that folder follows: the packages leave, what it keeps stays.
TEST_F(CleanupScreenTest, ThePackageCacheNeedsTheAdministratorAndItsClearingIsFollowed) {
    const QString deb = fill("sys/apt/archives/tool_1.0_amd64.deb", 1'500'000);
    fill("sys/apt/archives/partial/lock", 10);
    CleanupScanner::Options o = options(false);
    o.runAdmin = [deb](const QString& script) {
        EXPECT_EQ(script, CleanupScanner::kAptScript);
        QFile::remove(deb);
        return CleanupScanner::AdminOutcome(0);
    };
    ScannerRun s;
    s.run(home("sys/apt"));
    ASSERT_TRUE(childNamed(childNamed(s.scanner.root(), "archives"), "tool_1.0_amd64.deb").isValid());
    CleanupPageModel screen(CleanupScanner(o),
                            [](const QString&, const QString&, auto agreed) { agreed(true); });
    screen.scan();
    ASSERT_TRUE(Wait::until([&] { return !screen.scanning(); }));
    QVariantMap dev;
    for (const QVariant& c : screen.categories())
        if (c.toMap().value("id") == "dev") dev = c.toMap();
    EXPECT_EQ(dev.value("verdict").toString(),
              QString::fromUtf8("Safe · package cache needs the administrator"));
    screen.setCategorySelected("dev", true);
    screen.clean();
    ASSERT_TRUE(Wait::until([&] { return !screen.cleaning(); }));
    EXPECT_FALSE(there(deb));
    EXPECT_TRUE(Wait::until([&] {
        return !childNamed(childNamed(s.scanner.root(), "archives"), "tool_1.0_amd64.deb").isValid();
    }));
    EXPECT_TRUE(childNamed(childNamed(s.scanner.root(), "archives"), "partial").isValid());
    EXPECT_EQ(s.scanner.stats().totalSize, s.scanner.root().size());
}
} // namespace
