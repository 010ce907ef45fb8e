/*
 * Checks the text Fmt makes of sizes, rates, fractions, temperatures, durations and moments,
 * together with its axis ticks, the cap of History and some colours of Palette. Fmt takes its
 * units from the shared Settings store at each call, so tests that depend on them write them there
 * through Units first. Most tests build a table whose texts are formatted while the table is
 * initialised, and only then compare them in a loop. The current moment is passed in as an
 * argument, but axis ticks also follow the time zone of the process.
 */
#include "Core/Base/Fmt.h"
#include "Core/Base/History.h"
#include "Core/Base/Palette.h"
#include "Core/Base/Settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>

namespace {
// Holds the three unit settings for one scope. The destructor removes the keys instead of
// restoring earlier values, so an outer Units would lose its settings when an inner one ends; keep
// one alive at a time.
struct Units {
    Units(const char* temperature, const char* network, const char* storage) {
        auto& s = Settings::shared();
        s.set("units.temperature", temperature);
        s.set("units.network", network);
        s.set("units.storage", storage);
    }
    ~Units() {
        for (auto k : {"units.temperature", "units.network", "units.storage"})
            Settings::shared().remove(k);
    }
};

// The trailing Z in the text is what makes the result UTC; text that does not parse gives an
// invalid date.
QDateTime utc(const char* iso) {
    return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
}
} // namespace

TEST(History, KeepsOnlyTheNewestCapacityValues) {
    History h(90);
    for (int i = 0; i < 90; ++i)
        h.append(i);
    // Full at this point with 0 to 89; one more value pushes out the 0 and leaves 1 to 90.
    ASSERT_EQ(h.values.size(), 90);
    h.append(90);
    EXPECT_EQ(h.values.size(), 90);
    EXPECT_EQ(h.values.front(), 1);
    EXPECT_EQ(h.values.back(), 90);
}

