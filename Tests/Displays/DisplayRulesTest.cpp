// The pure rules of the display engine and screen: mode ids and order, the mode a size tile
// stands for, the shown list, the refresh row, the banner's seconds, new origins and the diagram.
#include "Core/Displays/DisplayRules.h"
#include "Core/Displays/NightLight.h"

#include <gtest/gtest.h>

using namespace DisplayRules;

namespace {
// Takes the size in points, then in pixels; a mode with more pixels than points is a sharp one.
// The xid plays no part in the id, so it can tell apart two modes whose ids are equal.
DisplayMode mode(int w, int h, int pw, int ph, double hz, quint32 xid = 0) {
    DisplayMode m;
    m.mode = xid;
    m.width = w;
    m.height = h;
    m.pixelWidth = pw;
    m.pixelHeight = ph;
    m.refresh = hz;
    return m;
}

QStringList ids(const QList<DisplayMode>& modes) {
    QStringList out;
    for (const DisplayMode& m : modes)
        out << m.id();
    return out;
}
} // namespace

TEST(DisplayModes, IdsDedupeAndOrder) {
    // Ids carry the rounded rate, so 119.88 Hz collides with 120 Hz. The expected order is larger
    // sizes first, then sharp before plain, then faster before slower: the sharp 60 Hz mode
    // precedes the plain 120 Hz one.
    const QList<DisplayMode> system = {
        mode(1512, 982, 3024, 1964, 120, 1),    mode(1512, 982, 3024, 1964, 60, 2),
        mode(1512, 982, 1512, 982, 120, 3),     mode(1800, 1169, 3600, 2338, 120, 4),
        mode(1512, 982, 3024, 1964, 119.88, 5), // same id as the first: dropped
    };
    const QList<DisplayMode> ordered = orderModes(system);
    EXPECT_EQ(ids(ordered), (QStringList{"1800x1169@120h", "1512x982@120h", "1512x982@60h", "1512x982@120"}));
    EXPECT_EQ(ordered[1].mode, 1u);                                     // the first of a repeated id stays
    EXPECT_EQ(mode(1920, 1080, 1920, 1080, 59.5).id(), "1920x1080@60"); // halves away from zero
    // The size key is the id without its rate, so all rates of one size and sharpness share a key.
    EXPECT_EQ(mode(1512, 982, 3024, 1964, 60).sizeKey(), "1512x982h");
}

TEST(DisplayModes, BestModeKeepsTheRateInUse) {
    const QList<DisplayMode> modes = {mode(1920, 1080, 1920, 1080, 120), mode(1920, 1080, 1920, 1080, 60),
                                      mode(1280, 720, 1280, 720, 60)};
    // The current mode has another size, so only its rate can carry over. 59.94 finds the 60 Hz
    // mode; 75 matches neither, and like no current mode at all it falls back to the fastest, 120.
    struct Case {
        std::optional<double> current;
        double expected;
    } cases[] = {{60.0, 60}, {59.94, 60}, {75.0, 120}, {std::nullopt, 120}};
    for (const Case& c : cases) {
        std::optional<DisplayMode> current;
        if (c.current) current = mode(1280, 720, 1280, 720, *c.current);
        const auto best = bestMode("1920x1080", modes, current);
        ASSERT_TRUE(best);
        EXPECT_EQ(best->refresh, c.expected) << (c.current ? *c.current : -1);
    }
    EXPECT_FALSE(bestMode("800x600", modes, std::nullopt));
}

TEST(DisplayModes, ShownListAndRefreshRow) {
    const QList<DisplayMode> modes = {mode(1512, 982, 3024, 1964, 120), mode(1512, 982, 3024, 1964, 60),
                                      mode(1512, 982, 3024, 1964, 0), mode(1512, 982, 1512, 982, 60),
                                      mode(1280, 800, 1280, 800, 60)};
    const DisplayMode lowInUse = modes[4];
    // With these flags only sharp sizes are listed, plus the mode in use even when it is plain.
    // Without a current mode, 1280x800 disappears as well.
    EXPECT_EQ(sizeKeys(shownModes(modes, lowInUse, true, false)), (QStringList{"1512x982h", "1280x800"}));
    EXPECT_EQ(sizeKeys(shownModes(modes, std::nullopt, true, false)), (QStringList{"1512x982h"}));
    EXPECT_EQ(sizeKeys(shownModes(modes, std::nullopt, true, true)),
              (QStringList{"1512x982h", "1512x982", "1280x800"}));
    // With the first flag off nothing is filtered: all five modes come back, the 0 Hz one
    // included.
    EXPECT_EQ(shownModes(modes, std::nullopt, false, false).size(), modes.size());

    // 0 Hz gets no button; the low-resolution twin is another sharpness.
    const QList<DisplayMode> rates = refreshRates(modes, mode(1512, 982, 3024, 1964, 59.94));
    EXPECT_EQ(ids(rates), (QStringList{"1512x982@120h", "1512x982@60h"}));
    // A gap of 0.06 Hz is the same rate, one of 0.6 Hz is not.
    EXPECT_TRUE(sameRate(59.94, 60));
    EXPECT_FALSE(sameRate(59.4, 60));
    EXPECT_TRUE(refreshRates(modes, std::nullopt).isEmpty());
}

