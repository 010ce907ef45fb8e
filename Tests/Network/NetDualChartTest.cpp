// The Network page's chart: which series the hover walks, what the hover marks and tip show when
// the series differ in length, where the lines break, and the fixed vertical domain.
#include "Views/Network/NetDualChart.h"
#include "Core/Base/Fmt.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {
QList<LineSample> series(std::initializer_list<double> offsets, double value = 1) {
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1'800'000'000);
    QList<LineSample> out;
    for (double s : offsets) {
        LineSample l;
        l.date = base.addMSecs(qint64(s * 1000));
        l.value = value;
        out << l;
    }
    return out;
}
} // namespace

TEST(NetDualChart, HoverOverTheLongerSeries) {
    NetDualChart chart;
    chart.setA(QVariant::fromValue(series({0, 2, 4}, 3)));
    chart.setB(QVariant::fromValue(series({0, 2, 4, 6, 8}, 7)));
    EXPECT_EQ(chart.count(), 5);
    // Index 4 exists only in b: no rule and no point of a, b's point, a dash for a in the tip.
    EXPECT_FALSE(chart.ruleAt(4));
    EXPECT_TRUE(chart.pointBAt(4));
    EXPECT_TRUE(chart.ruleAt(2));
    const QStringList tip = chart.tipTexts(4);
    ASSERT_EQ(tip.size(), 3);
    EXPECT_EQ(tip[0], Fmt::clockFull(series({8})[0].date));
    EXPECT_EQ(tip[1], "—");
    EXPECT_TRUE(chart.tipTexts(5).isEmpty());
    EXPECT_DOUBLE_EQ(chart.yMax(), 7);
}

TEST(NetDualChart, GapsAndDomain) {
    NetDualChart chart;
    // Samples 2 s apart with one tick missing: two runs, each with its area.
    chart.setA(QVariant::fromValue(series({0, 2, 4, 8, 10}, 0)));
    chart.setMaxGap(3.2);
    const auto runs = chart.runsA();
    ASSERT_EQ(runs.size(), 2);
    EXPECT_TRUE(NetDualChart::hasArea(runs[0]));
    EXPECT_TRUE(NetDualChart::hasArea(runs[1]));
    // All zero: the floor of the vertical domain.
    EXPECT_DOUBLE_EQ(chart.yMax(), 0.0001);

    // A lone sample between gaps gets no area.
    chart.setA(QVariant::fromValue(series({0, 2, 10, 20, 22})));
    ASSERT_EQ(chart.runsA().size(), 3);
    EXPECT_FALSE(NetDualChart::hasArea(chart.runsA()[1]));

    // No gap given: a day's window bridges up to an hour, a minute's at least 30 s.
    chart.setMaxGap(0);
    const QDateTime end = QDateTime::fromSecsSinceEpoch(1'800'086'400);
    chart.setWindowStart(end.addSecs(-86400));
    chart.setWindowEnd(end);
    EXPECT_DOUBLE_EQ(chart.gap(), 3600);
    chart.setWindowStart(end.addSecs(-60));
    EXPECT_DOUBLE_EQ(chart.gap(), 30);
}

// An idle minute (every rate 0) or a range of a few bytes: each axis label once, 0 at the bottom.
TEST(NetDualChart, AxisLabelsNeverRepeat) {
    for (double value : {0.0, 0.4, 3.0}) {
        NetDualChart chart;
        chart.setWidth(600);
        chart.setHeight(200);
        chart.setA(QVariant::fromValue(series({0, 2, 4, 6}, value)));
        chart.setB(QVariant::fromValue(series({0, 2, 4, 6}, 0)));
        const QStringList labels = chart.valueAxisLabels();
        ASSERT_FALSE(labels.isEmpty()) << value;
        EXPECT_TRUE(labels.first().startsWith("0")) << value;
        EXPECT_EQ(QSet<QString>(labels.begin(), labels.end()).size(), labels.size())
            << value << ": " << labels.join(" | ").toStdString();
    }
}
