// The SMC access functions over a key table: type conversions, the key-information cache, key
// enumeration, injected failures, a driver source that offers nothing and the lock shared by two
// threads. Each test makes its own connection, as a program does.
#include "CSMC/CSMC.h"
#include "CSMC/SMCConnection.h"
#include "Platform/SMC/SMCDrivers.h"
#include "Platform/SMC/SMCKeyTableDriver.h"
#include "Tests/Support/Fixtures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>
#include <thread>

namespace {

// Holds one connection at a time. Each call to use or connect replaces it, along with its driver
// and cache, so a test must fetch smc() again afterwards. Before the first such call smc() is
// null.
class CSMCTest : public ::testing::Test {
protected:
    // A fresh connection on the table's driver.
    std::shared_ptr<SMCKeyTableDriver> use(const QByteArray& json, const QString& writeLog = {}) {
        QString error;
        auto d = SMCKeyTableDriver::fromJson(json, &error, writeLog);
        // An ASSERT macro can't be used in a function that returns a value, so a refused table is
        // reported here and the test goes on with a source that yields null.
        EXPECT_TRUE(d) << error.toStdString();
        // The source and the caller share one driver object, so the calls and writes a test counts
        // on the returned pointer are the ones this connection makes.
        connect([d] { return d; });
        return d;
    }
    void connect(SMCDriverFactory source) {
        m_connection = std::make_unique<SMCConnection>(std::move(source));
    }
    SMCConnection* smc() const { return m_connection.get(); }

private:
    std::unique_ptr<SMCConnection> m_connection;
};

TEST_F(CSMCTest, ConvertsEachTypeByItsSize) {
    struct Case {
        const char* key;
        const char* type;
        int size;
        const char* bytes;
        bool ok;
        double value;
    };
    // Worked examples: sp78 ff80 is the signed 16-bit number −128, and −128 / 256 = −0.5; fpe2
    // 1a2b is 6699, and 6699 / 4 = 1674.75, cut to 1674; sp87 0100 is 256 / 128 = 2. The flt bytes
    // are little-endian, so 00401c45 is 0x451c4000, or 2500, while the integer types are
    // big-endian. The last two rows have a known type but sizes of 0 and 33, and both must fail.
    const Case cases[] = {
        {"Tsp1", "sp78", 2, "ff80", true, -0.5},
        {"Tsp2", "sp78", 2, "3a80", true, 58.5},
        {"Tsp4", "sp78", 4, "3a800000", false, 0}, // a known type with the wrong size
        {"Fpe2", "fpe2", 2, "1a2b", true, 1674},   // the fraction bits are dropped, not rounded
        {"Ffl1", "flt ", 4, "00401c45", true, 2500},
        {"Ffl2", "flt ", 2, "0040", false, 0},
        {"Ui16", "ui16", 2, "ffff", true, 65535},
        {"Ui32", "ui32", 4, "ffffffff", true, 4294967295.0}, // unsigned, never −1
        {"Ui8w", "ui8 ", 2, "07ff", true, 7},                // first byte only
        {"Ui8s", "ui8 ", 1, "ff", true, 255},
        {"Fp88", "fp88", 2, "0180", true, 1.5},
        {"Sp87", "sp87", 2, "0100", true, 2.0},
        {"Sp8n", "sp87", 2, "ff00", true, -2.0},
        {"Chr8", "ch8*", 8, "4142434445464748", false, 0}, // a type nobody decodes
        {"Siz0", "ui8 ", 0, "", false, 0},
        {"Si33", "ui32", 33, "00", false, 0},
    };
    QJsonObject keys;
    for (const Case& c : cases)
        keys.insert(c.key, QJsonObject{{"type", c.type}, {"size", c.size}, {"bytes", c.bytes}});
    use(QJsonDocument(QJsonObject{{"keys", keys}}).toJson());

    for (const Case& c : cases) {
        // No case expects this number, so a failed read that stored 0 or a half-converted value
        // would be noticed.
        double v = -1234;
        EXPECT_EQ(smc_read(smc(), c.key, &v), c.ok ? 1 : 0) << c.key;
        if (c.ok)
            EXPECT_DOUBLE_EQ(v, c.value) << c.key;
        else
            EXPECT_EQ(v, -1234) << c.key << ": a failed read leaves the output untouched";
    }
}

TEST_F(CSMCTest, CachesKnownKeysOnlyAndStopsAt256) {
    QJsonObject keys;
    // The index is padded to three digits, so that K000 to K299 are four characters each, the
    // length of an SMC key. Each value equals its index, which lets a read prove that it reached
    // the right key.
    for (int i = 0; i < 300; ++i)
        keys.insert(QString("K%1").arg(i, 3, 10, QChar('0')), QJsonObject{{"type", "ui16"}, {"value", i}});
    auto d = use(QJsonDocument(QJsonObject{{"keys", keys}}).toJson());

    double v = 0;
    ASSERT_EQ(smc_open(smc()), 1);
    EXPECT_EQ(d->calls(), 0) << "opening asks the driver nothing";

    // A key the controller does not have: two tries, two questions, nothing cached.
    EXPECT_EQ(smc_read(smc(), "ZZZZ", &v), 0);
    EXPECT_EQ(smc_read(smc(), "ZZZZ", &v), 0);
    // Only the key-information questions are counted here. Two for two tries shows that a miss is
    // not remembered, so a key that appears later can still be found.
    EXPECT_EQ(d->calls(kSMCKeyInfo), 2);
    EXPECT_EQ(smc()->cachedKeyCount(), 0);

    // A known key costs two calls the first time and one afterwards.
    d->resetCounts();
    ASSERT_EQ(smc_read(smc(), "K000", &v), 1);
    EXPECT_EQ(d->calls(), 2);
    ASSERT_EQ(smc_read(smc(), "K000", &v), 1);
    // The counter was not reset between the two reads, so the total goes from 2 to 3: the second
    // read skips the key-information call and asks only for the bytes.
    EXPECT_EQ(d->calls(), 3);

    // Starts at 1 because K000 is already cached. Adding K001 to K255 brings the cache to exactly
    // 256 entries.
    for (int i = 1; i < 256; ++i) {
        const QByteArray k = QString("K%1").arg(i, 3, 10, QChar('0')).toLatin1();
        ASSERT_EQ(smc_read(smc(), k.constData(), &v), 1);
    }
    EXPECT_EQ(smc()->cachedKeyCount(), 256);

    // The 257th key still reads correctly, with two calls on every read.
    for (int round = 0; round < 3; ++round) {
        // Resetting in each round makes the 2 a cost per read. That it is still 2 in the third
        // round shows that a full cache neither takes the key in nor drops another one for it.
        d->resetCounts();
        // Cleared so that the value left by the round before cannot satisfy the check.
        v = 0;
        ASSERT_EQ(smc_read(smc(), "K256", &v), 1);
        EXPECT_EQ(v, 256);
        EXPECT_EQ(d->calls(), 2);
    }
    EXPECT_EQ(smc()->cachedKeyCount(), 256);
    d->resetCounts();
    ASSERT_EQ(smc_read(smc(), "K100", &v), 1);
    EXPECT_EQ(d->calls(), 1) << "the first 256 keys stay cached";
}

TEST_F(CSMCTest, InjectedFailuresReturnZeroAndCacheNothing) {
    // Each key fails at a different point: TINF when its information is asked for, TRED only when
    // its bytes are read, and TCAL in the driver call itself, before there is any information to
    // cache.
    auto d = use(R"({"keys": {
        "TINF": {"type": "sp78", "value": 40, "infoResult": 132},
        "TRED": {"type": "sp78", "value": 40, "readResult": 133},
        "TCAL": {"type": "sp78", "value": 40, "callFails": true}}})");
    // Checked once at the end, after all three failed reads, so none of them may have written to
    // it.
    double v = 7;
    EXPECT_EQ(smc_read(smc(), "TINF", &v), 0);
    EXPECT_EQ(smc()->cachedKeyCount(), 0);
    EXPECT_EQ(smc_read(smc(), "TCAL", &v), 0);
    EXPECT_EQ(smc()->cachedKeyCount(), 0);
    // The key information came back, so it is cached even though the read itself fails.
    EXPECT_EQ(smc_read(smc(), "TRED", &v), 0);
    EXPECT_EQ(smc()->cachedKeyCount(), 1);
    EXPECT_EQ(v, 7);
}

