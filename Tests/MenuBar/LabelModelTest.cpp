// The tray labels as models: which elements each style draws, in which colours and widths.
#include "Core/Base/SettingDefaults.h"
#include "Core/Base/Settings.h"
#include "Core/MenuBar/MenuBarLabel.h"
#include "Core/MenuBar/MenuBarText.h"
#include "Core/Monitor/SystemMonitor.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
using K = LabelElement::Kind;
using M = MenuMetric;
const Rgb black{0, 0, 0};

class LabelModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        SettingDefaults::registerDefaults();
        s.registerDefaults(SettingDefaults::defaults());
        label.tint = black;
        label.cpu = 0.42;
        label.memory = 0.58;
        label.down = 1.2e6;
        label.up = 30e3;
        label.battery.present = true;
        label.battery.percent = 0.8;
        label.battery.timeRemaining = 59;
    }
    void only(std::initializer_list<const char*> keys) {
        for (const QString& k : SettingDefaults::menuItems())
            s.set(k, false);
        for (const char* k : keys)
            s.set(QString::fromLatin1(k), true);
    }
    QStringList texts(const LabelModel& m) {
        QStringList out;
        for (const LabelElement& e : m.elements)
            out << (e.kind == K::symbol     ? "[" + e.symbol + "]"
                    : e.kind == K::miniBars ? "[bars]"
                    : e.top.isEmpty()       ? e.text
                                            : e.top + "/" + e.text);
        return out;
    }
    QTemporaryDir dir;
    Settings s{dir.filePath("settings.json")};
    MenuBarLabel label;
};

TEST_F(LabelModelTest, StyleChoiceFallsBackToStacked) {
    for (const char* style : {"", "bogus", "Stacked"}) {
        s.set("menubar.style", style);
        EXPECT_EQ(label.model(s).spacing, 7) << style;
    }
    s.remove("menubar.style");
    EXPECT_EQ(label.model(s).spacing, 7);
    s.set("menubar.style", "icon");
    label.awake = true;
    EXPECT_EQ(texts(label.model(s)),
              (QStringList{"[gauge.with.dots.needle.67percent]", "[cup.and.saucer.fill]"}));
}

TEST_F(LabelModelTest, CompactTextsAndTheirEdges) {
    s.set("menubar.style", "compact");
    only({"menubar.cpu", "menubar.memory", "menubar.network", "menubar.battery", "menubar.gpu"});
    EXPECT_EQ(texts(label.model(s)), QStringList{"CPU 42%  MEM 58%  ↓1.2M ↑30K  BAT 80%"}); // no GPU reading
    s.set("menubar.batterytime", true);
    EXPECT_TRUE(texts(label.model(s)).last().endsWith("BAT 0:59"));
    label.battery.isCharging = true;
    EXPECT_TRUE(texts(label.model(s)).last().endsWith("CHG 80%"));
    label.battery.isCharging = false;
    label.battery.timeRemaining = 0;
    EXPECT_TRUE(texts(label.model(s)).last().endsWith("BAT 80%"));
    label.battery.present = false;
    EXPECT_FALSE(texts(label.model(s)).last().contains("BAT"));

    only({});
    label.warning = true;
    EXPECT_EQ(texts(label.model(s)),
              (QStringList{"[exclamationmark.triangle.fill]", "[gauge.with.dots.needle.67percent]", ""}));
}

TEST_F(LabelModelTest, StackedColumnsWidthsAndLeadingSymbol) {
    only({"menubar.cpu", "menubar.memory", "menubar.network", "menubar.disk", "menubar.ssdtemp"});
    label.cpuHistory = {0.1, 0.2};
    label.freeDisk = 120e9;
    label.ssdTemp = 41;
    Settings::shared().set("units.temperature", "F");
    const LabelModel m = label.model(s);
    EXPECT_EQ(texts(m),
              (QStringList{"[bars]", "CPU/42%", "MEM/58%", "↑ 30K/↓ 1.2M", "FREE/120GB", "SSD/41°"}));
    QList<double> widths;
    for (const LabelElement& e : m.elements)
        widths << e.width;
    EXPECT_EQ(widths, (QList<double>{0, 30, 30, 44, 38, 26}));
    Settings::shared().remove("units.temperature");

    // Keys on whose values are all absent: no symbol, no column.
    only({"menubar.gpu"});
    EXPECT_TRUE(label.model(s).elements.isEmpty());
    only({});
    EXPECT_EQ(texts(label.model(s)), QStringList{"[gauge.with.dots.needle.67percent]"});
    label.warning = true;
    EXPECT_EQ(texts(label.model(s)), QStringList{"[exclamationmark.triangle.fill]"});
}

struct ColourCase {
    const char* what;
    double value;
    Rgb expected;
};

