// Each metric's tray reading from a published tick: values, levels, scales and detail rows.
#include "Core/MenuBar/MetricReading.h"
#include "Core/Base/SettingDefaults.h"
#include "Core/Base/Settings.h"
#include "Core/MenuBar/MenuBarText.h"
#include "Tests/Support/MenuBarFixtures.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {
using M = MenuMetric;
using Rows = QList<QPair<QString, QString>>;

// Settings::shared() is one store for the whole process, and several tests here change units or
// switches without putting them back. SetUp therefore removes those three keys before each test,
// so the registered defaults apply whatever the order. A test that sets another key must add it to
// this list.
class MetricReadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingDefaults::registerDefaults();
        for (const char* k : {"units.temperature", "units.network", "menubar.batterytime"})
            Settings::shared().remove(k);
    }
    // Publishes into a new monitor each time, so a second call in the same test has no history
    // from the first. A missing reading fails the expectation and comes back as an empty
    // MetricReading.
    MetricReading read(M metric, const SystemMonitor::Readings& r) {
        SystemMonitor m;
        m.publish(r);
        auto reading = MetricReading::of(metric, m);
        EXPECT_TRUE(reading.has_value());
        return reading.value_or(MetricReading{});
    }
    SystemMonitor::Readings r = menuBarReadings();
};

TEST_F(MetricReadingTest, TemperatureLevelScaleAndUnit) {
    r.sensors.cpuTemp = 94;
    MetricReading t = read(M::cpuTemp, r);
    EXPECT_EQ(t.value, "94°");
    EXPECT_NEAR(*t.level, 0.9, 1e-9);
    EXPECT_EQ(t.historyMax, 100);
    EXPECT_EQ(t.unit(52), "52 °C");
    Settings::shared().set("units.temperature", "F");
    t = read(M::cpuTemp, r);
    // 94 × 9 / 5 + 32 = 201.2, shown without decimals.
    EXPECT_EQ(t.value, "201°");
    EXPECT_NEAR(*t.level, 0.9, 1e-9); // the level stays in °C
    r.sensors.cpuTemp = 104;
    // The scale tops out at 100 for 94 °C but rises with a hotter reading, so a peak of 104 still
    // fits.
    EXPECT_EQ(read(M::cpuTemp, r).historyMax, 104);
}

TEST_F(MetricReadingTest, NetworkInBytesAndBits) {
    MetricReading n = read(M::network, r);
    EXPECT_EQ(n.value, "↓1.2M ↑340K");
    EXPECT_FALSE(n.level);
    EXPECT_EQ(n.detail, (Rows{{"Download", "1.2 MB/s"}, {"Upload", "340 KB/s"}}));
    Settings::shared().set("units.network", "bits");
    // Bytes times eight: 1.2 MB/s becomes 9.6 Mb, and 340 KB/s becomes 2720 Kb, which moves up a
    // unit to 2.7 Mb.
    EXPECT_EQ(read(M::network, r).value, "↓9.6Mb ↑2.7Mb");
    r.down = 12; // 96 bit/s: the formatter's bare count
    r.up = 0;
    EXPECT_EQ(read(M::network, r).value, "↓96b ↑0b");
    // A small history keeps the scale at 1.
    r.down = 0.4;
    EXPECT_EQ(read(M::network, r).historyMax, 1);
}

