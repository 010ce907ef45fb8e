/*
 * Checks what a history store answers when asked for points, bars, summaries, top apps and
 * traffic. The tests write CSV and JSON files into a temporary folder, open a store over them with
 * a fixed clock in a fixed time zone, and compare its answers with figures worked out by hand.
 * Nothing is recorded through the store here, so the files are its only source. They have to be in
 * place before the store opens, and dates are built with localSeconds while the wanted zone is in
 * force.
 */
#include "Core/History/HistoryStore.h"
#include "Tests/Support/HistoryFixtures.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QTemporaryDir>

namespace {
using Point = HistoryStore::Point;

class HistoryQueriesTest : public ::testing::Test {
protected:
    // The zone comes before the clock because members are set up in this order, and the clock's
    // local 18:00 is turned into an instant using the zone in force at that moment.
    ScopedZone zone{"Europe/London"};
    QTemporaryDir dir;
    TestClock clock{QDateTime(QDate(2024, 6, 10), QTime(18, 0), Qt::LocalTime)};

    // A store over exactly these minutes (and these app totals, when given).
    std::unique_ptr<HistoryStore> storeWith(const QList<Point>& points, const QJsonObject& daily = {},
                                            const QJsonObject& hourly = {}) {
        // The three files are written on each call, with an empty object where no totals are
        // given, so a second store in the same test sees nothing of the first one's data.
        QByteArray text;
        for (const Point& p : points)
            text += HistoryStore::csvLine(p);
        writeFixture(dir.path() + "/history.csv", text);
        writeFixture(dir.path() + "/app-usage.json", QJsonDocument(daily).toJson());
        writeFixture(dir.path() + "/app-hours.json", QJsonDocument(hourly).toJson());
        return std::make_unique<HistoryStore>(historyOptions(dir.path(), clock));
    }
    static Point minute(double date, double cpu, double pressure = 1) {
        Point p;
        p.date = date;
        p.cpu = cpu;
        p.pressure = pressure;
        // A charge of -1 stands for a computer without a battery, which is different from an empty
        // one at 0.
        p.battery = -1;
        return p;
    }
    // The minutes lie exactly 60 seconds apart, so count is also the length in minutes: 45 of them
    // from 09:00 end with the one at 09:44.
    static QList<Point> minutes(double from, int count, double cpu, double pressure = 1) {
        QList<Point> out;
        for (int i = 0; i < count; ++i)
            out << minute(from + i * 60, cpu, pressure);
        return out;
    }
};

// Asking for at most three of ten points gives runs of ten thirds rounded up, that is 4, 4 and 2.
// Each minute has down set to 1, so the summed down of a merged point tells how many minutes went
// into it.
TEST_F(HistoryQueriesTest, ThinnedPointsMergeRunsOfEqualLength) {
    QList<Point> ten;
    for (int i = 0; i < 10; ++i) {
        Point p = minute(localSeconds(2024, 6, 10, 12, i), 0.1 * i, 2);
        p.down = 1;
        // One minute at 50 among others at 40 tells a maximum from an average: the merged point
        // has to show 50, where an average would give 42.5.
        p.cpuTemp = i == 1 ? 50 : 40;
        p.battery = i < 2 ? (i == 0 ? -1 : 0.5) : 0.8;
        ten << p;
    }
    auto store = storeWith(ten);
    EXPECT_EQ(store->points(0, 10), store->allPoints()); // unthinned, pressures included
    const QList<Point> three = store->points(0, 3);
    ASSERT_EQ(three.size(), 3);
    EXPECT_EQ(three[0].down, 4);
    EXPECT_EQ(three[1].down, 4);
    EXPECT_EQ(three[2].down, 2);
    EXPECT_EQ(three[0].date, ten[0].date);
    EXPECT_NEAR(three[0].cpu, 0.15, 1e-9);
    EXPECT_EQ(three[0].cpuTemp, 50);
    // All ten minutes have pressure 2, yet a merged point carries 0, the value for unknown.
    // Pressures survive only when nothing is thinned.
    EXPECT_EQ(three[0].pressure, 0);
    // Minutes without a battery are left out of a merged charge, not averaged in as −1.
    EXPECT_NEAR(three[0].battery, (0.5 + 0.8 + 0.8) / 3, 1e-9);
    EXPECT_EQ(store->points(0, 1).size(), 1);
    // A start after the last minute gives an empty list and zero totals.
    EXPECT_EQ(store->points(ten.last().date + 1, 3).size(), 0);
    EXPECT_EQ(store->totals(ten.last().date + 1), HistoryStore::TrafficTotals{});
    EXPECT_EQ(store->totals(0).down, 10);
}

TEST_F(HistoryQueriesTest, BucketStartsAlignInsideTheLocalHour) {
    const double t = localSeconds(2024, 6, 10, 14, 37, 52);
    // Each span is counted from the start of the local hour or day. 14:37:52 falls in the quarter
    // from 14:30, and a span of 30 seconds still starts on the whole minute, at 14:37:00 and not
    // 14:37:30.
    struct Case {
        double seconds;
        double expected;
    };
    for (const Case& c :
         {Case{900, localSeconds(2024, 6, 10, 14, 30)}, Case{3600, localSeconds(2024, 6, 10, 14, 0)},
          Case{86400, localSeconds(2024, 6, 10, 0, 0)}, Case{30, localSeconds(2024, 6, 10, 14, 37)},
          Case{3570, localSeconds(2024, 6, 10, 14, 0)}})
        EXPECT_EQ(HistoryStore::bucketStart(t, c.seconds), c.expected) << c.seconds;
    // 14:37:52 in India is 09:07:52 UTC, so rounding the seconds since 1970 down to an hour would
    // give 14:30 local time. The expected value is built anew because localSeconds follows the
    // zone now in force.
    ScopedZone india("Asia/Kolkata"); // half an hour off UTC: local hours still start at :00
    EXPECT_EQ(HistoryStore::bucketStart(localSeconds(2024, 6, 10, 14, 37, 52), 3600),
              localSeconds(2024, 6, 10, 14, 0));
}

// The five minutes fall into the quarters from 14:00, 14:15 and 15:30. 14:14:59 still belongs to
// the first, 14:15:10 opens the second.
TEST_F(HistoryQueriesTest, BucketsCloseWhereAMinuteLeavesTheirSpan) {
    const auto at = [](int h, int m, int s) { return localSeconds(2024, 6, 10, h, m, s); };
    auto store =
        storeWith({minute(at(14, 0, 30), 0.8), minute(at(14, 14, 59), 0.79), minute(at(14, 15, 10), 0.95),
                   minute(at(15, 40, 0), 0), minute(at(15, 41, 0), 0)});
    const QList<HistoryBucket> b = store->buckets(HistorySeries::cpu, 0, 900, 0.8);
    ASSERT_EQ(b.size(), 3); // the gap leaves no empty bucket
    EXPECT_EQ(b[0].start, at(14, 0, 0));
    EXPECT_EQ(b[0].end, at(14, 15, 0));
    EXPECT_EQ(b[0].samples, 2);
    // The threshold itself counts as above: 0.8 is in, 0.79 is out.
    EXPECT_EQ(b[0].minutesAbove, 1);
    EXPECT_EQ(b[1].samples, 1);
    EXPECT_EQ(b[1].peak, 0.95);
    EXPECT_EQ(b[2].start, at(15, 30, 0));
    EXPECT_EQ(b[2].peak, 0);
    // With two equal peaks the first minute is named, and this holds for a peak of 0 as well, so
    // peakAt is a real minute even in an idle bucket.
    EXPECT_EQ(b[2].peakAt, at(15, 40, 0));

    const QList<HistoryBucket> hour = store->buckets(HistorySeries::cpu, 0, 3600, 0.8);
    ASSERT_EQ(hour.size(), 2);
    EXPECT_EQ(hour[0].minutesAbove, 2);
    EXPECT_EQ(hour[0].peak, 0.95);
    EXPECT_EQ(hour[0].peakAt, at(14, 15, 10));
    EXPECT_NEAR(hour[0].avg, (0.8 + 0.79 + 0.95) / 3, 1e-9);
}

TEST_F(HistoryQueriesTest, ClockChangesGiveDistinctBucketsAndOneBarPerDay) {
    // 27 October 2024: London's clocks go back at 02:00 BST, so 01:00–02:00 happens twice and
    // the day lasts 25 hours.
    const double midnight = localSeconds(2024, 10, 27, 0, 0);
    *clock.now = QDateTime::fromMSecsSinceEpoch(qint64((midnight + 2 * 86400) * 1000));
    // The 1,500 minutes fill the long day from end to end. The clock stands 48 hours after its
    // first midnight, which is 23:00 on 28 October because of the extra hour.
    auto store = storeWith(minutes(midnight, 25 * 60, 0.3));
    for (double seconds : {900.0, 3600.0}) {
        const QList<HistoryBucket> b = store->buckets(HistorySeries::cpu, 0, seconds, 0.8);
        // 25 hours make 100 quarters or 25 hourly bars. Were the two passes through 01:00–02:00
        // filed under the same local time, there would be fewer, and the starts would not rise
        // strictly.
        EXPECT_EQ(b.size(), int(25 * 3600 / seconds)) << seconds;
        for (qsizetype i = 1; i < b.size(); ++i)
            EXPECT_GT(b[i].start, b[i - 1].start) << seconds;
    }
    const QList<HistoryBucket> days = store->buckets(HistorySeries::cpu, 0, 86400, 0.8);
    ASSERT_EQ(days.size(), 1);
    EXPECT_EQ(days[0].samples, 25 * 60);
    // The end of a day bar is the next local midnight, not the start plus 86,400 seconds, which
    // would leave the last hour out.
    EXPECT_EQ(days[0].end - days[0].start, 25 * 3600);
    const HistorySummary s = store->summary(HistorySeries::cpu, 0, 900, 0.8);
    EXPECT_EQ(s.busiestDay->samples, 25 * 60);
}

TEST_F(HistoryQueriesTest, ABucketNamesTheBusiestAppOfItsHourOrDay) {
    // peakMemory is not looked at here but has to be present: an entry without it makes the whole
    // file count as undecodable.
    const QJsonObject daily{
        {"2024-06-10", QJsonObject{{"Editor", QJsonObject{{"cpuSeconds", 500}, {"peakMemory", 1}}},
                                   {"Mail", QJsonObject{{"cpuSeconds", 90}, {"peakMemory", 1}}}}},
        {"2024-06-09", QJsonObject{{"Idle", QJsonObject{{"cpuSeconds", 0}, {"peakMemory", 1}}}}}};
    const QJsonObject hourly{{"2024-06-10 10", QJsonObject{{"Mail", 40}, {"Editor", 20}}},
                             {"2024-06-10 11", QJsonObject{{"Idle", 0}}}};
    auto store = storeWith({}, daily, hourly);
    const double quarter = localSeconds(2024, 6, 10, 10, 45);
    // Mail leads the hour from 10:00 by 40 to 20, while Editor leads the day by 500 to 90, so the
    // name shows which of the two files was asked. A span one second over an hour still uses the
    // hour its start lies in; a whole day uses the daily totals.
    EXPECT_EQ(store->topApp(quarter, quarter + 900), "Mail");
    EXPECT_EQ(store->topApp(quarter, quarter + 3601), "Mail");
    EXPECT_EQ(store->topApp(localSeconds(2024, 6, 10, 0, 0), localSeconds(2024, 6, 11, 0, 0)), "Editor");
    EXPECT_EQ(store->topApp(quarter + 900, quarter + 1800), std::nullopt); // only an app at 0
    EXPECT_EQ(store->topApp(localSeconds(2024, 6, 9, 0, 0), localSeconds(2024, 6, 10, 0, 0)), std::nullopt);
    EXPECT_EQ(store->topApp(quarter - 7200, quarter - 6300), std::nullopt); // no entry
    // The moment passed in only picks its local day, here one minute before that day ends.
    const auto top = store->topApps(localSeconds(2024, 6, 10, 23, 59));
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0].name, "Editor");
    EXPECT_EQ(top[0].cpuSeconds, 500);
}

