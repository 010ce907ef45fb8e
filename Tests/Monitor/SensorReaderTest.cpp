// The sensor reader over key tables and a hwmon tree: the temperature band, the headline picks,
// labels and groups, fans, power filtering, and discovery when the SMC is missing at first.
#include "Core/Monitor/SensorReader.h"
#include "CSMC/SMCConnection.h"
#include "Platform/SMC/SMCDrivers.h"
#include "Platform/SMC/SMCKeyTableDriver.h"
#include "Platform/SMC/SMCKeys.h"
#include "Tests/Support/Fixtures.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cmath>

namespace {

namespace Keys = Platform::SMCKeys;
namespace FanField = Platform::SMCKeys::Fan;
namespace T = Platform::SMCKeys::Temperature;
QString smcFanKey(int fan, const char* field) {
    return Keys::fanKey(fan, field);
}

// Puts a reader on top of a chosen SMC driver. A test first calls table() or connect() and then
// reader(), which hands the reader a raw pointer to the connection held here. Connecting again
// destroys the earlier connection, so a reader made before that must not be used afterwards.
class SensorReaderTest : public ::testing::Test {
protected:
    // keys: key → value, all "flt " unless the key's value is an object already
    void table(const QJsonObject& keys, const QJsonArray& order = {}) {
        QJsonObject k;
        // A bare number such as 50 becomes {"type": "flt ", "value": 50}. An object goes in as it
        // is, which lets a test choose another type, raw bytes or a failing read result.
        for (auto it = keys.begin(); it != keys.end(); ++it)
            k.insert(it.key(),
                     it->isObject() ? it->toObject() : QJsonObject{{"type", "flt "}, {"value", *it}});
        QJsonObject root{{"keys", k}};
        // QJsonObject keeps its keys sorted, so the order a test writes them in is lost. A test
        // that depends on the order of the key walk has to pass it separately.
        if (!order.isEmpty()) root.insert("order", order);
        auto d = SMCKeyTableDriver::fromJson(QJsonDocument(root).toJson());
        // ASSERT_TRUE returns from the function it stands in, so this helper has to return void.
        ASSERT_TRUE(d);
        // The factory shares the one driver, so opening the connection again gives the same table
        // and not a fresh copy.
        connect([d] { return d; });
    }
    void connect(SMCDriverFactory source) {
        m_connection = std::make_unique<SMCConnection>(std::move(source));
    }
    void connect(const Platform::SMCDriverOptions& options) {
        // The options are captured by value because the connection keeps the factory beyond this
        // call, when the caller's reference may no longer be valid.
        connect([options] { return Platform::smcDriver(options); });
    }
    // A reader on the connection made last.
    SensorReader reader() const { return SensorReader(SensorReader::Options{m_connection.get()}); }
    // Keeps the snapshot's own order, so comparing the result with a list checks the order of the
    // sensors as well as which ones are there.
    static QStringList keysOf(const SensorSnapshot& s) {
        QStringList out;
        for (const Sensor& x : s.sensors)
            out.append(x.key);
        return out;
    }

private:
    std::unique_ptr<SMCConnection> m_connection;
};

// Both ends of the band are excluded: 5.0 and 125.0 are dropped, 5.01 and 124.9 stay. Xfoo reads
// 50, well inside the band, so it is left out for its name and not its value.
TEST_F(SensorReaderTest, KeepsOnlyReadingsStrictlyBetween5And125) {
    table({{"TA00", 5.0},
           {"TA01", 5.01},
           {"TA02", 124.9},
           {"TA03", 125.0},
           {"TA04", -10},
           {"TA05", 0},
           {"TCXY", QJsonObject{{"type", "sp78"}, {"size", 4}, {"bytes", "30000000"}}}, // unreadable
           {"Xfoo", 50}});
    SensorReader r = reader();
    const SensorSnapshot s = r.read();
    EXPECT_EQ(keysOf(s), (QStringList{"TA01", "TA02"}));
    // The reader's own key list holds the same two, so a key that gave no usable value is not kept
    // for later reads either.
    EXPECT_EQ(r.keys(), (QStringList{"TA01", "TA02"}));
}

// A listed key wins alone, and the group's mean is used only when no listed key was read. Tp01 and
// Tp05 give (60 + 70) / 2 = 65, but with 50 and 70 on two listed CPU keys the result is 70, not
// the mean of 60. If TCGC counted as a CPU sensor, its case would not give 55, the mean of 60 and
// 50, for the GPU.
TEST_F(SensorReaderTest, HeadlinesPreferTheListedKeysThenTheGroupMean) {
    struct Case {
        const char* name;
        QJsonObject keys;
        QJsonArray order;
        std::optional<double> cpu, gpu;
    };
    const Case cases[] = {
        {"only performance cores", {{"Tp01", 60}, {"Tp05", 70}}, {}, 65.0, std::nullopt},
        {"TC0D beats TC0P whatever the order",
         {{T::kCpuProximity, 50}, {T::kCpuDie, 70}},
         {T::kCpuProximity, T::kCpuDie},
         70.0,
         std::nullopt},
        {"TCGC is a GPU sensor", {{T::cpuCore(1), 40}, {"TCGC", 60}, {"TG1P", 50}}, {}, 40.0, 55.0},
        {"GPU preferred keys in order",
         {{T::kGpuProximity, 45}, {T::kGpuDie, 48}, {T::kGpuDieAMD, 51}},
         {},
         std::nullopt,
         51.0},
        {"nothing", {{T::kBattery, 30}}, {}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // The table has to be set before reader() is called, since each call replaces the
        // connection that the next reader is built on.
        table(c.keys, c.order);
        const SensorSnapshot s = reader().read();
        // Both sides are optionals, so an expected nullopt matches only a headline that is absent,
        // not one of 0 degrees.
        EXPECT_EQ(s.cpuTemp, c.cpu) << c.name;
        EXPECT_EQ(s.gpuTemp, c.gpu) << c.name;
    }
    table({{"Tp01", 60}, {"Tp05", 70}});
    const SensorSnapshot s = reader().read();
    ASSERT_EQ(s.sensors.size(), 2);
    // The number in the label is the key's last two characters, not a running count, so the second
    // sensor is core 05 and not core 02.
    EXPECT_EQ(s.sensors[0].label, "Performance core 01");
    EXPECT_EQ(s.sensors[1].label, "Performance core 05");
}

// A key with its own entry gets that name. Otherwise the prefix can supply one with the rest of
// the key appended, as Te03 becomes "Efficiency core 03". With neither, the label is "Sensor" and
// the key. The group is worked out separately, so TH0A has no name of its own and still lands in
// storage.
TEST_F(SensorReaderTest, LabelsAndGroupsFollowTheTableThenThePrefix) {
    struct Case {
        QString key;
        const char* label;
        Sensor::Group group;
    };
    const Case cases[] = {
        {T::kCpuProximity, "CPU proximity", Sensor::Group::cpu},
        {"TCGC", "Integrated GPU (PECI)", Sensor::Group::gpu},
        {T::kSsdA, "SSD A", Sensor::Group::storage},
        {"TH0A", "Sensor TH0A", Sensor::Group::storage}, // keys match with their case
        {"Te03", "Efficiency core 03", Sensor::Group::cpu},
        {"Tg0A", "GPU cluster 0A", Sensor::Group::gpu},
        {"Tm0P", "Memory bank", Sensor::Group::memory},
        {T::batteryCell(1), "Battery cell 1", Sensor::Group::battery},
        {"Ts0S", "Bottom case", Sensor::Group::ambient},
        {"TaLC", "Left airflow", Sensor::Group::ambient},
        {"TF0S", "Fan area", Sensor::Group::ambient},
        {T::kPlatformControllerHub, "Platform controller hub", Sensor::Group::board},
        {"Th1H", "Heatpipe 1", Sensor::Group::board},
        {"TTLD", "Thunderbolt left", Sensor::Group::board},
        {T::kWireless, "Wi-Fi module", Sensor::Group::board},
        {"TZ1C", "Sensor TZ1C", Sensor::Group::other},
        {"Tz01", "Sensor Tz01", Sensor::Group::other},
    };
    for (const Case& c : cases) {
        // Label and group depend on the key alone, so no connection or table is needed here.
        EXPECT_EQ(SensorReader::label(c.key), c.label) << c.key.toStdString();
        EXPECT_EQ(SensorReader::group(c.key), c.group) << c.key.toStdString();
    }
    // Pins the size of the label table: adding or removing an entry means changing this number
    // too.
    EXPECT_EQ(SensorReader::labels().size(), 51);
    // The group's raw value is the text that people see, not the name of the enumerator.
    EXPECT_EQ(Sensor::rawValue(Sensor::Group::ambient), "Case & ambient");
    EXPECT_EQ(Sensor::rawValue(Sensor::Group::board), "Logic board");
}

// The fan count says how many indexes to try, and a fan is listed only if its actual speed can be
// read. Missing limits do not remove it. Fan 1 has a read result other than zero, so fans 0 and 2
// remain.
TEST_F(SensorReaderTest, FansAppearWhenTheirSpeedAnswers) {
    table({{Keys::kFanCount, QJsonObject{{"type", "ui8 "}, {"value", 3}}},
           {smcFanKey(0, FanField::kActual), 2100}, // no F0Mn: min stays 0
           {smcFanKey(0, FanField::kMax), 5000},
           {smcFanKey(1, FanField::kActual),
            QJsonObject{{"type", "flt "}, {"value", 100}, {"readResult", 132}}}, // left out
           {smcFanKey(2, FanField::kActual), -5},
           {smcFanKey(2, FanField::kMin), 1000},
           {smcFanKey(2, FanField::kMax), 4000}});
    SensorReader r = reader();
    const SensorSnapshot s = r.read();
    // This is the number the controller reports, so it stays 3 although only two fans could be
    // read.
    EXPECT_EQ(r.fanCount(), 3);
    ASSERT_EQ(s.fans.size(), 2);
    EXPECT_EQ(s.fans[0], (Fan{0, 2100, 0, 5000}));
    // The fan keeps its hardware index 2 though it is second in the list, so position and index
    // must not be mixed up.
    EXPECT_EQ(s.fans[1], (Fan{2, 0, 1000, 4000})) << "a negative speed reads as standing still";

    // The same kind of speed and limit keys as before, but without the count key, so the keys
    // alone do not make a fan.
    table({{smcFanKey(0, FanField::kActual), 2100},
           {smcFanKey(0, FanField::kMin), 1000},
           {smcFanKey(0, FanField::kMax), 5000}});
    EXPECT_TRUE(reader().read().fans.isEmpty()) << "without FNum there are no fans";
}

// Watts below zero are dropped, while a current may be negative: -3 on the system power key goes
// and -1.2 A stays. Size is limited in both directions, so 499 is kept and 650 and -600 are not. A
// value that is not a number is dropped too.
TEST_F(SensorReaderTest, PowerKeepsFiniteReadingsAndNoNegativeWatts) {
    table({{Keys::kSystemPower, -3},
           {"IBAC", -1.2},
           {"PCPT", 650},
           {"PCPC", 499},
           {"VD0R", -600},
           {Keys::kGraphicsPower, QJsonObject{{"type", "flt "}, {"bytes", "0000c07f"}}}, // NaN
           {Keys::kAdapterPower, 20.5}});
    const SensorSnapshot s = reader().read();
    QStringList keys;
    for (const PowerReading& p : s.power)
        keys.append(p.key);
    // Sorted by key, IBAC would come first; here it comes last, so the order does not come from
    // the key table.
    EXPECT_EQ(keys, (QStringList{"PCPC", Keys::kAdapterPower, "IBAC"})) << "power-table order";
    // The reading of -3 was dropped, so the total is absent and not zero.
    EXPECT_FALSE(s.systemWatts().has_value());
    // A "flt " value passes through single precision, and -1.2 has no exact binary form, so the
    // expected number is written as -1.2f.
    EXPECT_EQ(s.power[2], (PowerReading{"IBAC", "Battery current", -1.2f, "A"}));

    table({{Keys::kSystemPower, 18.5}});
    EXPECT_EQ(reader().read().systemWatts(), 18.5);
}

// The source counts how often it is asked and returns null until present is set. Both variables
// are captured by reference, so the test can make the controller appear between two reads of the
// same reader.
TEST_F(SensorReaderTest, LooksForAMissingSMCOnlyEvery30thRead) {
    bool present = false;
    int opens = 0;
    auto d = SMCKeyTableDriver::fromJson(R"({"keys": {"TC0P": {"type": "sp78", "value": 50},
        "FNum": {"type": "ui8 ", "value": 1}, "F0Ac": {"type": "fpe2", "value": 2000}}})");
    connect([&]() -> std::shared_ptr<SMCDriver> {
        ++opens;
        return present ? d : nullptr;
    });
    // One reader serves the whole test because the count of reads since the last look lives in it;
    // a new reader would look at once.
    SensorReader r = reader();
    for (int tick = 0; tick <= 60; ++tick)
        ASSERT_EQ(r.read(), SensorSnapshot{}) << tick;
    // Discovered means that the reader has looked, not that it found anything.
    EXPECT_TRUE(r.discovered());
    EXPECT_EQ(opens, 3) << "reads 0, 30 and 60 look; those between touch no SMC";

