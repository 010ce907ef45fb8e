/*
 * Checks the texts, tick positions and scales of the history pages, and the keys that local days
 * and hours are filed under. Most tests pass hand-made buckets or summaries to HistoryCard,
 * HistoryRanges or HistoryPeriods and compare the exact result, so no store or history file is
 * involved. Only the starting range needs a Settings object, and the last test steps one LocalTime
 * through more than a year for each zone. Where local dates matter, a ScopedZone is set before the
 * first date is built.
 */
#include "Core/History/HistoryRange.h"
#include "Core/Base/Settings.h"
#include "Core/History/HistoryPeriod.h"
#include "Tests/Support/HistoryFixtures.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {
using HistoryCard::StripItem;
using HistoryCard::Tone;

// Fields not set here keep their defaults, among them a peak of 0 and no top app, so a test sets
// only what it is about. A quarter-hour bar has to pass its length, or its end would be an hour
// on.
HistoryBucket bucketAt(double start, double length = 3600) {
    HistoryBucket b;
    b.start = start;
    b.end = start + length;
    b.peakAt = start;
    b.samples = 1;
    return b;
}

// Hourly buckets from a local start; `skip` leaves out the given positions.
QList<HistoryBucket> hourly(double start, int count, const QList<int>& keep = {}) {
    // A non-empty keep lets through only the positions it names, each still at its own hour: keep
    // {0, 5} gives two buckets five hours apart. An empty keep lets all of them through.
    QList<HistoryBucket> out;
    for (int i = 0; i < count; ++i)
        if (keep.isEmpty() || keep.contains(i)) out << bucketAt(start + i * 3600.0);
    return out;
}

TEST(HistoryRange, TheStartingRangeComesFromTheExactHistoryRangeText) {
    QTemporaryDir dir;
    Settings settings(dir.path() + "/settings.json");
    // Without the argument the range is a week. The same week comes back for text that is not
    // recognised, such as "24H", because the comparison heeds upper and lower case.
    EXPECT_EQ(HistoryRanges::debugDefault(settings), HistoryRange::week);
    const std::pair<const char*, HistoryRange> cases[] = {
        {"24h", HistoryRange::day},     {"day", HistoryRange::day},  {"30d", HistoryRange::month},
        {"month", HistoryRange::month}, {"24H", HistoryRange::week}, {"7d", HistoryRange::week}};
    for (const auto& [text, range] : cases) {
        // The first element stands for the program name; the option and its value follow as two
        // separate arguments.
        settings.setArguments({"Rurodida", "-historyRange", text});
        EXPECT_EQ(HistoryRanges::debugDefault(settings), range) << text;
    }
    EXPECT_EQ(HistoryRanges::fromRaw("7 days"), HistoryRange::week);
    EXPECT_EQ(HistoryRanges::fromRaw("7 Days"), std::nullopt);
    EXPECT_EQ(HistoryRanges::daysText(HistoryRange::day), "(24 h)");
    EXPECT_EQ(HistoryRanges::daysText(HistoryRange::month), "(30 days)");
}

