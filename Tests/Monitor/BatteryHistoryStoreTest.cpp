/*
 * Checks the battery history as a rolling record of readings: which are kept, for how long, when
 * they reach the file, and how they turn into chart samples and charging bands. Times are passed
 * in, so minutes and days go by without waiting. Points enter through record() and are then read
 * from memory, from the JSON on disk, or as curves that start at a given date. Tests that need a
 * second, unrelated history open another file in the same temporary folder.
 */
#include "Core/Monitor/BatteryHistoryStore.h"
#include "Core/Base/AppPaths.h"
#include "Core/Base/JsonStore.h"
#include "Tests/Support/MonitorFixtures.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
const QDateTime t0 = QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC);

// The charge is a fraction from 0 to 1. Power is positive into the battery and negative out of it.
// Voltage and current keep their defaults.
BatteryInfo reading(double percent, double watts, bool charging = false) {
    BatteryInfo b;
    b.present = true;
    b.percent = percent;
    b.gaugeWatts = watts;
    b.isCharging = charging;
    return b;
}

class BatteryHistoryStoreTest : public testing::Test {
protected:
    QTemporaryDir dir;
    // The subfolder does not exist in a new temporary folder, which lets a test see the store
    // create it.
    QString path() const { return dir.path() + "/Rurodida/battery-history.json"; }
    // A file that can't be opened gives empty bytes. These parse to an empty array, so a missing
    // file shows up as a wrong count.
    QByteArray fileBytes() const {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
} // namespace

TEST_F(BatteryHistoryStoreTest, OnePointAMinuteAtMostAndOnlyWithABattery) {
    BatteryHistoryStore s(path());
    EXPECT_TRUE(QDir(dir.path() + "/Rurodida").exists()); // the constructor made the folder
    s.record(BatteryInfo{}, t0);
    EXPECT_TRUE(s.points().isEmpty());
    EXPECT_FALSE(QFile::exists(path())); // a machine without a battery never writes the file

    s.record(reading(0.5, -10), t0);
    // This reading is dropped at 30 s and the next is kept at 60 s. The gap therefore runs from
    // the last kept point, not from the last reading, and exactly one minute is enough.
    s.record(reading(0.49, -10), t0.addSecs(30));
    s.record(reading(0.48, -10), t0.addSecs(60));
    ASSERT_EQ(s.points().size(), 2);
    EXPECT_EQ(s.points()[1].date, t0.addSecs(60));

    // With a gauge power of 0 the store works it out from voltage and current: 12.5 × −1.2 = −15
    // W.
    BatteryInfo b = reading(0.4, 0);
    b.voltage = 12.5;
    b.amperage = -1.2;
    s.record(b, t0.addSecs(120));
    EXPECT_DOUBLE_EQ(s.points().last().watts, -15);
}

TEST_F(BatteryHistoryStoreTest, SevenDaysKeptAndSavedEveryFiveMinutes) {
    BatteryHistoryStore s(path());
    s.record(reading(0.9, -5), t0); // the first point after launch is written at once
    EXPECT_EQ(QJsonDocument::fromJson(fileBytes()).array().size(), 1);
    s.record(reading(0.9, -5), t0.addSecs(120));
    EXPECT_EQ(QJsonDocument::fromJson(fileBytes()).array().size(), 1);
    // More than 300 s after the first write, the file is saved again. The point from 120 s, held
    // only in memory until now, goes out with it.
    s.record(reading(0.9, -5), t0.addSecs(301));
    EXPECT_EQ(QJsonDocument::fromJson(fileBytes()).array().size(), 3);

    // A point exactly seven days old stays; older ones go.
    s.record(reading(0.5, -5), t0.addSecs(604800 + 120));
    // The limit now lies at 120 s, so the point at 0 s goes. Those at 120 s and 301 s stay, and
    // the new one makes three.
    ASSERT_EQ(s.points().size(), 3);
    EXPECT_EQ(s.points().first().date, t0.addSecs(120));
    s.record(reading(0.5, -5), t0.addSecs(604800 + 301));
    EXPECT_EQ(s.points().first().date, t0.addSecs(301));
}

TEST_F(BatteryHistoryStoreTest, FileKeepsDatesSince2001AndLoadsBack) {
    {
        // The block ends the first store's life, so what is checked below comes from the file.
        BatteryHistoryStore s(path());
        s.record(reading(0.75, -7.5, true), t0);
    }
    const QJsonArray arr = QJsonDocument::fromJson(fileBytes()).array();
    ASSERT_EQ(arr.size(), 1);
    const QJsonObject o = arr[0].toObject();
    EXPECT_EQ(o.keys(), QStringList({"charging", "date", "percent", "watts"}));
    // Dates are stored as seconds since the start of 2001, which is 978307200 s after the start of
    // 1970.
    EXPECT_DOUBLE_EQ(o["date"].toDouble(), double(t0.toSecsSinceEpoch() - 978307200));
    EXPECT_FALSE(fileBytes().contains('\n')); // not pretty-printed

    BatteryHistoryStore loaded(path());
    ASSERT_EQ(loaded.points().size(), 1);
    EXPECT_EQ(loaded.points()[0], (BatteryHistoryStore::Point{t0, 0.75, -7.5, true}));
}

TEST_F(BatteryHistoryStoreTest, DamagedFilesAreKeptAside) {
    // One bad element discards the whole file: in the second case the first element is complete,
    // yet no point is loaded.
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"not JSON", "[{\"date\": 1, "},
        {"an element lacking a key",
         "[{\"date\":1,\"percent\":0.5,\"watts\":1,\"charging\":false},{\"date\":2}]"},
        {"a wrong type", "[{\"date\":\"x\",\"percent\":0.5,\"watts\":1,\"charging\":false}]"},
        {"not an array", "{\"date\":1}"},
    };
    for (const Case& c : cases) {
        // Clears the .corrupt copy of the previous case too, so the one found below belongs to
        // this case.
        QDir(dir.path() + "/Rurodida").removeRecursively();
        ASSERT_TRUE(writeFixture(path(), c.bytes));
        BatteryHistoryStore s(path());
        EXPECT_TRUE(s.points().isEmpty()) << c.name;
        // The user's old history is not overwritten by the next save.
        s.record(reading(0.5, -1), t0);
        QFile kept(path() + ".corrupt");
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << c.name;
        EXPECT_EQ(kept.readAll(), c.bytes) << c.name;
        EXPECT_EQ(QJsonDocument::fromJson(fileBytes()).array().size(), 1) << c.name;
    }
}