    // A controller that appears is found at the next look, not before.
    present = true;
    // These are reads 61 to 89. The next call is read 90, the next multiple of 30.
    for (int tick = 61; tick < 90; ++tick)
        ASSERT_EQ(r.read(), SensorSnapshot{}) << tick;
    EXPECT_EQ(opens, 3);
    const SensorSnapshot s = r.read();
    EXPECT_EQ(opens, 4);
    EXPECT_EQ(keysOf(s), QStringList{T::kCpuProximity});
    EXPECT_EQ(s.fans.size(), 1);
    EXPECT_EQ(s.cpuTemp, 50.0);
    r.read();
    EXPECT_EQ(opens, 4) << "an SMC that answered is not looked for again";
}

TEST_F(SensorReaderTest, DiscoveryRunsOnceWhenTheSMCAnswered) {
    // Keys that start answering after discovery stay unknown: the key walk is paid once.
    auto d = SMCKeyTableDriver::fromJson(R"({"keys": {"TC0P": {"type": "sp78", "value": 0}}})");
    connect([d] { return d; });
    SensorReader r = reader();
    EXPECT_TRUE(r.read().sensors.isEmpty());
    // Clears the calls made by the first read's key walk, so the count below covers the second
    // read alone.
    d->resetCounts();
    r.read();
    EXPECT_EQ(d->calls(kSMCKeyAtIndex), 0);
}

