// The device card and the add-device panel as drawn: bar colours around the alert level, the
// confirm button held back while an action runs, and closing the panel ending the scan.
#include "Core/Base/Palette.h"
#include "Core/Bluetooth/BluetoothPage.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QProcess>
#include <QQmlContext>
#include <QSignalSpy>
#include <csignal>
#include <gtest/gtest.h>

#include <functional>

namespace {
BluetoothPage::Options fixed(QList<BTDevice> devices) {
    BluetoothPage::Options o;
    o.read = [devices] {
        BluetoothReading r;
        r.measured = true;
        r.on = true;
        r.devices = devices;
        return r;
    };
    o.useArguments = false;
    o.generalLevel = [] { return 15.0; };
    o.perform = [](BluetoothControl::Action, const BTDevice&, BluetoothControl::Completion) {
    }; // never answers
    return o;
}
BTDevice dev(const QString& name, const QString& address, bool connected, QList<BTBattery> batteries) {
    BTDevice d;
    d.name = name;
    d.address = address;
    d.connected = connected;
    d.batteries = std::move(batteries);
    return d;
}
// The card of the page's first device, after the page's first reading.
QQuickItem* firstCard(QmlHarness& h, BluetoothPage& page, QSize size) {
    page.reload();
    QTest::qWait(30);
    h.engine().rootContext()->setContextProperty("testPage", &page);
    return h.load("import QtQuick\nimport Rurodida\nDeviceCard { width: 460; page: testPage; "
                  "device: testPage.devices[0] }",
                  size);
}
} // namespace

