// SMART pages into records, records into SSDInfo, and the verdict: page parsing, the walk over
// drives (a failing middle drive, capacity limits), the conversion and the verdict boundaries.
#include "Core/Fans/SSDInfo.h"
#include "CSMART/CSMART.h"
#include "CSMART/CSMARTPages.h"
#include "Platform/Kernel/NvmeDevices.h"
#include "Tests/Support/Fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>

namespace {

QString drives() {
    return fixture("smart/drives");
}

// Writes a 16-byte counter with the lowest byte first: lo fills bytes 0 to 7 and hi bytes 8 to 15.
// With lo = 5 and hi = 0, only the first byte is non-zero.
void put128(uint8_t* at, uint64_t lo, uint64_t hi) {
    for (int i = 0; i < 8; ++i) {
        at[i] = uint8_t(lo >> (8 * i));
        at[8 + i] = uint8_t(hi >> (8 * i));
    }
}

// A drive that counts how often it is opened.
class CountingService : public Platform::NvmeService {
public:
    CountingService(QString folder, int* opens)
        : m_inner(Platform::nvmeFixtureService(folder)), m_opens(opens) {}
    QString name() const override { return m_inner->name(); }
    std::unique_ptr<Platform::NvmeSmartInterface> open() override {
        // Counted before the inner open, so an attempt that fails counts too.
        ++*m_opens;
        return m_inner->open();
    }

private:
    std::unique_ptr<Platform::NvmeService> m_inner;
    // Not owned. The counter must outlive the service, which is why the tests declare it before
    // the list.
    int* m_opens;
};

// Keeps the order of the names and gives all drives one counter, so the total tells how far a walk
// went.
std::vector<std::unique_ptr<Platform::NvmeService>> services(const QStringList& names, int* opens) {
    std::vector<std::unique_ptr<Platform::NvmeService>> out;
    for (const QString& n : names)
        out.push_back(std::make_unique<CountingService>(drives() + "/" + n, opens));
    return out;
}

class SSDInfoTest : public ::testing::Test {
protected:
    // Runs after a failed assertion as well. The variables belong to the process, so one left
    // behind would steer later tests to the wrong drives.
    void TearDown() override {
        qunsetenv("RURODIDA_NVME_FIXTURES");
        qunsetenv("RURODIDA_SYSFS");
    }
};

TEST_F(SSDInfoTest, ParsesTheHealthLog) {
    uint8_t log[512] = {};
    log[0] = 0x04;
    // 318 is 0x013E, so byte 1 holds 0x3E and byte 2 holds 0x01. Less 273, it is expected below as
    // 45 °C.
    log[1] = 318 & 0xFF; // 318 K, little-endian
    log[2] = 318 >> 8;
    log[3] = 97;
    log[4] = 10;
    log[5] = 130; // past its rated endurance
    put128(log + 32, 123456789, 0);
    // Only the high half is set, so the value is 2 to the power 64. A parser that ignored that
    // half would give 0.
    put128(log + 48, 0, 1);
    // A double cannot hold 2^64 - 1 and rounds it to 2^64. The literal in the check rounds the
    // same way, so exact comparison works.
    put128(log + 64, ~0ull, 0);
    put128(log + 80, 5, 0);
    put128(log + 96, 999, 0); // controller busy time: not read
    // The counters stand 16 bytes apart and each gets its own number. An offset one slot too low
    // would show 999 as the power cycles.
    put128(log + 112, 6, 0);
    put128(log + 128, 7, 0);
    put128(log + 144, 8, 0);
    put128(log + 160, 9, 0);
    put128(log + 176, 10, 0);
    CSMARTInfo info = {};
    csmart_fill_smart(&info, log);
    EXPECT_EQ(info.ok, 1);
    EXPECT_EQ(info.criticalWarning, 4);
    EXPECT_EQ(info.temperatureC, 45);
    EXPECT_EQ(info.availableSpare, 97);
    EXPECT_EQ(info.availableSpareThreshold, 10);
    EXPECT_EQ(info.percentageUsed, 130);
    EXPECT_EQ(info.dataUnitsRead, 123456789.0) << "a zero high half gives exactly the low half";
    EXPECT_EQ(info.dataUnitsWritten, std::ldexp(1.0, 64));
    EXPECT_EQ(info.hostReadCommands, 18446744073709551615.0);
    EXPECT_EQ(info.hostWriteCommands, 5);
    EXPECT_EQ(info.powerCycles, 6);
    EXPECT_EQ(info.powerOnHours, 7);
    EXPECT_EQ(info.unsafeShutdowns, 8);
    EXPECT_EQ(info.mediaErrors, 9);
    EXPECT_EQ(info.errorLogEntries, 10);
}

TEST_F(SSDInfoTest, IdentityTextsLoseTheirPadding) {
    struct Case {
        const char* field; // 8 bytes; '_' stands for NUL
        const char* text;
    };
    // Spaces are trimmed at both ends but kept inside, and the first NUL ends the text, so a
    // letter after it is dropped. A field of spaces gives an empty string.
    const Case cases[] = {
        {"  AB CD ", "AB CD"}, {"ABCDEFGH", "ABCDEFGH"}, {"        ", ""},
        {"AB__    ", "AB"},    {"A_B     ", "A"},
    };
    for (const Case& c : cases) {
        uint8_t field[8];
        for (int i = 0; i < 8; ++i)
            field[i] = c.field[i] == '_' ? 0 : uint8_t(c.field[i]);
        // Eight characters plus the terminating NUL, needed when the field is completely full.
        char out[9];
        csmart_copy_text(out, field, 8);
        EXPECT_STREQ(out, c.text) << c.field;
    }
}

TEST_F(SSDInfoTest, AFailingMiddleDriveLeavesNoGap) {
    int opens = 0;
    auto list = services({"nvme0", "nvme1", "nvme2", "nvme3"}, &opens);
    CSMARTInfo out[8] = {};
    // Four drives give two records, from nvme0 and nvme2. A drive without a health log takes no
    // slot, and the walk continues past it.
    ASSERT_EQ(csmart_read_services(list, out, 8), 2);
    EXPECT_STREQ(out[0].model, "Rurodida NVMe SSD 1TB");
    EXPECT_STREQ(out[0].serial, "S5GXNF0R123456");
    EXPECT_STREQ(out[0].firmware, "2B2QFXO7");
    EXPECT_EQ(out[0].temperatureC, 45);
    EXPECT_EQ(out[1].percentageUsed, 87) << "the third drive moves up into slot 1";
    EXPECT_STREQ(out[1].model, "") << "its identity page failed";
    EXPECT_EQ(out[2].ok, 0);
    // Every drive was tried, so neither failure ended the walk.
    EXPECT_EQ(opens, 4);
}

TEST_F(SSDInfoTest, StopsAtTheCapacity) {
    int opens = 0;
    auto list = services({"nvme0", "nvme2", "nvme0"}, &opens);
    CSMARTInfo out[3];
    // The fill pattern makes a write past the given capacity visible, which zeroes might hide.
    std::memset(out, 0xAB, sizeof out);
    EXPECT_EQ(csmart_read_services(list, out, 2), 2);
    // The limit has to be checked before a drive is opened, not after it has been read.
    EXPECT_EQ(opens, 2) << "the third drive is never read";
    EXPECT_EQ(reinterpret_cast<uint8_t*>(&out[2])[0], 0xAB);

    opens = 0;
    std::memset(out, 0xAB, sizeof out);
    EXPECT_EQ(csmart_read_services(list, out, 0), 0);
    EXPECT_EQ(opens, 0);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(&out[0])[0], 0xAB) << "max 0 leaves the array untouched";
}

