#include "Core/Monitor/VolumeReader.h"
#include "Core/Alerts/OverviewCards.h"
#include "Core/Base/Shell.h"
#include "Core/Checkup/CheckupSteps.h"
#include "Core/MenuBar/PopoverRows.h"
#include "Core/Monitor/HealthAssessment.h"
#include "Core/Storage/AnalysisLists.h"
#include "Tests/Support/MonitorFixtures.h"

#include <gtest/gtest.h>

#include <sys/statvfs.h>

using Platform::MountedVolume;

namespace {
MountedVolume volume(const QString& path, std::optional<QString> name, double total, bool root = false) {
    MountedVolume v;
    v.path = path;
    v.resourcesRead = true;
    v.name = std::move(name);
    v.totalCapacity = total;
    v.availableCapacity = total / 2;
    v.isRootFileSystem = root;
    return v;
}

QStringList names(const QList<VolumeInfo>& list) {
    QStringList out;
    for (const VolumeInfo& v : list)
        out << v.name;
    return out;
}
} // namespace

TEST(VolumeReader, RootFirstThenPlainNameOrder) {
    QList<MountedVolume> in = {volume("/Volumes/data", QString("data"), 1e9),
                               volume("/", QString("Macintosh HD"), 5e11, true),
                               volume("/Volumes/Backup", QString("Backup"), 2e12)};
    EXPECT_EQ(names(VolumeReader::fromRecords(in)), QStringList({"Macintosh HD", "Backup", "data"}));

    // Two roots both come first, in name order; equal names keep the system's order.
    in = {volume("/b", QString("x"), 1), volume("/r2", QString("Zed"), 1, true),
          volume("/a", QString("x"), 2), volume("/r1", QString("Alpha"), 1, true)};
    const QList<VolumeInfo> out = VolumeReader::fromRecords(in);
    EXPECT_EQ(names(out), QStringList({"Alpha", "Zed", "x", "x"}));
    EXPECT_EQ(out[2].url.path(), "/b");
    EXPECT_EQ(out[2].id(), "/b");
}

TEST(VolumeReader, DroppedAndDefaultedValues) {
    MountedVolume nameless = volume("/media/usb stick", std::nullopt, 64e9);
    nameless.availableForImportantUsage.reset();
    MountedVolume empty = volume("/media/empty", QString("empty"), 0.5);
    MountedVolume hidden = volume("/media/hidden", QString("hidden"), 1e9);
    hidden.isBrowsable = false;
    MountedVolume unreadable = volume("/media/gone", QString("gone"), 1e9);
    unreadable.resourcesRead = false;
    MountedVolume bare;
    bare.path = "/media/bare";
    bare.resourcesRead = true;
    bare.totalCapacity = 10;
    const QList<VolumeInfo> out = VolumeReader::fromRecords({nameless, empty, hidden, unreadable, bare});
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[1].name, "usb stick"); // the last component of its mount path
    EXPECT_EQ(out[1].availableImportant, out[1].available);
    EXPECT_EQ(out[1].free, out[1].available); // a system that gives no free blocks: the available ones
    EXPECT_EQ(out[0].name, "bare");
    EXPECT_EQ(out[0].available, 0);
    EXPECT_FALSE(out[0].isInternal);
    EXPECT_FALSE(out[0].isRoot);
    EXPECT_EQ(out[0].format, "");
}

TEST(VolumeReader, FixtureMountTable) {
    ScopedRoots roots(monitorFixture("desktop4"));
    // Pseudo file systems, the boot and snap mounts, a second mount of the root device and a
    // mount point that is not there are all left out.
    const QList<VolumeInfo> out = VolumeReader::volumes();
    ASSERT_EQ(out.size(), 3) << names(out).join(',').toStdString();
    EXPECT_TRUE(out[0].isRoot);
    EXPECT_EQ(out[0].url.path(), "/");
    EXPECT_TRUE(out[0].isInternal);
    EXPECT_EQ(out[0].format, "ext4");
    EXPECT_GT(out[0].total, 0);
    EXPECT_EQ(out[0].availableImportant, out[0].available);
    // Used as df counts it: the blocks that are not free, the root reserve not among them.
    struct statvfs st {};
    ASSERT_EQ(::statvfs("/", &st), 0);
    const double unit = double(st.f_frsize ? st.f_frsize : st.f_bsize);
    EXPECT_NEAR(out[0].used(), double(st.f_blocks - st.f_bfree) * unit, 256e6);
    EXPECT_NEAR(out[0].free, double(st.f_bfree) * unit, 256e6);
    EXPECT_EQ(out[1].name, "tmp");
    EXPECT_FALSE(out[1].isInternal); // a partition of a removable disk
    EXPECT_EQ(out[2].name, "usr");
    EXPECT_FALSE(out[2].isInternal); // on USB, though the drive says it is not removable
    EXPECT_EQ(out[2].format, "exfat");

    ScopedRoots bare(monitorFixture("bare"));
    EXPECT_TRUE(VolumeReader::volumes().isEmpty());
}

