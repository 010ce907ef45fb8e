// The main popover's metric rows: which rows, their texts and the disk bar's colours.
#include "Core/MenuBar/PopoverRows.h"
#include "Core/Base/SettingDefaults.h"
#include "Core/Base/Settings.h"
#include "Tests/Support/MenuBarFixtures.h"

#include <gtest/gtest.h>

namespace {
// Reduces the rows to their titles, so one comparison checks which rows are present and in what
// order.
QStringList titles(const QList<PopoverRow>& rows) {
    QStringList out;
    for (const PopoverRow& r : rows)
        out << r.title;
    return out;
}

// Removes the hidden rows from the shared settings before each test, since a leftover value would
// drop rows and shift the indexes the tests use.
class PopoverRowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingDefaults::registerDefaults();
        Settings::shared().remove("popover.hiddenRows");
    }
    SystemMonitor::Readings r = menuBarReadings();
};

TEST_F(PopoverRowsTest, RowsFollowTheHardwareAndTheHiddenSetting) {
    SystemMonitor m;
    m.publish(r);
    EXPECT_EQ(titles(PopoverRows::rows(m, Settings::shared())),
              (QStringList{"CPU", "Memory", "Network", "Disk", "Battery", "GPU", "SSD", "Fans"}));
    // The setting is a comma-separated list of titles. Its own order does not matter: Fans is
    // named before Memory here, and the remaining rows keep their places.
    Settings::shared().set("popover.hiddenRows", "Fans,Memory");
    EXPECT_EQ(titles(PopoverRows::rows(m, Settings::shared())),
              (QStringList{"CPU", "Network", "Disk", "Battery", "GPU", "SSD"}));
    // The second half reads the same shared settings, so Memory would still be missing below
    // without this.
    Settings::shared().remove("popover.hiddenRows");

    SystemMonitor bare;
    SystemMonitor::Readings b = r;
    b.battery = {};
    b.gpus.clear();
    // The drive list is present but empty, which must hide the SSD row just as an empty fan list
    // hides the Fans row.
    b.ssds = QList<SSDInfo>{};
    b.sensors.fans.clear();
    bare.publish(b);
    const auto rows = PopoverRows::rows(bare, Settings::shared());
    EXPECT_EQ(titles(rows), (QStringList{"CPU", "Memory", "Network", "Disk"}));
    EXPECT_EQ(rows[0].value, "42% · 61 °C");
    EXPECT_EQ(rows[1].value, "8.66 GB · Normal");
    EXPECT_EQ(rows[2].value, "↓ 1.2 MB/s  ↑ 340 KB/s");
    EXPECT_EQ(rows[3].value, "130 GB free");
}

TEST_F(PopoverRowsTest, Texts) {
    SystemMonitor m;
    m.publish(r);
    // The indexes below rely on the full row order checked in the test above: 5 is GPU and 7 is
    // Fans.
    const auto rows = PopoverRows::rows(m, Settings::shared());
    EXPECT_EQ(rows[5].value, "70%");
    EXPECT_EQ(rows[7].value, "1800 rpm · 0 rpm");
    SSDInfo ssd;
    ssd.temperature = 38;
    EXPECT_EQ(PopoverRows::ssdValue(ssd), "100% life · 38°C · Like New");
    ssd.percentageUsed = 120;
    EXPECT_TRUE(PopoverRows::ssdValue(ssd).startsWith("0% life"));

    BatteryInfo b = r.battery;
    // 95 minutes are split into 1 h and 35 min.
    b.timeRemaining = 95;
    EXPECT_EQ(PopoverRows::batterySummary(b), "80% · health 90% · 212 cycles · 1h 35m left");
    b.isCharging = b.isPluggedIn = true;
    // A negative time to full counts as unknown, so the summary ends after the cycles instead of
    // giving a finishing time.
    b.timeToFull = -1;
    EXPECT_EQ(PopoverRows::batterySummary(b), "80% · health 90% · 212 cycles");
    b.timeToFull = 30;
    // A fixed clock makes the finishing time predictable: 14:10 plus 30 minutes is 14:40.
    const QDateTime now(QDate(2024, 3, 1), QTime(14, 10));
    EXPECT_EQ(PopoverRows::batterySummary(b, now), "80% · health 90% · 212 cycles · full 14:40");
    b.maxCapacity = 6000;
    EXPECT_TRUE(PopoverRows::batterySummary(b).contains("health 100%"));
    b.designCapacity = 0;
    EXPECT_TRUE(PopoverRows::batterySummary(b).contains("health 0%"));
}

TEST(DiskBarTest, UsedColourAndPurgeable) {
    // Each volume has a total of 100, so the sizes read as percentages. Purgeable is important
    // minus available, not below zero, and used is the total minus free minus purgeable: in the
    // third case 31 - 21 = 10 and 100 - 21 - 10 = 69. The colour follows used / (used +
    // available), so the last case is 12 / 13, about 92.3%, and bad although 88 blocks are free.
    struct Case {
        double available, important, free;
        double used, purgeable;
        Rgb colour;
    };
    const Case cases[] = {
        {20, 20, 20, 80, 0, Palette::warn()},  // exactly 80 % used
        {8, 8, 8, 92, 0, Palette::bad()},      // exactly 92 %
        {21, 31, 21, 69, 10, Palette::good()}, // purgeable space comes out of Used
        {30, 25, 30, 70, 0, Palette::good()},  // less important space than available: no purgeable part
        // Nearly all free blocks kept back for root: 12 used of the 13 the user can fill, as df's Use%.
        {1, 1, 88, 12, 0, Palette::bad()},
    };
    for (const auto& c : cases) {
        VolumeInfo v;
        v.total = 100;
        v.available = c.available;
        v.availableImportant = c.important;
        v.free = c.free;
        const DiskBar bar = PopoverRows::diskBar(v);
        // Each case has a different available size, so printing it tells which one failed.
        EXPECT_EQ(bar.used, c.used) << c.available;
        EXPECT_EQ(bar.purgeable, c.purgeable) << c.available;
        EXPECT_EQ(bar.usedColor, c.colour) << c.available;
    }
    // A volume with nothing filled in must still get a colour, and it is the good one.
    EXPECT_EQ(PopoverRows::diskBar(VolumeInfo{}).usedColor, Palette::good());
}
} // namespace
