// The Wi-Fi page's cards as drawn: the saved list's loading state, open networks, the forget
// confirmation, the nearby list's 40-row limit and the speed-test card with one and two results.
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"
#include "Tests/WiFi/WiFiPageStand.h"

#include <QQmlContext>
#include <QSemaphore>
#include <gtest/gtest.h>

namespace {
// Walks the visual tree depth first and gathers every match, since the rows of a list share one
// object name. isVisible() is the effective state, so an item under a hidden parent is left out
// even if its own flag is set.
void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& out) {
    if (item->objectName() == name && item->isVisible()) out.append(item);
    for (QQuickItem* child : item->childItems())
        collect(child, name, out);
}
// An empty result means that nothing of that name is on screen. The list is a snapshot of items
// the scene owns, so the tests ask again after each change instead of keeping it.
QList<QQuickItem*> shown(QQuickItem* root, const QString& name) {
    QList<QQuickItem*> out;
    collect(root, name, out);
    return out;
}
// The context property has to be set before the load, because the card binds to testPage while it
// is being created. The page stays the caller's, and the tests declare it ahead of the harness so
// that it is destroyed after the scene that uses it.
QQuickItem* card(QmlHarness& h, WiFiPage& page, const char* type, QSize size = {720, 600}) {
    h.engine().rootContext()->setContextProperty("testPage", &page);
    return h.load(QByteArray("import QtQuick\nimport Rurodida\n") + type + " { width: 700; page: testPage }",
                  size);
}
void click(QmlHarness& h, QQuickItem* item) {
    // The press lands on the item's centre in scene coordinates, so the item must already be laid
    // out when this is called.
    QTest::mouseClick(h.window(), Qt::LeftButton, {},
                      item->mapToScene({item->width() / 2, item->height() / 2}).toPoint());
    h.settle();
}
// The saved networks' card and its forget prompt over a page whose removals are recorded and
// reported as refused.
struct SavedCard {
    // The order of these members matters. The page's options keep a reference to removed, so it
    // must be constructed first, and the harness comes last so that the scene is torn down while
    // the page still exists.
    QStringList removed;
    WiFiPage page;
    QmlHarness h;
    explicit SavedCard(WiFiPageStand& stand) : page(withRecordedRemoval(stand.options(), removed)) {
        // The list is handed straight to the page, so no read takes place and the stand's load
        // count stays at 0.
        page.applySaved(1, stand.list);
    }
    // Takes the options by value and swaps only the removal. The replacement notes the connections
    // it was given and answers false before it returns, so a test can check the list and the
    // page's notice right after the click, without waiting for a callback.
    static WiFiPage::Options withRecordedRemoval(WiFiPage::Options o, QStringList& removed) {
        o.remove = [&removed](const SavedNetwork& n, std::function<void(bool)> done) {
            removed = n.connections;
            done(false);
        };
        return o;
    }
    // Loads the card and the dialog under one root, as the prompt is a separate component that
    // follows the same page. The result can be null when the QML fails to load, which each caller
    // asserts.
    QQuickItem* load() {
        h.engine().rootContext()->setContextProperty("testPage", &page);
        QQuickItem* root = h.load("import QtQuick\nimport Rurodida\nItem { width: 720; height: 600\n"
                                  "SavedNetworksCard { width: 700; page: testPage }\n"
                                  "ForgetDialog { page: testPage } }",
                                  {720, 600});
        h.settle();
        return root;
    }
};
} // namespace

