// The tray labels as models: which elements each style draws, in which colours and widths.
#include "Core/Base/SettingDefaults.h"
#include "Core/Base/Settings.h"
#include "Core/MenuBar/MenuBarLabel.h"
#include "Core/MenuBar/MenuBarPrefs.h"
#include "Core/MenuBar/MenuBarText.h"
#include "Core/Monitor/SystemMonitor.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
using K = LabelElement::Kind;
using M = MenuMetric;
// Used as the tint, so a colour equal to it shows that no level colour was applied.
const Rgb black{0, 0, 0};

class LabelModelTest : public ::testing::Test {
protected:
    // The GPU, both temperatures and the free disk space get no reading here, so a test that wants
    // them drawn must fill them in itself.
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
        // Minutes: the compact style shows this as 0:59.
        label.battery.timeRemaining = 59;
    }
    // Writes false for every menu item before switching on the given keys, because the registered
    // defaults would otherwise leave some items on.
    void only(std::initializer_list<const char*> keys) {
        for (const QString& k : SettingDefaults::menuItems())
            s.set(k, false);
        for (const char* k : keys)
            s.set(QString::fromLatin1(k), true);
    }
    // Flattens a model to one string per element: a symbol as its name in brackets, mini bars as
    // [bars], a column as top/text and a plain text as itself. A levels element has no form of its
    // own here, so tests of it read its labels instead.
    QStringList texts(const LabelModel& m) {
        QStringList out;
        for (const LabelElement& e : m.elements)
            out << (e.kind == K::symbol     ? "[" + e.symbol + "]"
                    : e.kind == K::miniBars ? "[bars]"
                    : e.top.isEmpty()       ? e.text
                                            : e.top + "/" + e.text);
        return out;
    }
    // Must stay above the settings: members are built in the order they are declared, and the
    // settings file's path is taken from this folder.
    QTemporaryDir dir;
    Settings s{dir.filePath("settings.json")};
    MenuBarLabel label;
};

TEST_F(LabelModelTest, StyleChoiceFallsBackToStacked) {
    // A spacing of 7 stands for the stacked style. "Stacked" with a capital counts as an unknown
    // name like the others, and the loop after it shows that a missing key gives the same result.
    for (const char* style : {"", "bogus", "Stacked"}) {
        s.set("menubar.style", style);
        EXPECT_EQ(label.model(s).spacing, 7) << style;
    }
    s.remove("menubar.style");
    EXPECT_EQ(label.model(s).spacing, 7);
    s.set("menubar.style", "icon");
    label.awake = true;
    // The icon style draws no reading although the cpu and memory values are set; being awake adds
    // the cup after the gauge.
    EXPECT_EQ(texts(label.model(s)),
              (QStringList{"[gauge.with.dots.needle.67percent]", "[cup.and.saucer.fill]"}));
}

TEST_F(LabelModelTest, CompactTextsAndTheirEdges) {
    s.set("menubar.style", "compact");
    only({"menubar.cpu", "menubar.memory", "menubar.network", "menubar.battery", "menubar.gpu"});
    // The whole line is one text element with two spaces between readings, and a key without a
    // reading leaves no gap. 0.42 becomes 42%, 1.2e6 becomes 1.2M and 30e3 becomes 30K.
    EXPECT_EQ(texts(label.model(s)), QStringList{"CPU 42%  MEM 58%  ↓1.2M ↑30K  BAT 80%"}); // no GPU reading
    s.set("menubar.batterytime", true);
    EXPECT_TRUE(texts(label.model(s)).last().endsWith("BAT 0:59"));
    // Charging changes the tag to CHG and brings the percentage back, although 59 minutes are
    // still set and the time option is still on.
    label.battery.isCharging = true;
    EXPECT_TRUE(texts(label.model(s)).last().endsWith("CHG 80%"));
    label.battery.isCharging = false;
    // Zero minutes means there is no estimate to show, so the percentage is used instead of 0:00.
    label.battery.timeRemaining = 0;
    EXPECT_TRUE(texts(label.model(s)).last().endsWith("BAT 80%"));
    label.battery.present = false;
    EXPECT_FALSE(texts(label.model(s)).last().contains("BAT"));

    only({});
    label.warning = true;
    // In the compact style the warning stands before the gauge, and the text element stays in the
    // model even though it is empty.
    EXPECT_EQ(texts(label.model(s)),
              (QStringList{"[exclamationmark.triangle.fill]", "[gauge.with.dots.needle.67percent]", ""}));
}