TEST(BluetoothViews, BarColoursAroundTheAlertLevel) {
    BluetoothPage page(fixed({dev("Pods", "AA:BB:CC:DD:EE:01", true, {{"A", 15}, {"B", 30}, {"C", 31}})}));
    QmlHarness h;
    QQuickItem* root = firstCard(h, page, {480, 320});
    ASSERT_NE(root, nullptr);
    const QList<QQuickItem*> fills = itemsNamed(root, "batteryFill");
    ASSERT_EQ(fills.size(), 3);
    const auto near = [](QQuickItem* item, const Rgb& want) {
        const QColor c = item->property("color").value<QColor>();
        return std::abs(c.redF() - want.r) < 0.01 && std::abs(c.greenF() - want.g) < 0.01 &&
               std::abs(c.blueF() - want.b) < 0.01;
    };
    EXPECT_TRUE(near(fills[0], Palette::bad()));     // at the level
    EXPECT_TRUE(near(fills[1], Palette::warn()));    // 15 above
    EXPECT_TRUE(near(fills[2], Palette::battery())); // 16 above
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

TEST(BluetoothViews, ConfirmWaitsWhileAnActionRuns) {
    BluetoothPage page(
        fixed({dev("Kb", "AA:BB:CC:DD:EE:01", true, {}), dev("Ms", "AA:BB:CC:DD:EE:02", false, {})}));
    QmlHarness h;
    QQuickItem* root = firstCard(h, page, {480, 420});
    ASSERT_NE(root, nullptr);
    page.askDisconnect(page.deviceRecords()[0].id());
    h.settle();
    QList<QQuickItem*> confirms;
    for (QQuickItem* b : itemsNamed(root, "confirmButton"))
        if (b->isVisible()) confirms.append(b);
    ASSERT_EQ(confirms.size(), 1);
    EXPECT_TRUE(confirms[0]->isEnabled());
    page.connectDevice(page.deviceRecords()[1].id()); // the other device is now busy
    h.settle();
    EXPECT_FALSE(confirms[0]->isEnabled());
}

TEST(BluetoothViews, DetailsAndTheAlertMenuAreMadeWhenAsked) {
    BluetoothPage page(fixed({dev("Kb", "AA:BB:CC:DD:EE:01", true, {{"Battery", 60}})}));
    QmlHarness h;
    QQuickItem* root = firstCard(h, page, {480, 420});
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(itemsNamed(root, "deviceDetails").isEmpty());
    EXPECT_TRUE(itemsNamed(root, "alertMenuHolder").isEmpty());

    clickItem(h, itemsNamed(root, "detailsButton").value(0));
    ASSERT_TRUE(Wait::until([&] { return itemsNamed(root, "deviceDetails").size() == 1; }));
    EXPECT_TRUE(itemsNamed(root, "deviceDetails")[0]->isVisible());
    clickItem(h, itemsNamed(root, "detailsButton").value(0));
    ASSERT_TRUE(Wait::until([&] { return itemsNamed(root, "deviceDetails").isEmpty(); }));

    clickItem(h, itemsNamed(root, "alertLevelButton").value(0));
    QObject* menu = nullptr;
    ASSERT_TRUE(Wait::until([&] {
        // A repeated item hangs in the item tree only; its menu is its own child.
        QQuickItem* holder = itemsNamed(root, "alertMenuHolder").value(0);
        menu = holder ? holder->findChild<QObject*>("alertMenu") : nullptr;
        return menu && menu->property("visible").toBool();
    })) << h.warnings().join('\n').toStdString();
    QMetaObject::invokeMethod(menu, "close");
    ASSERT_TRUE(Wait::until([&] { return !menu->property("visible").toBool(); }));
    clickItem(h, itemsNamed(root, "alertLevelButton").value(0)); // the same menu opens again
    ASSERT_TRUE(Wait::until([&] { return menu->property("visible").toBool(); }));
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

// "Done" by a click, by Return and by Tab and Space: each closes the panel and stops the scan.
TEST(BluetoothViews, ClosingThePanelStopsTheScan) {
    BluetoothPage page(fixed({}));
    QmlHarness h;
    h.engine().rootContext()->setContextProperty("testPage", &page);
    QQuickItem* root = h.load("import QtQuick\nimport Rurodida\nAddDevicePanel { width: 640; height: 480; "
                              "page: testPage }",
                              {640, 480});
    ASSERT_NE(root, nullptr);
    struct Way {
        const char* name;
        std::function<void(QQuickItem* done)> close;
    } ways[] = {
        {"click", [&](QQuickItem* done) { clickItem(h, done); }},
        {"Return", [&](QQuickItem*) { QTest::keyClick(h.window(), Qt::Key_Return); }},
        {"Tab to Done, Space",
         [&](QQuickItem* done) {
             for (int i = 0; i < 10 && !done->hasActiveFocus(); ++i)
                 QTest::keyClick(h.window(), Qt::Key_Tab);
             EXPECT_TRUE(done->hasActiveFocus());
             QTest::keyClick(h.window(), Qt::Key_Space);
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        page.openAddPanel();
        EXPECT_TRUE(page.discovery()->scanning());
        h.settle();
        QQuickItem* done = itemsNamed(h.window()->contentItem(), "doneButton").value(0);
        ASSERT_NE(done, nullptr);
        way.close(done);
        h.settle();
        EXPECT_FALSE(page.showAddPanel());
        EXPECT_FALSE(page.discovery()->scanning());
        EXPECT_TRUE(page.discovery()->pairingAddress().isEmpty());
    }
}

// Without BlueZ: the controller's state is not "On", and the way into the panel is shut with
// the reason beside it; a click on it opens nothing.
TEST(BluetoothViews, WithoutTheServiceNothingOffersToPair) {
    BluetoothPage::Options o = fixed({});
    o.read = [] {
        BluetoothReading r;
        r.failure = BluetoothReading::Failure::noService;
        return r;
    };
    BluetoothPage page(o);
    page.reload();
    QTest::qWait(30);
    EXPECT_FALSE(page.canPair());
    const QVariantList hardware = page.controllerMap().value("hardware").toList();
    ASSERT_FALSE(hardware.isEmpty());
    EXPECT_EQ(hardware[0].toMap().value("value").toString(), "Not available");
    QmlHarness h;
    h.engine().rootContext()->setContextProperty("testPage", &page);
    QQuickItem* root =
        h.load("import QtQuick\nimport Rurodida\nAddDeviceCard { width: 600; page: testPage }", {620, 120});
    ASSERT_NE(root, nullptr) << h.warnings().join('\n').toStdString();
    h.settle();
    QQuickItem* find = findItem(root, "findDevices");
    ASSERT_NE(find, nullptr);
    EXPECT_FALSE(find->isEnabled());
    clickItem(h, find);
    EXPECT_FALSE(page.showAddPanel());
    EXPECT_EQ(findItem(root, "addDeviceHint")->property("text").toString(),
              "Nothing can be paired here while the Bluetooth service (BlueZ) isn't running.");
}

// The result banner sits in the page's column below the header: the title and the refresh
// button stay in view and answer a click while it is shown, and the cards make room for it.
TEST(BluetoothViews, TheBannerSitsBelowTheHeader) {
    QmlHarness h;
    QQuickItem* root = h.load("import QtQuick\nimport Rurodida\nDevicesView {}", {900, 700});
    ASSERT_NE(root, nullptr) << h.warnings().join('\n').toStdString();
    auto* page = root->property("page").value<BluetoothPage*>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(Wait::until([&] { return !page->loading(); }, 8000));
    h.settle();
    QQuickItem* anchor = findItem(root, "emptyCard");
    ASSERT_NE(anchor, nullptr);
    const double before = anchor->mapToScene({0, 0}).y();
    page->show({false, "The system wouldn't forget Studio Headphones (it isn't connected)."});
    h.settle();
    QQuickItem* banner = findItem(root, "resultBanner");
    ASSERT_TRUE(banner->isVisible());
    const auto box = [](QQuickItem* i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); };
    QQuickItem* header = findItem(root, "pageHeader");
    QQuickItem* refresh = findItem(root, "refreshButton");
    ASSERT_TRUE(header && refresh);
    // Kept for a person to look at the banner in its place.
    h.grab().save(picturesDir() + "/bluetooth-banner.png");
    EXPECT_GE(box(banner).top(), box(header).bottom());
    EXPECT_FALSE(box(banner).intersects(box(refresh)));
    EXPECT_GT(anchor->mapToScene({0, 0}).y(), before);

    QSignalSpy changes(page, &BluetoothPage::changed);
    clickItem(h, refresh);
    EXPECT_TRUE(Wait::until([&] { return page->loading() || !changes.isEmpty(); }));
    ASSERT_TRUE(Wait::until([&] { return !page->loading(); }, 8000));
    page->closeToast();
    h.settle();
    EXPECT_EQ(anchor->mapToScene({0, 0}).y(), before);
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

// With Bluetooth off the service still lists the paired devices, and the card says so; with
// none paired it says only that nothing can connect.
TEST(BluetoothViews, OffCardSaysWhatIsListed) {
    for (const bool paired : {true, false}) {
        BluetoothPage::Options o =
            fixed(paired ? QList<BTDevice>{dev("Kb", "AA:BB:CC:DD:EE:01", false, {})} : QList<BTDevice>{});
        const auto read = o.read;
        o.read = [read] {
            BluetoothReading r = read();
            r.on = false;
            return r;
        };
        BluetoothPage page(o);
        page.reload();
        ASSERT_TRUE(Wait::until([&] { return !page.loading(); }));
        QmlHarness h;
        h.engine().rootContext()->setContextProperty("testPage", &page);
        QQuickItem* root = h.load(
            "import QtQuick\nimport Rurodida\nBluetoothOffCard { width: 600; page: testPage }", {620, 200});
        ASSERT_NE(root, nullptr) << h.warnings().join('\n').toStdString();
        h.settle();
        EXPECT_EQ(page.deviceCount(), paired ? 1 : 0);
        EXPECT_EQ(findItem(root, "offText")->property("text").toString(),
                  paired ? "Bluetooth is off, so no accessories can connect. Your paired devices stay listed "
                           "below and can connect again once it's back on."
                         : "Bluetooth is off, so no accessories can connect.");
    }
}

// The panel against the BlueZ stand-in: presses inside the card (the status line, the card, Pair)
// keep it open and reach only what is under them; the pairing runs with the panel open; a click
// on the dimmed window closes it, and the page beneath never saw a press.
TEST(BluetoothViews, PairPressedThePanelStays) {
    QProcess mock;
    mock.start(QFileInfo(qEnvironmentVariable("RURODIDA_FIXTURES") + "/../../scripts/mock-bluetooth")
                   .absoluteFilePath(),
               {});
    ASSERT_TRUE(mock.waitForStarted(5000) && mock.waitForReadyRead(10000))
        << "the BlueZ stand-in (python3-dbusmock) never answered";
    const QByteArray address = mock.readLine().trimmed();
    ASSERT_TRUE(address.startsWith("unix:"));
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);
    {
        BluetoothPage page(fixed({}));
        QmlHarness h;
        h.engine().rootContext()->setContextProperty("testPage", &page);
        QQuickItem* root = h.load("import QtQuick\nimport Rurodida\nItem { id: root; property int taps\n"
                                  "Rectangle { anchors.fill: parent; TapHandler { onTapped: root.taps++ } }\n"
                                  "AddDevicePanel { objectName: 'panel'; page: testPage } }",
                                  {900, 700});
        ASSERT_NE(root, nullptr) << h.warnings().join('\n').toStdString();
        page.openAddPanel();
        // The row's button goes with the row when the list is read again.
        QPointer<QQuickItem> pair;
        const auto offered = [&] {
            int n = 0;
            for (QQuickItem* b : itemsNamed(h.window()->contentItem(), "pairButton"))
                n += b->isVisible();
            return n;
        };
        ASSERT_TRUE(Wait::until(
            [&] {
                for (QQuickItem* b : itemsNamed(h.window()->contentItem(), "pairButton"))
                    if (b->isVisible() && b->isEnabled()) pair = b;
                return pair != nullptr;
            },
            15000))
            << page.discovery()->status().toStdString();
        h.settle();
        clickItem(h, findItem(h.window()->contentItem(), "scanStatus"));
        QQuickItem* card = findItem(h.window()->contentItem(), "sheetCard");
        ASSERT_NE(card, nullptr);
        clickItem(h, card, QPointF(card->width() - 6, card->height() / 2));
        EXPECT_TRUE(page.showAddPanel());
        const int offeredBefore = offered();
        clickItem(h, pair);
        EXPECT_TRUE(page.showAddPanel()) << "Pair closed the panel";
        EXPECT_FALSE(page.discovery()->pairingAddress().isEmpty() &&
                     page.discovery()->finishedName().isEmpty());
        // The pairing goes on with the panel open; once done, the row offers nothing more to pair.
        ASSERT_TRUE(Wait::until([&] { return !page.discovery()->finishedName().isEmpty(); }, 5000))
            << page.discovery()->status().toStdString();
        // The row follows once the device list is read again after the pairing.
        EXPECT_TRUE(Wait::until(
            [&] { return (!pair || !pair->isVisible()) && offered() == offeredBefore - 1; }, 5000))
            << "a paired device still offers Pair";
        EXPECT_TRUE(page.showAddPanel());
        EXPECT_EQ(root->property("taps").toInt(), 0);
        QTest::mouseClick(h.window(), Qt::LeftButton, {}, {10, 10});
        h.settle();
        EXPECT_FALSE(page.showAddPanel());
        EXPECT_FALSE(page.discovery()->scanning());
        EXPECT_EQ(root->property("taps").toInt(), 0);
        // Escape is the close button too.
        page.openAddPanel();
        h.settle();
        QTest::keyClick(h.window(), Qt::Key_Escape);
        h.settle();
        EXPECT_FALSE(page.showAddPanel());
    }
    // An interrupt lets the stand-in take its bus and BlueZ down with it.
    ::kill(pid_t(mock.processId()), SIGINT);
    if (!mock.waitForFinished(5000)) mock.kill();
}

// With no settings program the button says so in the panel's status line.
TEST(BluetoothViews, OpenSettingsWithoutAProgramSaysSo) {
    BluetoothPage::Options o = fixed({});
    o.openSettings = [] { return false; };
    BluetoothPage page(o);
    QmlHarness h;
    h.engine().rootContext()->setContextProperty("testPage", &page);
    QQuickItem* root = h.load("import QtQuick\nimport Rurodida\nAddDevicePanel { width: 640; height: 480; "
                              "page: testPage }",
                              {640, 480});
    ASSERT_NE(root, nullptr);
    page.openAddPanel();
    h.settle();
    clickItem(h, findItem(root, "openSettingsButton"));
    EXPECT_TRUE(page.showAddPanel());
    QQuickItem* status = findItem(root, "scanStatus");
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->isVisible());
    EXPECT_EQ(
        status->property("text").toString(),
        "No Bluetooth settings program is installed here, so the system's Bluetooth settings can't open.");
}

// A pairing BlueZ finishes only after the panel closed was abandoned: it is cancelled and the
// device is not made trusted.
TEST(BluetoothViews, APairingFinishedAfterClosingIsNotTrusted) {
    QProcess mock;
    mock.start(QFileInfo(qEnvironmentVariable("RURODIDA_FIXTURES") + "/../../scripts/mock-bluetooth")
                   .absoluteFilePath(),
               {});
    ASSERT_TRUE(mock.waitForStarted(5000) && mock.waitForReadyRead(10000))
        << "the BlueZ stand-in (python3-dbusmock) never answered";
    const QByteArray address = mock.readLine().trimmed();
    ASSERT_TRUE(address.startsWith("unix:"));
    qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);
    {
        const QString speaker = "/org/bluez/hci0/dev_F4_73_35_12_AB_20";
        QDBusConnection bus = QDBusConnection::systemBus();
        BluetoothPage page(fixed({}));
        QmlHarness h;
        h.engine().rootContext()->setContextProperty("testPage", &page);
        QQuickItem* root =
            h.load("import QtQuick\nimport Rurodida\nAddDevicePanel { page: testPage }", {900, 700});
        ASSERT_NE(root, nullptr) << h.warnings().join('\n').toStdString();
        page.openAddPanel();
        QQuickItem* pair = nullptr;
        ASSERT_TRUE(Wait::until(
            [&] {
                for (QQuickItem* b : itemsNamed(h.window()->contentItem(), "pairButton"))
                    if (b->isVisible() && b->isEnabled()) pair = b;
                return pair != nullptr;
            },
            15000));
        // This speaker takes a while to answer, long enough for the user to give up.
        QDBusMessage slow =
            QDBusMessage::createMethodCall("org.bluez", speaker, "org.freedesktop.DBus.Mock", "AddMethod");
        slow
            << "org.bluez.Device1"
            << "Pair"
            << ""
            << ""
            << "import time\ntime.sleep(1.5)\nself.props['org.bluez.Device1']['Paired'] = dbus.Boolean(True)";
        ASSERT_EQ(bus.call(slow).type(), QDBusMessage::ReplyMessage);
        h.settle();
        clickItem(h, pair);
        clickItem(h, findItem(h.window()->contentItem(), "doneButton"));
        EXPECT_FALSE(page.showAddPanel());
        const auto property = [&](const char* name) {
            QDBusMessage get = QDBusMessage::createMethodCall("org.bluez", speaker,
                                                              "org.freedesktop.DBus.Properties", "Get");
            get << "org.bluez.Device1" << QString(name);
            return bus.call(get).arguments().value(0).value<QDBusVariant>().variant().toBool();
        };
        ASSERT_TRUE(Wait::until([&] { return property("Paired"); }, 5000));
        h.settle();
        EXPECT_FALSE(property("Trusted"));
        QDBusMessage calls =
            QDBusMessage::createMethodCall("org.bluez", speaker, "org.freedesktop.DBus.Mock", "GetCalls");
        const QDBusArgument list = bus.call(calls).arguments().value(0).value<QDBusArgument>();
        QStringList methods;
        list.beginArray();
        while (!list.atEnd()) {
            quint64 when = 0;
            QString method;
            QDBusVariant args;
            list.beginStructure();
            list >> when >> method;
            list.endStructure();
            methods << method;
        }
        list.endArray();
        EXPECT_TRUE(methods.contains("CancelPairing")) << methods.join(',').toStdString();
    }
    ::kill(pid_t(mock.processId()), SIGINT);
    if (!mock.waitForFinished(5000)) mock.kill();
}

// Device cards walked by keys: one Tab stop for the cards, Down to the second, Return unfolds
// its details, with no pointer event.
TEST(BluetoothViews, CardsWalkedByKeys) {
    BluetoothPage page(fixed({dev("Kb", "AA:BB:CC:DD:EE:01", true, {{"Battery", 60}}),
                              dev("Mouse", "AA:BB:CC:DD:EE:02", true, {{"Battery", 40}})}));
    page.reload();
    QTest::qWait(30);
    QmlHarness h;
    h.engine().rootContext()->setContextProperty("testPage", &page);
    QQuickItem* root =
        h.load("import QtQuick\nimport QtQuick.Layouts\nimport Rurodida\n"
               "ColumnLayout { id: cards; width: 460; objectName: \"cards\"\n"
               "RowKeys.enabled: true; RowKeys.nested: true\n"
               "Repeater { model: testPage.devices\n"
               "DeviceCard { required property var modelData; page: testPage; device: modelData; "
               "list: cards; Layout.fillWidth: true } } }",
               {480, 700});
    ASSERT_NE(root, nullptr) << h.warnings().join('\n').toStdString();
    h.settle();
    for (int i = 0; i < 20 && !(root->hasActiveFocus() && h.window()->activeFocusItem() == root); ++i) {
        QTest::keyClick(h.window(), Qt::Key_Tab);
        h.settle();
    }
    ASSERT_EQ(h.window()->activeFocusItem(), root);
    QTest::keyClick(h.window(), Qt::Key_Down);
    QTest::keyClick(h.window(), Qt::Key_Return);
    ASSERT_TRUE(Wait::until([&] { return itemsNamed(root, "deviceDetails").size() == 1; }));
    const QVariantList devices = page.devicesList();
    ASSERT_EQ(devices.size(), 2);
    EXPECT_FALSE(devices[0].toMap().value("expanded").toBool());
    EXPECT_TRUE(devices[1].toMap().value("expanded").toBool()) << "the second card unfolded";
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}
