/*
 * Checks the usage totals a store keeps per day and hour: processor time and memory of apps, and
 * traffic of interfaces and apps. App samples are turned into amounts and added under the local
 * day of the tick, while interface readings are running counters whose steps are added. Totals
 * stay in memory and reach their JSON files only in a short window of each two minutes, at the
 * first interface reading ever, or through save. Many tests therefore set the clock to a chosen
 * second, and delete the files first to see which tick wrote them.
 */
#include "Core/History/HistoryStore.h"
#include "Core/Network/NetInterfaces.h"
#include "Tests/Support/HistoryFixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {
using Totals = HistoryStore::NetTotals;

// The clock starts at second 3, outside the default two-second save window, so a file that appears
// was not saved by chance.
class HistoryUsageTest : public ::testing::Test {
protected:
    ScopedZone zone{"Europe/London"};
    QTemporaryDir dir;
    // 14:00:03 local: the whole seconds since 1970, modulo 120, are 3.
    TestClock clock{QDateTime(QDate(2024, 6, 10), QTime(14, 0, 3), Qt::LocalTime)};
    std::unique_ptr<HistoryStore> open() {
        return std::make_unique<HistoryStore>(historyOptions(dir.path(), clock));
    }
    QString file(const char* name) const { return dir.path() + "/" + name; }
    void removeFiles() {
        for (const char* n : {"app-usage.json", "app-hours.json", "net-usage.json", "app-network.json"})
            QFile::remove(file(n));
    }
};

TEST_F(HistoryUsageTest, AppsCountByProcessorOrMemoryAndAddTheirCoreSeconds) {
    auto store = open();
    // 8 cores: cpu 12.5 is one whole core; 0.0375 is 0.3 % of one.
    store->recordApps(
        {{"Editor", 12.5, 1e8}, {"Big", 0.0375, 2.5e8}, {"Idle", 0.0375, 1.5e8}, {"Editor", 0, 3e8}}, 2);
    const auto day = store->appUsage().value("2024-06-10");
    EXPECT_DOUBLE_EQ(day.value("Editor").cpuSeconds, 2);
    EXPECT_EQ(day.value("Editor").peakMemory, 3e8);
    EXPECT_NEAR(day.value("Big").cpuSeconds, 0.006, 1e-12);
    EXPECT_FALSE(day.contains("Idle"));
    EXPECT_DOUBLE_EQ(store->hourlyAppUsage().value("2024-06-10 14").value("Editor"), 2);

    // The peak never falls within a day; nothing happens without a positive interval.
    store->recordApps({{"Editor", 12.5, 5e7}}, 2);
    // The 9e9 would show up as a new peak if either of these calls counted.
    store->recordApps({{"Editor", 12.5, 9e9}}, 0);
    store->recordApps({{"Editor", 12.5, 9e9}}, -1);
    EXPECT_EQ(store->appUsage().value("2024-06-10").value("Editor").peakMemory, 3e8);
    EXPECT_DOUBLE_EQ(store->appUsage().value("2024-06-10").value("Editor").cpuSeconds, 4);
}

TEST_F(HistoryUsageTest, SamplesEitherSideOfMidnightGoToTheirOwnDays) {
    *clock.now = QDateTime(QDate(2024, 6, 10), QTime(23, 59, 59), Qt::LocalTime);
    auto store = open();
    // A tick is not split. The second one comes at 00:00:01, and its 5 seconds go to the new day
    // in full, although most of them passed before midnight.
    store->recordApps({{"Editor", 12.5, 1e8}}, 5);
    clock.advance(2);
    store->recordApps({{"Editor", 12.5, 1e8}}, 5);
    EXPECT_DOUBLE_EQ(store->appUsage().value("2024-06-10").value("Editor").cpuSeconds, 5);
    EXPECT_DOUBLE_EQ(store->appUsage().value("2024-06-11").value("Editor").cpuSeconds, 5);
    EXPECT_TRUE(store->hourlyAppUsage().contains("2024-06-11 00"));
}

