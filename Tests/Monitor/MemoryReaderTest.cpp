/*
 * Checks how memory figures are built from the kernel's text files, first on fixture trees and at
 * the end against the system's own tools. ScopedRoots points the reader at a tree, and sample()
 * then turns it into byte counts plus flags that say which groups of figures were really read. A
 * zero means something only together with its flag. The total prefers the installed memory over
 * what the kernel manages, and several tests check that the parts still add up after that choice.
 */
#include "Core/Monitor/MemoryReader.h"
#include "Core/Base/Shell.h"
#include "Tests/Support/MonitorFixtures.h"

#include <gtest/gtest.h>

TEST(MemoryReader, DesktopFixtureMapsMeminfoOntoThePageFigures) {
    ScopedRoots roots(monitorFixture("desktop4"));
    const MemorySample m = MemoryReader::sample();
    // The figures are whole multiples of 1024 far below 2^53, so doubles hold them exactly and
    // EXPECT_EQ needs no tolerance.
    const double kb = 1024;
    EXPECT_EQ(m.total, 16777216 * kb);
    // used is what free calls used: MemTotal − MemAvailable.
    EXPECT_EQ(m.used, (16777216 - 12000000) * kb);
    EXPECT_EQ(m.wired, (150000 + 20000 + 50000 + 8000) * kb);
    EXPECT_EQ(m.compressed, 0);
    EXPECT_EQ(m.app, m.used - m.wired);
    EXPECT_EQ(m.cached, (2000000 + 1500000) * kb);
    EXPECT_EQ(m.free, m.total - m.used);
    EXPECT_EQ(m.swapTotal, 2097148 * kb);
    EXPECT_EQ(m.swapUsed, (2097148 - 2000000) * kb);
    EXPECT_EQ(m.pressure, 2); // 12.5 % of the last ten seconds stalled
    EXPECT_TRUE(m.measured);
    EXPECT_TRUE(m.swapKnown);
    EXPECT_TRUE(m.pressureKnown);
}

TEST(MemoryReader, TotalIsTheInstalledMemory) {
    // 24 online blocks of 1 GiB; the kernel manages 476 MiB less of it.
    ScopedRoots roots(monitorFixture("workstation24"));
    const MemorySample m = MemoryReader::sample();
    const double kb = 1024, gib = 1024.0 * 1024 * 1024;
    const double reserved = 24 * gib - 24678068 * kb;
    EXPECT_EQ(m.total, 24 * gib);
    // The memory the kernel never got counts as wired, so free stays what can really be had.
    EXPECT_EQ(m.free, 22294824 * kb);
    EXPECT_EQ(m.used, m.total - m.free);
    EXPECT_EQ(m.wired, (48420 + 4620 + 6104 + 4672) * kb + reserved);
    EXPECT_EQ(m.app, (24678068 - 22294824 - (48420 + 4620 + 6104 + 4672)) * kb);
    // In kB, the blocks give 25165824 and the kernel manages 24678068, so 487756 are reserved.
    // Wired is 63816 + 487756 = 551572, app 2319428 and free 22294824, which add up to the total
    // again. Leaving the reserve out of wired would break this sum.
    EXPECT_EQ(m.app + m.wired + m.compressed + m.free, m.total);
    EXPECT_EQ(m.cached, (1201332 + 3254652) * kb);
    EXPECT_TRUE(m.measured);
}

// The block size is hexadecimal: 40000000 is 1 GiB and 8000000 is 128 MiB. Two such small blocks
// make 256 MiB, less than the 586 MiB available, so trusting them would put free above total. In
// each case the total must come from MemTotal instead.
TEST(MemoryReader, UnusableMemoryBlocksFallBackToMemTotal) {
    struct Case {
        const char* name;
        const char* blockSize; // nullptr: no such file
        QList<int> online;     // the blocks' online flags
    } cases[] = {
        {"block size not hex", "zz\n", {1, 1}},
        {"no block size", nullptr, {1, 1}},
        {"no block online", "40000000\n", {0, 0}},
        {"blocks short of MemTotal", "8000000\n", {1, 1}}, // 256 MiB of a kernel's 977 MiB
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(writeFixture(dir.path() + "/proc/meminfo",
                                 "MemTotal: 1000000 kB\nMemFree: 500000 kB\nMemAvailable: 600000 kB\n"));
        const QString blocks = dir.path() + "/sys/devices/system/memory/";
        if (c.blockSize) {
            ASSERT_TRUE(writeFixture(blocks + "block_size_bytes", c.blockSize));
        }
        for (int i = 0; i < c.online.size(); ++i)
            ASSERT_TRUE(writeFixture(blocks + "memory" + QString::number(i) + "/online",
                                     QByteArray::number(c.online[i]) + "\n"));
        // Declared after dir, so it is destroyed first, before the directory it points to is
        // removed.
        ScopedRoots roots(dir.path());
        const MemorySample m = MemoryReader::sample();
        EXPECT_EQ(m.total, 1000000 * 1024.0) << c.name;
        EXPECT_EQ(m.free, 600000 * 1024.0) << c.name;
    }
}

TEST(MemoryReader, OldKernelWithoutAvailableOrPressure) {
    ScopedRoots roots(monitorFixture("laptop"));
    const MemorySample m = MemoryReader::sample();
    const double kb = 1024;
    // The estimate older kernels allowed: free + buffers + cache + reclaimable slab − shared.
    EXPECT_EQ(m.used, (8388608 - (2000000 + 100000 + 1900000 + 100000 - 100000)) * kb);
    EXPECT_TRUE(m.measured);
    EXPECT_EQ(m.pressure, 1);
    // The level of 1 is only a default here and must not be taken for a measured normal. Swap is
    // the opposite case: a total of 0 with swapKnown set means the machine has none.
    EXPECT_FALSE(m.pressureKnown);
    EXPECT_TRUE(m.swapKnown);
    EXPECT_EQ(m.swapTotal, 0);
}

