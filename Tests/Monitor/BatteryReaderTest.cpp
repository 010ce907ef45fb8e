/*
 * Checks how raw power data becomes one battery record, along two routes. Some tests call
 * readFrom() with the data in hand: a list of power source maps, a map of battery properties and a
 * function that looks up SMC keys. The others lay out sysfs files, point the reader at them with
 * ScopedRoots and call read(). The reader keeps a window of recent power readings that outlives a
 * call, so the fixture clears it before each test; otherwise a smoothed figure would depend on the
 * tests that ran earlier.
 */
#include "Core/Monitor/BatteryReader.h"
#include "Platform/Kernel/PowerSupplyKeys.h"
#include "Platform/SMC/SMCKeys.h"
#include "Tests/Support/MonitorFixtures.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <map>

namespace {

namespace Keys = Platform::SMCKeys;

using namespace Platform::PowerSupplyKeys;

// The least a source needs to count as the built-in battery is its type. Entries in extra are
// inserted afterwards, so they replace one with the same key.
QVariantMap internal(QVariantMap extra = {}) {
    QVariantMap d{{Source::kType, QString(Source::kInternalBattery)}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        d.insert(it.key(), it.value());
    return d;
}

// Stands in for the SMC. A key that is not in the table returns false and leaves v as it was, like
// a sensor the machine lacks. The table is captured by value, so the returned function stays valid
// after the argument is gone.
BatteryReader::SMCRead smcTable(std::map<std::string, double> keys) {
    return [keys](const char* key, double& v) {
        auto it = keys.find(key);
        if (it == keys.end()) return false;
        v = it->second;
        return true;
    };
}

class BatteryReaderTest : public testing::Test {
protected:
    void SetUp() override { BatteryReader::resetGaugeWindow(); }
};
} // namespace

TEST_F(BatteryReaderTest, NoBatteryGivesTheDefaultRecord) {
    // A UPS is a power source with a charge, but not the built-in battery. Its 50 must not turn up
    // as the battery's charge, and the 60 W from the adapter key is dropped too, because the whole
    // record stays at its defaults.
    BatteryInfo b = BatteryReader::readFrom(
        QList<QVariantMap>{{{Source::kType, QString(Source::kUPS)}, {Source::kCurrentCapacity, 50}}},
        std::nullopt, smcTable({{Keys::kAdapterPower, 60}}));
    EXPECT_EQ(b, BatteryInfo{});
    EXPECT_FALSE(b.present);
    EXPECT_EQ(b.timeRemaining, -1);
    EXPECT_EQ(b.timeToFull, -1);
    EXPECT_EQ(b.designCycleCount, 0);
    EXPECT_EQ(b.condition, "Normal");
    // A read without a battery must not add a 0 to the smoothing window, where it would pull down
    // later averages.
    EXPECT_TRUE(BatteryReader::recentGaugeWatts().isEmpty());

    for (const char* machine : {"desktop4", "bare"}) {
        ScopedRoots roots(monitorFixture(machine));
        EXPECT_EQ(BatteryReader::read(), BatteryInfo{}) << machine;
    }
    EXPECT_TRUE(BatteryReader::recentGaugeWatts().isEmpty());
}

TEST_F(BatteryReaderTest, PowerSourceCharge) {
    // The charge is current over maximum, and a maximum that is absent counts as 100. So 87 alone
    // is 0.87 and 41 of 50 is 0.82. A maximum of 0 gives 0 instead of a division by zero.
    struct Case {
        QVariantMap source;
        double charge;
    } cases[] = {
        {internal({{Source::kCurrentCapacity, 87}}), 0.87},
        {internal({{Source::kCurrentCapacity, 87}, {Source::kMaxCapacity, 0}}), 0},
        {internal({{Source::kCurrentCapacity, 41}, {Source::kMaxCapacity, 50}}), 0.82},
        {internal({{Source::kCurrentCapacity, 87}, {Source::kMaxCapacity, QString("100")}}),
         0.87}, // not a number: absent
    };
    for (const Case& c : cases) {
        const BatteryInfo b = BatteryReader::readFrom(QList<QVariantMap>{c.source}, std::nullopt, {});
        EXPECT_TRUE(b.present);
        EXPECT_DOUBLE_EQ(b.percent, c.charge);
        // With no battery property map to give capacities, both charge figures come from the power
        // source.
        EXPECT_DOUBLE_EQ(b.macOSPercent, c.charge);
    }
}

TEST_F(BatteryReaderTest, RawCapacitiesAndTimeToFull) {
    const QList<QVariantMap> plugged = {internal({{Source::kCurrentCapacity, 82},
                                                  {Source::kIsCharging, true},
                                                  {Source::kPowerSourceState, QString(Source::kACPower)},
                                                  {Source::kTimeToFullCharge, -1}})};
    // Properties are in thousandths: 12000 is 12 V, and the current in amperes is multiplied by
    // 1000 before it becomes a whole number.
    auto smart = [](double amps, int current) {
        return QVariantMap{{Battery::kRawMaxCapacity, 5000}, {Battery::kRawCurrentCapacity, current},
                           {Battery::kVoltage, 12000},       {Battery::kInstantAmperage, int(amps * 1000)},
                           {Battery::kIsCharging, true},     {Battery::kDesignCapacity, 5200}};
    };
    BatteryInfo b = BatteryReader::readFrom(plugged, smart(2.0, 4000), {});
    // The battery's own charge is 4000 / 5000 = 0.8, while the system's figure stays at the 82
    // that the source reported.
    EXPECT_DOUBLE_EQ(b.percent, 0.8);
    EXPECT_DOUBLE_EQ(b.macOSPercent, 0.82);
    // The source gives no time (−1), so it is worked out: 1000 mAh still to go at 2000 mA is half
    // an hour.
    EXPECT_EQ(b.timeToFull, 30);
    EXPECT_TRUE(b.isCharging);
    b = BatteryReader::readFrom(plugged, smart(0.05, 4000), {});
    EXPECT_EQ(b.timeToFull, -1); // no estimate at 0.05 A exactly
    b = BatteryReader::readFrom(plugged, smart(2.0, 5200), {});
    // 5200 of 5000 mAh is capped at a full charge.
    EXPECT_DOUBLE_EQ(b.percent, 1.0);
    // Without raw figures the plain ones count.
    b = BatteryReader::readFrom(
        plugged, QVariantMap{{Battery::kMaxCapacity, 100}, {Battery::kCurrentCapacity, 50}}, {});
    EXPECT_DOUBLE_EQ(b.percent, 0.5);
}

TEST_F(BatteryReaderTest, SMCPowerKeysAndTelemetry) {
    const QVariantMap telemetry{
        {Battery::kPowerTelemetryData, QVariantMap{{Telemetry::kSystemPowerIn, 45500}}}};
    // No power source list at all is fine: the battery property map is enough for a reading.
    BatteryInfo b = BatteryReader::readFrom(
        std::nullopt, telemetry, smcTable({{Keys::kAdapterPower, 300}, {Keys::kSystemPower, 18.5}}));
    // Telemetry counts in milliwatts, so 45500 is 45.5 W. It also serves as the charger's power
    // when the SMC value is rejected.
    EXPECT_DOUBLE_EQ(b.systemPowerIn, 45.5);
    EXPECT_DOUBLE_EQ(b.chargerWatts, 45.5); // 300 W is no reading
    EXPECT_DOUBLE_EQ(b.systemWatts, 18.5);
    // There is no telemetry to fall back on here, so 0 W and a NaN both end up as 0. The NaN must
    // not get through, as it would spoil each sum it enters.
    b = BatteryReader::readFrom(std::nullopt, QVariantMap{{Battery::kVoltage, 1}},
                                smcTable({{Keys::kAdapterPower, 0}, {Keys::kSystemPower, NAN}}));
    EXPECT_EQ(b.chargerWatts, 0);
    EXPECT_EQ(b.systemWatts, 0);
    b = BatteryReader::readFrom(std::nullopt, QVariantMap{{Battery::kVoltage, 1}},
                                smcTable({{Keys::kAdapterPower, 61.25}}));
    EXPECT_DOUBLE_EQ(b.chargerWatts, 61.25);
}

TEST_F(BatteryReaderTest, GaugeSmoothingOverFiveReadings) {
    BatteryInfo b;
    // At 1000 mV the current in milliamperes equals the power in milliwatts, so each turn feeds in
    // exactly w watts. The sixth reading pushes the first, −10, out of the window.
    for (double w : {-10.0, -12.0, -11.0, -9.0, -13.0, -8.0})
        b = BatteryReader::readFrom(
            std::nullopt, QVariantMap{{Battery::kVoltage, 1000}, {Battery::kInstantAmperage, int(w * 1000)}},
            {});
    EXPECT_EQ(BatteryReader::recentGaugeWatts(), QList<double>({-12, -11, -9, -13, -8}));
    // (−12 − 11 − 9 − 13 − 8) / 5 = −53 / 5 = −10.6.
    EXPECT_DOUBLE_EQ(b.gaugeWatts, -10.6);
}

TEST_F(BatteryReaderTest, ManufactureDate) {
    // The date is packed into one number: 23150 = 45 × 512 + 3 × 32 + 14, which is 45 years after
    // 1980, month 3, day 14.
    BatteryInfo b =
        BatteryReader::readFrom(std::nullopt, QVariantMap{{Battery::kManufactureDate, 23150}}, {});
    ASSERT_TRUE(b.manufactureDate.has_value());
    EXPECT_EQ(b.manufactureDate->date(), QDate(2025, 3, 14));
    EXPECT_EQ(b.manufactureDate->time(), QTime(0, 0));
    // 70000 does not fit into the 16 bits of a packed date, and 23136 has a valid year and month
    // but no day.
    for (int bad : {0, 70000, 23136 /* day 0 */})
        EXPECT_FALSE(BatteryReader::readFrom(std::nullopt, QVariantMap{{Battery::kManufactureDate, bad}}, {})
                         .manufactureDate)
            << bad;
}

TEST_F(BatteryReaderTest, DerivedFigures) {
    BatteryInfo b;
    b.isPluggedIn = true;
    b.chargerWatts = 60;
    b.gaugeWatts = 20;
    // On the charger, the computer uses what the battery does not take: 60 − 20 = 40 W.
    EXPECT_DOUBLE_EQ(b.macWatts(), 40);
    b.gaugeWatts = -5;
    // A battery that gives power while plugged in is not added: the result is the charger's 60 W,
    // not 65 W.
    EXPECT_DOUBLE_EQ(b.macWatts(), 60);
    b.chargerWatts = 0;
    b.systemWatts = 14;
    // Without a charger figure, the measured system power is used.
    EXPECT_DOUBLE_EQ(b.macWatts(), 14);
    b.isPluggedIn = false;
    b.gaugeWatts = -12;
    // Off the charger the battery's outflow comes first, even though a system power of 14 W is
    // still set.
    EXPECT_DOUBLE_EQ(b.macWatts(), 12);
    b.gaugeWatts = 0;
    b.voltage = 12;
    b.amperage = -1.5;
    // With the gauge at 0 the outflow is worked out from voltage and current: 12 × 1.5 = 18 W.
    EXPECT_DOUBLE_EQ(b.macWatts(), 18);

    // The lower bounds are inclusive: 4500 of 5000 is still "Excellent" and 4499 is not, and 3500
    // is still "Fair" and 3499 is not. An unknown design capacity falls to the lowest label.
    struct Health {
        int max, design;
        const char* label;
    } health[] = {{4500, 5000, "Excellent"},
                  {5100, 5000, "Excellent"},
                  {4499, 5000, "Good"},
                  {4000, 5000, "Good"},
                  {3500, 5000, "Fair"},
                  {3499, 5000, "Service Recommended"},
                  {4000, 0, "Service Recommended"}};
    for (const Health& h : health) {
        b.maxCapacity = h.max;
        b.designCapacity = h.design;
        EXPECT_EQ(b.healthLabel(), h.label) << h.max << "/" << h.design;
    }

    const QDateTime now(QDate(2025, 9, 14), QTime(12, 0));
    EXPECT_FALSE(b.ageDescription(now).has_value());
    b.manufactureDate = QDate(2023, 3, 14).startOfDay();
    // 30 full months, shown in years with one decimal place.
    EXPECT_EQ(b.ageDescription(now), QString("2.5 years"));
    b.manufactureDate = QDate(2024, 10, 14).startOfDay();
    EXPECT_EQ(b.ageDescription(now), QString("11 months"));
    b.manufactureDate = QDate(2024, 10, 15).startOfDay();
    // One day later than the date above, so the eleventh month is not yet complete. Months are
    // counted only when they are full.
    EXPECT_EQ(b.ageDescription(now), QString("10 months"));
    b.manufactureDate = QDate(2025, 9, 1).startOfDay();
    EXPECT_EQ(b.ageDescription(now), QString("0 months"));
}

TEST_F(BatteryReaderTest, LaptopFixture) {
    ScopedRoots roots(monitorFixture("laptop"));
    const BatteryInfo b = BatteryReader::read();
    EXPECT_TRUE(b.present);
    // The system's own percentage, kept apart from the ratio of the capacities on the next line.
    EXPECT_DOUBLE_EQ(b.macOSPercent, 0.82);
    EXPECT_DOUBLE_EQ(b.percent, 0.8); // 3600 of 4500 mAh
    EXPECT_TRUE(b.isCharging);
    EXPECT_TRUE(b.isPluggedIn); // the adapter's online file
    EXPECT_FALSE(b.isFullyCharged);
    EXPECT_EQ(b.timeRemaining, -1);
    EXPECT_EQ(b.timeToFull, 27); // 900 mAh at 2 A
    EXPECT_EQ(b.cycleCount, 312);
    EXPECT_EQ(b.designCycleCount, 0); // sysfs has no rated cycle count: none is invented
    EXPECT_EQ(b.designCapacity, 5000);
    EXPECT_EQ(b.maxCapacity, 4500);
    EXPECT_EQ(b.currentCapacity, 3600);
    EXPECT_DOUBLE_EQ(b.voltage, 12.5);
    EXPECT_DOUBLE_EQ(b.amperage, 2.0);
    EXPECT_DOUBLE_EQ(b.temperature, 30.5);
    // 12.5 V × 2.0 A = 25 W. It is the first reading since the window was cleared, so smoothing
    // does not change it.
    EXPECT_DOUBLE_EQ(b.gaugeWatts, 25);
    EXPECT_EQ(b.serial, "FX12345");
    EXPECT_EQ(b.adapterName, "Power adapter"); // the mains entry "AC", by its kind
    EXPECT_EQ(b.adapterWatts, 0);
    ASSERT_TRUE(b.manufactureDate.has_value());
    EXPECT_EQ(b.manufactureDate->date(), QDate(2025, 3, 14));
    EXPECT_EQ(b.condition, "Normal");
    EXPECT_EQ(b.healthLabel(), "Excellent");
}

TEST_F(BatteryReaderTest, DischargingLaptopWithEnergyFigures) {
    QTemporaryDir dir;
    const QString bat = dir.path() + "/sys/class/power_supply/BAT1/uevent";
    // The kernel reports in millionths: 57000000 is 57 Wh and 11400000 is 11.4 V or 11.4 W. This
    // battery gives energy instead of charge, so capacities in mAh come from dividing by the
    // voltage: 51.3 Wh / 11.4 V = 4500 mAh.
    ASSERT_TRUE(writeFixture(bat,
                             "POWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_STATUS=Discharging\n"
                             "POWER_SUPPLY_CAPACITY=50\nPOWER_SUPPLY_VOLTAGE_MIN_DESIGN=11400000\n"
                             "POWER_SUPPLY_VOLTAGE_NOW=11400000\nPOWER_SUPPLY_POWER_NOW=11400000\n"
                             "POWER_SUPPLY_ENERGY_FULL_DESIGN=57000000\nPOWER_SUPPLY_ENERGY_FULL=51300000\n"
                             "POWER_SUPPLY_ENERGY_NOW=25650000\nPOWER_SUPPLY_HEALTH=Overheat\n"));
    ASSERT_TRUE(writeFixture(dir.path() + "/sys/class/power_supply/AC/uevent",
                             "POWER_SUPPLY_TYPE=Mains\nPOWER_SUPPLY_ONLINE=0\n"));
    ScopedRoots roots(dir.path());
    const BatteryInfo b = BatteryReader::read();
    EXPECT_TRUE(b.present);
    EXPECT_FALSE(b.isPluggedIn);
    EXPECT_EQ(b.designCapacity, 5000); // 57 Wh at 11.4 V
    EXPECT_EQ(b.maxCapacity, 4500);
    EXPECT_EQ(b.currentCapacity, 2250);
    // The power in the file has no sign, so the minus comes from the discharging status.
    EXPECT_DOUBLE_EQ(b.amperage, -1.0); // 11.4 W at 11.4 V, drawn from the battery
    EXPECT_EQ(b.timeRemaining, 135);    // 25.65 Wh at 11.4 W
    EXPECT_EQ(b.condition, "Overheat");
    EXPECT_DOUBLE_EQ(b.macWatts(), 11.4);
}

TEST_F(BatteryReaderTest, EmptyBatteryBayIsNoBattery) {
    // Some drivers keep the entry of a bay whose battery was taken out, with present=0.
    QTemporaryDir dir;
    const QString supplies = dir.path() + "/sys/class/power_supply/";
    ASSERT_TRUE(writeFixture(supplies + "BAT1/uevent", "POWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_PRESENT=0\n"
                                                       "POWER_SUPPLY_STATUS=Unknown\n"));
    ASSERT_TRUE(writeFixture(supplies + "AC/uevent", "POWER_SUPPLY_TYPE=Mains\nPOWER_SUPPLY_ONLINE=1\n"));
    {
        // The block puts the roots back before they are set again further down. The connected
        // adapter alone does not fill in anything: the record equals the default one.
        ScopedRoots roots(dir.path());
        EXPECT_EQ(BatteryReader::read(), BatteryInfo{});
    }
    // Beside a battery that is there, the empty bay (listed after it) does not overwrite its charge.
    ASSERT_TRUE(writeFixture(supplies + "BAT0/uevent",
                             "POWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_PRESENT=1\nPOWER_SUPPLY_STATUS=Full\n"
                             "POWER_SUPPLY_CAPACITY=97\n"));
    // The BAT1 entry from above is still there, with no charge figure of its own, so the 97 % can
    // only come from BAT0.
    ScopedRoots roots(dir.path());
    const BatteryInfo b = BatteryReader::read();
    EXPECT_TRUE(b.present);
    EXPECT_DOUBLE_EQ(b.macOSPercent, 0.97);
    EXPECT_TRUE(b.isFullyCharged);
    EXPECT_TRUE(b.isPluggedIn);
}

TEST_F(BatteryReaderTest, BatteryThatAppearsIsReadAtTheNextTick) {
    // A machine without the class folder, then one whose battery has come (a tree of files, as
    // tests and other roots have it, is read afresh each time).
    QTemporaryDir dir;
    ScopedRoots roots(dir.path());
    EXPECT_FALSE(BatteryReader::read().present);
    ASSERT_TRUE(QDir().mkpath(dir.path() + "/sys/class/power_supply"));
    // An empty folder is not a battery either. Neither of these two reads may be remembered as a
    // lasting "no battery", or the third would miss the one that has appeared.
    EXPECT_FALSE(BatteryReader::read().present);
    ASSERT_TRUE(writeFixture(dir.path() + "/sys/class/power_supply/BAT0/uevent",
                             "POWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_STATUS=Discharging\n"
                             "POWER_SUPPLY_CAPACITY=40\n"));
    const BatteryInfo b = BatteryReader::read();
    EXPECT_TRUE(b.present);
    EXPECT_DOUBLE_EQ(b.macOSPercent, 0.40);
}

TEST_F(BatteryReaderTest, TwoBatteriesReadAsOnePack) {
    // BAT0 full, BAT1 charging at 24 W; on a 65 W USB-C supply beside a plain AC entry and a
    // 15 W port.
    ScopedRoots roots(monitorFixture("dualbattery"));
    const BatteryInfo b = BatteryReader::read();
    EXPECT_TRUE(b.present);
    // 11.4 V packs: 2000 + 6300 mAh designed, 1800 + 6000 full, 1800 + 3000 now.
    EXPECT_EQ(b.designCapacity, 8300);
    EXPECT_EQ(b.maxCapacity, 7800);
    EXPECT_EQ(b.currentCapacity, 4800);
    // Charge is taken over the summed capacities, not as the average of the two batteries'
    // percentages.
    EXPECT_DOUBLE_EQ(b.percent, 4800.0 / 7800.0);
    EXPECT_DOUBLE_EQ(b.macOSPercent, 0.62); // 54.72 of 88.92 Wh
    EXPECT_TRUE(b.isCharging);
    EXPECT_TRUE(b.isPluggedIn);
    EXPECT_FALSE(b.isFullyCharged);
    // The charging battery's voltage, and the pack's power at it.
    EXPECT_DOUBLE_EQ(b.voltage, 12.0);
    // The pack's 24 W at the charging battery's 12 V.
    EXPECT_DOUBLE_EQ(b.amperage, 2.0);
    EXPECT_DOUBLE_EQ(b.gaugeWatts, 24);
    // 34.2 Wh to go at 24 W (not 3000 mAh at the design voltage over 2 A at the present one).
    EXPECT_EQ(b.timeToFull, 86);
    EXPECT_EQ(b.timeRemaining, -1);
    // One cell's own facts are the first battery's.
    EXPECT_EQ(b.cycleCount, 140);
    EXPECT_EQ(b.serial, "FX20001");
    EXPECT_DOUBLE_EQ(b.temperature, 29.8);
    ASSERT_TRUE(b.manufactureDate.has_value());
    EXPECT_EQ(b.manufactureDate->date(), QDate(2024, 5, 20));
    EXPECT_EQ(b.healthLabel(), "Excellent");
    // Health is the pack's: 88.92 of 94.62 Wh, not the first battery's 90 %.
    EXPECT_NEAR(double(b.maxCapacity) / b.designCapacity, 88.92 / 94.62, 0.001);
    EXPECT_NEAR(b.voltage * b.amperage, 24, 1e-9);
}

TEST_F(BatteryReaderTest, AdapterThatReportsItsPowerWins) {
    // The fixture's AC entry sorts first and says nothing of its power; of the two USB-C
    // sources, 20 V × 3.25 A is the larger.
    ScopedRoots roots(monitorFixture("dualbattery"));
    const BatteryInfo b = BatteryReader::read();
    EXPECT_EQ(b.adapterWatts, 65);
    EXPECT_EQ(b.adapterName, "USB-C charger"); // by its kind, not the kernel's folder name
}

TEST_F(BatteryReaderTest, AdapterNamedByItsKind) {
    // The kernel lists the USB modes and puts the active one in brackets, so only that one
    // decides: PD or C means USB-C, and DCP a plain USB charger. A model name, where there is one,
    // comes before the name by kind.
    const struct {
        QByteArray uevent;
        const char* name;
    } cases[] = {
        {"POWER_SUPPLY_TYPE=Mains\n", "Power adapter"},
        {"POWER_SUPPLY_TYPE=USB\nPOWER_SUPPLY_USB_TYPE=C [PD] PD_PPS\n", "USB-C charger"},
        {"POWER_SUPPLY_TYPE=USB\nPOWER_SUPPLY_USB_TYPE=[C] PD\n", "USB-C charger"},
        {"POWER_SUPPLY_TYPE=USB_PD\n", "USB-C charger"},
        {"POWER_SUPPLY_TYPE=USB\nPOWER_SUPPLY_USB_TYPE=SDP [DCP] CDP\n", "USB charger"},
        {"POWER_SUPPLY_TYPE=Mains\nPOWER_SUPPLY_MODEL_NAME=Dock 90W\n", "Dock 90W"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString supplies = dir.path() + "/sys/class/power_supply/";
        // The adapter is only looked at beside a battery, since a machine without one gives the
        // default record.
        ASSERT_TRUE(writeFixture(supplies + "BAT0/uevent",
                                 "POWER_SUPPLY_TYPE=Battery\nPOWER_SUPPLY_STATUS=Full\n"
                                 "POWER_SUPPLY_CAPACITY=100\n"));
        // The same folder name serves the mains entries too, so the expected names can only come
        // from the contents of the file.
        ASSERT_TRUE(writeFixture(supplies + "ucsi-source-psy-USBC000:001/uevent",
                                 c.uevent + "POWER_SUPPLY_ONLINE=1\n"));
        ScopedRoots roots(dir.path());
        EXPECT_EQ(BatteryReader::read().adapterName, c.name) << c.uevent.constData();
    }
}

TEST_F(BatteryReaderTest, DischargingPackTimeFromItsSums) {
    // The machine drains one battery while the other idles; the time left is the whole pack's.
    struct Case {
        const char* name;
        // BAT0 idles and BAT1 supplies the machine. The idle one reports "Not charging" or
        // "Unknown", and neither may hide that the pack is discharging.
        QByteArray bat0, bat1;
        // Everything stored in both batteries over the total draw. In the first case (20 + 30) Wh
        // / 10 W is 5 hours, where the draining battery alone would give 3. In the mixed case 2000
        // mAh at 10 V is the same 20 Wh, so the result is equal. In the last one (3000 + 1000) mAh
        // / 1000 mA is 4 hours.
        int minutes;
        // The fraction is also the pack's: 50 of 80 Wh is 0.625, and 4000 of 8000 mAh is 0.5. The
        // current is −1 A throughout, from 10 W at 10 V or directly from the file.
        double percent, amperage;
    } cases[] = {
        {"energy",
         "POWER_SUPPLY_STATUS=Not charging\nPOWER_SUPPLY_VOLTAGE_MIN_DESIGN=10000000\n"
         "POWER_SUPPLY_VOLTAGE_NOW=10000000\nPOWER_SUPPLY_POWER_NOW=0\nPOWER_SUPPLY_ENERGY_FULL_DESIGN="
         "40000000\n"
         "POWER_SUPPLY_ENERGY_FULL=40000000\nPOWER_SUPPLY_ENERGY_NOW=20000000\n",
         "POWER_SUPPLY_STATUS=Discharging\nPOWER_SUPPLY_VOLTAGE_MIN_DESIGN=10000000\n"
         "POWER_SUPPLY_VOLTAGE_NOW=10000000\nPOWER_SUPPLY_POWER_NOW=10000000\nPOWER_SUPPLY_ENERGY_FULL_"
         "DESIGN=40000000\n"
         "POWER_SUPPLY_ENERGY_FULL=40000000\nPOWER_SUPPLY_ENERGY_NOW=30000000\n",
         300, 0.625, -1.0},
        {"charge and energy",
         "POWER_SUPPLY_STATUS=Unknown\nPOWER_SUPPLY_VOLTAGE_MIN_DESIGN=10000000\n"
         "POWER_SUPPLY_VOLTAGE_NOW=10000000\nPOWER_SUPPLY_CURRENT_NOW=0\nPOWER_SUPPLY_CHARGE_FULL_DESIGN="
         "4000000\n"
         "POWER_SUPPLY_CHARGE_FULL=4000000\nPOWER_SUPPLY_CHARGE_NOW=2000000\n",
         "POWER_SUPPLY_STATUS=Discharging\nPOWER_SUPPLY_VOLTAGE_MIN_DESIGN=10000000\n"
         "POWER_SUPPLY_VOLTAGE_NOW=10000000\nPOWER_SUPPLY_POWER_NOW=10000000\nPOWER_SUPPLY_ENERGY_FULL_"
         "DESIGN=40000000\n"
         "POWER_SUPPLY_ENERGY_FULL=40000000\nPOWER_SUPPLY_ENERGY_NOW=30000000\n",
         300, 0.625, -1.0},
        {"charge",
         "POWER_SUPPLY_STATUS=Not charging\nPOWER_SUPPLY_VOLTAGE_NOW=11100000\nPOWER_SUPPLY_CURRENT_NOW=0\n"
         "POWER_SUPPLY_CHARGE_FULL=4000000\nPOWER_SUPPLY_CHARGE_NOW=3000000\n",
         "POWER_SUPPLY_STATUS=Discharging\nPOWER_SUPPLY_VOLTAGE_NOW=11100000\nPOWER_SUPPLY_CURRENT_NOW=-"
         "1000000\n"
         "POWER_SUPPLY_CHARGE_FULL=4000000\nPOWER_SUPPLY_CHARGE_NOW=1000000\n",
         240, 0.5, -1.0},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString supplies = dir.path() + "/sys/class/power_supply/";
        ASSERT_TRUE(writeFixture(supplies + "BAT0/uevent", "POWER_SUPPLY_TYPE=Battery\n" + c.bat0));
        ASSERT_TRUE(writeFixture(supplies + "BAT1/uevent", "POWER_SUPPLY_TYPE=Battery\n" + c.bat1));
        // An adapter that is listed but offline leaves the machine on battery.
        ASSERT_TRUE(writeFixture(supplies + "AC/uevent", "POWER_SUPPLY_TYPE=Mains\nPOWER_SUPPLY_ONLINE=0\n"));
        ScopedRoots roots(dir.path());
        const BatteryInfo b = BatteryReader::read();
        EXPECT_FALSE(b.isPluggedIn) << c.name;
        EXPECT_FALSE(b.isCharging) << c.name;
        EXPECT_EQ(b.timeRemaining, c.minutes) << c.name;
        EXPECT_DOUBLE_EQ(b.percent, c.percent) << c.name;
        EXPECT_DOUBLE_EQ(b.amperage, c.amperage) << c.name;
    }
}
