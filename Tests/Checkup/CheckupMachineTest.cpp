/*
 * Runs the CheckupMachine probes against a small file tree in a temporary folder instead of the
 * real system. The fixture points each path of CheckupMachine::Paths into that folder, and its
 * helpers write files, folders and modification times there. A test lays down the files for one
 * situation and then calls a probe with those paths, so what the probe reports follows from the
 * files just written. GoogleTest builds a new fixture for each test, so nothing carries over
 * between them.
 */
#include "Core/Checkup/CheckupMachine.h"
#include "Tests/Support/Fixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
// A small machine under a temporary folder: sysfs, procfs, /etc and the report folders.
class Machine : public ::testing::Test {
protected:
    // Deleted with all its content when the fixture is destroyed at the end of the test.
    QTemporaryDir dir;
    CheckupMachine::Paths paths;
    // Taken once, so the file ages and the moment handed to the stability probe are measured from
    // the same instant.
    QDateTime now = QDateTime::currentDateTime();

    // Only the path strings are set here. No folder is created, so a probe called before the first
    // write meets paths that don't exist.
    void SetUp() override {
        paths.sysRoot = dir.path() + "/sys";
        paths.procRoot = dir.path() + "/proc";
        paths.etc = dir.path() + "/etc";
        paths.pstore = dir.path() + "/pstore";
        paths.crash = dir.path() + "/crash";
        paths.coredump = dir.path() + "/coredump";
    }
    void write(const QString& rel, const QByteArray& text, std::optional<QDateTime> modified = {}) {
        const QString path = dir.path() + "/" + rel;
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on and may report further failures. The same holds for touch.
        ASSERT_TRUE(writeFixture(path, text));
        if (modified) touch(path, *modified);
    }
    void folder(const QString& rel, const QDateTime& modified) {
        QDir().mkpath(dir.path() + "/" + rel);
        // The time is set after the folder is made, because creating it stamps it with the current
        // time. Adding entries to the folder later would change the time again.
        touch(dir.path() + "/" + rel, modified);
    }
    static void touch(const QString& path, const QDateTime& modified) {
        // Access and modification time both get whole seconds, so the fraction of a second in the
        // given time is lost.
        const timespec t[2] = {{modified.toSecsSinceEpoch(), 0}, {modified.toSecsSinceEpoch(), 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), t, 0), 0);
    }
    // A virtio disk "vda" with its partition "vda1" as the startup volume.
    void disk(const QByteArray& rotational, const QByteArray& discardMax, const QByteArray& options) {
        // The sysfs line comes first so that the reader has to look for the entry mounted at "/"
        // and can't just take the first one.
        write("proc/self/mounts", "sysfs /sys sysfs rw 0 0\n/dev/vda1 / ext4 " + options + " 0 0\n");
        write("sys/devices/virtual/block/vda/queue/rotational", rotational + "\n");
        write("sys/devices/virtual/block/vda/queue/discard_max_bytes", discardMax + "\n");
        // The queue folder exists only under the whole disk, so a probe that starts from vda1 must
        // go up to vda to find the rotational and discard values.
        write("sys/devices/virtual/block/vda/vda1/partition", "1\n");
        QDir().mkpath(paths.sysRoot + "/class/block");
        // In sysfs the entries under class/block are links into the devices tree, and the parent
        // disk can be reached only by following the link.
        QFile::link(paths.sysRoot + "/devices/virtual/block/vda/vda1", paths.sysRoot + "/class/block/vda1");
    }
};
} // namespace

TEST_F(Machine, MakerAndName) {
    EXPECT_FALSE(CheckupMachine::appleHardware(paths));
    write("sys/class/dmi/id/sys_vendor", "Apple Inc.\n");
    EXPECT_TRUE(CheckupMachine::appleHardware(paths));
    // No machine-info file exists yet, so the fallback name is returned. Once PRETTY_HOSTNAME is
    // present it wins, with its quotes removed.
    EXPECT_EQ(CheckupMachine::computerName(paths, "desk"), "desk");
    write("etc/machine-info", "CHASSIS=laptop\nPRETTY_HOSTNAME=\"Ana's Laptop\"\n");
    EXPECT_EQ(CheckupMachine::computerName(paths, "desk"), "Ana's Laptop");
}

