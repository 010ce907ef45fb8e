#include "Core/Monitor/SystemInfo.h"
#include "Tests/Support/MonitorFixtures.h"
#include "Platform/Kernel/LinuxSystemInfo.h"

#include <gtest/gtest.h>

#include <unistd.h>

TEST(SystemInfo, NamedFactsFromTheFixtureMachine) {
    ScopedRoots roots(monitorFixture("desktop4"));
    EXPECT_EQ(SystemInfo::sysctlString("machdep.cpu.brand_string"), "Fixture CPU 4000 @ 3.00GHz");
    EXPECT_EQ(SystemInfo::sysctlString("hw.model"), "Fixture Desktop 4");
    EXPECT_EQ(SystemInfo::sysctlString("hw.cpufrequency_max"), "4200000000");
    EXPECT_EQ(SystemInfo::sysctlString("kern.osversion"), "6.1.0-fixture-amd64");
    EXPECT_EQ(SystemInfo::sysctlString("kernel.hostname"), "fixture-desktop");
    for (const char* missing :
         {"hw.nosuchthing", "kernel.nosuch", "kernel/../../etc", "..", "kernel..hostname", ""})
        EXPECT_EQ(SystemInfo::sysctlString(missing), "") << missing;
    EXPECT_DOUBLE_EQ(SystemInfo::uptime(), 12345.67);
    // Four logical processors on two cores.
    EXPECT_EQ(SystemInfo::physicalCoreCount(), 2);
}

TEST(SystemInfo, UnreadableMachineFallsBack) {
    ScopedRoots roots(monitorFixture("bare"));
    EXPECT_EQ(SystemInfo::sysctlString("machdep.cpu.brand_string"), "");
    EXPECT_EQ(SystemInfo::uptime(), 0);
    EXPECT_EQ(SystemInfo::physicalCoreCount(), int(sysconf(_SC_NPROCESSORS_ONLN)));
}

TEST(SystemInfo, VersionAlwaysHasThreeNumbers) {
    struct Case {
        QByteArray osRelease;
        const char* expected;
    } cases[] = {
        {"NAME=\"Fixture OS\"\nVERSION_ID=\"14.5\"\n", "Fixture OS 14.5.0"},
        {"NAME=Debian GNU/Linux\nVERSION_ID=\"12\"\n", "Debian GNU/Linux 12.0.0"},
        {"NAME='Ubuntu'\nVERSION_ID=22.04.3\n", "Ubuntu 22.04.3"},
    };
    QTemporaryDir dir;
    const QString path = dir.path() + "/os-release";
    qputenv("RURODIDA_OSRELEASE", path.toUtf8());
    for (const Case& c : cases) {
        ASSERT_TRUE(writeFixtureFile(path, c.osRelease));
        EXPECT_EQ(SystemInfo::osVersion(), c.expected);
    }
    // Without a release file: the kernel's version under a plain name.
    QFile::remove(path);
    EXPECT_TRUE(SystemInfo::osVersion().startsWith("Linux "));
    EXPECT_EQ(SystemInfo::osVersion().count('.'), 2);
    qunsetenv("RURODIDA_OSRELEASE");
}

TEST(SystemInfo, LiveUptimeAndCores) {
    if (!QFile::exists("/proc/uptime")) GTEST_SKIP() << "no /proc/uptime";
    EXPECT_GT(SystemInfo::uptime(), 0);
    const int cores = SystemInfo::physicalCoreCount();
    EXPECT_GE(cores, 1);
    EXPECT_LE(cores, int(sysconf(_SC_NPROCESSORS_ONLN)));
    EXPECT_FALSE(SystemInfo::osVersion().isEmpty());
}