TEST_F(SensorReaderTest, TheLaptopTable) {
    Platform::SMCDriverOptions o;
    o.table = fixture("smc/laptop.json");
    connect(o);
    const SensorSnapshot s = reader().read();
    EXPECT_EQ(s.sensors.size(), 36);
    // These two keys must not show up as sensors; the count of 36 alone would not tell if one had
    // taken another's place.
    EXPECT_FALSE(keysOf(s).contains("TCHP"));
    EXPECT_FALSE(keysOf(s).contains("TS0V"));
    EXPECT_EQ(s.cpuTemp, 61.75); // TC0F
    EXPECT_EQ(s.gpuTemp, 49.0);  // TGDD
    ASSERT_EQ(s.fans.size(), 2);
    EXPECT_EQ(s.fans[0], (Fan{0, 2150, 1200, 5200}));
    EXPECT_EQ(s.fans[1], (Fan{1, 2048.5, 1200, 5400}));
    EXPECT_EQ(s.power.size(), 13);
    // 18.6 is not exact in single precision, hence the tolerance; the temperatures above are
    // multiples of a quarter and compare exactly.
    EXPECT_NEAR(*s.systemWatts(), 18.6, 1e-5);
}

TEST_F(SensorReaderTest, TheHwmonTree) {
    Platform::SMCDriverOptions o;
    // With no table path the driver is built from the hwmon tree below instead of from a key file.
    o.table.clear();
    o.hwmon.root = fixture("hwmon/laptop/class/hwmon");
    connect(o);
    const SensorSnapshot s = reader().read();
    // The hwmon inputs appear under SMC-style keys, so the same labels, groups and headline picks
    // apply to them. The order is part of the check, including the two Tz keys, which fall in no
    // particular group.
    EXPECT_EQ(keysOf(s), (QStringList{"Tz01", T::kCpuDie, T::cpuCore(1), T::cpuCore(2), T::cpuCore(3),
                                      T::cpuCore(4), T::kCpuProximity, T::kAmbient, T::kMemoryProximity,
                                      "Tz02", T::kSsd, T::kSsdA, T::kGpuEdge, T::kGpuDieAMD, T::kBattery}));
    // The tree supplies both a CPU die and a CPU proximity key as well as four cores; the headline
    // is still one number.
    EXPECT_EQ(s.cpuTemp, 58.0);
    EXPECT_EQ(s.gpuTemp, 49.0);
    ASSERT_EQ(s.fans.size(), 2);
    EXPECT_EQ(s.fans[0], (Fan{0, 2400, 1000, 4900}));
    EXPECT_EQ(s.fans[1], (Fan{1, 2650, 1000, 5100}));
    ASSERT_EQ(s.power.size(), 1);
    EXPECT_EQ(s.power[0], (PowerReading{Keys::kGraphicsPower, "Graphics card", 12.5, "W"}));
}