TEST_F(SSDInfoTest, ReadAllOverTheSystemsDrives) {
    qputenv("RURODIDA_NVME_FIXTURES", drives().toUtf8());
    const QList<SSDInfo> list = SSDReader::readAll();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].id(), "S5GXNF0R123456");
    // One data unit stands for 512,000 bytes. The .0 makes the product a double; as int it would
    // overflow.
    EXPECT_EQ(list[0].bytesWritten, 81'250'000 * 512'000.0);
    EXPECT_EQ(list[0].verdict().title, "Like New");
    // This drive is 87% used, which alone would read "Worn". The verdict for failing spare blocks
    // goes first.
    EXPECT_EQ(list[1].verdict().title, "Failing");
    // An empty field is 0 K, and 0 - 273 = -273. The number stays in the record, so callers must
    // ask temperatureKnown() before showing it.
    EXPECT_EQ(list[1].temperature, -273);
    EXPECT_FALSE(list[1].temperatureKnown()) << "an empty temperature field is no reading";
    EXPECT_TRUE(list[0].temperatureKnown());

    // Nine capable drives: only the first eight are listed.
    QTemporaryDir dir;
    for (int i = 0; i < 9; ++i) {
        QDir().mkpath(dir.filePath(QString("nvme%1").arg(i)));
        // Only the health log is copied. A drive without an identity page still counts, so all
        // nine could be listed.
        QFile::copy(drives() + "/nvme0/smart-log.bin", dir.filePath(QString("nvme%1/smart-log.bin").arg(i)));
    }
    qputenv("RURODIDA_NVME_FIXTURES", dir.path().toUtf8());
    EXPECT_EQ(SSDReader::readAll().size(), 8);

    // The drive fixtures are cleared first, so that the search goes by the system tree, which here
    // has no drives. The filled array must come back untouched.
    qunsetenv("RURODIDA_NVME_FIXTURES");
    qputenv("RURODIDA_SYSFS", fixture("none").toUtf8());
    CSMARTInfo untouched[2];
    std::memset(untouched, 0x5A, sizeof untouched);
    EXPECT_EQ(csmart_read_all(untouched, 2), 0);
    EXPECT_EQ(reinterpret_cast<uint8_t*>(untouched)[0], 0x5A);
    EXPECT_TRUE(SSDReader::readAll().isEmpty());
}