TEST_F(LabelModelTest, StackedColumnsWidthsAndLeadingSymbol) {
    only({"menubar.cpu", "menubar.memory", "menubar.network", "menubar.disk", "menubar.ssdtemp"});
    // These samples are what makes the leading [bars] element appear.
    label.cpuHistory = {0.1, 0.2};
    label.freeDisk = 120e9;
    label.ssdTemp = 41;
    // This goes to the shared settings, not to the test's own. The column expected below still
    // reads 41°, so the number is not converted to Fahrenheit (about 106).
    Settings::shared().set("units.temperature", "F");
    const LabelModel m = label.model(s);
    EXPECT_EQ(texts(m),
              (QStringList{"[bars]", "CPU/42%", "MEM/58%", "↑ 30K/↓ 1.2M", "FREE/120GB", "SSD/41°"}));
    QList<double> widths;
    for (const LabelElement& e : m.elements)
        widths << e.width;
    // The bars carry a width of 0, while each column has a set width that depends on its metric:
    // 30 for a percentage, 44 for the two network rates.
    EXPECT_EQ(widths, (QList<double>{0, 30, 30, 44, 38, 26}));
    // The shared settings outlive this test, so the unit has to be taken out again before other
    // tests run.
    Settings::shared().remove("units.temperature");

    // Keys on whose values are all absent: no symbol, no column.
    only({"menubar.gpu"});
    // The processor history is still filled, so this also shows that the bars need the processor's
    // key to be on.
    EXPECT_TRUE(label.model(s).elements.isEmpty());
    only({});
    // With no key on at all the gauge stands in. The choice rests on the keys and not on the
    // readings, as the GPU case above has a key on and draws nothing.
    EXPECT_EQ(texts(label.model(s)), QStringList{"[gauge.with.dots.needle.67percent]"});
    label.warning = true;
    // Here the warning replaces the gauge, unlike in the compact style, where both are drawn.
    EXPECT_EQ(texts(label.model(s)), QStringList{"[exclamationmark.triangle.fill]"});
}

// One row of a colour table. The value is a fraction for charges and levels but degrees for
// temperatures, and the text is only printed when a check fails.
struct ColourCase {
    const char* what;
    double value;
    Rgb expected;
};

TEST_F(LabelModelTest, ValueColoursAtTheirBoundaries) {
    label.colorful = true;
    // Builds the model afresh on each call, so it sees the latest change to the label. A missing
    // column gives -1 in each channel, which matches no real colour and makes the comparison fail.
    auto colourOf = [&](const char* top) {
        for (const LabelElement& e : label.model(s).elements)
            if (e.top == QLatin1String(top)) return e.color;
        return Rgb{-1, -1, -1};
    };
    only({"menubar.battery", "menubar.cputemp", "menubar.disk"});
    // The limits belong to the worse side: exactly 30% already warns and exactly 10% is already
    // bad.
    const ColourCase battery[] = {
        {"31%", 0.31, Palette::good()}, {"30%", 0.30, Palette::warn()}, {"10%", 0.10, Palette::bad()}};
    for (const auto& c : battery) {
        label.battery.percent = c.value;
        EXPECT_EQ(colourOf("BAT"), c.expected) << c.what;
    }
    label.battery.isCharging = true;
    // The charge is still 10% from the last row, so plugging in changes the tag but not the
    // colour.
    EXPECT_EQ(colourOf("CHG"), Palette::bad());
    // 82 degrees already belongs to the warning range and 94 to the bad one.
    const ColourCase temps[] = {
        {"81", 81, Palette::good()}, {"82", 82, Palette::warn()}, {"94", 94, Palette::bad()}};
    for (const auto& c : temps) {
        label.cpuTemp = c.value;
        EXPECT_EQ(colourOf("TEMP"), c.expected) << c.what;
    }
    label.freeDisk = 1e9;
    EXPECT_EQ(colourOf("FREE"), black); // never coloured by level
    label.colorful = false;
    // The temperature is still 94, so black here comes from the colours being off and not from a
    // low reading.
    EXPECT_EQ(colourOf("TEMP"), black);
}

