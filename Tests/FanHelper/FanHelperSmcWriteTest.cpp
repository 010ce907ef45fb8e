// Writing SMC keys: the encodings of each data type, and the describe-then-write exchange with
// its key cache, against a driver that records every call.
#include "CSMC/CSMC.h"
#include "CSMC/SMCConnection.h"
#include "CSMC/SMCWrite.h"

#include <QByteArray>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

struct Case {
    const char* type;
    uint32_t size;
    double value;
    const char* hex; // nullptr: refused
};

TEST(FanHelperSmcEncode, EachTypeAndItsRefusals) {
    const Case cases[] = {
        {"fpe2", 2, 1234.75, "1348"},
        {"fpe2", 2, -5, "0000"},
        {"fpe2", 2, 1500, "1770"},
        {"fpe2", 2, 16383.9, "fffc"},
        {"fpe2", 2, 16384, nullptr}, // would wrap to 0 rpm
        {"flt ", 4, 2500, "00401c45"},
        {"flt ", 4, 1e39, nullptr},
        {"ui8 ", 1, 1, "01"},
        {"ui8 ", 1, 0, "00"},
        {"ui8 ", 1, 1.9, "01"},
        {"ui8 ", 1, 256, nullptr},
        {"ui8 ", 1, -1, nullptr},
        {"ui16", 2, 300, "012c"},
        {"ui32", 4, 300, "0000012c"},
        {"ui32", 4, 4294967296.0, nullptr},
        {"sp78", 2, 50, nullptr},
        {"fpe2", 4, 1500, nullptr},
        {"flt ", 2, 1500, nullptr},
        {"ui8 ", 2, 1, nullptr},
        {"fpe2", 2, NAN, nullptr},
        {"flt ", 4, INFINITY, nullptr},
        {"ui32", 4, -INFINITY, nullptr},
    };
    for (const Case& c : cases) {
        uint8_t bytes[32] = {};
        const int ok = smc_encode(smcFourCC(c.type), c.size, c.value, bytes);
        if (!c.hex) {
            EXPECT_EQ(ok, 0) << c.type << " " << c.value;
            continue;
        }
        ASSERT_EQ(ok, 1) << c.type << " " << c.value;
        EXPECT_EQ(QByteArray(reinterpret_cast<char*>(bytes), int(c.size)).toHex(), QByteArray(c.hex))
            << c.type << " " << c.value;
    }
}

// Answers describe and write calls from a table of key → (type, size); counts every call.
class RecordingDriver : public SMCDriver {
public:
    struct Key {
        const char* type;
        uint32_t size;
    };
    std::map<uint32_t, Key> keys;
    std::map<uint8_t, int> calls;
    std::vector<SMCParam> writes;
    int call(uint32_t selector, const SMCParam& in, SMCParam& out) override {
        if (selector != kSMCStructSelector) return 1;
        ++calls[in.command];
        auto it = keys.find(in.key);
        if (it == keys.end()) {
            out.result = kSMCKeyNotFound;
            return 0;
        }
        if (in.command == kSMCKeyInfo) {
            out.keyInfo.dataSize = it->second.size;
            out.keyInfo.dataType = smcFourCC(it->second.type);
        } else if (in.command == kSMCWriteKey) {
            writes.push_back(in);
        }
        return 0;
    }
};

class FanHelperSmcWrite : public ::testing::Test {
protected:
    void SetUp() override {
        driver = std::make_shared<RecordingDriver>();
        driver->keys = {{smcFourCC("F0Md"), {"ui8 ", 1}},
                        {smcFourCC("F0Tg"), {"fpe2", 2}},
                        {smcFourCC("F1Tg"), {"flt ", 4}},
                        {smcFourCC("TC0P"), {"sp78", 2}},
                        {smcFourCC("BIG!"), {"ui32", 33}}};
        auto d = driver;
        connection = std::make_unique<SMCConnection>([d] { return d; });
    }
    int write(const char* key, double value) { return smc_write(connection.get(), key, value); }
    std::shared_ptr<RecordingDriver> driver;
    std::unique_ptr<SMCConnection> connection;
};