TEST_F(LabelModelTest, ValueColoursAtTheirBoundaries) {
    label.colorful = true;
    auto colourOf = [&](const char* top) {
        for (const LabelElement& e : label.model(s).elements)
            if (e.top == QLatin1String(top)) return e.color;
        return Rgb{-1, -1, -1};
    };
    only({"menubar.battery", "menubar.cputemp", "menubar.disk"});
    const ColourCase battery[] = {
        {"31%", 0.31, Palette::good()}, {"30%", 0.30, Palette::warn()}, {"10%", 0.10, Palette::bad()}};
    for (const auto& c : battery) {
        label.battery.percent = c.value;
        EXPECT_EQ(colourOf("BAT"), c.expected) << c.what;
    }
    label.battery.isCharging = true;
    EXPECT_EQ(colourOf("CHG"), Palette::bad());
    const ColourCase temps[] = {
        {"81", 81, Palette::good()}, {"82", 82, Palette::warn()}, {"94", 94, Palette::bad()}};
    for (const auto& c : temps) {
        label.cpuTemp = c.value;
        EXPECT_EQ(colourOf("TEMP"), c.expected) << c.what;
    }
    label.freeDisk = 1e9;
    EXPECT_EQ(colourOf("FREE"), black); // never coloured by level
    label.colorful = false;
    EXPECT_EQ(colourOf("TEMP"), black);
}

TEST_F(LabelModelTest, PerMetricStyles) {
    MetricMenuLabel l{M::cpuTemp, {}, "iconValue", black, true};
    const ColourCase levels[] = {
        {"0.95", 0.95, Palette::bad()}, {"0.75", 0.75, Palette::warn()}, {"0.5", 0.5, Palette::good()}};
    for (const auto& c : levels) {
        l.reading.level = c.value;
        EXPECT_EQ(l.model().elements.last().color, c.expected) << c.what;
    }
    l.colorful = false;
    EXPECT_EQ(l.model().elements.last().color, black);

    l.reading.value = "52°";
    l.style = "value";
    EXPECT_EQ(texts(l.model()), QStringList{"TEMP 52°"});
    l.style = "compact"; // a combined-label style: icon and value
    EXPECT_EQ(texts(l.model()), (QStringList{"[thermometer.medium]", "52°"}));

    l.style = "icon";
    l.reading.level = 0.01;
    EXPECT_DOUBLE_EQ(*l.model().elements.first().barWidth, 14 * 0.08);
    l.reading.level = 1.7;
    EXPECT_DOUBLE_EQ(*l.model().elements.first().barWidth, 14);
    l.reading.level.reset(); // network, fans: no bar
    EXPECT_FALSE(l.model().elements.first().barWidth);

    l.style = "graph";
    l.reading.historyMax = 100;
    for (int i = 1; i <= 30; ++i)
        l.reading.history << i * 3;
    const LabelModel g = l.model();
    ASSERT_EQ(g.elements.first().kind, K::miniBars);
    EXPECT_EQ(g.elements.first().bars.size(), 14);
    EXPECT_DOUBLE_EQ(g.elements.first().bars.first(), 16 * 0.51); // the 17th value, 51 of 100
    l.reading.history.clear();
    EXPECT_EQ(texts(l.model()), QStringList{"52°"});
}

TEST(MiniBarsTest, Heights) {
    EXPECT_EQ(MiniBars::heights({-0.5, 0, 0.03, 0.5, 1, 2.5}), (QList<double>{1, 1, 1, 8, 16, 16}));
    EXPECT_TRUE(MiniBars::heights({}).isEmpty());
    EXPECT_EQ(MiniBars::lastFourteen({0.1, 0.2, 0.3}).size(), 3);
}
} // namespace

namespace {
TEST(MenuBarItemsTest, SeparateModeShowsSwitchedOnMetricsThisComputerHas) {
    QTemporaryDir dir;
    Settings s(dir.filePath("settings.json"));
    s.registerDefaults(SettingDefaults::defaults());
    SystemMonitor m;
    SystemMonitor::Readings r;
    m.publish(r);                                     // no GPU, battery, drive or fans
    EXPECT_TRUE(MenuBarItems::shown(m, s).isEmpty()); // combined
    s.set("menubar.mode", "separate");
    s.set("menubar.memory", false);
    s.set("menubar.gpu", true);
    s.set("menubar.order", "network,cpu");
    EXPECT_EQ(MenuBarItems::shown(m, s), (QList<MenuMetric>{MenuMetric::network, MenuMetric::cpu}));
    for (const char* k : {"menubar.cpu", "menubar.network"})
        s.set(k, false);
    EXPECT_TRUE(MenuBarItems::shown(m, s).isEmpty());
}
} // namespace