TEST_F(CSMCTest, EnumeratesKeysInIndexOrder) {
    use(R"({"keys": {"TB0T": {"type": "sp78", "value": 30}, "TA0P": {"type": "sp78", "value": 31},
                     "FNum": {"type": "ui8 ", "value": 2}}})");
    EXPECT_EQ(smc_key_count(smc()), 4); // the three keys and "#KEY" itself
    // Room for the four characters of a key and the terminating zero.
    char k[5];
    std::vector<std::string> seen;
    for (int i = 0; i < smc_key_count(smc()); ++i) {
        ASSERT_EQ(smc_key_at(smc(), i, k), 1);
        seen.push_back(k);
    }
    // With no "order" list the keys come sorted by character code, whatever their order in the
    // JSON text. "#" has a lower code than the letters, so "#KEY" is first.
    EXPECT_EQ(seen, (std::vector<std::string>{"#KEY", "FNum", "TA0P", "TB0T"}));
    char untouched[5] = "abcd";
    // With four keys the valid indexes are 0 to 3, so 4 is the first one past the end.
    EXPECT_EQ(smc_key_at(smc(), 4, untouched), 0);
    EXPECT_EQ(smc_key_at(smc(), -1, untouched), 0);
    EXPECT_STREQ(untouched, "abcd");

    use(R"({"keys": {"TB0T": {"type": "sp78", "value": 30}, "TA0P": {"type": "sp78", "value": 31}},
            "order": ["TB0T", "TA0P"]})");
    // Sorted order would put TA0P at index 1, so finding TB0T there shows that the "order" list
    // decides.
    ASSERT_EQ(smc_key_at(smc(), 1, k), 1);
    EXPECT_STREQ(k, "TB0T");
}

