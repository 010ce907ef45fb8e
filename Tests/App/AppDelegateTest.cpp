#include "App/AppDelegate.h"
#include "App/AppShell.h"
#include "App/MainWindowController.h"
#include "Core/Base/Settings.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Tests/Support/LaunchedShell.h"
#include "Tests/Support/Wait.h"

#include <gtest/gtest.h>

#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {
// One shell for the process, launched as a plain start would; the monitor's own timer is set so
// far apart that only the launch's first sample comes from it.
AppDelegate& shell() {
    return launchedShell([] { Settings::shared().set(SettingKey::refreshInterval, 3600); });
}
} // namespace

TEST(AppDelegate, EachBurstOfPublishedReadingsRedrawsOnce) {
    shell();
    SystemMonitor& m = SystemMonitor::shared();
    ASSERT_TRUE(Wait::until([&] { return m.hasSampled(); }, 10000));
    QTest::qWait(200); // the first sample's own redraw is over

    // A redraw shows as the sidebar's badges announcing their new values.
    QSignalSpy live(AppShell::shared().sidebar(), &QAbstractItemModel::dataChanged);
    SystemMonitor::Readings r;
    r.cpu.total = 0.42;
    for (int i = 0; i < 5; ++i)
        m.publish(r);
    EXPECT_EQ(live.count(), 0) << "never inside the publishing step";
    ASSERT_TRUE(live.wait(2000));
    QTest::qWait(150);
    EXPECT_EQ(live.count(), 1);

    // The SSD page's own reading counts as live state too.
    SSDInfo ssd;
    ssd.percentageUsed = 7;
    m.setSsds({ssd});
    EXPECT_TRUE(live.wait(2000));
}

TEST(AppDelegate, QuitKeepsTheWindowFrameOnce) {
    AppDelegate& d = shell();
    const char* key = "window.frame.RurodidaMain";
    d.showMain(std::nullopt);
    QQuickWindow* w = d.windows().window();
    ASSERT_NE(w, nullptr);
    w->setPosition(30, 40);
    d.applicationWillTerminate();
    EXPECT_TRUE(Settings::shared().string(key).startsWith("30,40,"))
        << Settings::shared().string(key).toStdString();

    // Quitting runs its sequence once, however often the application announces it.
    Settings::shared().remove(key);
    d.applicationWillTerminate();
    EXPECT_FALSE(Settings::shared().contains(key));
}
