// The Network page's state: the developers' dump once per opening with one line per details
// cycle, and the cards' waiting texts giving way once the first readings are in.
#include "Views/Network/NetworkPageModel.h"
#include "Tests/Support/Wait.h"

#include "Core/Base/Settings.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Core/Network/ConnectionSampler.h"
#include "Core/Processes/AppNetworkMonitor.h"

#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
int occurrences(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}
} // namespace

TEST(NetworkPageModel, NetDebugDumpsOncePerOpeningThenOneLinePerCycle) {
    Settings::shared().set("netDebug", true);
    testing::internal::CaptureStdout();
    {
        NetworkPageModel page;
        page.appear();
        auto* cycle = page.findChild<QTimer*>("detailsCycle");
        ASSERT_NE(cycle, nullptr);
        cycle->start(40); // a 15-second cycle, sped up
        QTest::qWait(300);
        page.disappear();
        QThreadPool::globalInstance()->waitForDone();
    }
    const std::string out = testing::internal::GetCapturedStdout();
    Settings::shared().set("netDebug", false);
    EXPECT_EQ(occurrences(out, "--- Rurodida network dump ---"), 1) << out;
    EXPECT_GE(occurrences(out, "netDebug: interval="), 2) << out;
}

// Whatever this machine carries, once the first connection listing and the first per-app
// measurement are in, no card still says it is waiting.
TEST(NetworkPageModel, WaitingTextsEndWithTheFirstReadings) {
    NetworkPageModel page;
    page.appear();
    AppNetworkMonitor* apps = SystemMonitor::shared().appNetwork();
    ASSERT_NE(apps, nullptr);
    ASSERT_TRUE(
        Wait::until([&] { return ConnectionSampler::shared().sampled() && apps->measured(); }, 15000));
    ASSERT_TRUE(Wait::until(
        [&] { return page.usage()->usageEmpty() != "Reading this computer's network connections…"; }, 5000));
    QTest::qWait(50);
    EXPECT_FALSE(page.apps()->appsMeasuring());
    EXPECT_NE(page.connections()->connectionSummary(), "Looking…");
    EXPECT_NE(page.connections()->connectionMessage(), "Reading the list of connections…");
    page.disappear();
}