TEST_F(MetricReadingTest, BatteryValueFollowsTheTimeSwitchOnlyWhileDischarging) {
    r.battery.percent = 0.2;
    Settings::shared().set("menubar.batterytime", true);
    MetricReading b = read(M::battery, r);
    EXPECT_EQ(b.value, "2:15");
    // The battery's level runs against its charge: 20% left gives 1 - 0.2 = 0.8, so a high level
    // means a nearly empty battery.
    EXPECT_NEAR(*b.level, 0.8, 1e-9);
    EXPECT_EQ(b.detail, (Rows{{"Charge", "20%"}, {"Health", "90%"}, {"State", "On battery"}}));
    // The time switch is still on here, yet the value goes back to the percentage because the
    // battery is now charging.
    r.battery.isCharging = true;
    r.battery.isPluggedIn = true;
    EXPECT_EQ(read(M::battery, r).value, "20%");
    Settings::shared().set("menubar.batterytime", false);
    r.battery.isCharging = false;
    // With no design capacity there is nothing to divide by, and the health has to read 0%.
    // isPluggedIn is still true from the step above, which is why the state is "Plugged in"
    // although charging has stopped.
    r.battery.designCapacity = 0;
    b = read(M::battery, r);
    EXPECT_EQ(b.value, "20%");
    EXPECT_EQ(b.detail, (Rows{{"Charge", "20%"}, {"Health", "0%"}, {"State", "Plugged in"}}));
}

TEST_F(MetricReadingTest, DrivesFansAndMemoryEdges) {
    // Wear can be reported beyond 100%. 100 - 130 would be -30, so the life left has to stop at
    // 0%.
    r.ssds->first().percentageUsed = 130;
    MetricReading ssd = read(M::ssdTemp, r);
    EXPECT_EQ(ssd.value, "41°");
    EXPECT_EQ(ssd.detail, (Rows{{"Life left", "0%"}, {"Temperature", "41 °C"}}));

    MetricReading fans = read(M::fans, r);
    EXPECT_EQ(fans.value, "1800");
    // A fan standing still keeps its row in the details, while the tray value shows just 1800.
    EXPECT_EQ(fans.detail, (Rows{{"Fan", "1800 rpm"}, {"Fan", "0 rpm"}}));
    EXPECT_FALSE(fans.level);
    EXPECT_TRUE(fans.history.isEmpty());
    EXPECT_EQ(MenuBarText::wholeRpm(std::numeric_limits<double>::quiet_NaN()), "—");
    EXPECT_EQ(MenuBarText::wholeRpm(INFINITY), "—");

    MetricReading disk = read(M::disk, r);
    EXPECT_EQ(disk.value, "130GB");
    // The level comes from the used space, 380 of 500 = 0.76. It is not the complement of the 130
    // GB shown as free, which would give 0.74.
    EXPECT_NEAR(*disk.level, 380.0 / 500, 1e-9);

    EXPECT_EQ(read(M::gpu, r).value, "70%");
    EXPECT_TRUE(read(M::gpu, r).detail.isEmpty());

    // A total of zero must give 0% and a level of 0, not the result of a division by zero.
    r.memory.total = 0;
    MetricReading mem = read(M::memory, r);
    EXPECT_EQ(mem.value, "0%");
    EXPECT_EQ(*mem.level, 0);
}

TEST_F(MetricReadingTest, MissingHardwareGivesNoReading) {
    SystemMonitor m;
    // Only the CPU load is filled in. Metrics tied to hardware must then return no reading at all,
    // while CPU, memory and network must still return one.
    SystemMonitor::Readings bare;
    bare.cpu.total = 0.1;
    m.publish(bare);
    for (M metric : {M::gpu, M::cpuTemp, M::battery, M::disk, M::ssdTemp, M::fans})
        EXPECT_FALSE(MetricReading::of(metric, m)) << MenuMetrics::rawValue(metric).toStdString();
    for (M metric : {M::cpu, M::memory, M::network})
        EXPECT_TRUE(MetricReading::of(metric, m));
}

TEST(MenuBarTextTest, PressureWords) {
    const std::pair<int, const char*> cases[] = {
        {1, "Normal"}, {2, "Warning"}, {3, "Warning"}, {4, "Critical"}};
    MemorySample mem;
    mem.pressureKnown = true;
    for (auto [level, word] : cases) {
        mem.pressure = level;
        EXPECT_EQ(MenuBarText::pressureWord(mem), word) << level;
    }
    // The known flag outranks the number: level 4 would be "Critical", but reads "Unknown" once
    // the flag is off.
    mem.pressureKnown = false;
    mem.pressure = 4;
    EXPECT_EQ(MenuBarText::pressureWord(mem), "Unknown");
}
} // namespace