TEST_F(LabelModelTest, PerMetricStyles) {
    MetricMenuLabel l{M::cpuTemp, {}, "iconValue", black, true};
    // The level alone decides the colour, with no value text set yet. In this style the last
    // element is the value.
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
    // The full bar is 14 wide and the fill never drops below 8% of it, so a level of 0.01 gives
    // 1.12 and not 0.14. Levels above 1 are held at the full 14.
    EXPECT_DOUBLE_EQ(*l.model().elements.first().barWidth, 14 * 0.08);
    l.reading.level = 1.7;
    EXPECT_DOUBLE_EQ(*l.model().elements.first().barWidth, 14);
    l.reading.level.reset(); // network, fans: no bar
    EXPECT_FALSE(l.model().elements.first().barWidth);

    l.style = "graph";
    l.reading.historyMax = 100;
    // Fills in 3, 6 and so on up to 90. Only the last 14 of the 30 values are drawn, so the first
    // bar is value 17, which is 51, and its height is 16 * 0.51 = 8.16.
    for (int i = 1; i <= 30; ++i)
        l.reading.history << i * 3;
    const LabelModel g = l.model();
    ASSERT_EQ(g.elements.first().kind, K::miniBars);
    EXPECT_EQ(g.elements.first().bars.size(), 14);
    EXPECT_DOUBLE_EQ(g.elements.first().bars.first(), 16 * 0.51); // the 17th value, 51 of 100
    l.reading.history.clear();
    // Without a history the graph style falls back to the value text alone.
    EXPECT_EQ(texts(l.model()), QStringList{"52°"});
}

// The battery's level is 1 − charge (its colours warn of an empty battery); its bar in the
// "icon" style is the charge, in the wide label and in a square.
TEST_F(LabelModelTest, TheBatteryBarIsItsCharge) {
    // At a charge of 0.2 the level is 0.8, so the bar must be 2.8 wide; taking the level by
    // mistake would give 11.2.
    for (const double charge : {0.67, 0.2, 1.0}) {
        MetricMenuLabel l{M::battery, {}, "icon", black, true};
        l.reading.level = 1 - charge;
        EXPECT_DOUBLE_EQ(*l.model().elements.first().barWidth, 14 * charge) << charge;
        // In a square the full bar is as wide as the element itself and not the fixed 14 of the
        // wide label.
        const LabelElement sq = l.squareModel(22).elements.first();
        EXPECT_DOUBLE_EQ(*sq.barWidth, sq.width * charge) << charge;
        // The colour still warns of the low charge.
        EXPECT_EQ(l.model().elements.first().barColor, MenuBarText::valueColour(1 - charge, true, black))
            << charge;
    }
    // For comparison, the processor's bar follows its level directly, so only the battery is
    // turned round.
    MetricMenuLabel cpu{M::cpu, {}, "icon", black, false};
    cpu.reading.level = 0.67;
    EXPECT_DOUBLE_EQ(*cpu.model().elements.first().barWidth, 14 * 0.67);
}

// In a square slot each style of the combined item keeps its own form: the compact style its
// one line per reading (tag and value in one size), the stacked style its small tag over the
// value, or its bars each with its tag; the mini graph is drawn while it is on.
TEST_F(LabelModelTest, EachCombinedStyleKeepsItsFormInASquare) {
    const auto kinds = [](const LabelModel& m) {
        QList<K> out;
        for (const LabelElement& e : m.elements)
            out << e.kind;
        return out;
    };
    // Set for all rows, so whether a graph is drawn depends only on the graph setting, the style
    // and the processor's key.
    label.cpuHistory = {0.1, 0.2, 0.3};
    struct Case {
        const char* style;
        bool graph;
        QStringList on;
        QList<K> elements;
        QStringList lines; // texts, or the tags under the bars
    };
    // Tags shrink to one letter in the compact style, and the network line keeps only the download
    // rate. The stacked style draws a lone reading as a column, but the rows with two or three
    // readings share a single levels element.
    const Case cases[] = {
        {"compact", false, {"menubar.cpu"}, {K::text}, {"C42%"}},
        {"compact", true, {"menubar.cpu"}, {K::text}, {"C42%"}}, // compact draws no graph
        {"compact", false, {"menubar.cpu", "menubar.memory"}, {K::text, K::text}, {"C42%", "M58%"}},
        {"compact", false, {"menubar.network", "menubar.battery"}, {K::text, K::text}, {"↓1.2M", "B80%"}},
        {"stacked", false, {"menubar.cpu"}, {K::column}, {"CPU/42%"}},
        {"stacked", true, {"menubar.cpu"}, {K::miniBars, K::column}, {"[bars]", "CPU/42%"}},
        {"stacked",
         false,
         {"menubar.cpu", "menubar.memory", "menubar.network"},
         {K::levels},
         {"C", "M", "N"}},
        {"stacked", true, {"menubar.memory", "menubar.battery"}, {K::levels}, {"M", "B"}}, // no CPU, no graph
    };
    for (const Case& c : cases) {
        s.set("menubar.style", c.style);
        s.set("menubar.graph", c.graph);
        only({});
        for (const QString& k : c.on)
            s.set(k, true);
        const std::string what =
            std::string(c.style) + (c.graph ? " graph " : " ") + c.on.join(',').toStdString();
        const LabelModel m = label.squareModel(s, 22);
        EXPECT_EQ(m.width, 22) << what;
        // Must stop the test on a mismatch, because the branches below read the first element
        // according to the expected kinds.
        ASSERT_EQ(kinds(m), c.elements) << what;
        if (c.elements.first() == K::levels) {
            EXPECT_EQ(m.elements.first().labels, c.lines) << what;
            // The history travels inside the levels element here, where a lone reading has a
            // separate bars element.
            const bool graph = c.graph && c.on.contains("menubar.cpu");
            EXPECT_EQ(!m.elements.first().history.isEmpty(), graph) << what;
        } else {
            EXPECT_EQ(texts(m), c.lines) << what;
        }
    }
    // The two styles never draw the same square.
    only({"menubar.cpu", "menubar.memory"});
    s.set("menubar.style", "compact");
    const LabelModel compact = label.squareModel(s, 22);
    s.set("menubar.style", "stacked");
    // Compares the whole models, so a difference in any compared field is enough.
    EXPECT_NE(compact, label.squareModel(s, 22));
}