TEST(MemoryReader, UnreadableSourcesGiveFlaggedZeros) {
    // Page figures missing: total is still the installed memory, everything else 0.
    Platform::MemInfo mi = Platform::parseMemInfo("MemTotal: 1000 kB\nSwapTotal: 8 kB\nSwapFree: 4 kB\n");
    MemorySample m = MemoryReader::sample(mi, 0, 4096, {});
    EXPECT_EQ(m.total, 1024000);
    // Without page figures used and free are both 0, so they add up to the total only when
    // measured is set. Swap has its own flag and is still worked out: 8 kB − 4 kB = 4096 bytes.
    EXPECT_EQ(m.free, 0);
    EXPECT_EQ(m.used, 0);
    EXPECT_FALSE(m.measured);
    EXPECT_TRUE(m.swapKnown);
    EXPECT_EQ(m.swapUsed, 4096);
    EXPECT_EQ(m.pressure, 1);
    EXPECT_FALSE(m.pressureKnown);

    ScopedRoots roots(monitorFixture("bare"));
    m = MemoryReader::sample();
    EXPECT_FALSE(m.measured);
    EXPECT_FALSE(m.swapKnown);
    EXPECT_FALSE(m.pressureKnown);
    EXPECT_EQ(m.swapUsed, 0);
    EXPECT_EQ(m.swapTotal, 0);
    EXPECT_GT(m.total, 0); // from the system's page count
}

// Only the ten-second averages decide. "some" from 10 or "full" from 2 gives level 2, "some" from
// 40 or "full" from 10 gives level 4, and either one is enough: 15 with a full of 10 is already 4.
TEST(MemoryReader, PressureLevels) {
    struct Case {
        const char* text;
        bool known;
        int level;
    } cases[] = {
        {"some avg10=0.00 avg60=0.00 avg300=0.00 total=0\nfull avg10=0.00 avg60=0.00 avg300=0.00 total=0\n",
         true, 1},
        {"some avg10=9.99 avg60=0 avg300=0 total=0\nfull avg10=1.99 avg60=0 avg300=0 total=0\n", true, 1},
        {"some avg10=10.00 avg60=0 avg300=0 total=0\nfull avg10=0 avg60=0 avg300=0 total=0\n", true, 2},
        {"some avg10=1.00 avg60=0 avg300=0 total=0\nfull avg10=2.00 avg60=0 avg300=0 total=0\n", true, 2},
        {"some avg10=40.00 avg60=0 avg300=0 total=0\nfull avg10=0 avg60=0 avg300=0 total=0\n", true, 4},
        {"some avg10=15.00 avg60=0 avg300=0 total=0\nfull avg10=10.00 avg60=0 avg300=0 total=0\n", true, 4},
        {"some avg10=12.00 avg60=0 avg300=0 total=0\n", true, 2}, // no "full" line on older kernels
        {"garbage\n", false, 1},
    };
    for (const Case& c : cases) {
        qint32 level = 1;
        EXPECT_EQ(Platform::pressureLevelFrom(c.text, level), c.known) << c.text;
        if (c.known) {
            EXPECT_EQ(level, c.level) << c.text;
        }
    }
}

TEST(MemoryReader, LiveFiguresAgreeWithFreeAndLsmem) {
    const QString free = systemTool("free");
    if (free.isEmpty() || !QFile::exists("/proc/meminfo")) GTEST_SKIP() << "no free or /proc/meminfo";
    const QString out = Shell::run(free, {"-b"});
    // The −1 marks figures that free didn't print, so their comparisons are left out below; 0
    // would be a valid amount of swap.
    double total = 0, used = 0, available = -1, swapTotal = -1, swapUsed = -1;
    for (const QString& line : out.split('\n')) {
        const QStringList f = line.simplified().split(' ');
        if (f.value(0) == "Mem:" && f.size() >= 3) {
            total = f[1].toDouble();
            used = f[2].toDouble();
            // The available column comes last and isn't printed by older versions of free, hence
            // the separate length check.
            if (f.size() >= 7) available = f[6].toDouble();
        } else if (f.value(0) == "Swap:" && f.size() >= 3) {
            swapTotal = f[1].toDouble();
            swapUsed = f[2].toDouble();
        }
    }
    if (total <= 0) GTEST_SKIP() << "free printed nothing we know";
    // free counts what the kernel manages; lsmem the installed memory, where the machine says.
    double installed = total;
    if (const QString lsmem = systemTool("lsmem"); !lsmem.isEmpty()) {
        for (const QString& line : Shell::run(lsmem, {"-b"}).split('\n'))
            if (line.startsWith("Total online memory:"))
                installed = line.section(':', 1).trimmed().toDouble();
    }
    const MemorySample m = MemoryReader::sample();
    EXPECT_TRUE(m.measured);
    EXPECT_NEAR(m.total, installed, installed * 0.001);
    EXPECT_GE(m.total, total);
    // What the kernel never got is used memory; the rest is free's own figure.
    EXPECT_NEAR(m.used - (m.total - total), used, total * 0.03);
    if (available >= 0) {
        EXPECT_NEAR(m.free, available, total * 0.03);
    }
    if (swapTotal >= 0) {
        EXPECT_NEAR(m.swapTotal, swapTotal, 1024 * 1024);
        // The floor of 16 MiB matters for swap below about 533 MiB, where 3 % would be too tight
        // for normal movement between the two readings.
        EXPECT_NEAR(m.swapUsed, swapUsed, std::max(swapTotal * 0.03, 16.0 * 1024 * 1024));
    }
}
