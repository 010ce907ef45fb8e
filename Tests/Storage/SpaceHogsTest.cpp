// The space-hog places under a fake home and the measure of a tree: every link counted, a linked
// root followed, other mounts left alone; and the system-data list built from its measurements.
#include "Core/Storage/SpaceHogs.h"
#include "Core/Storage/SystemData.h"
#include "Platform/Desktop/HomePlaces.h"
#include "StorageFixture.h"

#include <sched.h>
#include <sys/mount.h>

namespace {
QStringList titles(const QList<SpaceHog>& hogs) {
    QStringList out;
    for (const SpaceHog& h : hogs)
        out << h.title;
    return out;
}

// Clears the XDG folder variables for the life of the object, so that places are looked up under
// the fake home and not where the tester's session points. The members read the old values before
// the constructor's body clears them, and the destructor writes them back.
struct XdgUnset {
    QByteArray cache = qgetenv("XDG_CACHE_HOME"), data = qgetenv("XDG_DATA_HOME"),
               config = qgetenv("XDG_CONFIG_HOME");
    XdgUnset() {
        qunsetenv("XDG_CACHE_HOME");
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
    }
    ~XdgUnset() {
        qputenv("XDG_CACHE_HOME", cache);
        qputenv("XDG_DATA_HOME", data);
        qputenv("XDG_CONFIG_HOME", config);
    }
};
} // namespace

