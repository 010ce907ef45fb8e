// The Alerts screen on a desktop whose session bus has no notification service: a test
// notification reaches no one, and the screen says that, not that notifications were turned off.
#include "Core/Alerts/AlertEngine.h"
#include "Tests/Support/PrivateBus.h"
#include "Tests/Support/QmlHarness.h"
#include "Views/Style/ModuleFiles.h"

#include <gtest/gtest.h>

TEST(AlertsView, ATestNotificationWithNoServiceSaysNoneAnswers) {
    PrivateBus bus;
    if (bus.address.isEmpty()) GTEST_SKIP() << "no dbus-daemon";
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
