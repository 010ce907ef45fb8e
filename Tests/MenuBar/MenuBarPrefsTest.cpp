// The menu-bar settings: the item order, the presets and the main popover's hidden rows.
#include "Core/MenuBar/MenuBarPrefs.h"
#include "Core/Base/Settings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
using M = MenuMetric;

// No defaults are registered on these settings, so a key that a test has not written holds
// nothing. The folder is declared first because the settings take their path from it.
class MenuBarPrefsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Settings s{dir.filePath("settings.json")};
};

struct OrderCase {
    const char* stored;
    QList<MenuMetric> expected;
};

TEST_F(MenuBarPrefsTest, OrderedPutsTheStoredOrderFirstAndDropsRepeatsAndStrangers) {
    // The result is a full list: the stored names come first, then the remaining metrics in the
    // order of allCases. With "network,cpu" the other seven follow those two. Pieces are not
    // trimmed, so " memory" is skipped and memory takes its place among the rest.
    const OrderCase cases[] = {
        {"network,cpu",
         {M::network, M::cpu, M::memory, M::gpu, M::cpuTemp, M::battery, M::disk, M::ssdTemp, M::fans}},
        // An empty piece and a name of no metric are skipped; " memory" is no metric either.
        {"cpu,,nope, memory", MenuMetrics::allCases()},
        // A repeat would make two items of one identity.
        {"fans,cpu,fans",
         {M::fans, M::cpu, M::memory, M::gpu, M::cpuTemp, M::network, M::battery, M::disk, M::ssdTemp}},
        {"", MenuMetrics::allCases()},
    };
    for (const auto& c : cases) {
        s.set("menubar.order", QString::fromUtf8(c.stored));
        EXPECT_EQ(MenuBarPrefs::ordered(s), c.expected) << c.stored;
    }
    s.remove("menubar.order");
    EXPECT_EQ(MenuBarPrefs::ordered(s), MenuMetrics::allCases());
    MenuBarPrefs::setOrder({M::disk, M::cpu}, s);
    // Stores just the metrics it was given; the missing ones are filled in when the order is read.
    EXPECT_EQ(s.string("menubar.order"), "disk,cpu");
}

TEST_F(MenuBarPrefsTest, PresetsWriteTheirRowAndEveryEnableKey) {
    // These three values differ from what the presets might write, so the checks below can tell a
    // key that was overwritten from one that was left alone.
    s.set("menubar.style", "compact");
    s.set("menubar.graph", false);
    s.set("menubar.fans", true);
    MenuBarPrefs::applyPreset("graphs", s);
    EXPECT_EQ(s.string("menubar.mode"), "separate");
    EXPECT_EQ(s.string("menubar.itemStyle"), "graph");
    EXPECT_EQ(s.string("menubar.style"), "compact"); // left as it was
    EXPECT_FALSE(s.boolean("menubar.graph"));
    EXPECT_FALSE(s.boolean("menubar.fans"));
    // Goes through every metric, so one that is left on by mistake fails as well as one that is
    // missing.
    for (M m : MenuMetrics::allCases())
        EXPECT_EQ(MenuBarPrefs::enabled(m, s), m == M::cpu || m == M::memory || m == M::network);

    MenuBarPrefs::applyPreset("detailed", s);
    EXPECT_EQ(s.string("menubar.mode"), "combined");
    // Unlike the graphs preset, this one does write the style and the graph setting, replacing the
    // values stored at the start.
    EXPECT_EQ(s.string("menubar.style"), "stacked");
    EXPECT_TRUE(s.boolean("menubar.graph"));
    EXPECT_TRUE(s.boolean("menubar.disk"));
    EXPECT_FALSE(s.boolean("menubar.ssdtemp"));

    // Custom (or any other name) stores only the name.
    const QStringList before = s.storedKeys();
    const QVariant mode = s.object("menubar.mode");
    MenuBarPrefs::applyPreset("custom", s);
    EXPECT_EQ(s.string("menubar.preset"), "custom");
    EXPECT_EQ(s.object("menubar.mode"), mode);
    EXPECT_TRUE(s.boolean("menubar.disk"));
    EXPECT_EQ(s.storedKeys().size(), before.size() + (before.contains("menubar.preset") ? 0 : 1));
}

TEST_F(MenuBarPrefsTest, HiddenRowsStaySortedAndAreMatchedExactly) {
    MenuBarPrefs::setRow("CPU", false, s); // showing with nothing stored stores empty text
    // The key list is needed here because a missing key and an empty text would both read as "".
    EXPECT_TRUE(s.storedKeys().contains("popover.hiddenRows"));
    EXPECT_EQ(s.string("popover.hiddenRows"), "");
    // Deliberately out of order: adding GPU rewrites the whole list sorted and does not just
    // append to it.
    s.set("popover.hiddenRows", "SSD,Fans");
    MenuBarPrefs::setRow("GPU", true, s);
    EXPECT_EQ(s.string("popover.hiddenRows"), "Fans,GPU,SSD");
    EXPECT_TRUE(MenuBarPrefs::isRowHidden("GPU", s));
    // Row names are case-sensitive.
    EXPECT_FALSE(MenuBarPrefs::isRowHidden("gpu", s));
    MenuBarPrefs::setRow("Fans", false, s);
    EXPECT_EQ(s.string("popover.hiddenRows"), "GPU,SSD");
    MenuBarPrefs::setRow("GPU", true, s); // no duplicates
    EXPECT_EQ(s.string("popover.hiddenRows"), "GPU,SSD");
}

TEST_F(MenuBarPrefsTest, ModeAndMetricTable) {
    // With nothing stored the mode counts as combined, and "Separate" with a capital does too.
    EXPECT_FALSE(MenuBarPrefs::separate(s));
    s.set("menubar.mode", "Separate");
    EXPECT_FALSE(MenuBarPrefs::separate(s));
    s.set("menubar.mode", "separate");
    EXPECT_TRUE(MenuBarPrefs::separate(s));
    // Enable keys are in lower case while raw names keep their capitals. The lookup by raw name is
    // exact, so the end of an enable key cannot be used in its place: "cputemp" finds nothing.
    EXPECT_EQ(MenuMetrics::enableKey(M::cpuTemp), "menubar.cputemp");
    EXPECT_EQ(MenuMetrics::enableKey(M::ssdTemp), "menubar.ssdtemp");
    EXPECT_EQ(MenuMetrics::fromRawValue("cpuTemp"), M::cpuTemp);
    EXPECT_EQ(MenuMetrics::fromRawValue("cputemp"), std::nullopt);
    EXPECT_EQ(MenuMetrics::section(M::fans), Section(Section::sensors));
    // The fans have no registered default: off until switched on.
    EXPECT_FALSE(MenuBarPrefs::enabled(M::fans, s));
}
} // namespace
