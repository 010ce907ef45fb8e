// The Alerts screen on a desktop whose session bus has no notification service: a test
// notification reaches no one, and the screen says that, not that notifications were turned off.
#include "Core/Alerts/AlertEngine.h"
#include "Tests/Support/MonitorFixtures.h"
#include "Tests/Support/PrivateBus.h"
#include "Tests/Support/QmlHarness.h"
#include "Views/Style/ModuleFiles.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

TEST(AlertsView, ATestNotificationWithNoServiceSaysNoneAnswers) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "no private bus: dbus-daemon did not start";
    // Before anything opens the session bus: this one has no notification service on it.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address.toUtf8());
    QmlHarness h;
    QQuickItem* root = h.loadUrl(ModuleFiles::url("Alerts/AlertsView"), {900, 800});
    ASSERT_NE(root, nullptr) << h.warnings().join('\n').toStdString();
    h.settle();
    clickItem(h, findItem(root, "sendTest"));
    h.settle();
    QQuickItem* card = findItem(root, "noServiceCard");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(findItem(root, "noServiceText")->property("text").toString(),
              "No notification service is answering on this desktop, so notifications can't be shown.");
    EXPECT_EQ(AlertEngine::shared().events().value(0).ruleID, "test") << "the test is still in the history";
}

// The Bluetooth battery rule names Apple's earbuds only on Apple hardware; elsewhere it names
// the kind of device.
TEST(AlertsView, TheEarbudsRuleNamesTheMakerOnlyOnItsHardware) {
    for (const bool apple : {false, true}) {
        SCOPED_TRACE(apple ? "Apple hardware" : "other hardware");
        QTemporaryDir machine;
        ASSERT_TRUE(writeFixture(machine.filePath("sys/class/dmi/id/sys_vendor"),
                                 apple ? "Apple Inc.\n" : "Framework\n"));
        ScopedRoots roots(machine.path());
        QmlHarness h;
        QQuickItem* root = h.loadUrl(ModuleFiles::url("Alerts/AlertsView"), {900, 2400});
        ASSERT_NE(root, nullptr) << h.warnings().join('\n').toStdString();
        h.settle();
        QStringList details;
        for (QQuickItem* t : itemsNamed(root, "ruleDetail"))
            details << t->property("text").toString();
        const QString all = details.join('\n');
        EXPECT_EQ(all.contains("AirPods, mouse or keyboard drops below this level."), apple)
            << all.toStdString();
        EXPECT_EQ(all.contains("Earbuds, mouse or keyboard drops below this level."), !apple)
            << all.toStdString();
    }
}
