// The Bluetooth screen over a BlueZ stand-in (python-dbusmock's bluez5 template) on a private bus
// that is this process's system bus: a lone device card keeps a column's width, and the power
// question, asked with the keyboard at the foot of the page, opens in sight.
#include "Core/Bluetooth/BluetoothPage.h"
#include "Tests/Support/PrivateBus.h"
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {
class BluetoothScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(bus.address.isEmpty()) << "no private bus: dbus-daemon did not start";
        // Comes before the first systemBus() call below, because Qt opens that connection once and
        // keeps it for the life of the process.
        bus.becomeSystemBus();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SYSTEM_BUS_ADDRESS", bus.address);
        mock.setProcessEnvironment(env);
        mock.setStandardOutputFile(QProcess::nullDevice());
        mock.start("/usr/bin/python3", {"-m", "dbusmock", "--system", "--template", "bluez5"});
        // The name on the bus shows that the template is serving; the calls that follow would fail
        // against a process that is still starting.
        ASSERT_TRUE(Wait::until([] {
            return QDBusConnection::systemBus().interface()->isServiceRegistered("org.bluez").value();
        })) << "the BlueZ stand-in (python3-dbusmock) never answered";
        call("/", "org.bluez.Mock", "AddAdapter", {"hci0", "rurodida-test"});
        const QString address = "F4:73:35:12:AB:01";
        call("/", "org.bluez.Mock", "AddDevice", {"hci0", address, "Desk Keyboard"});
        call("/", "org.bluez.Mock", "PairDevice", {"hci0", address, 0x540});
        call("/org/bluez/hci0/dev_" + QString(address).replace(':', '_'), "org.freedesktop.DBus.Mock",
             "UpdateProperties", {"org.bluez.Device1", QVariantMap{{"Connected", true}}});
    }
    void TearDown() override {
        mock.terminate();
        // No second wait is needed: the QProcess destructor waits for a process that is still
        // ending.
        if (!mock.waitForFinished(3000)) mock.kill();
    }
    // The reply is dropped, so a setup call that failed shows up in the test as a device count
    // that never reaches one.
    static void call(const QString& path, const QString& iface, const QString& member,
                     const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall("org.bluez", path, iface, member);
        m.setArguments(args);
        QDBusConnection::systemBus().call(m, QDBus::Block, 10000);
    }
    PrivateBus bus;
    // Declared after the bus and so destroyed before it, which keeps the bus up until its client
    // is gone.
    QProcess mock;
};

// The item's rectangle in scene coordinates, so that items nested at different depths can be
// compared with the window.
QRectF box(QQuickItem* i) {
    return i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
}
} // namespace

TEST_F(BluetoothScreen, ALoneCardKeepsAColumnAndThePowerQuestionOpensInSight) {
    QmlHarness h;
    QQuickItem* root = h.load("import QtQuick\nimport Rurodida\nDevicesView {}", {1100, 560});
    ASSERT_NE(root, nullptr) << h.warnings().join('\n').toStdString();
    auto* page = root->property("page").value<BluetoothPage*>();
    ASSERT_NE(page, nullptr);
    // The page reads the devices after loading, so both the keyboard and the adapter have to be
    // waited for.
    ASSERT_TRUE(Wait::until([&] { return page->deviceCount() == 1 && page->adapterPresent(); }));
    h.settle();
    QQuickItem* card = nullptr;
    // Looked up again on each pass, because the card may not exist yet when the count is already
    // right; value(0) gives null on an empty list.
    ASSERT_TRUE(Wait::until([&] {
        card = itemsNamed(root, "deviceCard").value(0);
        return card && card->isVisible();
    }));
    QQuickItem* list = itemsNamed(root, "deviceList").value(0);
    ASSERT_NE(list, nullptr);
    // Half the list after a gap of 16, with one pixel allowed for rounding: in a list 1000 wide
    // the card may take up to 493.
    EXPECT_LE(card->width(), (list->width() - 16) / 2 + 1) << "one card of " << list->width();

    // The switch is reached with Tab, as the page scrolls to it, and pressed with Space.
    QQuickItem* power = itemsNamed(root, "powerButton").value(0);
    ASSERT_NE(power, nullptr);
    // The limit of 60 presses ends the loop if Tab never reaches the switch; the assertion after
    // it then reports that.
    for (int i = 0; i < 60 && !power->hasActiveFocus(); ++i) {
        QTest::keyClick(h.window(), Qt::Key_Tab);
        h.settle();
    }
    ASSERT_TRUE(power->hasActiveFocus());
    QTest::keyClick(h.window(), Qt::Key_Space);
    QQuickItem* question = itemsNamed(root, "powerConfirm").value(0);
    ASSERT_NE(question, nullptr);
    ASSERT_TRUE(Wait::until([&] { return question->isVisible(); }));
    QQuickItem* cancel = itemsNamed(root, "powerCancel").value(0);
    ASSERT_NE(cancel, nullptr);
    const QRectF window(0, 0, h.window()->width(), h.window()->height());
    // Visible is not enough, as an item scrolled out of sight still counts as visible. The whole
    // question has to lie inside the window, and settling on each pass gives the page time to
    // scroll.
    ASSERT_TRUE(Wait::until([&] {
        h.settle();
        return window.contains(box(question));
    })) << "the question at "
        << box(question).y() << ".." << box(question).bottom() << " of " << window.height();
    // The focus must already be on Cancel, because the Space below goes to whatever holds it and
    // should close the question without switching anything.
    EXPECT_TRUE(cancel->hasActiveFocus());
    QTest::keyClick(h.window(), Qt::Key_Space);
    ASSERT_TRUE(Wait::until([&] { return !question->isVisible(); }));
    EXPECT_TRUE(page->controllerMap().value("on").toBool()) << "Cancel switched nothing";
}