TEST(HistoryRange, TicksSpreadOverTheBarsOrSitAtDayStarts) {
    ScopedZone zone("Europe/London");
    const double quarter = localSeconds(2024, 6, 10, 0, 0);
    QList<HistoryBucket> day;
    for (int i = 0; i < 96; ++i)
        day << bucketAt(quarter + i * 900.0, 900);
    // The day view spreads six ticks from the first to the last of 96 bars, 95 / 5 = 19 apart.
    // Seven bars or fewer get a tick each.
    EXPECT_EQ(HistoryCard::tickIndices(day, HistoryRange::day), (QList<int>{0, 19, 38, 57, 76, 95}));
    EXPECT_EQ(HistoryCard::tickIndices(day.mid(0, 7), HistoryRange::day), (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(HistoryCard::tickIndices(day.mid(0, 1), HistoryRange::week), (QList<int>{0}));
    EXPECT_TRUE(HistoryCard::tickIndices({}, HistoryRange::day).isEmpty());

    // From 21:00: day starts at 0, 3, 27, 51; bucket 3 replaces bucket 0, closer than n / 12.
    const double evening = localSeconds(2024, 6, 3, 21, 0);
    EXPECT_EQ(HistoryCard::tickIndices(hourly(evening, 60), HistoryRange::week), (QList<int>{3, 27, 51}));
    // Over a full week the candidates are 0, 3, 27, 51, 75, 99, 123 and 147, too many to label, so
    // every second one stays. Bucket 0 is kept this time because the next tick, 27, is further off
    // than 168 / 12 = 14.
    EXPECT_EQ(HistoryCard::tickIndices(hourly(evening, 168), HistoryRange::week),
              (QList<int>{0, 27, 75, 123}));
    // Bar 38 starts 38 × 15 = 570 minutes after midnight. The range, not the bar's length, decides
    // between a time and a date.
    EXPECT_EQ(HistoryCard::axisLabel(day[38], HistoryRange::day), "09:30");
    EXPECT_EQ(HistoryCard::axisLabel(day[38], HistoryRange::month), "10 Jun");
}

TEST(HistoryRange, TheScaleTopFollowsTheHighestPeak) {
    QList<HistoryBucket> b{bucketAt(0), bucketAt(3600)};
    // No bars at all give a full scale, while bars that are all at 0 give 5 %, so the top never
    // reaches 0, which could not be divided by.
    EXPECT_EQ(HistoryCard::yTop({}), 1);
    EXPECT_EQ(HistoryCard::yTop(b), 0.05);
    b[1].peak = 0.95;
    EXPECT_EQ(HistoryCard::yTop(b), 1);
    b[1].peak = 0.5;
    // The top leaves 8 % of headroom above the peak: 0.5 × 1.08 = 0.54. For 0.95 that would be
    // 1.026, so it is cut to 1.
    EXPECT_DOUBLE_EQ(HistoryCard::yTop(b), 0.54);
    // Smaller shares get more decimals, so that the labels of a low scale stay distinct; exactly 0
    // is written without any.
    const std::pair<double, const char*> labels[] = {
        {0, "0%"}, {0.25, "25%"}, {0.05, "5.0%"}, {0.005, "0.50%"}};
    for (const auto& [v, text] : labels)
        EXPECT_EQ(HistoryCard::percentAxisLabel(v), text);
}

TEST(HistoryRange, TheStripShowsWhatTheSummaryHolds) {
    ScopedZone zone("Europe/London");
    HistorySummary s;
    s.average = 0.42;
    s.fractionAbove = 0.3;
    s.pressureFraction = 0.1;
    // The hour after 23 has to wrap round to 00:00 in the text.
    s.busiestHour = 23;
    HistoryBucket busiest = bucketAt(localSeconds(2025, 3, 3, 0, 0), 86400);
    busiest.peak = 0.87;
    s.busiestDay = busiest;
    EXPECT_EQ(HistoryCard::stripItems(s, HistorySeries::memory, HistoryRange::week),
              (QList<StripItem>{{"Average (7 days)", "42%", Tone::series},
                                {"Busiest day", "Mon 3 Mar", Tone::primary},
                                {"Peak on that day", "87%", Tone::series},
                                {"Busiest hour of day", "23:00–00:00", Tone::primary},
                                {"Time above 80%", "30%", Tone::warn},
                                {"Time under memory pressure", "10%", Tone::primary}}));
    // An absent day takes two items with it, the day and its peak, and an absent hour takes one.
    // The pressure item is left out for the processor over a day although pressureFraction is
    // still set.
    s.busiestDay.reset();
    s.busiestHour.reset();
    // A quarter of the time above 80% is still shown in the normal tone; the 0.3 further up is
    // shown as a warning.
    s.fractionAbove = 0.25;
    EXPECT_EQ(HistoryCard::stripItems(s, HistorySeries::cpu, HistoryRange::day),
              (QList<StripItem>{{"Average (24 h)", "42%", Tone::series},
                                {"Time above 80%", "25%", Tone::primary}}));
}

// The annotation is put together from clauses: the peak is followed by a word for pressure 4 or 2,
// and by the app only if the bucket names one.
TEST(HistoryRange, TipsAndFootnotesNameWhatTheBarsKnow) {
    ScopedZone zone("Europe/London");
    HistoryBucket b = bucketAt(localSeconds(2025, 3, 3, 14, 0));
    b.avg = 0.42;
    b.peak = 0.87;
    b.peakAt = localSeconds(2025, 3, 3, 14, 32);
    b.pressure = 4;
    b.topApp = "Editor";
    EXPECT_EQ(HistoryCard::bucketTitle(b), "Mon 3 Mar 14:00–15:00");
    EXPECT_EQ(HistoryCard::tipValue(b), "Average 42%");
    EXPECT_EQ(HistoryCard::annotation(b),
              "Peak 87% at 14:32 · memory pressure critical · Busiest app: Editor");
    b.pressure = 2;
    b.topApp.reset();
    EXPECT_EQ(HistoryCard::annotation(b), "Peak 87% at 14:32 · memory pressure elevated");

    // The ending depends on whether bars name an app. With none of 40 named it tells how to get
    // names; two are enough to change it. Memory has an ending of its own, even with the same two
    // names.
    QList<HistoryBucket> bars = hourly(0, 40);
    EXPECT_TRUE(
        HistoryCard::footnote(bars, HistorySeries::cpu).endsWith("(open Processes, or leave alerts on)."));
    bars[0].topApp = "Editor";
    bars[1].topApp = "Editor";
    EXPECT_TRUE(HistoryCard::footnote(bars, HistorySeries::gpu)
                    .endsWith("while Processes is open or alerts are on."));
    EXPECT_TRUE(
        HistoryCard::footnote(bars, HistorySeries::memory).endsWith("“used” can be high and still fine."));
}

TEST(HistoryPeriod, FiguresOfTheHistoryPage) {
    // The unit is chosen before rounding, so 59.6 seconds reads "60 s" and 3599 seconds reads "60
    // min" instead of moving up to the next unit.
    const std::pair<double, const char*> cpu[] = {
        {59.6, "60 s"}, {60, "1 min"}, {3599, "60 min"}, {3600, "1.0 h"}, {0, "0 s"}};
    for (const auto& [s, text] : cpu)
        EXPECT_EQ(HistoryPeriods::formatCPU(s), text) << s;
    // Both limits belong to the higher level: 75 is already 1 and 90 is already 2.
    const std::pair<double, int> heat[] = {{74.9, 0}, {75, 1}, {89.9, 1}, {90, 2}};
    for (const auto& [c, level] : heat)
        EXPECT_EQ(HistoryPeriods::hottestLevel(c), level) << c;
    EXPECT_EQ(HistoryPeriods::subtitle(30),
              "What happened while you weren't looking · kept for 30 days on this computer");
    EXPECT_EQ(HistoryPeriods::subtitle(90),
              "What happened while you weren't looking · kept for 90 days on this computer");
    EXPECT_EQ(HistoryPeriods::fromRaw("12 hours"), HistoryPeriod::half);
}
} // namespace

// The day and hour keys a tick is filed under match the local calendar's through a year of
// hours, in zones with summer time, a half-hour offset and a date-line jump, for one keeper that
// remembers its last key and offset from one call to the next.
TEST(LocalTimeKeys, MatchTheLocalCalendarThroughTheYear) {
    for (const char* zone : {"Europe/Berlin", "Asia/Kolkata", "America/St_Johns", "Pacific/Apia", "UTC"}) {
        ScopedZone scoped(zone);
        // A new keeper for each zone, made after the zone is set, because an offset remembered
        // from the previous zone would give wrong keys.
        LocalTime keys;
        const double start = QDateTime(QDate(2011, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch();
        // 1,807 seconds is a little over half an hour, so each local hour is met and the ticks
        // drift by seven seconds against the clock. The 400 days run into February 2012 and so
        // include the end of December 2011, when Apia skipped a whole day.
        for (double t = start; t < start + 400 * 86400.0; t += 1800 + 7) {
            const QDateTime local = QDateTime::fromSecsSinceEpoch(qint64(t), Qt::LocalTime);
            // Stops at the first mismatch, as a wrong offset would otherwise be reported for
            // thousands of ticks.
            ASSERT_EQ(keys.dayKey(t), local.toString("yyyy-MM-dd")) << zone << " " << qint64(t);
            ASSERT_EQ(keys.hourKey(t), local.toString("yyyy-MM-dd HH")) << zone << " " << qint64(t);
        }
        // Back in time as well: the remembered key is never that of a later day.
        EXPECT_EQ(keys.dayKey(start),
                  QDateTime::fromSecsSinceEpoch(qint64(start), Qt::LocalTime).toString("yyyy-MM-dd"));
    }
}