TEST_F(SSDInfoTest, ConvertsRecordsAsTheyStand) {
    CSMARTInfo r = {};
    r.ok = 1;
    std::strcpy(r.model, "Model X");
    r.dataUnitsWritten = 2;
    r.dataUnitsRead = 3;
    r.temperatureC = -5;
    // Wear above 100 is passed on as reported. Capping it is left to the functions that display
    // it, such as lifeLeft().
    r.percentageUsed = 255;
    // Too large for a 64-bit integer, so the hours must stay a double all the way through.
    r.powerOnHours = 1e21;
    const SSDInfo s = SSDInfo::from(r);
    EXPECT_EQ(s.bytesWritten, 1'024'000);
    EXPECT_EQ(s.bytesRead, 1'536'000);
    EXPECT_EQ(s.temperature, -5);
    EXPECT_EQ(s.percentageUsed, 255);
    EXPECT_EQ(s.powerOnHours, 1e21);
    // The id is the serial, then the model, then empty. Adding a serial to the same record below
    // changes its id.
    EXPECT_EQ(s.id(), "Model X") << "no serial: the model";
    EXPECT_EQ(SSDInfo{}.id(), "");
    std::strcpy(r.serial, "SN1");
    EXPECT_EQ(SSDInfo::from(r).id(), "SN1");
    r.model[0] = char(0xFF); // invalid UTF-8 is repaired, never fatal
    EXPECT_FALSE(SSDInfo::from(r).model.isEmpty());
}

TEST_F(SSDInfoTest, VerdictBoundaries) {
    struct Case {
        int warning, spare, threshold, used;
        const char* title;
    };
    // Rules apply in order: warning, spare, then wear, which steps at 5, 30, 70 and 100. Spare
    // fails at its threshold, so 10 of 10 fails and 11 does not. A threshold of 0 switches that
    // rule off: 0 against 0 is judged by wear alone.
    const Case cases[] = {
        {0, 100, 10, 4, "Like New"},
        {0, 100, 10, 5, "Healthy"},
        {0, 100, 10, 29, "Healthy"},
        {0, 100, 10, 30, "Used"},
        {0, 100, 10, 69, "Used"},
        {0, 100, 10, 70, "Worn"},
        {0, 100, 10, 99, "Worn"},
        {0, 100, 10, 100, "End of Rated Life"},
        {0, 100, 10, 255, "End of Rated Life"},
        {4, 5, 10, 2, "Critical"}, // the warning wins over wear and over low spare
        {0, 10, 10, 2, "Failing"},
        {0, 11, 10, 2, "Like New"},
        {0, 0, 0, 2, "Like New"},
    };
    for (const Case& c : cases) {
        SSDInfo s;
        s.criticalWarning = c.warning;
        s.availableSpare = c.spare;
        s.spareThreshold = c.threshold;
        s.percentageUsed = c.used;
        EXPECT_EQ(s.verdict().title, c.title)
            << c.warning << " " << c.spare << "/" << c.threshold << " " << c.used;
    }
    // Warning and wear keep their defaults, so the low spare alone, 3 against 10, decides the
    // text.
    SSDInfo failing;
    failing.availableSpare = 3;
    failing.spareThreshold = 10;
    EXPECT_EQ(failing.verdict().detail,
              "Spare blocks are below the safe threshold. Back up and plan a replacement.");
}

} // namespace
