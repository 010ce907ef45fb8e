// The Wi-Fi page's actions on stand-in engines: saved-list loads that finish out of order, the
// forget round trip, and link reads that never pile up.
#include "Tests/Support/PrivateBus.h"
#include "Tests/Support/QtPrint.h"
#include "Tests/WiFi/WiFiPageStand.h"

#include <QSemaphore>
#include <gtest/gtest.h>

namespace {
SavedNetwork saved(const QString& ssid) {
    return savedNetwork(ssid);
}
using Stand = WiFiPageStand;
} // namespace

TEST(WiFiPage, OlderSavedLoadFinishingLateIsDropped) {
    Stand stand;
    WiFiPage page(stand.options());
    page.applySaved(2, {saved("Work")});
    page.applySaved(1, {saved("Home"), saved("Work")});
    EXPECT_EQ(page.savedNetworks(), QList<SavedNetwork>{saved("Work")});
    EXPECT_FALSE(page.savedLoading());
    page.applySaved(3, {});
    EXPECT_TRUE(page.savedNetworks().isEmpty());
}

TEST(WiFiPage, ForgetRemovesTheEntryAndReloadsOnlyOnSuccess) {
    for (bool accepted : {true, false}) {
        Stand stand;
        WiFiPage::Options o = stand.options();
        QStringList removedPaths;
        std::function<void(bool)> answer;
        o.remove = [&](const SavedNetwork& n, std::function<void(bool)> done) {
            removedPaths = n.connections;
            answer = std::move(done);
        };
        WiFiPage page(o);
        page.loadSaved();
        ASSERT_TRUE(spinUntil([&] { return !page.savedLoading(); }));
        const int loadsBefore = stand.loads;

        page.askForget("Home");
        EXPECT_EQ(page.removeTarget().value("title").toString(), "Forget “Home”?");
        page.confirmForget();
        EXPECT_TRUE(page.removeTarget().isEmpty());
        EXPECT_EQ(page.removing(), "Home");
        EXPECT_EQ(removedPaths, (QStringList{"/c/1", "/c/2"}));
        // While the removal runs, no second one can be asked for.
        page.askForget("Work");
        EXPECT_TRUE(page.removeTarget().isEmpty());

        answer(accepted);
        EXPECT_EQ(page.removing(), "");
        EXPECT_EQ(page.notice().startsWith("“Home” is no longer"), accepted);
        EXPECT_EQ(page.notice().startsWith("The system didn't remove “Home”"), !accepted);
        spinUntil([] { return false; }, 100);
        EXPECT_EQ(stand.loads - loadsBefore, accepted ? 1 : 0);
    }
}

TEST(WiFiPage, ReadsNeverPileUp) {
    Stand stand;
    WiFiPage::Options o = stand.options();
    QSemaphore gate;
    std::atomic<int> reads{0};
    o.read = [&] {
        ++reads;
        gate.acquire();
        WiFiInfo w;
        w.available = true;
        w.rssi = -50;
        w.noise = 0;
        return w;
    };
    WiFiPage page(o);
    page.refresh();
    page.refresh();
    page.refresh();
    gate.release(3);
    ASSERT_TRUE(spinUntil([&] { return stand.history.samples().size() == 1; }));
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(page.wifiMap().value("name").toString(), "Wi-Fi is switched off");
    page.refresh();
    ASSERT_TRUE(spinUntil([&] { return stand.history.samples().size() == 2; }));
    EXPECT_EQ(reads, 2);
}