TEST_F(HistoryUsageTest, AppFilesAreSavedInTheWindowOfTheLargerOfTwoSecondsAndTheInterval) {
    auto store = open();
    struct Case {
        int secondInTwoMinutes;
        double interval;
        bool written;
    };
    const double base = clock.seconds() - 3; // a multiple of 120
    // The files are written when the second within two minutes is below the larger of 2 and the
    // interval: 4 < 5 saves and 5 does not; at an interval of 1 the limit is 2, so second 1 saves
    // and second 2 does not.
    for (const Case& c : {Case{0, 5, true}, Case{4, 5, true}, Case{5, 5, false}, Case{1, 1, true},
                          Case{2, 1, false}, Case{3, 2, false}}) {
        removeFiles();
        *clock.now = QDateTime::fromMSecsSinceEpoch(qint64((base + c.secondInTwoMinutes) * 1000));
        store->recordApps({{"Editor", 12.5, 1e8}}, c.interval);
        EXPECT_EQ(QFileInfo::exists(file("app-usage.json")), c.written) << c.secondInTwoMinutes;
        EXPECT_EQ(QFileInfo::exists(file("app-hours.json")), c.written) << c.secondInTwoMinutes;
    }
    // The last case fell outside the window, so its totals exist only in memory until this call;
    // without it the reopened store would find less.
    store->save();
    auto again = open();
    EXPECT_EQ(again->appUsage(), store->appUsage());
    EXPECT_EQ(again->hourlyAppUsage(), store->hourlyAppUsage());
}

TEST_F(HistoryUsageTest, AnUndecodableFileIsKeptAsideAndTheFirstSaveReplacesIt) {
    // The first text is not JSON at all. The second is, but its entry has no peakMemory, and that
    // is enough to refuse the whole file.
    for (const QByteArray& bad :
         {QByteArray("{not json"), QByteArray(R"({"2024-06-10":{"Editor":{"cpuSeconds":1}}})")}) {
        // Clears the copy set aside in the previous round too, so that the check below sees a
        // fresh one. This removes the temporary folder itself, which is why it is made again.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        ASSERT_TRUE(writeFixture(file("app-usage.json"), bad));
        auto store = open();
        EXPECT_TRUE(store->appUsage().isEmpty());
        EXPECT_EQ(readFile(file("app-usage.json.corrupt")), bad);
        store->recordApps({{"Editor", 12.5, 1e8}}, 2);
        store->save();
        EXPECT_TRUE(readFile(file("app-usage.json")).contains("\"Editor\""));
    }
}

TEST_F(HistoryUsageTest, InterfaceTrafficCountsCounterStepsOfTheSameDay) {
    auto store = open();
    // The first reading ever only sets the baselines, names the day and saves.
    store->recordInterfaces({{"eth0", 1000, 100}, {"wlan0", 5000, 500}});
    EXPECT_TRUE(store->netUsageStore().days.isEmpty());
    EXPECT_EQ(store->netUsageStore().lastDay, "2024-06-10");
    EXPECT_EQ(store->netUsageStore().last.value("eth0"), (Totals{1000, 100}));
    EXPECT_TRUE(QFileInfo::exists(file("net-usage.json")));
    // The app traffic is saved along with the interfaces, even though no app has sent anything
    // yet.
    EXPECT_TRUE(QFileInfo::exists(file("app-network.json")));

    clock.advance(2);
    store->recordInterfaces({{"eth0", 2000, 110}, {"wlan0", 6000, 510}});
    EXPECT_EQ(store->netUsageStore().days.value("2024-06-10").value("eth0"), (Totals{1000, 10}));
    EXPECT_EQ(store->netUsageStore().days.value("2024-06-10").value("wlan0"), (Totals{1000, 10}));

    // A counter that went back counts nothing and becomes the baseline; a renamed interface
    // counts from its second reading, and the old name keeps its last reading.
    clock.advance(2);
    store->recordInterfaces({{"eth0", 500, 200}, {"wlp2s0", 6100, 520}});
    clock.advance(2);
    store->recordInterfaces({{"eth0", 700, 250}, {"wlp2s0", 6300, 530}});
    const auto today = store->netUsageStore().days.value("2024-06-10");
    // Down is 1000 from the first step and 700 - 500 = 200 from the last. Up is 10 + 50: its rise
    // from 110 to 200 is not counted, because down went back in the same reading and that drops
    // both directions.
    EXPECT_EQ(today.value("eth0"), (Totals{1200, 60}));
    EXPECT_EQ(today.value("wlp2s0"), (Totals{200, 10}));
    EXPECT_EQ(store->netUsageStore().last.value("wlan0"), (Totals{6000, 510}));

    // A new day renews the baselines without counting what passed in between.
    *clock.now = QDateTime(QDate(2024, 6, 11), QTime(0, 0, 1), Qt::LocalTime);
    store->recordInterfaces({{"eth0", 9000, 900}});
    // The step from 700 to 9000 is lost on purpose, as it cannot be told how much of it belongs to
    // either day; the new day gets an entry only once a second reading adds to it.
    EXPECT_FALSE(store->netUsageStore().days.contains("2024-06-11"));
    EXPECT_EQ(store->netUsageStore().lastDay, "2024-06-11");
}