TEST_F(Machine, TrimOfTheStartupDrive) {
    // A rotating disk gives no answer. For the others, TRIM is on when the discard limit is above
    // zero and either the fstrim timer is enabled or the volume is mounted with discard. The last
    // row has both, but its limit of 0 still gives off.
    const struct {
        QByteArray rotational, discard, options;
        bool timer;
        std::optional<Checkup::Trim> trim;
    } cases[] = {
        {"1", "0", "rw", false, std::nullopt},
        {"0", "2147450880", "rw,relatime", true, Checkup::Trim::on},
        {"0", "2147450880", "rw,discard", false, Checkup::Trim::on},
        {"0", "2147450880", "rw,relatime", false, Checkup::Trim::off},
        {"0", "0", "rw,discard", true, Checkup::Trim::off},
    };
    for (const auto& c : cases) {
        // The tree is emptied for each case. Otherwise the timer file written by the second case
        // would still be there in the fourth, which expects off.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        disk(c.rotational, c.discard, c.options);
        if (c.timer) write("etc/systemd/system/timers.target.wants/fstrim.timer", "");
        EXPECT_EQ(CheckupMachine::rootTrim(paths), c.trim) << c.options.constData() << " " << c.timer;
    }
    // An overlay root has no block device behind it, so there is no drive to judge.
    write("proc/self/mounts", "overlay / overlay rw 0 0\n");
    EXPECT_EQ(CheckupMachine::rootTrim(paths), std::nullopt);
}

TEST_F(Machine, NothingCollectsCrashesOrPanics) {
    write("sys/module/pstore/parameters/backend", "(null)\n");
    write("proc/sys/kernel/core_pattern", "core\n");
    // A fresh dump is present, yet the panic count stays unset: with no pstore backend an absence
    // of dumps would prove nothing, so the probe gives no number at all.
    write("pstore/dmesg-efi-1", "x", now.addDays(-1));
    const Checkup::Stability s = CheckupMachine::stability(paths, 1000, now, 3600);
    EXPECT_EQ(s.panics, std::nullopt);
    EXPECT_EQ(s.crashes, std::nullopt);
    EXPECT_EQ(s.uptime, 3600);
}

TEST_F(Machine, CountsRecentReportsOfThisUser) {
    write("sys/module/pstore/parameters/backend", "efi_pstore\n");
    write("proc/sys/kernel/core_pattern", "|/lib/systemd/systemd-coredump %P %u %g %s %t %c %h\n");
    write("pstore/dmesg-efi-1", "x", now.addDays(-1));
    write("pstore/.hidden", "x", now.addDays(-2));
    write("pstore/dmesg-efi-old", "x", now.addDays(-91));
    folder("crash/202512101530", now.addDays(-3));
    folder("crash/not-a-dump", now.addDays(-3));
    write("crash/_usr_bin_app.1000.crash", "x", now.addDays(-4));
    write("crash/_usr_bin_app.1001.crash", "x", now.addDays(-4));
    write("coredump/core.app.1000.b1.42.1700000000000000.zst", "x", now.addDays(-5));
    write("coredump/core.app.1001.b1.43.1700000000000000.zst", "x", now.addDays(-5));
    write("coredump/core.old.1000.b1.44.1700000000000000.zst", "x", now.addDays(-100));
    const Checkup::Stability s = CheckupMachine::stability(paths, 1000, now, 0);
    // Counted are the two recent pstore entries, the hidden one included, and the crash folder
    // named by a timestamp. The 91-day-old entry and the folder "not-a-dump" are left out.
    EXPECT_EQ(s.panics, 3);
    // One .crash file and one core file belong to user 1000 and are recent. Those of user 1001 and
    // the one that is 100 days old don't count.
    EXPECT_EQ(s.crashes, 2);
}

TEST_F(Machine, ControllersAreCountedReadableOrNot) {
    EXPECT_EQ(CheckupMachine::nvmeControllers(paths), 0);
    // A controller is counted by its entry in the class folder. Nothing here could open the drive
    // itself.
    write("sys/class/nvme/nvme0/dev", "259:0\n");
    EXPECT_EQ(CheckupMachine::nvmeControllers(paths), 1);
}
