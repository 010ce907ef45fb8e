// The hwmon SMC driver on its own fixture tree: which keys a chip's files become, fan modes and
// targets, a sensor that does not answer, and writes handed to the installed fan writer.
#include "Platform/SMC/SMCHwmonDriver.h"
#include "CSMC/CSMC.h"
#include "CSMC/SMCDriver.h"
#include "Tests/Support/Fixtures.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <cstring>

namespace {

class SMCHwmonDriverTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("RURODIDA_SYSFS", fixture("hwmon/laptop").toUtf8());
        csmc::setDriverFactory({});
        qunsetenv("RURODIDA_SMC_TABLE");
    }
    void TearDown() override {
        setHwmonFanWriter({});
        csmc::setDriverFactory({});
        qunsetenv("RURODIDA_SYSFS");
    }
    static int write(const char* key, const SMCParam& proto) {
        std::lock_guard g(csmc::mutex());
        if (!csmc::openLocked()) return -1;
        SMCKeyInfo info;
        if (!csmc::keyInfoLocked(csmc::keyCode(key), &info)) return -1;
        SMCParam in = proto, out;
        in.key = csmc::keyCode(key);
        in.command = kSMCWriteKey;
        in.keyInfo.dataSize = info.dataSize;
        if (!csmc::callLocked(in, out)) return -1;
        return out.result;
    }
};

TEST_F(SMCHwmonDriverTest, ExposesTemperaturesFansAndPower) {
    struct Case {
        const char* key;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"FNum", true, 2},    {"F0Ac", true, 2400}, {"F0Mn", true, 1000}, {"F0Mx", true, 4900},
        {"F0Md", true, 0},    // pwm1_enable 2: the system's
        {"F1Md", true, 1},    // pwm2_enable 1: forced
        {"F0Tg", true, 2400}, // fan1_target
        {"F1Tg", true, 2650}, // no fan2_target: the current speed
        {"F2Ac", false, 0},   {"TC0D", true, 58},   {"TC1C", true, 55},   {"TH0F", true, 40.85},
        {"PG0R", true, 12.5}, {"TB0T", true, 30.5}, {"TW0P", false, 0}, // the switched-off wireless card
    };
    for (const Case& c : cases) {
        double v = -1;
        EXPECT_EQ(smc_read(c.key, &v), c.ok ? 1 : 0) << c.key;
        if (c.ok) {
            EXPECT_NEAR(v, c.value, 1e-4) << c.key;
        }
    }
    EXPECT_EQ(smc_key_count(), int(SMCHwmonDriver::layout(fixture("hwmon/laptop/class/hwmon")).size()));
}

TEST_F(SMCHwmonDriverTest, WritesGoToTheInstalledFanWriter) {
    SMCParam mode;
    mode.bytes[0] = 1;
    EXPECT_NE(write("F0Md", mode), 0) << "no writer: refused";

    QList<HwmonFanWrite> seen;
    bool accept = true;
    setHwmonFanWriter([&](const HwmonFanWrite& w) {
        seen.append(w);
        return accept;
    });
    EXPECT_EQ(write("F0Md", mode), 0);
    SMCParam target;
    const float rpm = 3000;
    std::memcpy(target.bytes, &rpm, 4);
    EXPECT_EQ(write("F1Tg", target), 0);
    accept = false;
    EXPECT_NE(write("F1Tg", target), 0);
    EXPECT_NE(write("TC0D", target), 0) << "temperatures are not writable";

    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0].fan, 0);
    EXPECT_EQ(seen[0].suffix, "Md");
    EXPECT_EQ(seen[0].channel, 1);
    EXPECT_EQ(seen[0].value, 1);
    EXPECT_TRUE(seen[0].hwmonDir.endsWith("class/hwmon/hwmon2"));
    EXPECT_EQ(seen[1].fan, 1);
    EXPECT_EQ(seen[1].suffix, "Tg");
    EXPECT_EQ(seen[1].channel, 2);
    EXPECT_EQ(seen[1].value, 3000);
}

TEST_F(SMCHwmonDriverTest, ATreeWithoutSensorsIsNoDriver) {
    EXPECT_TRUE(SMCHwmonDriver::layout(fixture("none")).isEmpty());
    qputenv("RURODIDA_SYSFS", fixture("none").toUtf8());
    EXPECT_EQ(SMCHwmonDriver::open(), nullptr);
}

} // namespace