TEST_F(BatteryHistoryStoreTest, DefaultStoreLivesInTheDataFolder) {
    BatteryHistoryStore s;
    EXPECT_EQ(s.url(), AppPaths::dataFile("battery-history.json"));
    EXPECT_TRUE(QDir(AppPaths::dataDir()).exists());
}

TEST_F(BatteryHistoryStoreTest, ChargeCurveBuckets) {
    BatteryHistoryStore s(path());
    const QDateTime now = t0.addDays(7);
    // 7 days over 600 points: buckets of 1008 s; 1 hour: the 60 s floor.
    s.record(reading(0.50, -10), now.addSecs(-3000));
    s.record(reading(0.60, -10, true), now.addSecs(-2900));
    s.record(reading(0.70, -10), now.addSecs(-2800));
    QList<LineSample> week = s.chargeSamples(now.addDays(-7), 600, now);
    QList<LineSample> hour = s.chargeSamples(now.addSecs(-3600), 600, now);
    // The readings are 100 s apart and the buckets 60 s wide, so no two can share one, wherever
    // the buckets begin.
    EXPECT_EQ(hour.size(), 3);
    // Which of the three share a 1008 s bucket depends on where the multiples of 1008 s since
    // 1970 fall; count them the same way.
    auto bucket = [](const QDateTime& t, double b) { return std::floor(double(t.toSecsSinceEpoch()) / b); };
    QSet<double> buckets;
    for (int off : {-3000, -2900, -2800})
        buckets.insert(bucket(now.addSecs(off), 1008));
    EXPECT_EQ(week.size(), buckets.size());
    // One charging point among discharging ones marks its bucket "Charging".
    bool anyCharging = false;
    for (const LineSample& l : week)
        anyCharging = anyCharging || l.note == QString("Charging");
    EXPECT_TRUE(anyCharging);
    EXPECT_EQ(hour[0].note, QString("On battery"));
    // Stored as the fraction 0.50, charted as a percentage.
    EXPECT_DOUBLE_EQ(hour[0].value, 50);
    EXPECT_EQ(hour[0].date, now.addSecs(-3000));

    BatteryHistoryStore plugged(dir.path() + "/p.json");
    plugged.record(reading(1.0, -0.2), now.addSecs(-100));
    // 600 s for one point makes a single bucket of 600 s, and both readings fall into it. A draw
    // of only 0.2 W is too small to count as running on battery.
    plugged.record(reading(1.0, -0.2), now.addSecs(-30));
    QList<LineSample> one = plugged.chargeSamples(now.addSecs(-600), 1, now);
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(one[0].note, QString("Plugged in"));
    EXPECT_EQ(one[0].date, now.addSecs(-65)); // the mean of the bucket's dates
}