TEST_F(SensorReaderTest, ALaptopFanWithoutLimitsAndAGraphicsCardsFan) {
    // The embedded controller's fan gives only its speed; the graphics card's fan is its own.
    Platform::SMCDriverOptions o;
    o.table.clear();
    o.hwmon.root = fixture("laptop/sys/class/hwmon");
    connect(o);
    const SensorSnapshot s = reader().read();
    // The two fans share one running index: the machine's own is 0 and the card's is 1. The last
    // field tells them apart, and a limit that cannot be read stays 0.
    ASSERT_EQ(s.fans.size(), 2);
    EXPECT_EQ(s.fans[0], (Fan{0, 2400, 0, 0, false}));
    EXPECT_EQ(s.fans[1], (Fan{1, 1350, 0, 3300, true}));
    // The name depends on the other fans as well, so the whole list is passed along with the fan.
    EXPECT_EQ(fanPlaceName(s.fans[1], s.fans), "GPU fan");
    EXPECT_EQ(fanPlaceName(s.fans[0], s.fans), "") << "one fan of the machine's own is no pair";
}

TEST_F(SensorReaderTest, NoSMCGivesAnEmptySnapshot) {
    Platform::SMCDriverOptions o;
    o.table.clear();
    o.hwmon.root = fixture("none");
    connect(o);
    const SensorSnapshot s = reader().read();
    EXPECT_EQ(s, SensorSnapshot{});
    EXPECT_FALSE(s.cpuTemp.has_value());
    // The variant form of an absent headline is invalid rather than 0, so a missing sensor cannot
    // pass for a real temperature.
    EXPECT_FALSE(s.cpuTempValue().isValid());
}

