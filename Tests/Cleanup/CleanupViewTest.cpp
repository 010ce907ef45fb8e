// The cleanup screen's state over a fixture home: after a cleanup only what was dealt with
// leaves the list, a failed item stays ticked, and the freed line says how many could not go.
#include "CleanupFixture.h"
#include "Core/Storage/StorageActions.h"
#include "Tests/Support/Wait.h"
#include "Views/Cleanup/CleanupPageModel.h"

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