// The warning never takes the room of the readings: one reading keeps its value as large as
// without it, the mark standing beside its tag; five keep their bars the square's width.
TEST_F(LabelModelTest, TheWarningInASquareLeavesTheReadingsTheirRoom) {
    // The fixture gives no GPU reading, and without one the fifth bar would be missing.
    label.gpu = 0.7;
    s.set("menubar.style", "stacked");
    s.set("menubar.graph", false);
    for (const QStringList& on :
         {QStringList{"menubar.cpu"}, QStringList{"menubar.cpu", "menubar.memory", "menubar.network",
                                                  "menubar.battery", "menubar.gpu"}}) {
        only({});
        for (const QString& k : on)
            s.set(k, true);
        label.warning = false;
        const LabelModel calm = label.squareModel(s, 22);
        label.warning = true;
        const LabelModel strained = label.squareModel(s, 22);
        ASSERT_EQ(calm.elements.size(), 1);
        ASSERT_EQ(strained.elements.size(), 1) << "the mark is drawn by the readings' element";
        const LabelElement& a = calm.elements.first();
        const LabelElement& b = strained.elements.first();
        // The mark is carried in the symbol field of the readings' own element, which is why the
        // element count, width, height and text size can stay equal.
        EXPECT_EQ(b.symbol, "exclamationmark.triangle.fill");
        EXPECT_TRUE(a.symbol.isEmpty());
        EXPECT_EQ(b.width, a.width);
        EXPECT_EQ(b.size, a.size);
        EXPECT_EQ(b.height, a.height);
        // The tags follow the metrics' own order, with G before N, and not the order in which the
        // keys are listed above.
        if (on.size() > 1) EXPECT_EQ(b.labels, (QStringList{"C", "M", "G", "N", "B"}));
    }
    label.warning = false;
}

// The Minimal preset's two readings say which they are in the tray's square.
TEST_F(LabelModelTest, TheMinimalPresetsItemsSayWhatTheyShow) {
    MenuBarPrefs::applyPreset("minimal", s);
    EXPECT_EQ(texts(label.squareModel(s, 22)), (QStringList{"C42%", "M58%"}));
    // The smaller slot must keep the same two lines and drop neither the tag nor the value.
    EXPECT_EQ(texts(label.squareModel(s, 16)), (QStringList{"C42%", "M58%"}));
}

TEST(MiniBarsTest, Heights) {
    // Values are held between 0 and 1, multiplied by 16 and never drawn lower than 1. So 0.03
    // would be 0.48 but becomes 1, 0.5 becomes 8 and 2.5 becomes 16.
    EXPECT_EQ(MiniBars::heights({-0.5, 0, 0.03, 0.5, 1, 2.5}), (QList<double>{1, 1, 1, 8, 16, 16}));
    EXPECT_TRUE(MiniBars::heights({}).isEmpty());
    // A history shorter than fourteen is kept as it is, without padding.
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
    // The GPU is switched on but has no reading, so it is left out. The stored order puts the
    // network before the processor.
    EXPECT_EQ(MenuBarItems::shown(m, s), (QList<MenuMetric>{MenuMetric::network, MenuMetric::cpu}));
    for (const char* k : {"menubar.cpu", "menubar.network"})
        s.set(k, false);
    // The GPU key is still on here, which shows that a key without a reading makes no item.
    EXPECT_TRUE(MenuBarItems::shown(m, s).isEmpty());
}
} // namespace