TEST_F(BatteryHistoryStoreTest, PowerCurveAndChargingBands) {
    BatteryHistoryStore s(path());
    s.record(reading(0.5, -10), t0);
    s.record(reading(0.5, -12), t0.addSecs(60));
    s.record(reading(0.5, 20, true), t0.addSecs(120));
    QList<double> values;
    for (const LineSample& l : s.powerSamples(t0, 5))
        values << l.value;
    // Magnitudes are averaged over up to five points ending at each one: 10, then (10 + 12) / 2 =
    // 11, then (10 + 12 + 20) / 3 = 14. The sign is dropped first.
    EXPECT_EQ(values, QList<double>({10, 11, 14}));
    EXPECT_EQ(s.powerSamples(t0, 5)[2].note, QString("Charging"));
    EXPECT_EQ(s.powerSamples(t0.addSecs(1), 5).size(), 2);

    BatteryHistoryStore runs(dir.path() + "/runs.json");
    const QDateTime ten = QDateTime(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC);
    runs.record(reading(0.5, 10, true), ten);
    runs.record(reading(0.5, 10, true), ten.addSecs(90));
    runs.record(reading(0.5, -10), ten.addSecs(150)); // run of 150 s: a band
    runs.record(reading(0.5, 10, true), ten.addSecs(600));
    runs.record(reading(0.5, -10), ten.addSecs(690)); // 90 s is not more than 120 s: none
    runs.record(reading(0.5, 10, true), ten.addSecs(1000));
    runs.record(reading(0.5, 10, true), ten.addSecs(1600)); // still open: ends at the last point
    // A band runs from the first charging point to the next point that is not charging. The first
    // therefore ends at 150 s, although the last charging reading came at 90 s. The 600 s without
    // readings in the last run do not split it.
    const QList<ChartBand> bands = runs.chargingBands(ten);
    ASSERT_EQ(bands.size(), 2);
    EXPECT_EQ(bands[0].from, ten);
    EXPECT_EQ(bands[0].to, ten.addSecs(150));
    EXPECT_EQ(bands[0].label, QString("Charging"));
    EXPECT_EQ(bands[0].color, Palette::good());
    EXPECT_EQ(bands[1].from, ten.addSecs(1000));
    EXPECT_EQ(bands[1].to, ten.addSecs(1600));
}