TEST(Fmt, SizesRatesAndCounts) {
    struct Case {
        const char* storage;
        const char* network;
        QString got;
        const char* want;
    };
    // Units lives until the lambda returns, so the text is formatted under this row's setting and
    // the next row can choose another.
    auto bytesIn = [](const char* storage, double v, int d) {
        Units u("C", "bytes", storage);
        return Fmt::bytes(v, d);
    };
    // Rates go in as bytes per second; with "bits" they are multiplied by 8, so 125000 becomes
    // 1000000 and reads "1.0 Mbps".
    auto rateIn = [](const char* network, double v, bool shortForm) {
        Units u("C", network, "decimal");
        return shortForm ? Fmt::shortRate(v) : Fmt::rate(v);
    };
    const Case cases[] = {
        {"decimal", "", bytesIn("decimal", 999999, 1), "1000 KB"},
        {"binary", "", bytesIn("binary", 1023, 1), "1023 B"},
        {"binary", "", bytesIn("binary", 1024, 1), "1.0 KB"},
        {"decimal", "", bytesIn("decimal", -5, 1), "0 B"},
        {"decimal", "", bytesIn("decimal", NAN, 1), "0 B"},
        {"decimal", "", bytesIn("decimal", 5e18, 1), "5000 PB"},
        {"decimal", "", bytesIn("decimal", 1.5e6, 1), "1.5 MB"},
        {"decimal", "", bytesIn("decimal", 250e6, 1), "250 MB"},
        {"decimal", "", bytesIn("decimal", 12.4e9, 0), "12 GB"},
        {"", "", Fmt::mem(512), "512 B"},
        {"", "", Fmt::mem(2047), "2 KB"},
        {"", "", Fmt::mem(1610612736), "1.50 GB"},
        {"", "", Fmt::mem(2.0 * 1024 * 1024 * 1024 * 1024), "2.00 TB"},
        {"", "bits", rateIn("bits", 100, false), "800 bps"},
        {"", "bits", rateIn("bits", 125000, false), "1.0 Mbps"},
        {"", "bits", rateIn("bits", 15e6, false), "120 Mbps"},
        {"", "bytes", rateIn("bytes", 1500, false), "1.5 KB/s"},
        {"", "bytes", rateIn("bytes", 9999999, true), "10.0M"},
        {"", "bytes", rateIn("bytes", 999, true), "999B"},
        {"", "bytes", rateIn("bytes", 12000, true), "12K"},
        {"", "bytes", rateIn("bytes", 250e6, true), "250M"},
        {"", "bytes", rateIn("bytes", 1.2e9, true), "1.2G"},
        {"", "bytes", rateIn("bytes", -3, true), "0B"},
        {"", "bits", rateIn("bits", 100, true), "800b"},
        {"", "bits", rateIn("bits", 1500, true), "12Kb"},
        {"", "", Fmt::number(12345), "12,345"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got.toStdString(), c.want);
}

// An empty plural means the singular plus "s". Only exactly 1 takes the singular, so -1 reads "-1
// days".
TEST(Fmt, CountsTakeTheirNounsPlural) {
    struct Case {
        qint64 n;
        const char* one;
        const char* many;
        const char* text;
    };
    for (const Case& c : {Case{0, "group", "", "0 groups"},
                          {1, "group", "", "1 group"},
                          {2, "group", "", "2 groups"},
                          {1, "process", "processes", "1 process"},
                          {12, "process", "processes", "12 processes"},
                          {1, "set", "", "1 set"},
                          {-1, "day", "", "-1 days"}}) {
        EXPECT_EQ(Fmt::count(c.n, c.one, c.many), c.text) << c.n << c.one;
        // The expected noun is what follows the first space of the full text, "processes" from "12
        // processes", so one column serves both calls.
        EXPECT_EQ(Fmt::noun(c.n, c.one, c.many), QString(c.text).section(' ', 1)) << c.n << c.one;
    }
}

TEST(Fmt, UnitSettingsAreExactAndReadAtEachCall) {
    Units u("f", "Bits", "BINARY"); // wrong case counts as the other choice
    EXPECT_FALSE(Fmt::fahrenheit());
    EXPECT_FALSE(Fmt::networkBits());
    EXPECT_FALSE(Fmt::binarySizes());
    Settings::shared().set("units.temperature", "F");
    // Units was built before this change, so the result shows that nothing is cached: 45.4 × 9 / 5
    // + 32 is 113.72, rounded to 114.
    EXPECT_EQ(Fmt::temp(45.4), "114 °F");
    Settings::shared().set("units.temperature", "C");
    EXPECT_EQ(Fmt::temp(45.4), "45 °C");
}

// percentDown rounds down, so 0.999 stays at 99%, but a bare floor is not enough: 0.29 * 100 falls
// just under 29 in floating point and must still read 29%. hours picks its unit before rounding,
// so 47.9 reads "48 hours" while 48 reads "2 days".
TEST(Fmt, FractionsTemperaturesEnergyDurations) {
    const std::pair<QString, const char*> cases[] = {
        {Fmt::percentDown(0.999), "99%"},     {Fmt::percentDown(0.29), "29%"},
        {Fmt::percentDown(NAN), "0%"},        {Fmt::percentDown(INFINITY), "0%"},
        {Fmt::percent(0.2567, 0), "26%"},     {Fmt::percent(0.2567, 1), "25.7%"},
        {Fmt::temp(45.4, 0), "45 °C"},        {Fmt::tempShort(45.4), "45°"},
        {Fmt::energy(-1, true), "—"},         {Fmt::energy(0.25, true), "250 mW"},
        {Fmt::energy(12.34, true), "12.3 W"}, {Fmt::energy(3.21, false), "3.2"},
        {Fmt::duration(-1), "Calculating…"},  {Fmt::duration(0), "0m"},
        {Fmt::duration(59), "59m"},           {Fmt::duration(60), "1h 0m"},
        {Fmt::duration(135), "2h 15m"},       {Fmt::hours(47.9), "48 hours"},
        {Fmt::hours(48), "2 days"},           {Fmt::hours(8760), "1.0 years"},
        {Fmt::hours(1.2), "1 hour"},          {Fmt::hours(0.4), "0 hours"},
    };
    for (const auto& [got, want] : cases)
        EXPECT_EQ(got.toStdString(), want);
}

// A moment up to a minute old, or slightly in the future, is "just now". clock drops the seconds
// and adds the date when the day differs from that of now; clockFull adds the year as well.
TEST(Fmt, MomentsRelativeToNow) {
    const QDateTime now = utc("2026-03-03T12:00:00Z");
    const std::pair<QString, const char*> cases[] = {
        {Fmt::ago(now.addSecs(-59), now), "just now"},
        {Fmt::ago(now.addSecs(30), now), "just now"},
        {Fmt::ago(now.addSecs(-61), now), "1 min ago"},
        {Fmt::ago(now.addSecs(-7200), now), "2 h ago"},
        {Fmt::ago(now.addDays(-1), now), "1 days ago"},
        {Fmt::ago(now.addDays(-65), now), "2 months ago"},
        {Fmt::relativeDate(now.addSecs(-30), now), "just now"},
        {Fmt::relativeDate(now.addSecs(-7200), now), "2 hours ago"},
        {Fmt::relativeDate(now.addDays(3), now), "in 3 days"},
        {Fmt::clock(utc("2026-03-03T09:05:03Z"), now), "09:05:03"},
        {Fmt::clock(utc("2026-03-02T23:10:00Z"), now), "2 Mar 23:10"},
        {Fmt::clockFull(utc("2025-03-03T23:10:00Z")), "3 Mar 2025 23:10"},
    };
    for (const auto& [got, want] : cases)
        EXPECT_EQ(got.toStdString(), want);
}

TEST(Fmt, AxisTicksKeepClearOfTheEnds) {
    // One hour from 10:07:00 with count 4: steps of 900 s, strictly inside ±216 s of the ends.
    QDateTime lo = utc("2026-03-03T10:07:00Z"), hi = lo.addSecs(3600);
    // The first tick, 10:15, lies 480 s after the start and the last, 11:00, lies 420 s before the
    // end at 11:07, so both clear the margin.
    auto ticks = Fmt::axisTicks(lo, hi, 4);
    QStringList labels;
    for (auto& t : ticks)
        labels << t.toUTC().toString("HH:mm");
    EXPECT_EQ(labels.join(","), "10:15,10:30,10:45,11:00");

    // A tick that would land within the margin is dropped: 10:14:00 → 10:15 is only 60 s in.
    lo = utc("2026-03-03T10:14:00Z");
    ticks = Fmt::axisTicks(lo, lo.addSecs(3600), 4);
    // Stops the test here on an empty list, since front() below needs an element.
    ASSERT_FALSE(ticks.isEmpty());
    EXPECT_EQ(ticks.front().toUTC().toString("HH:mm"), "10:30");

    // One date, two equal dates and a reversed range leave no length to divide, so each gives no
    // ticks.
    EXPECT_TRUE(Fmt::axisTicks(QList<QDateTime>{lo}, 4).isEmpty());
    EXPECT_TRUE(Fmt::axisTicks(QList<QDateTime>{lo, lo}, 4).isEmpty());
    EXPECT_TRUE(Fmt::axisTicks(hi, lo, 4).isEmpty());
    // The span runs from the earliest to the latest date whatever their order: -10 to 90 is 100 s.
    EXPECT_EQ(Fmt::span({lo, lo.addSecs(90), lo.addSecs(-10)}), 100);
    EXPECT_EQ(Fmt::span({}), 0);
}

TEST(Fmt, AxisTicksFollowLocalTimeBoundaries) {
    // In a zone half an hour off UTC, hour ticks land on local hours, not UTC ones.
    setenv("TZ", "Asia/Kolkata", 1);
    // Makes the C library read the changed TZ. 10:00 UTC is then 15:30 local, so full local hours
    // fall at half past in UTC.
    tzset();
    QDateTime lo = utc("2026-03-03T10:00:00Z"), hi = lo.addSecs(6 * 3600);
    auto ticks = Fmt::axisTicks(lo, hi, 6);
    ASSERT_FALSE(ticks.isEmpty());
    for (auto& t : ticks)
        EXPECT_EQ(t.toLocalTime().time().minute(), 0);
    // TZ holds for the whole process, so it is set to UTC before later tests run.
    setenv("TZ", "UTC", 1);
    tzset();
}

// The span in seconds picks the form: 100 shows seconds, 3600 only minutes, a day adds the date
// when it is not today, and a week shows the date, with the time left out at midnight.
TEST(Fmt, AxisTimeLabelsBySpan) {
    const QDateTime now = utc("2026-03-03T16:00:00Z");
    const std::pair<QString, const char*> cases[] = {
        {Fmt::axisTime(utc("2026-03-03T14:05:30Z"), 100, now), "14:05:30"},
        {Fmt::axisTime(utc("2026-03-02T14:00:00Z"), 86400, now), "2 Mar 14:00"},
        {Fmt::axisTime(utc("2026-03-03T14:00:00Z"), 86400, now), "14:00"},
        {Fmt::axisTime(utc("2026-03-03T00:00:00Z"), 7 * 86400, now), "3 Mar"},
        {Fmt::axisTime(utc("2026-03-03T14:00:00Z"), 7 * 86400, now), "3 Mar 14:00"},
        {Fmt::axisTime(utc("2026-03-03T14:05:00Z"), 3600, now), "14:05"},
    };
    for (const auto& [got, want] : cases)
        EXPECT_EQ(got.toStdString(), want);
}

TEST(Palette, SeriesAndStatusColours) {
    // Asserted first because the indexes below need those entries to exist.
    ASSERT_EQ(Palette::series().size(), 10);
    EXPECT_EQ(Palette::series()[0], Palette::cpu());
    EXPECT_EQ(Palette::series()[4], Palette::ssd());
    EXPECT_EQ(Palette::cpu().hex(), "#5c8cff");
    EXPECT_NE(Palette::bad(false), Palette::bad(true));
}
