// The hwmon SMC driver on its own fixture tree: which keys a chip's files become, fan modes and
// targets, a sensor that does not answer, writes handed to the fan writer it was opened with,
// and the choice between it and a key table.
#include "Platform/SMC/SMCHwmonDriver.h"
#include "CSMC/CSMC.h"
#include "CSMC/SMCConnection.h"
#include "Platform/SMC/SMCDrivers.h"
#include "Platform/SMC/SMCKeys.h"
#include "Tests/Support/Fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <cstring>

namespace {

namespace Keys = Platform::SMCKeys;
namespace FanField = Platform::SMCKeys::Fan;
namespace T = Platform::SMCKeys::Temperature;
QString smcFanKey(int fan, const char* field) {
    return Keys::fanKey(fan, field);
}

// Options for the laptop fixture tree. Without an argument the writer is empty, and a driver
// opened that way refuses fan writes.
SMCHwmonDriver::Options laptop(HwmonFanWriter writer = {}) {
    SMCHwmonDriver::Options o;
    o.root = fixture("hwmon/laptop/class/hwmon");
    o.fanWriter = std::move(writer);
    return o;
}

// The result byte of one write call, as the fan helper's smc_write sends it; -1 when the call
// never reached the driver.
int write(SMCConnection& c, const QString& key, const SMCParam& proto) {
    // Held over both the lookup and the write, so no one else taking this mutex gets in between.
    std::lock_guard g(c.mutex());
    SMCKeyInfo info;
    uint32_t code = 0;
    if (!c.describeLocked(key.toLatin1().constData(), &code, &info)) return -1;
    // The caller's proto supplies only the payload bytes; key code, command and size are filled in
    // here, the size as the driver itself describes the key.
    SMCParam in = proto, out;
    in.key = code;
    in.command = kSMCWriteKey;
    in.keyInfo.dataSize = info.dataSize;
    if (!c.callLocked(in, out)) return -1;
    return out.result;
}

TEST(SMCHwmonDriverTest, ExposesTemperaturesFansAndPower) {
    SMCConnection c([] { return SMCHwmonDriver::open(laptop()); });
    struct Case {
        QString key;
        bool ok;
        double value;
    };
    // Where ok is false the read must fail, and the value column is not looked at.
    const Case cases[] = {
        {Keys::kFanCount, true, 2},
        {smcFanKey(0, FanField::kActual), true, 2400},
        {smcFanKey(0, FanField::kMin), true, 1000},
        {smcFanKey(0, FanField::kMax), true, 4900},
        {smcFanKey(0, FanField::kMode), true, 0},      // pwm1_enable 2: the system's
        {smcFanKey(1, FanField::kMode), true, 1},      // pwm2_enable 1: forced
        {smcFanKey(0, FanField::kTarget), true, 2400}, // fan1_target
        {smcFanKey(1, FanField::kTarget), true, 2650}, // no fan2_target: the current speed
        {smcFanKey(2, FanField::kActual), false, 0},
        {T::kCpuDie, true, 58},
        {T::cpuCore(1), true, 55},
        {T::kSsd, true, 40.85},
        {Keys::kGraphicsPower, true, 12.5},
        {T::kBattery, true, 30.5},
        {T::kWireless, false, 0}, // the switched-off wireless card
    };
    for (const Case& k : cases) {
        double v = -1;
        EXPECT_EQ(smc_read(&c, k.key.toLatin1().constData(), &v), k.ok ? 1 : 0) << k.key.toStdString();
        if (k.ok) {
            // Compared with a tolerance because a reading such as 40.85 has no exact binary form.
            EXPECT_NEAR(v, k.value, 1e-4) << k.key.toStdString();
        }
    }
    // Checked against the layout of the same tree, so adding a sensor to the fixture needs no new
    // number here.
    EXPECT_EQ(smc_key_count(&c), int(SMCHwmonDriver::layout(laptop().root).size()));
}

// Builds a chip with twelve fans, enough to take the fan index past a single decimal digit. Each
// fan has a speed of its own, so a key that led to the wrong fan would show up as a wrong value.
TEST(SMCHwmonDriverTest, EveryFanOfABigMachineHasItsKeys) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString chip = root.filePath("hwmon0");
    ASSERT_TRUE(QDir().mkpath(chip));
    // The file is closed, and its text written out, when f goes out of scope, before the driver
    // reads the tree.
    auto put = [&](const QString& name, const QByteArray& text) {
        QFile f(chip + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    put("name", "bigfans\n");
    constexpr int fans = 12;
    for (int n = 1; n <= fans; ++n)
        put(QStringLiteral("fan%1_input").arg(n), QByteArray::number(1000 + n) + "\n");
    SMCHwmonDriver::Options o;
    o.root = root.path();
    SMCConnection c([&] { return SMCHwmonDriver::open(o); });
    double v = -1;
    ASSERT_EQ(smc_read(&c, Keys::kFanCount, &v), 1);
    EXPECT_EQ(v, fans);
    QSet<QString> keys;
    for (int fan = 0; fan < fans; ++fan) {
        const QString key = smcFanKey(fan, FanField::kActual);
        EXPECT_EQ(key.size(), 4) << key.toStdString();
        keys.insert(key);
        ASSERT_EQ(smc_read(&c, key.toLatin1().constData(), &v), 1) << key.toStdString();
        // Files count from 1 and keys from 0: fan1_input holds 1001 and is read as fan 0,
        // fan12_input holds 1012 and is read as fan 11.
        EXPECT_EQ(v, 1001 + fan) << key.toStdString();
    }
    // Two fans sharing one key would leave the set smaller than the number of fans.
    EXPECT_EQ(keys.size(), fans);
    // After 9 the index goes on with letters, so fan 10 becomes A and the key stays four
    // characters long.
    EXPECT_EQ(smcFanKey(10, FanField::kActual), "FAAc");
}

TEST(SMCHwmonDriverTest, WritesGoToTheFanWriterItWasOpenedWith) {
    SMCParam mode;
    mode.bytes[0] = 1;
    SMCConnection plain([] { return SMCHwmonDriver::open(laptop()); });
    EXPECT_NE(write(plain, smcFanKey(0, FanField::kMode), mode), 0) << "no writer: refused";

    // The writer below holds references to seen and accept, so both are declared before the
    // connection and outlive it.
    QList<HwmonFanWrite> seen;
    bool accept = true;
    SMCConnection c([&] {
        return SMCHwmonDriver::open(laptop([&](const HwmonFanWrite& w) {
            // Recorded before the answer is given, so a write that the writer turns down is in the
            // list as well.
            seen.append(w);
            return accept;
        }));
    });
    EXPECT_EQ(write(c, smcFanKey(0, FanField::kMode), mode), 0);
    SMCParam target;
    const float rpm = 3000;
    // A target travels as the four raw bytes of a float, while a mode is the single byte set
    // above.
    std::memcpy(target.bytes, &rpm, 4);
    EXPECT_EQ(write(c, smcFanKey(1, FanField::kTarget), target), 0);
    // The same open driver now meets a writer that says no; that refusal has to come back as a
    // non-zero result.
    accept = false;
    EXPECT_NE(write(c, smcFanKey(1, FanField::kTarget), target), 0);
    EXPECT_NE(write(c, T::kCpuDie, target), 0) << "temperatures are not writable";

    // Two accepted writes and the refused one. The temperature write is missing because the driver
    // turns it down without asking the writer, and the one on plain had no writer to reach.
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0].fan, 0);
    EXPECT_EQ(seen[0].suffix, FanField::kMode);
    // The key's fan index counts from 0 and the hwmon channel from 1, so fan 0 is written through
    // channel 1 and fan 1 through channel 2.
    EXPECT_EQ(seen[0].channel, 1);
    EXPECT_EQ(seen[0].value, 1);
    EXPECT_TRUE(seen[0].hwmonDir.endsWith("class/hwmon/hwmon2"));
    EXPECT_EQ(seen[1].fan, 1);
    EXPECT_EQ(seen[1].suffix, FanField::kTarget);
    EXPECT_EQ(seen[1].channel, 2);
    EXPECT_EQ(seen[1].value, 3000);
}

