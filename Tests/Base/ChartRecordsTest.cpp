// Cutting a series into runs at missing data and, optionally, at every change of a key.
#include "Core/Base/ChartRecords.h"

#include <gtest/gtest.h>

namespace {
const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1741000000, Qt::UTC);

// The same number serves as offset from t0 and as value, so samples at different times differ. The
// cast drops anything finer than a millisecond.
LineSample at(double seconds, std::optional<QString> note = std::nullopt) {
    return {t0.addMSecs(qint64(seconds * 1000)), seconds, note};
}

// Reduces the runs to their lengths, so a case states only where the cuts fall.
QList<int> sizes(const QList<QList<LineSample>>& runs) {
    QList<int> out;
    for (const auto& r : runs)
        out.append(int(r.size()));
    return out;
}
} // namespace

// In the backward case the step from 0 to 50 exceeds 10 and cuts, 50 to 5 is negative and does
// not, and 5 to 8 is only 3, which gives {1, 3}.
TEST(ChartRuns, SplitsOnlyOnGapsStrictlyLargerThanMaxGap) {
    struct Case {
        const char* name;
        QList<LineSample> samples;
        double maxGap;
        QList<int> runs;
    } cases[] = {
        {"empty", {}, 10, {}},
        {"single", {at(0)}, 10, {1}},
        {"exactly the gap", {at(0), at(10), at(20)}, 10, {3}},
        {"just over the gap", {at(0), at(10.001)}, 10, {1, 1}},
        {"backward step never splits", {at(0), at(50), at(5), at(8)}, 10, {1, 3}},
        {"two holes", {at(0), at(5), at(100), at(105), at(300)}, 60, {2, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto runs = ChartRuns::split(c.samples, c.maxGap);
        EXPECT_EQ(sizes(runs), c.runs);
        // Lengths alone would miss a sample repeated in place of another, so the runs are joined
        // and compared too.
        QList<LineSample> joined;
        for (const auto& r : runs)
            joined += r;
        EXPECT_EQ(joined, c.samples); // every sample kept, in order
    }
}

TEST(ChartRuns, KeyChangesStartNewRuns) {
    // The key is an optional: two absent notes compare equal, while an absent note differs from
    // "A".
    const auto note = [](const LineSample& s) { return s.note; };
    struct Case {
        const char* name;
        QList<LineSample> samples;
        QList<int> runs;
    } cases[] = {
        {"two states",
         {at(0, "Charging"), at(1, "Charging"), at(2, "On battery"), at(3, "On battery")},
         {2, 2}},
        {"back and forth", {at(0, "A"), at(1, "A"), at(2, "B"), at(3, "B"), at(4, "A")}, {2, 2, 1}},
        {"absent then present", {at(0), at(1), at(2, "A")}, {2, 1}},
        {"absent notes are equal", {at(0), at(1), at(2)}, {3}},
        {"gap inside one state", {at(0, "A"), at(100, "A")}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(sizes(ChartRuns::split(c.samples, 10, note)), c.runs);
    }
}

// The dated neighbours lie 1000 s apart, yet the undated sample between them keeps all three in
// one run.
TEST(ChartRuns, InvalidDatesNeverSplit) {
    QList<LineSample> s = {at(0), {QDateTime(), 1, {}}, at(1000)};
    EXPECT_EQ(sizes(ChartRuns::split(s, 10)), (QList<int>{3}));
}