// This machine as it is: whatever it offers (often nothing) reads without a crash and within the
// bands the reader promises.
TEST(SensorReaderLiveTest, TheMachinesOwnSensorsStayInTheirBands) {
    // Both overrides have to be gone before the reader is made, or it could read a fixture in
    // place of the machine.
    qunsetenv("RURODIDA_SYSFS");
    qunsetenv("RURODIDA_SMC_TABLE");
    SensorReader r; // the application's own connection
    const SensorSnapshot s = r.read();
    for (const Sensor& x : s.sensors) {
        EXPECT_GT(x.value, 5) << x.key.toStdString();
        EXPECT_LT(x.value, 125) << x.key.toStdString();
    }
    // The limit applies to the absolute value because currents may be negative, as when a battery
    // discharges.
    for (const PowerReading& p : s.power)
        EXPECT_LT(std::fabs(p.value), 500) << p.key.toStdString();
    for (const Fan& f : s.fans)
        EXPECT_GE(f.rpm, 0);
    // The preferred processor keys all belong to the processor group, so a headline exists
    // exactly when some processor sensor was read.
    EXPECT_EQ(s.cpuTemp.has_value(), std::any_of(s.sensors.begin(), s.sensors.end(), [](const Sensor& x) {
                  return x.group == Sensor::Group::cpu;
              }));
}

} // namespace
