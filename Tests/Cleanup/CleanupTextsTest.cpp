// The cleanup screen's and restore card's sentences.
#include "Core/Cleanup/CleanupTexts.h"
#include "Core/Base/Settings.h"

#include <gtest/gtest.h>

namespace {
TEST(CleanupTextsTest, SelectionAndConfirmation) {
    EXPECT_EQ(CleanupTexts::selectedLine(0), "Select what to clean");
    EXPECT_EQ(CleanupTexts::selectedLine(1500000), "1.5 MB selected");
    EXPECT_EQ(CleanupTexts::confirmMessage(1500000), "Clean 1.5 MB?");
    const CleanupItem one{"/h/.cache/a", "a", 1500000, true, true, {}};
    EXPECT_EQ(CleanupTexts::confirmDetail({one}, "/h/T", "/apt"),
              "1 item will be moved to the Trash. Apps rebuild caches when they need them.");
    const CleanupItem trash{"/h/T", "Everything in the Trash", 10, true, true, {}};
    const CleanupItem apt{"/apt", "Downloaded packages", 10, true, true, {}};
    EXPECT_EQ(CleanupTexts::confirmDetail({one, one, trash}, "/h/T", "/apt"),
              "3 items will be moved to the Trash (and the Trash will be emptied). Apps rebuild caches when "
              "they need them.");
    EXPECT_EQ(CleanupTexts::confirmDetail({one, apt}, "/h/T", "/apt"),
              "2 items will be moved to the Trash (and the downloaded packages will be deleted with the "
              "administrator's password). Apps rebuild caches when they need them.");
}

TEST(CleanupTextsTest, FreedAndRestore) {
    EXPECT_EQ(CleanupTexts::freedLine(1500000, 0),
              QString::fromUtf8("Freed 1.5 MB. Items are in the Trash — empty it to reclaim the space."));
    EXPECT_TRUE(CleanupTexts::freedLine(1500000, 2).endsWith("space. 2 couldn't be moved."));
    const QDateTime when(QDate(2026, 12, 10), QTime(16, 42), Qt::LocalTime);
    EXPECT_EQ(CleanupTexts::restoreOffer(3, 1200000000, when),
              "3 items (1.2 GB) from the cleanup on 10 Dec 2026 at 16:42 are still in the Trash and can go "
              "back where they were.");
    EXPECT_TRUE(CleanupTexts::restoreOffer(1, 5, when).startsWith("1 item (5 B)"));
    EXPECT_EQ(CleanupTexts::restoreOutcome(1, 0), "Put back 1 item.");
    EXPECT_EQ(CleanupTexts::restoreOutcome(0, 0), "Put back 0 items.");
    EXPECT_EQ(CleanupTexts::restoreOutcome(2, 1), "Put back 2; 1 couldn't be moved.");
}
} // namespace