TEST_F(HistoryUsageTest, TrafficAtFiveSecondTicksOffTheEvenSecondsIsStillSaved) {
    auto store = open();
    store->recordInterfaces({{"eth0", 1000, 100}});
    // The first reading has just saved, so the file is removed to let its return mark the next
    // save.
    removeFiles();
    // recordInterfaces is given no interval and goes by the one last passed to record. With the
    // two-second window, ticks on 3, 8, 13 and so on would never save: 120 is a multiple of 5, so
    // they never reach second 0 or 1.
    store->record(HistoryStore::Sample{}, 5); // the monitor ticks every five seconds
    // Ticks on seconds 3, 8, 13 … of each two minutes: the five-second window holds second 3.
    const double base = clock.seconds() - 3;
    for (int s = 8; s <= 123; s += 5) {
        *clock.now = QDateTime::fromMSecsSinceEpoch(qint64((base + s) * 1000));
        store->recordInterfaces({{"eth0", quint64(1000 + s * 10), 100}});
        // Second 123 is second 3 of the next two minutes, the first of these ticks below 5.
        EXPECT_EQ(QFileInfo::exists(file("net-usage.json")), s == 123) << s;
    }
}

TEST_F(HistoryUsageTest, AppTrafficAddsOnlyElementsThatMoved) {
    auto store = open();
    store->recordAppNetwork({{"Mail", 0, 0}});
    EXPECT_TRUE(store->netAppUsage().isEmpty());
    store->recordAppNetwork({{"Mail", 2048, 0}, {"Idle", 0, 0}});
    store->recordAppNetwork({{"Mail", 1, -5}});
    // An element counts as soon as one direction is not 0, and both figures are added as they
    // come, negative ones included: 2048 + 1 and 0 - 5. Idle, with two zeros, gets no entry at
    // all.
    EXPECT_EQ(store->netAppUsage().value("2024-06-10"), (QMap<QString, Totals>{{"Mail", {2049, -5}}}));
}

TEST_F(HistoryUsageTest, LoadingKeepsNinetyDaysOfInterfacesAndTheRetentionOfApps) {
    QJsonObject days, apps;
    // A hundred days reach past both limits, so each file has something to lose.
    for (int d = 0; d < 100; ++d) {
        const QString key = QDate(2024, 6, 10).addDays(-d).toString("yyyy-MM-dd");
        days.insert(key, QJsonObject{{"eth0", QJsonObject{{"down", 1}, {"up", 2}}}});
        apps.insert(key, QJsonObject{{"Mail", QJsonObject{{"down", 1}, {"up", 2}}}});
    }
    const QJsonObject net{{"days", days}, {"last", QJsonObject{}}, {"lastDay", "2024-06-10"}};
    ASSERT_TRUE(writeFixture(file("net-usage.json"), QJsonDocument(net).toJson()));
    ASSERT_TRUE(writeFixture(file("app-network.json"), QJsonDocument(apps).toJson()));
    auto store = open();
    // The limit counts back from today and includes the day it lands on: today and 90 days before
    // it make 91, the oldest being 12 March. The apps keep today and 30 days in the same way.
    EXPECT_EQ(store->netUsageStore().days.size(), 91);
    EXPECT_EQ(store->netUsageStore().days.firstKey(), "2024-03-12");
    EXPECT_EQ(store->netAppUsage().size(), 31);
    EXPECT_EQ(store->netUsageStore().lastDay, "2024-06-10");
}
} // namespace