TEST_F(CSMCTest, WithoutAControllerEveryFunctionFailsAndALaterOpenRetries) {
    bool present = false;
    int asked = 0;
    auto table = SMCKeyTableDriver::fromJson(R"({"keys": {"TC0P": {"type": "sp78", "value": 50}}})");
    // The source reads these locals by reference each time it is called, so flipping present makes
    // the controller appear or vanish for a connection that already exists. It may be called only
    // while this test's body runs.
    connect([&]() -> std::shared_ptr<SMCDriver> {
        ++asked;
        return present ? table : nullptr;
    });
    double v = 0;
    char k[5] = "";
    EXPECT_EQ(smc_open(smc()), 0);
    EXPECT_EQ(smc_read(smc(), "TC0P", &v), 0);
    EXPECT_EQ(smc_key_count(smc()), 0);
    EXPECT_EQ(smc_key_at(smc(), 0, k), 0);
    EXPECT_EQ(asked, 4) << "every call looks for the driver again";
    present = true;
    // No smc_open comes before this: the read opens the connection by itself, which is the fifth
    // question to the source.
    EXPECT_EQ(smc_read(smc(), "TC0P", &v), 1);
    EXPECT_EQ(v, 50);
    EXPECT_EQ(smc_read(smc(), "TC0P", &v), 1);
    EXPECT_EQ(asked, 5) << "an open connection keeps its driver";

    // Closing drops the driver and the cache; the next call asks the source again.
    smc_close(smc());
    EXPECT_EQ(smc()->cachedKeyCount(), 0);
    // With the source now empty, a connection that had kept its old driver would still answer 50,
    // so the failing read proves that the close let go of it.
    present = false;
    EXPECT_EQ(smc_read(smc(), "TC0P", &v), 0);

    // No connection at all is a failure of every call, never a crash.
    v = 3;
    EXPECT_EQ(smc_open(nullptr), 0);
    EXPECT_EQ(smc_read(nullptr, "TC0P", &v), 0);
    EXPECT_EQ(smc_key_count(nullptr), 0);
    EXPECT_EQ(smc_key_at(nullptr, 0, k), 0);
    smc_close(nullptr);
    EXPECT_EQ(v, 3);
}