TEST(SpaceHogs, CandidatesAreThePlacesThatExistInTableOrder) {
    // Declared first, so that it is in force before any place is looked up and goes last, after
    // the variable set further down.
    XdgUnset xdg;
    StorageFixture home;
    home.folder(".cache/Homebrew");
    home.folder(".local/share/Trash");
    home.folder("Library/Logs");
    home.folder(".npm");
    home.folder("Mine/Tunes");
    // Makes the .config folder and an empty file, which is then opened and filled below.
    home.file(".config/user-dirs.dirs", 0);
    QFile dirs(home.path(".config/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("# written by "
               "xdg-user-dirs-update\nXDG_MUSIC_DIR=\"$HOME/Mine/Tunes\"\nXDG_DOWNLOAD_DIR=\"$HOME/\"\n");
    dirs.close();

    const QList<SpaceHog> hogs = SpaceHogs::candidates(home.path());
    // No developer tools, Docker or Downloads here; the Downloads entry naming the home itself
    // means the folder is switched off, and the default folder does not exist either.
    EXPECT_EQ(titles(hogs), QStringList({"App caches", "Trash", "Logs", "Homebrew cache", "npm cache",
                                         "Music & podcasts"}));
    // App caches and the Homebrew cache inside it are both listed, so the sizes of candidates can
    // overlap and must not simply be added up.
    EXPECT_EQ(hogs[0].path, home.path(".cache"));
    EXPECT_EQ(hogs[3].path, home.path(".cache/Homebrew"));
    EXPECT_EQ(hogs[5].path, home.path("Mine/Tunes"));
    // Finding the candidates measures nothing. Sizes stay 0 until they are asked for separately.
    for (const SpaceHog& h : hogs)
        EXPECT_EQ(h.size, 0);
    EXPECT_TRUE(hogs[0].safeToClean);
    EXPECT_FALSE(hogs[5].safeToClean);

    // The variable is read on each call, so a change takes effect at once. The new folder exists
    // because the Trash was made inside it, and candidates that do not exist are left out.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.path(".local/share")));
    EXPECT_EQ(SpaceHogs::candidates(home.path())[0].path, home.path(".local/share"));
}

TEST(SpaceHogs, SizeCountsAllocatedBlocksOfEveryLink) {
    StorageFixture f;
    f.folder("empty");
    f.file("one/byte", 1);
    f.file("links/a", 20000);
    // A second hard link, which the measure counts again, unlike the scan, which counts an inode
    // once.
    ASSERT_EQ(::link(f.bytes("links/a").c_str(), f.bytes("links/b").c_str()), 0);
    // A symbolic link inside the tree, relative to its own folder. It is not followed: if it were,
    // "links" would come to three times the file.
    ASSERT_EQ(::symlink("a", f.bytes("links/c").c_str()), 0);
    f.file("real/data", 50000);
    // A symbolic link given as the root itself, which is followed to the folder it points at.
    ASSERT_EQ(::symlink(f.bytes("real").c_str(), f.bytes("linked").c_str()), 0);

    // Folders add nothing of their own, so an empty one measures 0, and so does a missing path. A
    // path that names a file gives that file's blocks.
    struct Case {
        const char* path;
        qint64 expected;
    } cases[] = {
        {"empty", 0},
        {"one", f.allocated("one/byte")},
        {"one/byte", f.allocated("one/byte")},
        {"links", 2 * f.allocated("links/a")},
        {"linked", f.allocated("real/data")},
        {"missing", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(SpaceHogs::size(f.path(c.path)), c.expected);
    }
    // If the file system reported no blocks for the small file, the comparisons above could pass
    // without showing anything.
    EXPECT_GT(f.allocated("one/byte"), 0);
}

TEST(SpaceHogs, SizeDoesNotEnterAnotherMount) {
    StorageFixture f;
    f.file("top.bin", 30000);
    f.folder("tmp");
    // Taken before the mount, as the expected size of the outer tree without what is mounted on
    // tmp.
    const qint64 top = f.allocated("top.bin");
    const std::string out = inChild([&f] {
        // The process gets its own mount table, and the recursive private flag keeps the mount
        // below from spreading to the rest of the system. Both need rights that a test machine may
        // not give, hence the skip.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("skip: no private mount namespace here");
        if (::mount("tmpfs", f.bytes("tmp").c_str(), "tmpfs", 0, nullptr) != 0)
            return std::string("skip: mounting refused");
        QFile inner(f.path("tmp/inner.bin"));
        if (!inner.open(QIODevice::WriteOnly)) return std::string("no inner file");
        // Written after the mount, so it lies on the tmpfs and not in the folder beneath it.
        inner.write(QByteArray(200000, 'x'));
        inner.close();
        return std::to_string(SpaceHogs::size(f.path())) + " " +
               std::to_string(SpaceHogs::size(f.path("tmp")));
    });
    // Only texts that start with "skip:" skip the test. Any other message, such as the one for the
    // inner file, fails the comparison below.
    if (out.rfind("skip:", 0) == 0) GTEST_SKIP() << out;
    // tmpfs hands out whole pages: with 4096 bytes each, 200000 bytes need 49 pages, which are
    // 200704 bytes.
    EXPECT_EQ(out, std::to_string(top) + " " + std::to_string(200704))
        << "the mount measured alone still counts";
}

TEST(SystemData, SnapshotLinesAndSwapTable) {
    EXPECT_EQ(SystemData::snapshotCount(""), 0);
    // The heading and the blank line are not counted, while the update snapshot is, along with the
    // two of Time Machine.
    EXPECT_EQ(
        SystemData::snapshotCount("Snapshots for disk /:\ncom.apple.TimeMachine.2026-01-01-010101.local\n\n"
                                  "com.apple.TimeMachine.2026-01-01-020202.local\ncom.apple.os.update-1\n"),
        3);

    // The result is in bytes and the table in units of 1024. The second table uses 512 + 3 = 515
    // of them and leaves out zram, whose pages sit in memory and not on disk. No value means that
    // the text is not a swap table. A line cut short is passed over and does not spoil the rest.
    struct Case {
        const char* name;
        QString table;
        std::optional<qint64> used;
    } cases[] = {
        {"zram only, compressed memory",
         "Filename\tType\tSize\tUsed\tPriority\n/dev/zram0 partition\t8388604\t524288\t100\n", 0},
        {"file and partition, zram left out",
         "Filename\t\t\t\tType\t\tSize\t\tUsed\t\tPriority\n/dev/zram0                              "
         "partition\t8388604\t\t1024\t\t100\n"
         "/swapfile                               file\t\t2097148\t\t512\t\t-2\n/dev/sda3 partition 1000 3 "
         "-3\n",
         515 * 1024},
        {"no swap", "Filename\t\t\t\tType\t\tSize\t\tUsed\t\tPriority\n", 0},
        {"not the table", "garbage", std::nullopt},
        {"truncated line", "Filename Type Size Used Priority\n/swapfile file 2097148\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SystemData::swapUsed(c.table), c.used);
    }
}

TEST(SystemData, ListFromMeasurements) {
    const QList<QStringList> paths = SystemData::rowPaths("/home/me");
    ASSERT_EQ(paths.size(), 11);
    // Eleven entries without a value, one for each row. The positions are those of rowPaths, so
    // both lists must have the same length.
    QList<std::optional<qint64>> none(11);
    // Writes "-" for a missing size, so the comparison tells it apart from a size of 0.
    auto titlesOf = [](const QList<SystemDataItem>& items) {
        QStringList out;
        for (const SystemDataItem& i : items)
            out << i.title + "=" + (i.size ? QString::number(*i.size) : "-");
        return out;
    };

    EXPECT_TRUE(SystemData::assemble(0, none, paths, 0).isEmpty()) << "nothing measured, no swap";

    QList<std::optional<qint64>> sizes = none;
    // A row must be larger than 50000000 bytes to be listed, so one byte more, as in the next
    // line, is enough.
    sizes[0] = 50000000; // exactly the floor: left out
    sizes[3] = 50000001; // Xcode, only Archives measured
    sizes[6] = 70000000; // App caches
    sizes[7] = 70000000; // Logs, equal: keeps table order
    sizes[10] = 10;      // AI models below the floor
    const QList<SystemDataItem> items = SystemData::assemble(3, sizes, paths, 4096);
    // Rows run from large to small. Swap is listed at 4096 bytes, so the floor does not apply to
    // it, and the snapshots come last with their count in the title, since they have no size.
    EXPECT_EQ(titlesOf(items),
              QStringList({"App caches=70000000", "Logs=70000000", "Xcode & simulators=50000001",
                           "Swap (virtual memory)=4096", "Time Machine local snapshots (3)=-"}));
    EXPECT_EQ(items[0].path, Platform::homePlace("/home/me", "Library/Caches"))
        << "the cache folder of this desktop";
    EXPECT_EQ(items[2].path, "/home/me/Library/Developer/Xcode/DerivedData") << "the row's first path";
    // Swap and snapshots are no folders that could be opened, so they carry no path.
    EXPECT_FALSE(items[3].path.has_value());
    EXPECT_FALSE(items[4].path.has_value());
    EXPECT_TRUE(items[4].safe);
    EXPECT_FALSE(items[2].safe);
}

TEST(SystemData, SizeOfPathsThatExist) {
    StorageFixture f;
    f.file("Archives/app.xcarchive", 30000);
    // When none of the paths exists there is no value, which is not the same as a size of 0.
    EXPECT_EQ(SystemData::size({f.path("DerivedData"), f.path("Gone")}), std::nullopt);
    // One existing path is enough for a size; the missing one is passed over.
    EXPECT_EQ(SystemData::size({f.path("DerivedData"), f.path("Archives")}),
              f.allocated("Archives/app.xcarchive"));

    // The whole scan on a home with nothing large and swap only in compressed memory.
    QFile swaps(f.path("swaps"));
    ASSERT_TRUE(swaps.open(QIODevice::WriteOnly));
    // The 9000 units in use are all in zram, so they count as 0 and no swap row appears.
    swaps.write("Filename\tType\tSize\tUsed\tPriority\n/dev/zram0 partition 8388604 9000 100\n");
    swaps.close();
    EXPECT_TRUE(SystemData::scan({f.path(), f.path("swaps")}).isEmpty());
}