TEST_F(HistoryQueriesTest, SummariesFollowTheirRules) {
    const double day1 = localSeconds(2024, 6, 8, 9, 0);
    const double day2 = localSeconds(2024, 6, 9, 9, 0);
    // 45 busy minutes on the first day, then 60 calmer ones the next: only full days compete.
    QList<Point> pts = minutes(day1, 45, 0.9, 2);
    // A single day of 45 minutes is short of a full one but is still named, since no full day
    // competes with it. Once the second day brings 60 minutes, it wins with 0.5 against 0.9.
    EXPECT_EQ(storeWith(pts)->summary(HistorySeries::cpu, 0, 900, 0.8).busiestDay->start,
              localSeconds(2024, 6, 8, 0, 0));
    pts += minutes(day2, 60, 0.5, 1);
    auto store = storeWith(pts);
    const HistorySummary s = store->summary(HistorySeries::cpu, 0, 900, 0.8);
    EXPECT_EQ(s.busiestDay->start, localSeconds(2024, 6, 9, 0, 0));
    EXPECT_EQ(s.samples, 105);
    EXPECT_NEAR(s.fractionAbove, 45.0 / 105, 1e-9);
    EXPECT_EQ(s.peak, 0.9);
    EXPECT_EQ(s.busiestHour, 9);
    EXPECT_EQ(s, store->summary(HistorySeries::cpu, 0, 3600, 0.8)); // the bar length does not enter

    // 30 minutes at pressure 1 and 10 at 2: a quarter under pressure; ten-column lines: unknown.
    auto pressured = storeWith(minutes(day1, 30, 0.1, 1) + minutes(day1 + 1800, 10, 0.1, 2));
    EXPECT_EQ(pressured->summary(HistorySeries::memory, 0, 900, 0.8).pressureFraction, 0.25);
    // With pressure 0 throughout, the fraction is absent and not 0, so unknown is not taken for no
    // pressure.
    EXPECT_EQ(
        storeWith(minutes(day1, 5, 0.1, 0))->summary(HistorySeries::memory, 0, 900, 0.8).pressureFraction,
        std::nullopt);

    // Equal averages in two hours: the earlier hour wins.
    auto even = storeWith(minutes(localSeconds(2024, 6, 9, 15, 0), 3, 0.4) +
                          minutes(localSeconds(2024, 6, 9, 8, 0), 3, 0.4));
    // The 15:00 minutes come first in the file, so the tie is settled by the hour of day and not
    // by the order of the lines.
    EXPECT_EQ(even->summary(HistorySeries::cpu, 0, 900, 0.8).busiestHour, 8);
    EXPECT_EQ(storeWith({})->summary(HistorySeries::cpu, 0, 900, 0.8), HistorySummary{});
}

