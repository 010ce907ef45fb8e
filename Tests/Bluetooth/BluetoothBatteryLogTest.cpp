// The seven-day battery log: its ten-minute spacing, pruning, saving rhythm, thinning and
// labels, the file kept aside when it cannot be decoded; and the per-device alert levels.
#include "Core/Bluetooth/BluetoothBatteryLog.h"
#include "Core/Base/Settings.h"
#include "Tests/Support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Every device has the same name, so only the address tells them apart. The log's keys join the
// address in lower case and the battery's label, as in aa|Battery.
BTDevice device(const QString& address, QList<BTBattery> batteries) {
    BTDevice d;
    d.name = "Dev";
    d.address = address;
    d.batteries = std::move(batteries);
    return d;
}
const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);

class BatteryLog : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QDateTime clock = t0;
    QString path() const { return dir.filePath("bluetooth-battery.json"); }
    BluetoothBatteryLog make() {
        // The lambda reads the fixture's clock at each call, so assigning clock moves the log's
        // idea of now. A second make() on the same path loads what an earlier log saved.
        return BluetoothBatteryLog({path(), [this] { return clock; }});
    }
    bool fileExists() const { return QFile::exists(path()); }
};
} // namespace

TEST_F(BatteryLog, SpacingLevelsAndSaveRhythm) {
    BluetoothBatteryLog log = make();
    // Neither a level of 0 nor a device without batteries starts a series.
    log.record({device("AA", {{"Battery", 0}}), device("BB", {})}, t0);
    EXPECT_TRUE(log.series().isEmpty());
    EXPECT_FALSE(fileExists());

    log.record({device("AA", {{"Battery", 50}})}, t0);
    EXPECT_TRUE(fileExists()); // the first point after start is written at once
    // With the file gone, its return can only mean another save.
    QFile::remove(path());
    clock = t0.addSecs(200);
    log.record({device("BB", {{"Battery", 30}})}, clock);
    EXPECT_EQ(log.series().value("bb|Battery").size(), 1);
    EXPECT_FALSE(fileExists()); // within five minutes of the last save
    // Spacing is counted for each series: at 599 seconds the point for aa is dropped, at 600 it is
    // taken, and as the last save is then also 600 seconds old, the file is written.
    clock = t0.addSecs(599);
    log.record({device("AA", {{"Battery", 49}})}, clock);
    EXPECT_EQ(log.series().value("aa|Battery").size(), 1);
    clock = t0.addSecs(600);
    log.record({device("AA", {{"Battery", 48}})}, clock);
    EXPECT_EQ(log.series().value("aa|Battery").size(), 2);
    EXPECT_TRUE(fileExists());

    BluetoothBatteryLog again = make();
    EXPECT_EQ(again.series().value("aa|Battery").size(), 2);
    // The point for bb was not saved when it came, but went out with the later save.
    EXPECT_EQ(again.series().value("bb|Battery").size(), 1);
}

TEST_F(BatteryLog, CutoffAndAReadingThatAddsNothing) {
    BluetoothBatteryLog log = make();
    log.record({device("AA", {{"Battery", 50}}), device("CC", {{"Battery", 10}})}, t0);
    // The cutoff is the time of the reading less the retention, and a point exactly on it is kept.
    const QDateTime week = t0.addSecs(BluetoothBatteryLog::retention);
    log.record({device("DD", {{"Battery", 5}})}, week); // the cutoff falls exactly on t0
    EXPECT_TRUE(log.series().contains("aa|Battery"));
    log.record({device("DD", {{"Battery", 5}})}, week.addSecs(1)); // adds nothing: no pruning
    EXPECT_TRUE(log.series().contains("cc|Battery"));
    // This reading is 601 seconds after the last one taken for dd, so it is added and pruning
    // runs. The cutoff is now t0 plus 601 seconds, and a series left without points disappears
    // with its key.
    log.record({device("DD", {{"Battery", 5}})}, week.addSecs(601));
    EXPECT_FALSE(log.series().contains("aa|Battery"));
    EXPECT_FALSE(log.series().contains("cc|Battery"));
    EXPECT_EQ(log.series().value("dd|Battery").size(), 2);
}

TEST_F(BatteryLog, SamplesThinLabelsMatchWholeIds) {
    BluetoothBatteryLog log = make();
    // The points run from 270000 seconds before t0, a little over three days, to 600 before it:
    // spaced just widely enough to be taken, and all inside the retention.
    for (int i = 0; i < 450; ++i)
        log.record({device("AA", {{"Battery", i % 2 ? 40 : 50}})}, t0.addSecs(600 * i - 600 * 450));
    const auto thin = log.samples("aa", "Battery", t0.addDays(-30), 220);
    // 450 points for at most 220 need groups of 3, as groups of 2 would give 225; that leaves 150
    // averages, the first from 50, 40 and 50.
    ASSERT_EQ(thin.size(), 150);
    EXPECT_DOUBLE_EQ(thin[0].value, (50 + 40 + 50) / 3.0);
    EXPECT_EQ(log.samples("aa", "Battery", t0.addDays(-30), 450).size(), 450);
    EXPECT_EQ(log.samples("aa", "Battery", t0.addDays(-30), 0).size(), 1); // counts as 1
    EXPECT_TRUE(log.samples("aa", "Nope", t0.addDays(-30), 220).isEmpty());

    log.record({device("AA:1", {{"Right", 5}, {"Left", 6}, {"Case", 7}})}, t0);
    EXPECT_EQ(log.labels("aa:1"), (QStringList{"Case", "Left", "Right"}));
    // The id aa is also the start of aa:1, yet must not bring in that device's labels.
    EXPECT_EQ(log.labels("aa"), (QStringList{"Battery"}));
}

TEST_F(BatteryLog, UndecodableFileIsKeptAside) {
    // Broken JSON, valid JSON with a date of the wrong type, and an array where an object is
    // expected.
    for (const QByteArray& bad :
         {QByteArray("{broken"), QByteArray(R"({"aa|Battery": [{"date": "x", "level": 3}]})"),
          QByteArray("[1, 2]")}) {
        writeFixture(path(), bad);
        BluetoothBatteryLog log = make();
        EXPECT_TRUE(log.series().isEmpty()) << bad.constData();
        log.record({device("AA", {{"Battery", 50}})}, t0);
        EXPECT_TRUE(QFile::exists(path() + ".corrupt")) << bad.constData();
        // Cleared so that the file kept in one round cannot satisfy the check in the next.
        QFile::remove(path() + ".corrupt");
        QFile::remove(path());
    }
}

TEST(BluetoothThresholds, OverrideStoresOrRemoves) {
    BluetoothThresholds::setOverride("aa", 20);
    EXPECT_EQ(Settings::shared().integer("bt.low.aa"), 20);
    EXPECT_EQ(BluetoothThresholds::level("aa"), 20);
    for (int level : {0, -5}) {
        // Set first, so that there is an override for the zero or negative level to remove.
        BluetoothThresholds::setOverride("aa", 20);
        BluetoothThresholds::setOverride("aa", level);
        EXPECT_FALSE(Settings::shared().contains("bt.low.aa")) << level;
    }
    EXPECT_EQ(BluetoothThresholds::generalLevel(), 15);
    Settings::shared().set("alert.btLow.threshold", 25);
    EXPECT_EQ(BluetoothThresholds::generalLevel(), 25);
    // The settings object is shared across tests, so the changed threshold must not stay behind.
    Settings::shared().remove("alert.btLow.threshold");
}