// With nothing to read, open gives a null pointer, not a driver without keys.
TEST(SMCHwmonDriverTest, ATreeWithoutSensorsIsNoDriver) {
    EXPECT_TRUE(SMCHwmonDriver::layout(fixture("none")).isEmpty());
    SMCHwmonDriver::Options o;
    o.root = fixture("none") + "/class/hwmon";
    EXPECT_EQ(SMCHwmonDriver::open(o), nullptr);
}

// Goes through the choice by changing one set of options step by step: a good table beside good
// hwmon sensors, a table that is not there, no table, and finally neither. The order matters, as
// each step keeps what the one before it left.
TEST(SMCDriverChoiceTest, ATableWhenOneIsNamedAndNeverHwmonInstead) {
    // Wraps a driver that is already open in a connection of its own. A key that does not answer
    // reads as -1, which matches none of the values expected below.
    auto read = [](const std::shared_ptr<SMCDriver>& d, const char* key) {
        SMCConnection c([d] { return d; });
        double v = -1;
        return smc_read(&c, key, &v) == 1 ? v : -1;
    };
    Platform::SMCDriverOptions o;
    o.table = fixture("smc/laptop.json");
    o.hwmon = laptop();
    auto d = Platform::smcDriver(o);
    ASSERT_TRUE(d);
    EXPECT_EQ(read(d, T::kCpuProximity), 54.5);
    EXPECT_EQ(read(d, Keys::kFanCount), 2);

    // The hwmon options still point at the working laptop tree, so a null here shows that a table
    // that cannot be read is not quietly replaced by the sensors.
    o.table = "/nonexistent/table.json";
    EXPECT_EQ(Platform::smcDriver(o), nullptr);

    o.table.clear();
    d = Platform::smcDriver(o);
    ASSERT_TRUE(d) << "without a table the hwmon sensors answer";
    EXPECT_EQ(read(d, T::kCpuDie), 58);

    o.hwmon.root = fixture("none");
    EXPECT_EQ(Platform::smcDriver(o), nullptr) << "no table and no hwmon: no controller";
}

TEST(SMCDriverChoiceTest, TheDefaultsComeFromTheEnvironment) {
    qputenv("RURODIDA_SMC_TABLE", "/some/table.json");
    qputenv("RURODIDA_SMC_WRITE_LOG", "/some/writes.jsonl");
    qputenv("RURODIDA_SYSFS", "/some/sys");
    // The variables are read as the options are constructed, so this line has to stand between
    // setting and unsetting them. They are removed at once because other tests here build options
    // too, and one of them leaves writeLog at its default.
    const Platform::SMCDriverOptions o;
    qunsetenv("RURODIDA_SMC_TABLE");
    qunsetenv("RURODIDA_SMC_WRITE_LOG");
    qunsetenv("RURODIDA_SYSFS");
    EXPECT_EQ(o.table, "/some/table.json");
    EXPECT_EQ(o.writeLog, "/some/writes.jsonl");
    // The sysfs variable names the top of the tree; class/hwmon is added to it.
    EXPECT_EQ(o.hwmon.root, "/some/sys/class/hwmon");
    EXPECT_FALSE(o.hwmon.fanWriter) << "only the fan helper writes";
}

} // namespace