TEST(WiFiViews, LoadingTextOnlyOnTheFirstLoad) {
    WiFiPageStand stand;
    QSemaphore gate;
    WiFiPage::Options o = stand.options();
    auto read = o.readSaved;
    // The semaphore starts at zero, so each read blocks until the test releases it once. That
    // holds the page in its loading state for as long as the checks need.
    o.readSaved = [&, read](const QString& i, const std::optional<QString>& s) {
        gate.acquire();
        return read(i, s);
    };
    WiFiPage page(o);
    QmlHarness h;
    QQuickItem* root = card(h, page, "SavedNetworksCard");
    ASSERT_NE(root, nullptr);
    Wait::Holding reading({.queues = {}, .poolThreads = 1}); // at its gate
    page.loadSaved();
    h.settle();
    ASSERT_EQ(shown(root, "savedEmpty").size(), 1);
    EXPECT_EQ(shown(root, "savedEmpty")[0]->property("text").toString(),
              "Asking the system for the list it keeps…");
    EXPECT_EQ(shown(root, "savedSpinner").size(), 1);
    // The hold ends before the gate opens, since from here on the read is expected to finish.
    reading.end();
    gate.release();
    ASSERT_TRUE(Wait::until([&] { return !page.savedLoading(); }));
    h.settle();
    EXPECT_EQ(shown(root, "savedRow").size(), 2);
    // A later reload keeps the old list on screen, with no loading state.
    Wait::Holding again({.queues = {}, .poolThreads = 1});
    page.loadSaved();
    h.settle();
    EXPECT_TRUE(shown(root, "savedEmpty").isEmpty());
    EXPECT_TRUE(shown(root, "savedSpinner").isEmpty());
    EXPECT_EQ(shown(root, "savedRow").size(), 2);
    again.end();
    gate.release();
    // The reader holds the gate by reference, so the second read has to get past it before the
    // test returns and the semaphore is destroyed.
    ASSERT_TRUE(Wait::until([&] { return stand.loads == 2; }));
    // An error in a QML binding does not fail the load. It only shows up as a warning, which is
    // why the tests end with this check.
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

TEST(WiFiViews, ForgettingAnOpenNetwork) {
    WiFiPageStand stand;
    stand.list = {savedNetwork("Café", {"/c/7"}, "Open (no password!)")};
    SavedCard card(stand);
    WiFiPage& page = card.page;
    QmlHarness& h = card.h;
    const QStringList& removed = card.removed;
    QQuickItem* root = card.load();
    ASSERT_NE(root, nullptr);
    // An open network has no password to show, but can still be forgotten.
    EXPECT_EQ(shown(root, "noPassword").size(), 1);
    EXPECT_TRUE(shown(root, "showPassword").isEmpty());
    EXPECT_TRUE(shown(root, "showQR").isEmpty());
    ASSERT_EQ(shown(root, "forgetButton").size(), 1);
    click(h, shown(root, "forgetButton")[0]);
    EXPECT_EQ(page.removeTarget().value("title").toString(), "Forget “Café”?");
    QQuickItem* confirm = nullptr;
    // The prompt appears some time after the click. It is searched for from the window's content
    // item, because a sheet need not sit under the loaded root, and value(0) gives null while the
    // list is still empty.
    ASSERT_TRUE(Wait::until([&] {
        confirm = shown(h.window()->contentItem(), "sheetButton0").value(0);
        return confirm != nullptr;
    }));
    ASSERT_NE(confirm, nullptr);
    click(h, confirm);
    EXPECT_EQ(removed, QStringList{"/c/7"});
    // The recorded removal answered false, so the page must say that the network is still there.
    EXPECT_TRUE(page.notice().startsWith("The system didn't remove “Café”"));
    h.settle();
    EXPECT_EQ(stand.loads, 0); // a refusal does not reload
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

TEST(WiFiViews, NearbyListsFortyOfFortyFive) {
    WiFiPageStand stand;
    WiFiPage page(stand.options());
    WiFiScan::Result r;
    // The header words the age of the scan, so the date has to be the present for it to read "just
    // now".
    r.date = QDateTime::currentDateTime();
    for (int i = 0; i < 45; ++i) {
        NearbyNetwork n;
        n.ssid = QString("Net %1").arg(i);
        // The index is padded to two digits, so 7 gives 07 and 44 stays 44. The 45 addresses are
        // therefore all different and no two networks can be taken for one.
        n.bssid = QString("00:00:00:00:00:%1").arg(i, 2, 10, QChar('0'));
        n.rssi = -40 - i;
        // Channels wrap after 11: index 10 gives channel 11 and index 11 gives channel 1 again.
        n.channel = 1 + i % 11;
        n.band = "2.4 GHz";
        r.networks.append(n);
    }
    page.applyScan(r);
    QmlHarness h;
    QQuickItem* root = card(h, page, "NearbyNetworksCard", {720, 1600});
    ASSERT_NE(root, nullptr);
    h.settle();
    // The limit applies to the rows alone. The header still counts all 45 networks.
    EXPECT_EQ(shown(root, "nearbyRow").size(), 40);
    ASSERT_EQ(shown(root, "scanHeader").size(), 1);
    EXPECT_EQ(shown(root, "scanHeader")[0]->property("text").toString(),
              "Scanned just now · 45 networks found");
    EXPECT_EQ(shown(root, "bandChart").size(), 1);
    EXPECT_EQ(shown(root, "adviceBox").size(), 1);
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

TEST(WiFiViews, SpeedChartNeedsTwoResults) {
    WiFiPageStand stand;
    WiFiPage page(stand.options());
    QmlHarness h;
    QQuickItem* root = card(h, page, "SpeedTestCard");
    ASSERT_NE(root, nullptr);
    // Builds one result as the card reads it, dated back from now: 30 minutes become 1800 seconds.
    // Only age and latency vary between the cases.
    const auto result = [](int minutesAgo, double latency) {
        return QVariantMap{{"date", QDateTime::currentDateTime().addSecs(-60 * minutesAgo)},
                           {"download", 94.5e6},
                           {"upload", 21e6},
                           {"responsiveness", 812.0},
                           {"latency", latency},
                           {"network", "Home"}};
    };
    // The results are set on the card directly, so no speed test runs.
    root->setProperty("results", QVariantList{result(1, 18.5)});
    h.settle();
    EXPECT_EQ(shown(root, "speedMetrics").size(), 1);
    EXPECT_TRUE(shown(root, "speedChart").isEmpty());
    // The newer result has a latency of 0, so this also checks that the card and the chart take
    // such a value without a warning.
    root->setProperty("results", QVariantList{result(1, 0), result(30, 18.5)});
    h.settle();
    EXPECT_EQ(shown(root, "speedMetrics").size(), 1);
    EXPECT_EQ(shown(root, "speedChart").size(), 1);
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

TEST(WiFiViews, ChartTips) {
    QmlHarness h;
    QQuickItem* root =
        h.load("import QtQuick\nimport Rurodida\nItem { width: 600; height: 400\n"
               "SignalHistoryChart { objectName: 'signal'; width: 600; height: 165 }\n"
               "ChannelCongestionChart { objectName: 'congestion'; y: 200; width: 390; height: 118;"
               " lower: 0; upper: 14 } }",
               {600, 400});
    ASSERT_NE(root, nullptr);
    auto* signal = h.find<QQuickItem>("signal");
    auto* congestion = h.find<QQuickItem>("congestion");
    ASSERT_TRUE(signal && congestion);
    const QDateTime t0 = QDateTime::currentDateTime().addSecs(-60);
    // A noise of 0 stands for no reading, so its tip must show a dash, not "0 dBm". The second
    // sample has a real value.
    signal->setProperty("samples",
                        QVariantList{QVariantMap{{"date", t0}, {"rssi", -57}, {"noise", 0}},
                                     QVariantMap{{"date", t0.addSecs(2)}, {"rssi", -58}, {"noise", -98}}});
    // Setting the index replaces a pointer move, so the tip does not depend on where the chart
    // places its points.
    signal->setProperty("hoverIndex", 0);
    h.settle();
    QObject* tip = signal->property("tip").value<QObject*>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->property("value").toString(), "-57 dBm signal");
    EXPECT_EQ(tip->property("secondary").toString(), "Noise —");

    congestion->setProperty("loads", QVariantList{QVariantMap{{"channel", 6},
                                                              {"count", 0},
                                                              {"color", "empty"},
                                                              {"tipTitle", "Channel 6 · 2.4 GHz"},
                                                              {"tipValue", "Empty"},
                                                              {"tipSecondary", ""}}});
    EXPECT_DOUBLE_EQ(congestion->property("barWidth").toDouble(), 14);
    // The method takes a channel number and has to find it among the loads. Channel 7 has no
    // entry, so the index stays -1, while channel 6 has one and brings up its tip.
    QMetaObject::invokeMethod(congestion, "hoverChannel", Q_ARG(int, 7));
    EXPECT_EQ(congestion->property("hoverIndex").toInt(), -1); // no load on channel 7
    QMetaObject::invokeMethod(congestion, "hoverChannel", Q_ARG(int, 6));
    h.settle();
    tip = congestion->property("tip").value<QObject*>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->property("title").toString(), "Channel 6 · 2.4 GHz");
    EXPECT_EQ(tip->property("value").toString(), "Empty");
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

// The saved list is one Tab stop: Down walks to the second network, Delete asks to forget it
// and Return answers the prompt, with no pointer event.
TEST(WiFiViews, SavedNetworksByKeys) {
    WiFiPageStand stand;
    stand.list = {savedNetwork("Home", {"/c/1"}, "WPA2 Personal"),
                  savedNetwork("Café", {"/c/7"}, "WPA2 Personal")};
    SavedCard card(stand);
    WiFiPage& page = card.page;
    QmlHarness& h = card.h;
    const QStringList& removed = card.removed;
    QQuickItem* root = card.load();
    ASSERT_NE(root, nullptr);
    QQuickItem* list = findItem(root, "savedList");
    ASSERT_NE(list, nullptr);
    // The number of Tab stops ahead of the list is not fixed here. The limit of 20 makes a broken
    // focus chain fail the assertion below instead of looping for ever.
    for (int i = 0; i < 20 && !list->hasActiveFocus(); ++i) {
        QTest::keyClick(h.window(), Qt::Key_Tab);
        h.settle();
    }
    ASSERT_TRUE(list->hasActiveFocus());
    // Focus starts on Home, so a single Down reaches Café. The connection /c/7 checked at the end
    // proves that the second network was the one acted on.
    QTest::keyClick(h.window(), Qt::Key_Down);
    QTest::keyClick(h.window(), Qt::Key_Delete);
    h.settle();
    EXPECT_EQ(page.removeTarget().value("title").toString(), "Forget “Café”?");
    // Return goes to whatever has the focus, so the prompt must be on screen and settled before
    // the key is sent.
    ASSERT_TRUE(Wait::until([&] { return !shown(h.window()->contentItem(), "sheetButton0").isEmpty(); }));
    h.settle();
    QTest::keyClick(h.window(), Qt::Key_Return);
    h.settle();
    EXPECT_EQ(removed, QStringList{"/c/7"});
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}