TEST_F(HistoryQueriesTest, TrafficByDayInterfaceAndApp) {
    const QJsonObject net{
        {"days", QJsonObject{{"2024-06-10", QJsonObject{{"eth0", QJsonObject{{"down", 10}, {"up", 1}}},
                                                        {"wlan0", QJsonObject{{"down", 5}, {"up", 2}}}}},
                             {"2024-06-08", QJsonObject{{"eth0", QJsonObject{{"down", 100}, {"up", 100}}}}}}},
        {"last", QJsonObject{}},
        {"lastDay", "2024-06-10"}};
    writeFixture(dir.path() + "/net-usage.json", QJsonDocument(net).toJson());
    const QJsonObject apps{{"2024-06-10", QJsonObject{{"Mail", QJsonObject{{"down", 3}, {"up", 1}}},
                                                      {"Browser", QJsonObject{{"down", 30}, {"up", 1}}}}}};
    writeFixture(dir.path() + "/app-network.json", QJsonDocument(apps).toJson());
    HistoryStore store(historyOptions(dir.path(), clock));
    // Zero days is treated like one: both give today's totals.
    for (int d : {0, 1}) {
        const auto today = store.netUsage(d);
        EXPECT_EQ(today.value("eth0"), (HistoryStore::NetTotals{10, 1})) << d;
    }
    // Three days are today and the two before it, so 8 June is just included: 10 + 100 down and 1
    // + 100 up.
    EXPECT_EQ(store.netUsage(3).value("eth0"), (HistoryStore::NetTotals{110, 101}));
    // The list has an entry for each day, oldest first, with zeros where nothing was stored. Index
    // 6 is 10 June with both interfaces summed, 10 + 5, and index 4 is 8 June.
    const auto perDay = store.netUsagePerDay(7);
    ASSERT_EQ(perDay.size(), 7);
    EXPECT_EQ(perDay[6].down, 15);
    EXPECT_EQ(perDay[4].down, 100);
    EXPECT_EQ(perDay[0].down + perDay[5].up, 0);
    EXPECT_EQ(perDay[6].date, localSeconds(2024, 6, 10, 0, 0));
    EXPECT_TRUE(store.netUsagePerDay(0).isEmpty());
    EXPECT_TRUE(store.topNetApps(30, 0).isEmpty());
    const auto top = store.topNetApps(30, 1);
    ASSERT_EQ(top.size(), 1);
    EXPECT_EQ(top[0].name, "Browser");
}
} // namespace
