/*
 * Feeds a battery health store readings with explicit times and checks which become daily points,
 * when the file is written and what a damaged file leads to. The fixture gives a test its own
 * temporary folder and a time zone ahead of UTC, since the day of a reading comes from local time.
 * Results are read back from memory, from the JSON on disk, or through a second store that loads
 * what the first one wrote.
 */
#include "Core/Monitor/BatteryHealthStore.h"
#include "Core/Base/JsonStore.h"
#include "Tests/Support/MonitorFixtures.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
BatteryInfo battery(int max, int design, int cycles) {
    BatteryInfo b;
    b.present = true;
    b.maxCapacity = max;
    b.designCapacity = design;
    b.cycleCount = cycles;
    return b;
}

class BatteryHealthStoreTest : public testing::Test {
protected:
    void SetUp() override {
        // Days are local calendar days: use a zone that is not UTC to see it.
        m_tz = qgetenv("TZ");
        // Setting the variable is not enough by itself: tzset() makes the C library read it again,
        // so the two steps belong together in this order.
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }
    void TearDown() override {
        qputenv("TZ", m_tz);
        tzset();
    }
    QTemporaryDir dir;
    QString path() const { return dir.path() + "/battery-health.json"; }
    QByteArray m_tz;
};

// The zone is the one SetUp has set, so call this from inside a test. Early in March, Berlin is
// one hour ahead of UTC.
QDateTime local(int day, int hour) {
    return QDateTime(QDate(2026, 3, day), QTime(hour, 0), Qt::LocalTime);
}
} // namespace

TEST_F(BatteryHealthStoreTest, OnePointPerLocalDay) {
    BatteryHealthStore s(path());
    s.record(battery(4500, 5000, 100),
             local(2, 0).addSecs(30 * 60)); // 00:30 local is 23:30 UTC the day before
    ASSERT_EQ(s.points().size(), 1);
    EXPECT_EQ(s.points()[0].date, QDateTime(QDate(2026, 3, 2), QTime(0, 0), Qt::LocalTime));
    EXPECT_DOUBLE_EQ(s.points()[0].health, 0.9);

    // The same reading again: no change and no write.
    QFile::remove(path());
    // The file was removed first, so a save would bring it back.
    s.record(battery(4500, 5000, 100), local(2, 22));
    EXPECT_FALSE(QFile::exists(path()));
    // A change the same day replaces that day's point and writes.
    s.record(battery(4490, 5000, 101), local(2, 23));
    ASSERT_EQ(s.points().size(), 1);
    EXPECT_EQ(s.points()[0].maxCapacity, 4490);
    EXPECT_TRUE(QFile::exists(path()));
    // Days without readings leave no point.
    s.record(battery(4480, 5000, 102), local(5, 9));
    ASSERT_EQ(s.points().size(), 2);
    EXPECT_EQ(s.points()[1].date.date(), QDate(2026, 3, 5));

    BatteryHealthStore loaded(path());
    EXPECT_EQ(loaded.points(), s.points());
    const QJsonObject o = QJsonDocument::fromJson([&] {
                              QFile f(path());
                              f.open(QIODevice::ReadOnly);
                              return f.readAll();
                          }())
                              .array()[0]
                              .toObject();
    // QJsonObject returns its keys in sorted order, whatever order they were written in.
    EXPECT_EQ(o.keys(), QStringList({"cycles", "date", "designCapacity", "health", "maxCapacity"}));
    EXPECT_DOUBLE_EQ(o["date"].toDouble(), JsonStore::toReferenceSeconds(s.points()[0].date));
}

TEST_F(BatteryHealthStoreTest, IgnoredReadingsAndCappedHealth) {
    BatteryHealthStore s(path());
    s.record(BatteryInfo{}, local(2, 12));
    // A capacity of 0 on either side gives no usable ratio, so neither reading leaves a point or a
    // file.
    s.record(battery(4500, 0, 1), local(2, 12));
    s.record(battery(0, 5000, 1), local(2, 12));
    EXPECT_TRUE(s.points().isEmpty());
    EXPECT_FALSE(QFile::exists(path()));
    // 5200 / 5000 is 1.04, which is capped at 1.0.
    s.record(battery(5200, 5000, 1), local(2, 12));
    EXPECT_DOUBLE_EQ(s.points()[0].health, 1.0);
}

TEST_F(BatteryHealthStoreTest, KeepsTheNewest730Days) {
    BatteryHealthStore s(path());
    const QDateTime start(QDate(2024, 1, 1), QTime(12, 0), Qt::LocalTime);
    for (int d = 0; d < 731; ++d)
        s.record(battery(5000 - d, 5000, d), start.addDays(d));
    ASSERT_EQ(s.points().size(), 730);
    // Days 0 to 730 make 731 points. One too many, so day 0 goes and the list starts at day 1,
    // whose cycle count is 1.
    EXPECT_EQ(s.points().first().cycles, 1);
    EXPECT_EQ(BatteryHealthStore(path()).points().size(), 730);
}

TEST_F(BatteryHealthStoreTest, DamagedFileIsKeptAside) {
    // Well-formed JSON with the five keys of a saved point. Only the fractional maxCapacity sets
    // it apart, and that rejects the file.
    const QByteArray bad =
        "[{\"date\":1,\"health\":0.9,\"maxCapacity\":4500.5,\"designCapacity\":5000,\"cycles\":1}]";
    ASSERT_TRUE(writeFixture(path(), bad));
    BatteryHealthStore s(path());
    EXPECT_TRUE(s.points().isEmpty());
    s.record(battery(4500, 5000, 1), local(2, 12));
    QFile kept(path() + ".corrupt");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), bad);
}
