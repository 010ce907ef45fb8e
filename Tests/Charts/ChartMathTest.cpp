// The arithmetic behind charts and gauges: scale tops, nearest-sample search, pointer mapping,
// tooltip placement and texts, usage-bar widths and the ring's arc.
#include "Views/Charts/ChartMath.h"
#include "Views/Charts/ChartItem.h"
#include "Views/Charts/TimeSeriesChart.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
// A fixed start in UTC keeps the results independent of the clock and the time zone.
const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1741000000, Qt::UTC);
QDateTime sec(double s) {
    // Rounds to whole milliseconds, because a product such as 4.9 * 1000 may land just below the
    // whole number, and a plain cast would then lose a millisecond.
    return t0.addMSecs(qint64(std::llround(s * 1000)));
}
// Makes samples one second apart, in list order and without a note, for tests where only the
// values matter.
QList<LineSample> values(std::initializer_list<double> v) {
    QList<LineSample> out;
    int i = 0;
    for (double x : v)
        out.append({sec(i++), x, {}});
    return out;
}
} // namespace

TEST(ChartScale, Tops) {
    // No data gives a top of 1, while data that is all zero gives the tiny floor of 0.0001. Either
    // way the top stays above zero, so a chart can divide by it.
    EXPECT_EQ(ChartScale::sparkline({}, std::nullopt), 1);
    EXPECT_EQ(ChartScale::sparkline({0, 0, 0}, std::nullopt), 0.0001);
    EXPECT_EQ(ChartScale::sparkline({3, 7, 5}, std::nullopt), 7);
    // A given maximum wins over the data, even when a reading is higher. A maximum of zero or less
    // is raised to the floor, as the next two lines show.
    EXPECT_EQ(ChartScale::sparkline({130}, 100), 100);
    EXPECT_EQ(ChartScale::sparkline({5}, 0), 0.0001);
    EXPECT_EQ(ChartScale::sparkline({5}, -3), 0.0001);

    EXPECT_EQ(ChartScale::dualSparkline({0.2, 0.5}, {0.9}), 1); // small values are not stretched
    EXPECT_EQ(ChartScale::dualSparkline({}, {}), 1);
    EXPECT_EQ(ChartScale::dualSparkline({5e6}, {2}), 5e6);

    EXPECT_EQ(ChartScale::timeSeries({}, std::nullopt), 1);
    EXPECT_EQ(ChartScale::timeSeries(values({0, 0}), std::nullopt), 0.0001);
    EXPECT_EQ(ChartScale::timeSeries(values({-5, -2}), std::nullopt), 0.0001);
    EXPECT_EQ(ChartScale::timeSeries(values({1, 42, 7}), std::nullopt), 42);
    EXPECT_EQ(ChartScale::timeSeries(values({1, 420}), 100.0), 100);
    EXPECT_EQ(ChartScale::timeSeries(values({1}), 0.0), 0.0001);
    EXPECT_EQ(ChartScale::timeSeries({}, 50.0), 50);

    // Unlike the other scales, this one gives the floor and not 1 when there is no data.
    EXPECT_EQ(ChartScale::dualTimeSeries({}, {}), 0.0001);
    EXPECT_EQ(ChartScale::dualTimeSeries(values({3}), values({9, 2})), 9);
    // Readings that are not numbers never break the axis.
    EXPECT_EQ(ChartScale::sparkline({std::nan("")}, std::nullopt), 1);
    EXPECT_EQ(ChartScale::sparkline({std::nan(""), 4, 2}, std::nullopt), 4);
    EXPECT_EQ(ChartScale::dualSparkline({std::nan(""), 3}, {}), 3);
    EXPECT_EQ(ChartScale::timeSeries(values({std::nan(""), 8}), std::nullopt), 8);
}

TEST(ChartScale, ValueTicksStartAtZeroAndStayUnderTheTop) {
    for (double top : {0.0001, 1.0, 7.0, 42.0, 100.0, 5e6, 123456.0}) {
        SCOPED_TRACE(top);
        QList<double> t = ChartScale::valueTicks(top, 4);
        ASSERT_GE(t.size(), 2);
        EXPECT_EQ(t.first(), 0);
        // The tiny margin allows for rounding when a tick is computed; a tick that is really above
        // the top would be drawn outside the plot.
        EXPECT_LE(t.last(), top * (1 + 1e-9));
        // The 4 passed in is a wish, not a limit: round step sizes may give up to six ticks.
        EXPECT_LE(t.size(), 6);
    }
    EXPECT_TRUE(ChartScale::valueTicks(0, 4).isEmpty());
}

