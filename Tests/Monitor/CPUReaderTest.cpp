#include "Core/Monitor/CPUReader.h"
#include "Tests/Support/MonitorFixtures.h"

#include <gtest/gtest.h>

using Platform::ProcessorLoad;

namespace {
// Counters in the reader's order: user, system, idle, nice.
ProcessorLoad ticks(quint32 user, quint32 system, quint32 idle, quint32 nice) {
    return {user, system, idle, nice};
}
} // namespace

TEST(CPUReader, FirstReadingAndProcessorCountChangeGiveZeros) {
    CPUReader r;
    CPUSample first = r.advance({ticks(1, 1, 1, 1), ticks(2, 2, 2, 2), ticks(3, 3, 3, 3)});
    EXPECT_EQ(first.perCore, QList<double>({0, 0, 0}));
    EXPECT_EQ(first.total, 0);
    EXPECT_EQ(first.user, 0);
    EXPECT_EQ(first.system, 0);

    // A processor going offline: one reading of zeros, then normal values again.
    CPUSample changed = r.advance({ticks(10, 10, 10, 10), ticks(20, 20, 20, 20)});
    EXPECT_EQ(changed.perCore, QList<double>({0, 0}));
    EXPECT_EQ(changed.total, 0);
    CPUSample next = r.advance({ticks(20, 10, 20, 10), ticks(20, 20, 20, 20)});
    ASSERT_EQ(next.perCore.size(), 2);
    EXPECT_DOUBLE_EQ(next.perCore[0], 0.5);
    EXPECT_EQ(next.perCore[1], 0); // counters that did not move add nothing
    EXPECT_DOUBLE_EQ(next.user, 0.5);
    EXPECT_DOUBLE_EQ(next.total, 0.5);
}

TEST(CPUReader, DeltasIncludingWrapAround) {
    CPUReader r;
    r.advance({ticks(100, 50, 800, 10), ticks(0xFFFFFFFAu, 0, 0, 0)});
    CPUSample s = r.advance({ticks(160, 70, 900, 20), ticks(5, 0, 11, 0)});
    ASSERT_EQ(s.perCore.size(), 2);
    // 60 user + 10 nice + 20 system busy over 190 ticks.
    EXPECT_DOUBLE_EQ(s.perCore[0], 90.0 / 190.0);
    // The user counter went from 2^32 − 6 to 5: 11 ticks, not four billion.
    EXPECT_DOUBLE_EQ(s.perCore[1], 11.0 / 22.0);
    EXPECT_DOUBLE_EQ(s.user, (70.0 + 11.0) / (190.0 + 22.0));
    EXPECT_DOUBLE_EQ(s.system, 20.0 / (190.0 + 22.0));
    EXPECT_DOUBLE_EQ(s.total, s.user + s.system);
}

TEST(CPUReader, ProcStatColumnsMapLikeTop) {
    // user nice system idle iowait irq softirq steal guest guest_nice
    const QByteArray stat = "cpu  9 9 9 9 9 9 9 9 0 0\n"
                            "cpu0 100 7 50 800 40 3 2 5 30 1\n"
                            "cpu1 1 2 3 4\n"
                            "intr 1 2 3\n";
    QList<ProcessorLoad> out;
    ASSERT_TRUE(Platform::parseProcessorLoad(stat, out));
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[0], ticks(100, 50 + 3 + 2 + 5, 800 + 40, 7)); // I/O wait is idle; irq and steal busy
    EXPECT_EQ(out[1], ticks(1, 3, 4, 2));
    // A truncated processor line or no processor at all is no reading.
    EXPECT_FALSE(Platform::parseProcessorLoad("cpu  1 2 3 4\ncpu0 1 2\n", out));
    EXPECT_FALSE(Platform::parseProcessorLoad("cpu  1 2 3 4\n", out));
}

TEST(CPUReader, FourProcessorFixtureAndUnreadableMachine) {
    {
        ScopedRoots roots(monitorFixture("desktop4"));
        CPUReader r;
        CPUSample s = r.sample();
        EXPECT_EQ(s.perCore, QList<double>({0, 0, 0, 0}));
        EXPECT_EQ(s.total, 0);
        EXPECT_EQ(s.loadList(), QList<double>({0.52, 0.71, 0.93}));
    }
    {
        ScopedRoots roots(monitorFixture("bare"));
        CPUReader r;
        EXPECT_EQ(r.sample(), CPUSample{});
    }
}

TEST(CPUReader, RefusedReadingKeepsTheBaseline) {
    QTemporaryDir dir;
    const QString stat = dir.path() + "/proc/stat";
    ASSERT_TRUE(writeFixture(stat, "cpu0 100 0 100 800\n"));
    ScopedRoots roots(dir.path());
    CPUReader r;
    r.sample();
    QFile::remove(stat);
    EXPECT_EQ(r.sample(), CPUSample{});
    // The next good reading measures over the whole gap since the last good one.
    ASSERT_TRUE(writeFixture(stat, "cpu0 150 0 150 900\n"));
    CPUSample s = r.sample();
    ASSERT_EQ(s.perCore.size(), 1);
    EXPECT_DOUBLE_EQ(s.perCore[0], 100.0 / 200.0);
}

TEST(CPUReader, LiveAgreesWithProcLoadavgAndStat) {
    QFile f("/proc/loadavg");
    if (!f.open(QIODevice::ReadOnly)) GTEST_SKIP() << "no /proc/loadavg";
    const QList<QByteArray> parts = f.readAll().simplified().split(' ');
    ASSERT_GE(parts.size(), 3);
    CPUReader r;
    r.sample();
    CPUSample s = r.sample();
    for (int i = 0; i < 3; ++i) {
        const double theirs = parts[i].toDouble();
        EXPECT_NEAR(s.load[size_t(i)], theirs, 0.5 + theirs * 0.2) << "load " << i;
    }
    EXPECT_EQ(s.perCore.size(), qsizetype(sysconf(_SC_NPROCESSORS_ONLN)));
    EXPECT_GE(s.total, 0);
    EXPECT_LE(s.total, 1.0 + 1e-9);
    for (double c : s.perCore) {
        EXPECT_GE(c, 0);
        EXPECT_LE(c, 1.0 + 1e-9);
    }
}