TEST(VolumeReader, MountInfoEscapes) {
    const auto entries = Platform::parseMountInfo(
        "30 22 8:33 / /media/my\\040disk rw,relatime shared:33 master:2 - ext4 /dev/sdc1 rw\nshort line\n");
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].mountPoint, "/media/my disk");
    EXPECT_EQ(entries[0].fsType, "ext4");
    EXPECT_EQ(entries[0].devNumber, "8:33");
    EXPECT_TRUE(Platform::isHiddenMountPoint("/boot/efi"));
    EXPECT_FALSE(Platform::isHiddenMountPoint("/run/media/me/USB"));
    EXPECT_FALSE(Platform::isHiddenMountPoint("/bootleg"));
}

TEST(VolumeReader, LiveRootAgreesWithDf) {
    const QString df = systemTool("df");
    if (df.isEmpty() || !QFile::exists("/proc/self/mountinfo")) GTEST_SKIP() << "no df or mountinfo";
    const QList<VolumeInfo> ours = VolumeReader::volumes();
    const auto root = std::find_if(ours.begin(), ours.end(), [](const VolumeInfo& v) { return v.isRoot; });
    if (root == ours.end()) GTEST_SKIP() << "the root file system is not a volume here";
    const QStringList lines =
        Shell::run(df, {"-B1", "--output=size,avail", "/"}).split('\n', Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    const QStringList f = lines[1].simplified().split(' ');
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(root->total, f[0].toDouble());
    EXPECT_NEAR(root->available, f[1].toDouble(), 256e6); // files come and go in between
    EXPECT_EQ(ours.first().url.path(), "/");
}

// A file system that keeps blocks back for root, as statvfs reports it: every screen that shows the
// volume reads the same used share as df's Use% and names the reserve beside the total.
TEST(VolumeReader, ReservedBlocksReadAsDfOnEveryScreen) {
    const struct Case {
        double blocks, bfree, bavail; // statvfs's counts, in bytes
        double share;                 // used ÷ (used + available), as df
        const char* tone;
        CheckItem::Status checkup;
        ReadingHealth attention;
        const char* reading;
    } cases[] = {
        {270.5e9, 218.6e9, 50.8e9, 51.9 / 102.7, "good", CheckItem::Status::pass, ReadingHealth::normal,
         "50.8 GB free of 271 GB · 168 GB reserved for the system"},
        // Nearly full for the user although a tenth of the blocks are free.
        {100e9, 10e9, 5e9, 90.0 / 95.0, "bad", CheckItem::Status::fail, ReadingHealth::action,
         "5.0 GB free of 100 GB · 5.0 GB reserved for the system"},
        // Nothing kept back: the total is all the user's, and no reserve is named.
        {100e9, 30e9, 30e9, 0.7, "good", CheckItem::Status::pass, ReadingHealth::normal,
         "30.0 GB free of 100 GB"},
    };
    for (const Case& c : cases) {
        MountedVolume r = volume("/", QString("root"), c.blocks, true);
        r.freeCapacity = c.bfree;
        r.availableCapacity = c.bavail;
        r.availableForImportantUsage = c.bavail;
        const QList<VolumeInfo> list = VolumeReader::fromRecords({r});
        ASSERT_EQ(list.size(), 1);
        const VolumeInfo& v = list[0];
        const VolumeInfo::Usage u = v.usage();
        const double used = c.blocks - c.bfree, capacity = used + c.bavail;
        EXPECT_DOUBLE_EQ(u.used, used);
        EXPECT_NEAR(*u.share, c.share, 1e-9);
        EXPECT_DOUBLE_EQ(u.capacity, capacity);

        const OverviewCards::StorageBar card = OverviewCards::storage(v);
        EXPECT_DOUBLE_EQ(card.used / card.capacity, *u.share);
        EXPECT_EQ(card.tone, c.tone);
        const AnalysisLists::Drive drive = AnalysisLists::drive(v);
        EXPECT_DOUBLE_EQ(drive.barUsed / drive.capacity, *u.share);
        EXPECT_DOUBLE_EQ(*drive.fill, *u.share);
        const DiskBar popover = PopoverRows::diskBar(v);
        EXPECT_DOUBLE_EQ(popover.used / popover.total, *u.share);

        CheckupSteps::StorageFacts facts;
        facts.volumes = {v};
        const CheckItem step = CheckupSteps::storage(facts).items.last();
        EXPECT_EQ(step.status, c.checkup) << c.reading;
        HealthInput in;
        in.hasSampled = true;
        in.rootVolume = v;
        const HealthAssessment a{in};
        const auto disk =
            std::find_if(a.checks.begin(), a.checks.end(), [](auto& h) { return h.id == "disk"; });
        ASSERT_NE(disk, a.checks.end());
        EXPECT_EQ(disk->status, c.attention);
        EXPECT_EQ(disk->reading, QString(c.reading));
        EXPECT_TRUE(step.value.endsWith(v.reservedText())) << step.value.toStdString();
    }
}