TEST(ChartHover, NearestDate) {
    const QList<QDateTime> dates = {sec(0), sec(10), sec(20), sec(30)};
    // Times outside the list go to the nearest end: −100 gives index 0 and 500 gives index 3. In
    // between the smaller distance wins, so 14 belongs to the sample at 10 and 16 to the one at
    // 20.
    struct Case {
        double at;
        int index;
    } cases[] = {{-100, 0}, {0, 0},  {4.9, 0}, {5, 1} /* a tie goes to the later sample */, {5.1, 1}, {14, 1},
                 {16, 2},   {29, 3}, {500, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        EXPECT_EQ(ChartHover::nearest(sec(c.at), dates), c.index);
    }
    // An empty list also gives 0, which is not a valid index there, so a caller has to check for
    // samples first.
    EXPECT_EQ(ChartHover::nearest(sec(99), {}), 0);
    EXPECT_EQ(ChartHover::nearest(sec(99), {sec(0)}), 0);
}

TEST(ChartHover, PointerToSample) {
    const QRectF plot(50, 10, 200, 100);
    ChartHover::Scale numeric;
    // Takes pixels counted from the plot's left edge, not from the item's, and spreads ten samples
    // over nine intervals. For x = 150 that is 100 / 200 * 9 = 4.5, which rounds to index 5.
    numeric.numberAt = [&](double px) -> std::optional<double> { return px / plot.width() * 9; };
    // The plot runs from x = 50 to 250, so one pixel is half a percent of its width. A pointer one
    // pixel outside still hits the end sample, while four pixels outside hits nothing.
    struct Case {
        const char* name;
        double x;
        int count;
        std::optional<int> index;
    } cases[] = {
        {"no samples", 100, 0, std::nullopt},
        {"one sample, anywhere inside", 230, 1, 0},
        {"half a percent left of the plot", 49, 10, 0},
        {"two percent left of the plot", 46, 10, std::nullopt},
        {"just past the right edge", 251, 10, 9},
        {"middle rounds half away from zero", 150, 10, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChartHover::hit(c.x, plot, c.count, nullptr, numeric), c.index);
    }
    // A plot without width gives no hit even though there are samples, as a position in it has no
    // meaning.
    EXPECT_EQ(ChartHover::hit(100, QRectF(0, 0, 0, 10), 5, nullptr, numeric), std::nullopt);

    // A time axis maps the pointer to a date and searches for the nearest sample.
    ChartHover::Scale time;
    // The 200 pixels stand for 30 seconds, so the two hits below point at 15 s and 14 s.
    time.dateAt = [&](double px) -> std::optional<QDateTime> { return sec(px / plot.width() * 30); };
    QList<QDateTime> dates = {sec(0), sec(10), sec(20), sec(30)};
    EXPECT_EQ(ChartHover::hit(50 + 200.0 * 15 / 30, plot, 4, &dates, time), 2); // tie → later
    EXPECT_EQ(ChartHover::hit(50 + 200.0 * 14 / 30, plot, 4, &dates, time), 1);
    // Dates that do not match the count fall back to the positional mapping.
    QList<QDateTime> fewer = {sec(0), sec(10), sec(20)};
    // A search in the three dates would give index 2 at the right edge. The result 3, the last of
    // four samples, shows that the mismatched dates were ignored.
    EXPECT_EQ(ChartHover::hit(250, plot, 4, &fewer, time), 3);
}

TEST(ChartHover, TooltipFlipsBeyondSixtyPercent) {
    const QRectF plot(40, 8, 100, 80);
    EXPECT_EQ(ChartHover::tipPosition(40 + 60, plot, 50), QPointF(40 + 60 + 12, 10)); // exactly 60 %: right
    // At 61 % the tip moves to the left of the pointer: 101 − 12 − 50 = 39. That is one pixel
    // outside the plot, which starts at 40, so the position is not clamped.
    EXPECT_EQ(ChartHover::tipPosition(40 + 61, plot, 50), QPointF(40 + 61 - 12 - 50, 10));
    EXPECT_EQ(ChartHover::tipPosition(40, plot, 50).y(), plot.top() + 2);
}

TEST(Hover, Scaled) {
    // Without a wish for decimals, larger numbers show fewer: 123, 12.3, 0.50. A given count
    // applies to 55.5, 45 and 1500 but not to the small values: 5.5 with 0 decimals stays 5.5, and
    // 3 with 2 decimals reads 3.0. Percent and degree units follow the number directly, others
    // after a space.
    struct Case {
        double v;
        const char* unit;
        std::optional<int> decimals;
        const char* text;
    } cases[] = {
        {0, "%", std::nullopt, "0%"},
        {123.4, "W", std::nullopt, "123 W"},
        {12.34, "", std::nullopt, "12.3"},
        {0.5, "", std::nullopt, "0.50"},
        {5.5, "", 0, "5.5"},
        {0.25, "", 0, "0.25"},
        {55.5, "", 0, "56"},
        {-12.34, "°C", std::nullopt, "-12.3°C"},
        {45, "°F", 0, "45°F"},
        {3, "MB/s", 2, "3.0 MB/s"},
        {1500, "ms", 2, "1500.00 ms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Hover::scaled(c.v, QString::fromUtf8(c.unit), c.decimals), QString::fromUtf8(c.text));
    }
}

TEST(Hover, TitleCountsBackWithoutTimes) {
    EXPECT_EQ(Hover::title(59, 60, {}), "Now");
    // The age is count − 1 − index: 60 − 1 − 58 = 1, with the singular word for exactly one.
    EXPECT_EQ(Hover::title(58, 60, {}), "1 sample ago");
    EXPECT_EQ(Hover::title(0, 60, {}), "59 samples ago");
    EXPECT_EQ(Hover::title(75, 60, {}), "Now"); // beyond the count still reads "Now"
    const QDateTime today = QDateTime::currentDateTime();
    EXPECT_EQ(Hover::title(0, 2, {today}), today.toString("HH:mm:ss"));
    EXPECT_EQ(Hover::title(1, 2, {today}), "Now"); // times shorter than the values
}

TEST(Gauge, UsageWidthsAndRing) {
    // Each width is value / total * bar width: 250 / 1000 * 400 = 100.
    EXPECT_EQ(Gauge::usageWidths({250}, 1000, 400), (QList<double>{100}));
    // A total of 0 is raised to 1, so 0.5 gives 50 and 2 gives 200. Widths are not cut to the
    // bar's 100, but a negative value gives 0.
    EXPECT_EQ(Gauge::usageWidths({0.5, 2, -3}, 0, 100), (QList<double>{50, 200, 0})); // divisor at least 1
    EXPECT_TRUE(Gauge::usageWidths({}, 10, 100).isEmpty());
    // The ring never gets an empty arc: zero, negative and NaN input all give 0.001, and anything
    // above 1 gives a full ring.
    EXPECT_EQ(Gauge::ringFraction(0), 0.001);
    EXPECT_EQ(Gauge::ringFraction(-2), 0.001);
    EXPECT_EQ(Gauge::ringFraction(0.25), 0.25);
    EXPECT_EQ(Gauge::ringFraction(1.3), 1);
    EXPECT_EQ(Gauge::ringFraction(std::nan("")), 0.001);
}

TEST(TimeSeriesChart, BridgesJoinNeighbouringRunsOnlyWhenAsked) {
    QList<LineSample> s = {{sec(0), 1, {}}, {sec(100), 2, {}}, {sec(200), 3, {}}};
    // The samples are 100 seconds apart, so a limit of 10 leaves each in a run of its own, and
    // three runs have two gaps to bridge. With the limit of 1000 used at the end there is one run
    // and nothing to join.
    const auto runs = ChartRuns::split(s, 10);
    ASSERT_EQ(runs.size(), 3);
    const auto bridges = TimeSeriesChart::bridges(runs, true);
    ASSERT_EQ(bridges.size(), 2);
    // A bridge goes from the last sample of one run to the first sample of the next.
    EXPECT_EQ(bridges[0].first.value, 1);
    EXPECT_EQ(bridges[1].second.value, 3);
    EXPECT_TRUE(TimeSeriesChart::bridges(runs, false).isEmpty());
    EXPECT_TRUE(TimeSeriesChart::bridges(ChartRuns::split(s, 1000), true).isEmpty());
}

TEST(SplitTimeSeriesChart, ColourOfASample) {
    const QColor accent(0, 122, 255);
    const QVariantMap colors = {{"Charging", QColor(Qt::green)}, {"On battery", QColor(Qt::yellow)}};
    EXPECT_EQ(SplitTimeSeriesChart::colorFor({sec(0), 1, "On battery"}, colors, accent), QColor(Qt::yellow));
    // A note without a colour of its own gets that of "Charging", the first key in the map's
    // sorted order. The accent is used only when the map is empty.
    EXPECT_EQ(SplitTimeSeriesChart::colorFor({sec(0), 1, "Unknown"}, colors, accent), QColor(Qt::green));
    EXPECT_EQ(SplitTimeSeriesChart::colorFor({sec(0), 1, {}},
                                             {{"", QColor(Qt::red)}, {"A", QColor(Qt::blue)}}, accent),
              QColor(Qt::red)); // an absent note looks up the empty text
    EXPECT_EQ(SplitTimeSeriesChart::colorFor({sec(0), 1, "A"}, {}, accent), accent);
}

TEST(ChartPaint, MonotoneCurvePassesThroughEveryPointWithoutOvershoot) {
    const QList<QPointF> pts = {{0, 0}, {10, 50}, {20, 50}, {30, 5}, {40, 6}, {50, 100}};
    const QPainterPath path = ChartPaint::monotonePath(pts);
    // Every sample is an end point of the curve.
    QList<QPointF> ends;
    for (int i = 0; i < path.elementCount(); ++i) {
        const auto e = path.elementAt(i);
        if (e.type == QPainterPath::MoveToElement || e.type == QPainterPath::LineToElement) ends.append(e);
        // A path stores a cubic curve as three elements, two control points and then the end
        // point, so the end lies two places after the CurveToElement.
        if (e.type == QPainterPath::CurveToElement) ends.append(path.elementAt(i + 2));
    }
    EXPECT_EQ(ends, pts);
    // Between two equal neighbours the curve stays flat, and it never leaves the data's range.
    const QRectF bounds = path.boundingRect();
    EXPECT_GE(bounds.top(), 0 - 1e-9);
    EXPECT_LE(bounds.bottom(), 100 + 1e-9);
    for (double x = 10; x <= 20; x += 0.5) {
        QPainterPath probe;
        // A thin strip that starts just past the plateau at y = 50, where a curve that overshot
        // would pass. The path counts as closed for this test, but its closing line from (50, 100)
        // to (0, 0) runs between y = 20 and 40 here and stays clear of the strip.
        probe.addRect(QRectF(x - 0.01, 50.0001, 0.02, 1000));
        EXPECT_FALSE(path.intersects(probe)) << x;
    }
    EXPECT_TRUE(ChartPaint::monotonePath({}).isEmpty());
    const double nan = std::nan("");
    // Four elements are one move and one curve of three, so the point with NaN is left out and its
    // neighbours are joined directly.
    EXPECT_EQ(ChartPaint::monotonePath({{0, 1}, {1, nan}, {2, 3}}).elementCount(), 4); // around the gap
    EXPECT_EQ(ChartPaint::monotonePath({{3, 4}}).currentPosition(), QPointF(3, 4));
}

TEST(ChartInputs, SamplesFromQmlShapes) {
    QVariantMap a{
        {"date", QDateTime::fromSecsSinceEpoch(100, Qt::UTC)}, {"value", 1.5}, {"note", "Charging"}};
    QVariantMap b{{"date", 200000.0}, {"value", 2}, {"note", QVariant::fromValue(nullptr)}};
    QVariantMap c{{"date", QDateTime::fromSecsSinceEpoch(300, Qt::UTC)}, {"value", 3}};
    const QList<LineSample> s = ChartInputs::samples(QVariantList{a, b, c});
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0].note, QString("Charging"));
    EXPECT_EQ(s[1].date.toSecsSinceEpoch(), 200); // numbers are milliseconds, as JS dates count
    EXPECT_FALSE(s[1].note);                      // null means no note
    EXPECT_FALSE(s[2].note);
    const QList<LineSample> records = {{QDateTime::fromSecsSinceEpoch(5, Qt::UTC), 7, std::nullopt}};
    // A list that already holds typed samples comes back unchanged, and so does a plain list with
    // a sample wrapped in it.
    EXPECT_EQ(ChartInputs::samples(QVariant::fromValue(records)), records);
    EXPECT_EQ(ChartInputs::samples(QVariantList{QVariant::fromValue(records[0])}), records);
    EXPECT_EQ(ChartInputs::optionalNumber(QVariant()), std::nullopt);
    EXPECT_EQ(ChartInputs::optionalNumber(QVariant::fromValue(nullptr)), std::nullopt);
    EXPECT_EQ(ChartInputs::optionalNumber(100), 100.0);
}
