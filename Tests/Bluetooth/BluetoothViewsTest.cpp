// The device card and the add-device panel as drawn: bar colours around the alert level, the
// confirm button held back while an action runs, and closing the panel ending the scan.
#include "Core/Base/Palette.h"
#include "Core/Bluetooth/BluetoothPage.h"
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"

#include <QQmlContext>
#include <gtest/gtest.h>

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

TEST(BluetoothViews, ClosingThePanelStopsTheScan) {
    BluetoothPage page(fixed({}));
    QmlHarness h;
    h.engine().rootContext()->setContextProperty("testPage", &page);
    QQuickItem* root = h.load("import QtQuick\nimport Rurodida\nAddDevicePanel { width: 640; height: 480; "
                              "page: testPage }",
                              {640, 480});
    ASSERT_NE(root, nullptr);
    page.openAddPanel();
    EXPECT_TRUE(page.discovery()->scanning());
    h.settle();
    QQuickItem* done = itemsNamed(root, "doneButton").value(0);
    ASSERT_NE(done, nullptr);
    QTest::mouseClick(h.window(), Qt::LeftButton, {},
                      done->mapToScene({done->width() / 2, done->height() / 2}).toPoint());
    h.settle();
    EXPECT_FALSE(page.showAddPanel());
    EXPECT_FALSE(page.discovery()->scanning());
    EXPECT_TRUE(page.discovery()->pairingAddress().isEmpty());
}
