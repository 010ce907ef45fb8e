/*
 * Checks the small text, symbol and tone shown beside a sidebar section. Most tests fill a
 * BadgeInputs by hand and pass it to SidebarBadge::of; the last one publishes readings to a
 * SystemMonitor and checks what inputsFrom takes from them. Units come from the shared settings,
 * not from the inputs, so tests that change a unit set it before the call and remove it
 * afterwards.
 */
#include "Core/Navigation/SidebarBadge.h"
#include "Core/Base/Settings.h"
#include "Core/Monitor/SystemMonitor.h"

#include <gtest/gtest.h>

using Tone = SidebarBadge::Tone;

namespace {
BadgeInputs empty() {
    return {};
}
} // namespace

TEST(SidebarBadge, TemperatureColoursFollowCelsius) {
    struct Case {
        double c;
        bool fahrenheit;
        const char* text;
        Tone tone;
    } cases[] = {
        {74.9, false, "75°", Tone::good}, // the text rounds, the colour does not
        {75.0, false, "75°", Tone::warn}, {89.99, false, "90°", Tone::warn}, {90.0, false, "90°", Tone::bad},
        {90.0, true, "194°", Tone::bad},  {74.9, true, "167°", Tone::good},  {-5.0, false, "-5°", Tone::good},
    };
    // The tone is chosen from the unrounded Celsius value, with 75 and 90 belonging to the higher
    // level. So 89.99 reads 90° but is still warn, and 74.9 shown as 167° (166.82 Fahrenheit)
    // stays good.
    for (const auto& c : cases) {
        Settings::shared().set("units.temperature", c.fahrenheit ? "F" : "C");
        BadgeInputs in;
        in.cpuTemp = c.c;
        auto b = SidebarBadge::of(Section::sensors, in);
        EXPECT_EQ(b.text, QString::fromUtf8(c.text)) << c.c;
        EXPECT_EQ(b.tone, c.tone) << c.c;
    }
    Settings::shared().remove("units.temperature");
    EXPECT_TRUE(SidebarBadge::of(Section::sensors, empty()).isEmpty());
}

TEST(SidebarBadge, ReadingsAndWhenTheyAreMissing) {
    BadgeInputs in;
    in.cpuTotal = 0.234;
    // The highest value is shown: 67%, neither the first entry nor the average.
    in.gpuUtilization = {0.1, 0.67, 0.3};
    // Thousands are decimal here: 1500 / 1000 rounds to 2K, whereas 1500 / 1024 would round to 1K.
    in.netDown = 1500;
    in.batteryPresent = true;
    in.batteryPercent = 0.8;
    in.rootAvailableImportant = 123.4e9;
    in.firstSsdPercentageUsed = 7;
    struct Case {
        Section::Case s;
        const char* full;
        // Processor load and network fall back to a zero reading, while the other sections show no
        // text.
        const char* none; // with nothing known
    } cases[] = {
        {Section::performance, "23%", "0%"}, {Section::gpu, "67%", ""},
        {Section::network, "↓2K", "↓0B"},    {Section::battery, "80%", ""},
        {Section::storage, "123 GB", ""},    {Section::ssd, "93%", ""},
        {Section::overview, "", ""},         {Section::settings, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SidebarBadge::of(c.s, in).text, QString::fromUtf8(c.full)) << int(c.s);
        EXPECT_EQ(SidebarBadge::of(c.s, empty()).text, QString::fromUtf8(c.none)) << int(c.s);
        EXPECT_EQ(SidebarBadge::of(c.s, in).tone, Tone::row);
    }
    // The percentage is still 0.8, but without a battery present it must not be shown.
    in.batteryPresent = false;
    EXPECT_TRUE(SidebarBadge::of(Section::battery, in).isEmpty());
}

TEST(SidebarBadge, SsdEnduranceNeverBelowZero) {
    BadgeInputs in;
    // The badge shows what is left, 100 minus the percentage used. A drive can report more than
    // 100 used: 140 would give -40, which is held at 0%.
    for (auto [used, text] : {std::pair{0, "100%"}, {100, "0%"}, {140, "0%"}}) {
        in.firstSsdPercentageUsed = used;
        EXPECT_EQ(SidebarBadge::of(Section::ssd, in).text, text) << used;
    }
}

TEST(SidebarBadge, NetworkFollowsBitMode) {
    Settings::shared().set("units.network", "bits");
    BadgeInputs in;
    // The rate is in bytes, so 250000 times 8 gives the 2.0 million bits shown.
    in.netDown = 250000; // 2 Mb/s
    EXPECT_EQ(SidebarBadge::of(Section::network, in).text, QString::fromUtf8("↓2.0Mb"));
    Settings::shared().remove("units.network");
}

TEST(SidebarBadge, StatusSymbols) {
    BadgeInputs in;
    EXPECT_TRUE(SidebarBadge::of(Section::keepAwake, in).isEmpty());
    EXPECT_TRUE(SidebarBadge::of(Section::alerts, in).isEmpty());
    in.keepAwakeActive = true;
    in.strained = QString("Memory pressure is critical");
    auto awake = SidebarBadge::of(Section::keepAwake, in);
    EXPECT_EQ(awake.symbol, "cup.and.saucer.fill");
    EXPECT_EQ(awake.tone, Tone::upload);
    auto alert = SidebarBadge::of(Section::alerts, in);
    EXPECT_EQ(alert.symbol, "exclamationmark.triangle.fill");
    EXPECT_EQ(alert.tone, Tone::warn);
    EXPECT_EQ(SidebarBadge::colour(Tone::warn, true), Palette::warn(true));
    EXPECT_EQ(SidebarBadge::colour(Tone::bad, false), Palette::bad(false));
    // The row tone has no colour of its own, hence nullopt.
    EXPECT_EQ(SidebarBadge::colour(Tone::row, false), std::nullopt);
}

TEST(SidebarBadge, InputsAreTheMonitorsPublishedReadings) {
    SystemMonitor m;
    BadgeInputs none;
    EXPECT_EQ(SidebarBadge::inputsFrom(m), none) << "nothing published: nothing known";

    SystemMonitor::Readings r;
    r.cpu.total = 0.42;
    r.down = 2048;
    r.gpus = {GPUInfo{"integrated", 0.2, {}}, GPUInfo{"discrete", 0.7, {}}};
    r.sensors.cpuTemp = 81.5;
    r.battery.present = true;
    r.battery.percent = 0.64;
    // The root volume is listed second on purpose: taking the first entry would give 1e9 instead
    // of 5e11.
    VolumeInfo data, root;
    data.availableImportant = 1e9;
    root.isRoot = true;
    root.availableImportant = 5e11;
    r.volumes = QList<VolumeInfo>{data, root};
    // For drives the first entry does count, even though the second is more worn: 12 is expected,
    // not 80.
    SSDInfo first, second;
    first.percentageUsed = 12;
    second.percentageUsed = 80;
    r.ssds = QList<SSDInfo>{first, second};
    m.publish(r);

    BadgeInputs want;
    want.cpuTotal = 0.42;
    want.gpuUtilization = {0.2, 0.7};
    want.cpuTemp = 81.5;
    want.netDown = 2048;
    want.batteryPresent = true;
    want.batteryPercent = 0.64;
    want.rootAvailableImportant = 5e11; // the startup volume, not the first listed
    want.firstSsdPercentageUsed = 12;
    EXPECT_EQ(SidebarBadge::inputsFrom(m), want);
}
