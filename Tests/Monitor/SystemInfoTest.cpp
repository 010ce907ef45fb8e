/*
 * Checks the facts about the machine: named kernel values, uptime, core count and the system's
 * version text. Most of it runs against fixture trees, with the roots or the release file
 * redirected for one scope. The version cases write small release files of their own, and the last
 * test asks the real machine for values that can only be checked by range or against its own
 * files.
 */
#include "Core/Monitor/SystemInfo.h"
#include "Platform/Kernel/LinuxSystemInfo.h"
#include "Platform/Kernel/Roots.h"
#include "Tests/Support/MonitorFixtures.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <unistd.h>

TEST(SystemInfo, NamedFactsFromTheFixtureMachine) {
    ScopedRoots roots(monitorFixture("desktop4"));
    EXPECT_EQ(SystemInfo::sysctlString(Platform::SysctlNames::kCpuBrand), "Fixture CPU 4000 @ 3.00GHz");
    EXPECT_EQ(SystemInfo::sysctlString(Platform::SysctlNames::kModel), "Fixture Desktop 4");
    EXPECT_EQ(SystemInfo::sysctlString(Platform::SysctlNames::kCpuFrequencyMax), "4200000000");
    EXPECT_EQ(SystemInfo::sysctlString(Platform::SysctlNames::kOsVersion), "6.1.0-fixture-amd64");
    EXPECT_EQ(SystemInfo::sysctlString("kernel.hostname"), "fixture-desktop");
    // Unknown names, names with slashes or parent steps, an empty part between two dots and the
    // empty name all give the same empty string, so a caller has one failure to handle.
    for (const char* missing :
         {"hw.nosuchthing", "kernel.nosuch", "kernel/../../etc", "..", "kernel..hostname", ""})
        EXPECT_EQ(SystemInfo::sysctlString(missing), "") << missing;
    EXPECT_DOUBLE_EQ(SystemInfo::uptime(), 12345.67);
    // Four logical processors on two cores.
    EXPECT_EQ(SystemInfo::physicalCoreCount(), 2);
}

TEST(SystemInfo, UnreadableMachineFallsBack) {
    ScopedRoots roots(monitorFixture("bare"));
    EXPECT_EQ(SystemInfo::sysctlString(Platform::SysctlNames::kCpuBrand), "");
    EXPECT_EQ(SystemInfo::uptime(), 0);
    // Without a processor table the online logical processors are counted, which can exceed the
    // number of cores.
    EXPECT_EQ(SystemInfo::physicalCoreCount(), int(sysconf(_SC_NPROCESSORS_ONLN)));
}

namespace {
// Points the release files at a folder for one scope.
class ScopedOsRelease {
public:
    explicit ScopedOsRelease(const QString& path) { qputenv("RURODIDA_OSRELEASE", path.toUtf8()); }
    // The variable is removed, not set back to an earlier value, so two of these scopes must not
    // overlap.
    ~ScopedOsRelease() { qunsetenv("RURODIDA_OSRELEASE"); }
};
} // namespace

TEST(SystemInfo, DebianVersionIsItsPointRelease) {
    ScopedOsRelease release(monitorFixture("debian12/etc/os-release"));
    EXPECT_EQ(SystemInfo::osVersion(), "Debian GNU/Linux 12.11.0");
}

// Missing parts are filled with zeros: 14.5 becomes 14.5.0 and 12 becomes 12.0.0. The
// debian_version file is used only under Debian's own name, so 11.9.1 replaces 11 there, while
// "Fixture OS" keeps 12.1 although the file beside it says 12.11.
TEST(SystemInfo, VersionAlwaysHasThreeNumbers) {
    struct Case {
        QByteArray osRelease;
        const char* debianVersion; // nullptr: no such file
        const char* expected;
    } cases[] = {
        {"NAME=\"Fixture OS\"\nVERSION_ID=\"14.5\"\n", nullptr, "Fixture OS 14.5.0"},
        {"NAME=Debian GNU/Linux\nVERSION_ID=\"12\"\n", nullptr, "Debian GNU/Linux 12.0.0"},
        {"NAME=Debian GNU/Linux\nVERSION_ID=\"11\"\n", "11.9.1\n", "Debian GNU/Linux 11.9.1"},
        {"NAME='Ubuntu'\nVERSION_ID=22.04.3\n", "bookworm/sid\n", "Ubuntu 22.04.3"},
        // A derivative numbers its own releases; the Debian release it builds on is not its version.
        {"NAME=\"LMDE\"\nVERSION_ID=\"6\"\n", "12.5\n", "LMDE 6.0.0"},
        {"NAME=Debian GNU/Linux\nVERSION_ID=\"12\"\n", "12\n", "Debian GNU/Linux 12.0.0"},
        {"NAME=\"Fixture OS\"\nVERSION_ID=\"12.1\"\n", "12.11\n", "Fixture OS 12.1.0"},
    };
    for (const Case& c : cases) {
        // A new folder for each case keeps one case's debian_version from being found by the next.
        QTemporaryDir dir;
        const QString path = dir.path() + "/os-release";
        ASSERT_TRUE(writeFixture(path, c.osRelease));
        if (c.debianVersion) {
            ASSERT_TRUE(writeFixture(dir.path() + "/debian_version", c.debianVersion));
        }
        // Declared after the folder, so the variable is unset before the folder it points into is
        // deleted.
        ScopedOsRelease release(path);
        EXPECT_EQ(SystemInfo::osVersion(), c.expected) << c.osRelease.constData();
    }
    // Without a release file: the kernel's version under a plain name.
    ScopedOsRelease release("/nonexistent/os-release");
    EXPECT_TRUE(SystemInfo::osVersion().startsWith("Linux "));
    // Two dots mean three numbers, whatever kernel the test runs on.
    EXPECT_EQ(SystemInfo::osVersion().count('.'), 2);
}

TEST(SystemInfo, LiveUptimeAndCores) {
    if (!QFile::exists("/proc/uptime")) GTEST_SKIP() << "no /proc/uptime";
    EXPECT_GT(SystemInfo::uptime(), 0);
    const int cores = SystemInfo::physicalCoreCount();
    EXPECT_GE(cores, 1);
    EXPECT_LE(cores, int(sysconf(_SC_NPROCESSORS_ONLN)));
    EXPECT_FALSE(SystemInfo::osVersion().isEmpty());
    // On Debian the point release shows, not just the major number os-release gives.
    const QString point = QString::fromUtf8(Platform::readFile("/etc/debian_version")).trimmed();
    // Only a plain major.minor text is compared, so a testing release's name is passed over. The
    // line break before ID keeps VERSION_ID from matching. A file saying 12.11 must then give a
    // version ending in 12.11.0.
    if (QRegularExpression("^\\d+\\.\\d+$").match(point).hasMatch() &&
        Platform::readFile("/etc/os-release").contains("\nID=debian")) {
        EXPECT_TRUE(SystemInfo::osVersion().endsWith(" " + point + ".0"))
            << SystemInfo::osVersion().toStdString();
    }
}