TEST_F(CSMCTest, ABadTableIsNoDriver) {
    // One reason for refusal each: text that does not parse, a root that is not an object, a key
    // longer than four characters, a number for a type that has no numeric encoding, and a table
    // that says its opening fails. The type ch8* itself is accepted when raw bytes are given, as
    // in the conversion test.
    for (const QByteArray& json : {QByteArray("{not json"), QByteArray("[]"),
                                   QByteArray(R"({"keys": {"TOOLONG": {"type": "sp78", "value": 1}}})"),
                                   QByteArray(R"({"keys": {"TC0P": {"type": "ch8*", "value": 1}}})"),
                                   QByteArray(R"({"keys": {}, "openFails": true})")}) {
        // Declared inside the loop, so a message from an earlier table cannot pass for this one's.
        QString error;
        EXPECT_EQ(SMCKeyTableDriver::fromJson(json, &error), nullptr) << json.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    QTemporaryDir dir;
    QFile f(dir.filePath("bad.json"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\"keys\": 3");
    // Closing flushes the text to disk before the driver source opens the file by name.
    f.close();
    Platform::SMCDriverOptions options;
    options.table = f.fileName();
    connect([options] { return Platform::smcDriver(options); });
    double v = 9;
    EXPECT_EQ(smc_open(smc()), 0);
    EXPECT_EQ(smc_read(smc(), "TC0P", &v), 0);
    EXPECT_EQ(v, 9);
}

TEST_F(CSMCTest, TheTableRecordsWritesAndReadsThemBack) {
    QTemporaryDir dir;
    const QString log = dir.filePath("writes.jsonl");
    auto d = use(
        R"({"keys": {"F0Md": {"type": "ui8 ", "value": 0}, "F0Tg": {"type": "fpe2", "value": 2000}}})", log);

    // A write the way the fan helper sends one: key information, then command 6.
    std::lock_guard g(smc()->mutex());
    ASSERT_EQ(smc()->openLocked(), 1);
    SMCKeyInfo info;
    ASSERT_EQ(smc()->keyInfoLocked(csmc::keyCode("F0Tg"), &info), 1);
    SMCParam in, out;
    in.key = csmc::keyCode("F0Tg");
    in.command = kSMCWriteKey;
    in.keyInfo.dataSize = info.dataSize;
    // 0x1348 is 4936, and fpe2 keeps two fraction bits, so the value written is 4936 / 4 = 1234,
    // which the read at the end returns.
    in.bytes[0] = 0x13;
    in.bytes[1] = 0x48;
    // Two answers have to be checked: the return value says whether the driver call went through,
    // and out.result says whether the key accepted it. The refused write below returns 1 as well
    // and differs only in its result.
    ASSERT_EQ(smc()->callLocked(in, out), 1);
    EXPECT_EQ(out.result, 0);

    in.keyInfo.dataSize = 4; // a size the key does not have is refused
    ASSERT_EQ(smc()->callLocked(in, out), 1);
    EXPECT_NE(out.result, 0);

    // Only the accepted write is recorded; the one with size 4 leaves no trace.
    ASSERT_EQ(d->writes().size(), 1);
    EXPECT_EQ(d->writes()[0], (SMCKeyTableDriver::Write{"F0Tg", "fpe2", 2, QByteArray("\x13\x48", 2)}));
    double v = 0;
    ASSERT_EQ(smc_read(smc(), "F0Tg", &v), 1);
    EXPECT_EQ(v, 1234);

    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().trimmed(), R"({"bytes":"1348","key":"F0Tg","size":2,"type":"fpe2"})");
}

TEST_F(CSMCTest, TheMonitorQueueAndTheMainThreadShareTheConnection) {
    QJsonObject keys;
    // Neighbouring keys hold different values, and whole numbers are exact in sp78, so a reply
    // that reached the wrong thread shows up as a wrong number.
    for (int i = 0; i < 40; ++i)
        keys.insert(QString("T%1").arg(i, 3, 10, QChar('0')),
                    QJsonObject{{"type", "sp78"}, {"value", 20 + i}});
    use(QJsonDocument(QJsonObject{{"keys", keys}}).toJson());
    std::atomic<int> wrong{0};
    auto reader = [&](int offset) {
        for (int round = 0; round < 200; ++round) {
            const int i = (round + offset) % 40;
            const QByteArray k = QString("T%1").arg(i, 3, 10, QChar('0')).toLatin1();
            double v = 0;
            if (smc_read(smc(), k.constData(), &v) != 1 || v != 20 + i) ++wrong;
        }
    };
    // The offset keeps the threads 17 keys apart, so while the cache is still filling they add
    // different keys to it. In 200 rounds each thread reads every one of the 40 keys five times.
    std::thread a(reader, 0), b(reader, 17);
    a.join();
    b.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(smc()->cachedKeyCount(), 40) << "each key cached once";
}

TEST_F(CSMCTest, TheLaptopTableEncodesItsValues) {
    auto d = SMCKeyTableDriver::fromFile(fixture("smc/laptop.json"));
    ASSERT_TRUE(d);
    connect([d] { return d; });
    double v = 0;
    ASSERT_EQ(smc_read(smc(), "F1Ac", &v), 1);
    // Compared at float precision, since a number such as 0.85 has no exact binary form; whole
    // numbers such as 5200 are compared exactly.
    EXPECT_FLOAT_EQ(v, 2048.5);
    ASSERT_EQ(smc_read(smc(), "F0Mx", &v), 1);
    EXPECT_EQ(v, 5200);
    ASSERT_EQ(smc_read(smc(), "IBAC", &v), 1);
    EXPECT_FLOAT_EQ(v, 0.85f);
    EXPECT_GT(smc_key_count(smc()), 60);
}

} // namespace
