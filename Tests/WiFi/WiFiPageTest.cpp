// The Wi-Fi page's actions on stand-in engines: saved-list loads that finish out of order, the
// forget round trip, and link reads that never pile up.
#include "Core/WiFi/WiFiReader.h"
#include "Tests/Support/PrivateBus.h"
#include "Tests/Support/QtPrint.h"
#include "Tests/Support/SilentService.h"
#include "Tests/Support/Wait.h"
#include "Tests/WiFi/WiFiPageStand.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTimer>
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
        ASSERT_TRUE(Wait::until([&] { return !page.savedLoading(); }));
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
        ASSERT_TRUE(Wait::idle());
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
    ASSERT_TRUE(Wait::until([&] { return stand.history.samples().size() == 1; }));
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(page.wifiMap().value("name").toString(), "Wi-Fi is switched off");
    page.refresh();
    ASSERT_TRUE(Wait::until([&] { return stand.history.samples().size() == 2; }));
    EXPECT_EQ(reads, 2);
}

// The first saved-list load is made for the interface and network of the first reading, so the
// current network is marked from the start rather than at the first 30-second reload.
TEST(WiFiPage, FirstSavedLoadWaitsForTheFirstReading) {
    Stand stand;
    WiFiPage::Options o = stand.options();
    QSemaphore gate;
    o.read = [&] {
        gate.acquire();
        WiFiInfo w;
        w.available = w.poweredOn = true;
        w.interface = "wlan1";
        w.ssid = "Home";
        return w;
    };
    QList<std::pair<QString, std::optional<QString>>> asked;
    o.readSaved = [&](const QString& iface, const std::optional<QString>& ssid) {
        asked.append({iface, ssid});
        return stand.list;
    };
    WiFiPage page(o);
    Wait::Holding reading({.queues = {"rurodida.wifi"}, .poolThreads = 0}); // at its gate
    page.start();
    ASSERT_TRUE(Wait::idle());
    EXPECT_TRUE(asked.isEmpty()) << "loaded before the link was read";
    reading.end();
    gate.release(2); // this reading and the later one
    ASSERT_TRUE(Wait::until([&] { return !page.savedLoading(); }));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].first, "wlan1");
    EXPECT_EQ(asked[0].second, std::optional<QString>("Home"));
    page.refresh();
    ASSERT_TRUE(Wait::idle());
    EXPECT_EQ(asked.size(), 1); // later readings leave the list to its own reloads
}

// Crowded on 36 with every other channel free: the quieter channel the advice names is charted,
// and inside the chart's axis.
TEST(WiFiPage, TheAdvisedChannelIsOnItsChart) {
    Stand stand;
    WiFiPage::Options o = stand.options();
    o.read = [] {
        WiFiInfo w;
        w.available = w.poweredOn = true;
        w.interface = "wlan0";
        w.ssid = "Home";
        w.channel = 36;
        w.band = "5 GHz";
        w.width = "20 MHz";
        w.rssi = -50;
        return w;
    };
    o.scan = [] {
        WiFiScan::Result r;
        for (int i = 0; i < 4; ++i) {
            NearbyNetwork n;
            n.bssid = QString("aa:bb:cc:dd:ee:0%1").arg(i);
            n.ssid = QString("Neighbour %1").arg(i);
            n.channel = 36;
            n.band = "5 GHz";
            n.width = "20 MHz";
            n.rssi = -45;
            r.networks << n;
        }
        return r;
    };
    WiFiPage page(o);
    page.start();
    ASSERT_TRUE(Wait::until([&] {
        return page.nearbyMap().value("count").toInt() == 4 && page.wifiMap().value("name").toString() != "";
    }));
    ASSERT_TRUE(Wait::idle());
    const QVariantList bands = page.nearbyMap().value("bands").toList();
    ASSERT_EQ(bands.size(), 1);
    const QVariantMap five = bands[0].toMap();
    const int suggestion = five.value("suggestion").toInt();
    ASSERT_GT(suggestion, 36);
    QList<int> charted;
    for (const QVariant& l : five.value("loads").toList())
        charted << l.toMap().value("channel").toInt();
    EXPECT_TRUE(charted.contains(suggestion)) << suggestion;
    EXPECT_LE(five.value("lower").toInt(), suggestion);
    EXPECT_GE(five.value("upper").toInt(), suggestion);
    EXPECT_FALSE(five.value("caption").toString().contains("36–36"));
}

// A NetworkManager that takes every call and never answers: the page's readings and saved-list
// loads wait out their time-outs, the main thread never does.
TEST(WiFiPage, ASilentNetworkManagerNeverHoldsTheMainThread) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "no private bus: dbus-daemon did not start";
    SilentService nm(bus.address, "org.freedesktop.NetworkManager");
    ASSERT_TRUE(nm.registered);
    QDBusConnection::connectToBus(bus.address, "wifi-page-silent");
    QTemporaryDir empty; // no Wi-Fi hardware to fall back on
    WiFiReader::Options ro;
    ro.wireless.busName = "wifi-page-silent";
    ro.wireless.procRoot = ro.wireless.sysRoot = empty.path();
    ro.wireless.iw = [](const QStringList&) { return Platform::WirelessClient::ToolOutcome{}; };
    const WiFiReader reader(ro);

    Stand stand;
    WiFiPage::Options o = stand.options();
    o.read = [&reader] { return reader.read(); };
    o.interfaceName = [&reader](const WiFiInfo& w) { return reader.interfaceName(w); };
    std::atomic<int> loads{0};
    QStringList interfaces;
    QMutex lock;
    o.readSaved = [&](const QString& iface, const std::optional<QString>&) {
        QMutexLocker hold(&lock);
        interfaces << iface;
        ++loads;
        return QList<SavedNetwork>{};
    };
    WiFiPage page(o);

    QElapsedTimer beat;
    qint64 longest = 0;
    QTimer heart;
    QObject::connect(&heart, &QTimer::timeout, [&] { longest = std::max(longest, beat.restart()); });
    heart.start(10);
    beat.start();
    page.start();
    // The page's periodic reload and its Refresh button while the first reading still waits.
    page.loadSaved();
    page.refresh();
    page.loadSaved();
    EXPECT_TRUE(Wait::until([&] { return loads >= 3; }));
    heart.stop();
    std::printf("longest main-thread stall: %lld ms\n", qlonglong(longest));
    EXPECT_LT(longest, 300);
    QMutexLocker hold(&lock);
    EXPECT_EQ(interfaces, QStringList(3, QString())); // nobody answered
    QDBusConnection::disconnectFromBus("wifi-page-silent");
}