TEST_F(FanHelperSmcWrite, AKnownKeyIsDescribedOnceAndWrittenInItsType) {
    ASSERT_EQ(write("F0Tg", 1500), 1);
    ASSERT_EQ(write("F0Tg", 1234.75), 1);
    EXPECT_EQ(driver->calls[kSMCKeyInfo], 1);
    EXPECT_EQ(driver->calls[kSMCWriteKey], 2);
    const SMCParam& w = driver->writes.back();
    EXPECT_EQ(w.key, smcFourCC("F0Tg"));
    EXPECT_EQ(w.command, kSMCWriteKey);
    EXPECT_EQ(w.keyInfo.dataSize, 2u);
    EXPECT_EQ(w.bytes[0], 0x13);
    EXPECT_EQ(w.bytes[1], 0x48);
    EXPECT_EQ(w.bytes[2], 0);

    ASSERT_EQ(write("F1Tg\0ignored", 2500), 1);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(driver->writes.back().bytes), 4).toHex(),
              QByteArray("00401c45"));
}

TEST_F(FanHelperSmcWrite, KeysThatCannotBeWrittenNeverReachTheWriteCommand) {
    EXPECT_EQ(write("TC0P", 50), 0);  // a temperature type has no encoding
    EXPECT_EQ(write("BIG!", 1), 0);   // size beyond the record
    EXPECT_EQ(write("F0Md", NAN), 0); // not a number
    EXPECT_EQ(driver->calls[kSMCWriteKey], 0);
    EXPECT_EQ(write(nullptr, 1), 0);
}

TEST_F(FanHelperSmcWrite, AnUnknownKeyIsAskedForAgainEachTime) {
    EXPECT_EQ(write("F9Md", 1), 0);
    EXPECT_EQ(write("F9Md", 1), 0);
    EXPECT_EQ(driver->calls[kSMCKeyInfo], 2);
    EXPECT_EQ(driver->calls[kSMCWriteKey], 0);
}

TEST_F(FanHelperSmcWrite, AResultByteOtherThanZeroIsAFailedWrite) {
    struct Refusing : RecordingDriver {
        int call(uint32_t selector, const SMCParam& in, SMCParam& out) override {
            const int r = RecordingDriver::call(selector, in, out);
            if (in.command == kSMCWriteKey) out.result = 0x86;
            return r;
        }
    };
    auto refusing = std::make_shared<Refusing>();
    refusing->keys = driver->keys;
    SMCConnection c([refusing] { return refusing; });
    EXPECT_EQ(smc_write(&c, "F0Md", 1), 0);
    EXPECT_EQ(refusing->calls[kSMCWriteKey], 1);
}

TEST_F(FanHelperSmcWrite, AFullKeyCacheStillWritesNewKeys) {
    for (int i = 0; i < 256; ++i) {
        char key[5];
        std::snprintf(key, sizeof key, "K%03d", i);
        driver->keys[smcFourCC(key)] = {"ui8 ", 1};
        ASSERT_EQ(write(key, 1), 1);
    }
    const int described = driver->calls[kSMCKeyInfo];
    for (int round = 0; round < 2; ++round)
        ASSERT_EQ(write("F0Tg", 2000), 1);
    EXPECT_EQ(driver->calls[kSMCKeyInfo], described + 2);
    EXPECT_EQ(driver->writes.back().bytes[0], 0x1f);
    EXPECT_EQ(driver->writes.back().bytes[1], 0x40);
}

TEST_F(FanHelperSmcWrite, NoDriverMeansNoWrite) {
    SMCConnection c([] { return std::shared_ptr<SMCDriver>(); });
    EXPECT_EQ(smc_write(&c, "F0Md", 1), 0);
    EXPECT_EQ(smc_open(&c), 0);
    EXPECT_EQ(smc_write(nullptr, "F0Md", 1), 0);
}

} // namespace