TEST(DisplayBanner, SecondsRoundUpAndNeverGoNegative) {
    // Both times are passed in, so no clock is involved. A started second counts in full: 14001 ms
    // gives 15 and 1 ms gives 1. At or after the deadline the result is 0.
    const QDateTime deadline = QDateTime::fromSecsSinceEpoch(1'000'000);
    struct Case {
        qint64 msBefore;
        int expected;
    } cases[] = {{15000, 15}, {15400, 16}, {14001, 15}, {1, 1}, {0, 0}, {-2500, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(bannerSeconds(deadline, deadline.addMSecs(-c.msBefore)), c.expected) << c.msBefore;
}

TEST(DisplayArrangement, MakeMainMovesTheChosenToTheOrigin) {
    const QList<QRectF> bounds = {{0, 0, 1512, 982}, {1512, 0, 1920, 1080}, {-1920, -200, 1920, 1080}};
    // The chosen display's origin is subtracted from every origin. Taking away (-1920, -200) moves
    // the first to (1920, 200) and the second to (1512 + 1920, 200), so the layout keeps its
    // shape.
    EXPECT_EQ(makeMainOrigins(bounds, 2), (QList<QPoint>{{1920, 200}, {3432, 200}, {0, 0}}));
    // Fractions are cut toward zero: 10.7 becomes 10 and -3.9 becomes -3, where rounding would
    // give 11 and -4.
    EXPECT_EQ(makeMainOrigins({{10.7, -3.9, 5, 5}, {0, 0, 5, 5}}, 1), (QList<QPoint>{{10, -3}, {0, 0}}));
    // An index beyond the list gives an empty result, not a partly moved layout.
    EXPECT_TRUE(makeMainOrigins(bounds, 5).isEmpty());
}

TEST(DisplayArrangement, DiagramScaleAndMargins) {
    // A pair less than four times as wide as high: the height limits, margins are equal.
    const Diagram pair = diagram({{0, 0, 1920, 1080}, {1920, 0, 1920, 1080}}, 600, 150);
    // The scale is 150 / 1080 * 0.9 = 0.125; the width would have allowed about 0.14. The pair is
    // then drawn 480 by 135, leaving margins of 60 at the left and 7.5 at the top.
    EXPECT_DOUBLE_EQ(pair.scale, 150.0 / 1080 * 0.9);
    EXPECT_DOUBLE_EQ(pair.left, (600 - 3840 * pair.scale) / 2);
    EXPECT_DOUBLE_EQ(pair.top, (150 - 1080 * pair.scale) / 2);
    const QRectF second = pair.place({1920, 0, 1920, 1080});
    EXPECT_DOUBLE_EQ(second.x(), pair.left + 1920 * pair.scale);
    // Each drawn width is 3 short of its scaled size, here 240 - 3 = 237, which leaves a gap
    // between neighbours.
    EXPECT_DOUBLE_EQ(second.width(), 1920 * pair.scale - 3);
    // A display above the main one is drawn above it.
    const Diagram above = diagram({{0, 0, 1512, 982}, {0, -1080, 1920, 1080}}, 600, 150);
    EXPECT_LT(above.place({0, -1080, 1920, 1080}).y(), above.place({0, 0, 1512, 982}).y());
    // Nothing to draw: no division by zero.
    EXPECT_GT(diagram({}, 600, 150).scale, 0);
}

TEST(NightLightRules, StrengthClampsAndTheKelvinSpan) {
    EXPECT_DOUBLE_EQ(clampUnit(1.4), 1.0);
    EXPECT_DOUBLE_EQ(clampUnit(-0.2), 0.0);
    // Kelvin falls as strength rises: 4700 - 3000 * strength, with the strength clamped first.
    // Halfway is 4700 - 1500 = 3200.
    EXPECT_DOUBLE_EQ(NightLight::kelvinForStrength(1.4), 1700);
    EXPECT_DOUBLE_EQ(NightLight::kelvinForStrength(-0.2), 4700);
    EXPECT_DOUBLE_EQ(NightLight::strengthForKelvin(3200), 0.5);
    // At 6500 K blue is at full strength. At 2500 K the channels must fall strictly from red
    // through green to blue.
    const NightLight::Channels warm = NightLight::blackbody(2500), white = NightLight::blackbody(6500);
    EXPECT_DOUBLE_EQ(white.blue, 1.0);
    EXPECT_LT(warm.blue, warm.green);
    EXPECT_LT(warm.green, warm.red);
    const QList<quint16> r = NightLight::ramp(256, 0.5);
    EXPECT_EQ(r.first(), 0);
    // The factor scales the top of the 16-bit range: 65535 * 0.5 = 32767.5, rounded up to 32768.
    // Cutting the fraction off would give 32767.
    EXPECT_EQ(r.last(), 32768);
}
