// The cleanup screen's and restore card's sentences.
#include "Core/Cleanup/CleanupTexts.h"
#include "Core/Base/Settings.h"

#include <gtest/gtest.h>

namespace {
TEST(CleanupTextsTest, SelectionAndConfirmation) {
    // Nothing ticked gives an instruction in place of a size. Other sums are shown in decimal
    // units, so 1,500,000 bytes read as 1.5 MB.
    EXPECT_EQ(CleanupTexts::selectedLine(0), "Select what to clean");
    EXPECT_EQ(CleanupTexts::selectedLine(1500000), "1.5 MB selected");
    EXPECT_EQ(CleanupTexts::confirmMessage(1500000), "Clean 1.5 MB?");
    const CleanupItem one{"/h/.cache/a", "a", 1500000, true, true, {}};
    // The last two arguments are the paths of the Trash and of the package folder. An item is told
    // apart by its path, and this one matches neither, so it counts as moved.
    EXPECT_EQ(CleanupTexts::confirmDetail({one}, "/h/T", "/apt"),
              "1 item will be moved to the Trash. Apps rebuild caches when they need them.");
    const CleanupItem trash{"/h/T", "Everything in the Trash", 10, true, true, {}};
    const CleanupItem apt{"/apt", "Downloaded packages", 10, true, true, {}};
    // The Trash and the packages are deleted where they are, never moved: they are not counted
    // among what goes to the Trash, and emptying says it is for good.
    const struct {
        // The items of one confirmation. In the first case three are ticked, but the sentence says
        // 2 because the Trash row is not itself moved.
        QList<CleanupItem> ticked;
        const char* text;
    } cases[] = {
        {{one, one, trash},
         "2 items will be moved to the Trash and then the Trash will be emptied. What is deleted is gone for "
         "good: this cannot be undone. Apps rebuild caches when they need them."},
        {{trash}, "The Trash will be emptied. What is deleted is gone for good: this cannot be undone."},
        {{one, apt},
         "1 item will be moved to the Trash and the downloaded packages will be deleted with the "
         "administrator's password. The package manager downloads them again when it needs them. Apps "
         "rebuild caches when they need them."},
        {{apt},
         "The downloaded packages will be deleted with the administrator's password. The package manager "
         "downloads them again when it needs them."},
    };
    // The closing sentence about caches appears only in the cases that hold an ordinary item; the
    // Trash or the packages alone do not bring it up.
    for (const auto& c : cases)
        EXPECT_EQ(CleanupTexts::confirmDetail(c.ticked, "/h/T", "/apt"), c.text) << c.text;
}

TEST(CleanupTextsTest, FreedAndRestore) {
    // Without a third argument the line assumes that the items still wait in the Trash, and so it
    // adds the hint to empty it.
    EXPECT_EQ(CleanupTexts::freedLine(1500000, 0),
              QString::fromUtf8("Freed 1.5 MB. Items are in the Trash — empty it to reclaim the space."));
    // The count of failures follows the hint about the Trash, and with no failures it is left out
    // altogether.
    EXPECT_TRUE(CleanupTexts::freedLine(1500000, 2).endsWith("space. 2 couldn't be moved."));
    // Only what went to the Trash waits there; an emptied Trash has already given its space back.
    EXPECT_EQ(CleanupTexts::freedLine(1500000, 0, false), "Freed 1.5 MB.");
    // Extra notes come last, after the count of failures. A cleanup that freed nothing still
    // reports its size, as 0 B.
    EXPECT_EQ(CleanupTexts::freedLine(0, 1, false, {"The downloaded packages were kept: no prompt."}),
              "Freed 0 B. 1 couldn't be moved. The downloaded packages were kept: no prompt.");
    // The time is built as local time because the sentence shows local time; a UTC value would
    // read differently from 16:42 on a machine in another zone.
    const QDateTime when(QDate(2026, 12, 10), QTime(16, 42), Qt::LocalTime);
    EXPECT_EQ(CleanupTexts::restoreOffer(3, 1200000000, when),
              "3 items (1.2 GB) from the cleanup on 10 Dec 2026 at 16:42 are still in the Trash and can go "
              "back where they were.");
    // One item takes the singular, and so does the outcome line below, while zero takes the
    // plural.
    EXPECT_TRUE(CleanupTexts::restoreOffer(1, 5, when).startsWith("1 item (5 B)"));
    EXPECT_EQ(CleanupTexts::restoreOutcome(1, 0), "Put back 1 item.");
    EXPECT_EQ(CleanupTexts::restoreOutcome(0, 0), "Put back 0 items.");
    // Once something failed the sentence drops the word "items" and gives both counts.
    EXPECT_EQ(CleanupTexts::restoreOutcome(2, 1), "Put back 2; 1 couldn't be moved.");
}
} // namespace
