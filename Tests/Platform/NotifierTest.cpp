/*
 * Plays a click on a desktop notification from end to end over a private D-Bus, with a fake
 * service and the notifier on two separate connections. Posting calls the fake's Notify, whose
 * returned id comes back through the posted signal. The test then emits ActionInvoked with that id
 * and expects the clicked signal to carry the rule name given to post. Events arrive through the
 * Qt event loop, so each step waits on a signal spy before its results are checked.
 */
#include "Platform/Desktop/Notifier.h"
#include "Tests/Support/PrivateBus.h"

#include <gtest/gtest.h>

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QSignalSpy>

// A stand-in for the desktop's notification service on a private bus.
class FakeNotifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    QString summary, body;
    QStringList actions;
    QVariantMap hints;
    // Raised before it is returned, so the first notification gets id 42.
    uint next = 41;

public slots:
    uint Notify(const QString&, uint, const QString&, const QString& s, const QString& b,
                const QStringList& a, const QVariantMap& h, int) {
        summary = s;
        body = b;
        actions = a;
        hints = h;
        return ++next;
    }
};

namespace {

// Returns as soon as one signal is in, or after ms / 20 rounds of 20 ms (100 rounds by default).
// Running out of time is not reported, so callers assert the count afterwards.
void spin(QSignalSpy& spy, int ms = 2000) {
    for (int i = 0; i < ms / 20 && spy.isEmpty(); ++i)
        spy.wait(20);
}
} // namespace

TEST(Notifier, ClickCarriesTheRuleBack) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "no private bus: dbus-daemon did not start";
    QDBusConnection service = QDBusConnection::connectToBus(bus.address, "service");
    QDBusConnection client = QDBusConnection::connectToBus(bus.address, "client");
    ASSERT_TRUE(service.isConnected() && client.isConnected());

    Notifier none(client);
    EXPECT_FALSE(none.available());
    none.post("t", "b", "cpuHot"); // no service yet: nothing happens, nothing fails

    FakeNotifications fake;
    // The object goes up before the name is claimed, so whoever sees the service can already call
    // it.
    ASSERT_TRUE(
        service.registerObject("/org/freedesktop/Notifications", &fake, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(service.registerService("org.freedesktop.Notifications"));

    Notifier n(client);
    EXPECT_TRUE(n.available());
    QSignalSpy posted(&n, &Notifier::posted);
    QSignalSpy clicked(&n, &Notifier::clicked);
    n.post("CPU is hot", "92 °C for two minutes", "cpuHot");
    spin(posted);
    ASSERT_EQ(posted.count(), 1);
    const uint id = posted[0][0].toUInt();
    EXPECT_EQ(fake.summary, "CPU is hot");
    EXPECT_EQ(fake.body, QString::fromUtf8("92 °C for two minutes"));
    EXPECT_TRUE(fake.actions.contains("default"));
    EXPECT_EQ(fake.hints.value("desktop-entry").toString(), "rurodida");

    auto invoke = [&](uint which) {
        QDBusMessage sig = QDBusMessage::createSignal("/org/freedesktop/Notifications",
                                                      "org.freedesktop.Notifications", "ActionInvoked");
        sig << which << QString("default");
        service.send(sig);
    };
    // Sent first on the same connection, so it has been delivered by the time the click on id
    // arrives, and the count of one covers it too.
    invoke(id + 100); // another application's notification
    invoke(id);
    spin(clicked);
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].toString(), "cpuHot");
    invoke(id); // answered once only
    // Nothing is expected here, so the full 200 ms pass to give a second answer time to show up.
    clicked.wait(200);
    EXPECT_EQ(clicked.count(), 1);

    // Qt keeps connections by name for the whole process; dropping the names lets a later
    // connectToBus under them start afresh.
    QDBusConnection::disconnectFromBus("service");
    QDBusConnection::disconnectFromBus("client");
}

#include "NotifierTest.moc"
