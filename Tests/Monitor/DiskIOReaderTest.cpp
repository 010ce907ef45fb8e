/*
 * Checks how disk statistics become byte totals and how successive totals become read and write
 * rates. Fixture roots and literal text pin down the parsing, then one reader is stepped through
 * hand-made totals and times, since each rate depends on the reading before it. The last test
 * compares the totals with the running machine's own per-disk files and skips where those are
 * missing. In each pair, first is bytes read and second is bytes written.
 */
#include "Core/Monitor/DiskIOReader.h"
#include "Tests/Support/MonitorFixtures.h"
#include "Platform/Kernel/LinuxDisk.h"
#include "Platform/Kernel/Roots.h"

#include <gtest/gtest.h>

using Rates = DiskIOReader::Rates;
using Totals = DiskIOReader::Totals;

TEST(DiskIOReader, WholeDisksOnlyInBytes) {
    ScopedRoots roots(monitorFixture("desktop4"));
    // sda and nvme0n1; their partitions, loop0, dm-0, zram0 and md0 would count the same bytes
    // again (or bytes that never reach a disk).
    const auto totals = DiskIOReader::readTotals();
    ASSERT_TRUE(totals.has_value());
    // Sectors count 512 bytes each. The sum is 3,072,000,000, past a signed 32-bit int, hence the
    // ull suffixes.
    EXPECT_EQ(totals->first, (2000000ull + 4000000ull) * 512);
    EXPECT_EQ(totals->second, (1000000ull + 3000000ull) * 512);

    // An unreadable machine gives no totals, which differs from totals of zero.
    ScopedRoots bare(monitorFixture("bare"));
    EXPECT_FALSE(DiskIOReader::readTotals().has_value());
}

TEST(DiskIOReader, ShortLineStillCountsItsReadBytes) {
    QList<Platform::BlockDriverStatistics> out;
    // The filter accepts every name, so only the line's shape decides. sda stops after 10 read
    // sectors (5120 bytes) and has no write figure, sdb has 6 written sectors (3072 bytes), and
    // the malformed line is dropped without failing the parse.
    ASSERT_TRUE(Platform::parseDiskStats(
        "8 0 sda 1 0 10 0\n8 16 sdb 1 0 4 0 1 0 6 0\nbad\n", [](const QString&) { return true; }, out));
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[0].bytesRead, 5120u);
    EXPECT_FALSE(out[0].bytesWritten.has_value());
    EXPECT_EQ(out[1].bytesWritten, 3072u);
}

TEST(DiskIOReader, RatesAndReBaselineAfterAFailedRead) {
    struct Step {
        std::optional<Totals> totals;
        double at;
        Rates expected;
    };
    const std::vector<Step> steps = {
        {Totals{1000, 1000}, 0, {0, 0}},      // baseline only
        {Totals{3000, 1500}, 2, {1000, 250}}, // growth over 2 s
        {Totals{3000, 1400}, 3, {0, 0}},      // a drive went away: one zero reading, lower baseline
        {Totals{3100, 1500}, 4, {100, 100}},  //
        {std::nullopt, 5, {0, 0}},            // statistics unreadable
        {Totals{50000, 50000}, 6, {0, 0}},    // only re-baselines
        {Totals{50400, 50000}, 8, {200, 0}},  //
        {Totals{50500, 50000}, 8, {0, 0}},    // same instant
    };
    // One reader serves all steps, because each expected rate depends on the baseline left by the
    // step before. After the drop to 1400, growth to 1500 over 1 s gives 100, which shows that the
    // lower total became the baseline.
    DiskIOReader r;
    int i = 0;
    for (const Step& s : steps) {
        const Rates got = r.sampleAt(s.totals, s.at);
        EXPECT_DOUBLE_EQ(got.first, s.expected.first) << "step " << i;
        EXPECT_DOUBLE_EQ(got.second, s.expected.second) << "step " << i;
        ++i;
    }
}

TEST(DiskIOReader, LiveAgreesWithTheKernelsPerDiskFiles) {
    QDir block("/sys/block");
    if (!block.exists() || !QFile::exists("/proc/diskstats"))
        GTEST_SKIP() << "no /sys/block or /proc/diskstats";
    const auto ours = DiskIOReader::readTotals();
    ASSERT_TRUE(ours.has_value());
    // Each disk's own stat file, for the disks that are not made by software.
    double rd = 0, wr = 0;
    for (const QFileInfo& fi : block.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System)) {
        // Entries in /sys/block are links, so only the resolved path shows whether a disk is
        // virtual.
        if (fi.canonicalFilePath().contains("/virtual/")) continue;
        const QStringList f =
            QString::fromLatin1(Platform::readFile(fi.filePath() + "/stat")).simplified().split(' ');
        if (f.size() < 7) continue;
        rd += f[2].toDouble() * 512;
        wr += f[6].toDouble() * 512;
    }
    // Our totals were read first and the kernel's counters grow, so ours can't be larger. The 64
    // MB margin allows for disk traffic between the two readings.
    EXPECT_LE(double(ours->first), rd);
    EXPECT_NEAR(double(ours->first), rd, 64e6);
    EXPECT_LE(double(ours->second), wr);
    EXPECT_NEAR(double(ours->second), wr, 64e6);
}
