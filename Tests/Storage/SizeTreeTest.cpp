// The scan's rules on fixture trees walked for real, and on listings fed to the builder.
#include "Core/Base/FileName.h"
#include "Core/Storage/BrowserLoad.h"
#include "StorageFixture.h"

#include <functional>
#include <limits>

namespace {
using Result = SizeTreeBuilder::Result;

FileNode rootOf(const Result& r) {
    return FileNode(r.tree, r.tree->root());
}

TEST(SizeTree, MinimumFileSize) {
    // The setting is in units of 1024 bytes and never goes below 16 of them: 0 and 1 both give
    // 16384, and 17 gives 17 * 1024 = 17408.
    for (auto [kb, bytes] : {std::pair{0, 16384}, {1, 16384}, {16, 16384}, {17, 17408}, {256, 262144}})
        EXPECT_EQ(SizeTreeBuilder::minimumBytes(kb), bytes) << kb;
    // A stored size too large to count in bytes stands at the largest one.
    EXPECT_EQ(SizeTreeBuilder::minimumBytes(std::numeric_limits<int64_t>::max()),
              std::numeric_limits<int64_t>::max() / 1024 * 1024);
}

// One rule of the scan: make fills an empty fixture, walk scans it and check looks at the result.
// The check also gets the fixture, so it can compare with the blocks the file system really gave,
// or walk again with other options.
struct Case {
    const char* name;
    std::function<void(StorageFixture&)> make;
    std::function<Result(StorageFixture&)> walk;
    std::function<void(StorageFixture&, const Result&)> check;
};

TEST(SizeTree, Rules) {
    // The walk for cases that need no minimum, exclusion or root of their own.
    const auto plain = [](StorageFixture& f) { return f.walk(); };
    const std::vector<Case> cases = {
        {"a file at the minimum is a node, below it is small",
         [](StorageFixture& f) { f.file("a/sixteen", 16384); }, [](StorageFixture& f) { return f.walk(17); },
         [](StorageFixture& f, const Result& r) {
             // At a minimum of 17 * 1024 = 17408 bytes the 16384-byte file is too small for a node
             // of its own, so the folder's one child is the bucket that stands for its small
             // files.
             const FileNode a = childNamed(rootOf(r), "a");
             ASSERT_EQ(a.childCount(), 1);
             EXPECT_TRUE(a.child(0).isSmallFilesBucket());
             EXPECT_EQ(a.child(0).size(), f.allocated("a/sixteen"));
             // The same tree walked with the minimum at exactly 16384 bytes: a file equal to the
             // minimum gets its own node.
             const Result at16 = f.walk(16);
             EXPECT_EQ(childNamed(childNamed(rootOf(at16), "a"), "sixteen").size(), f.allocated("a/sixteen"));
         }},
        {"a folder of small files only has one child",
         [](StorageFixture& f) {
             for (int i = 0; i < 3; ++i)
                 f.file(QString("s/f%1.txt").arg(i), 1000);
         },
         plain,
         [](StorageFixture& f, const Result& r) {
             const FileNode s = childNamed(rootOf(r), "s");
             ASSERT_EQ(s.childCount(), 1);
             EXPECT_EQ(s.child(0).name(), "3 small files");
             // The bucket is a leaf that still reports how many files it stands for, so file
             // counts add up without a node for each.
             EXPECT_FALSE(s.child(0).isDirectory());
             EXPECT_EQ(s.child(0).fileCount(), 3);
             // Sizes are allocated blocks, not lengths. The three files have the same length, so
             // one allocation times three is the folder's size.
             EXPECT_EQ(s.size(), f.allocated("s/f0.txt") * 3);
             // Small files lose their nodes but not their place in the statistics: kind and
             // extension are still tallied one by one.
             EXPECT_EQ(r.stats.categories.value(FileCategory::document).count, 3);
             EXPECT_EQ(r.stats.extensions.value("txt").count, 3);
         }},
        {"an empty file is small", [](StorageFixture& f) { f.file("empty", 0); }, plain,
         [](StorageFixture&, const Result& r) {
             ASSERT_EQ(rootOf(r).childCount(), 1);
             // The bucket's name is plural even for one file, and other checks look it up by this
             // exact text.
             EXPECT_EQ(rootOf(r).child(0).name(), "1 small files");
             EXPECT_EQ(rootOf(r).child(0).size(), 0);
             EXPECT_EQ(r.stats.fileCount, 1);
             // A name without an extension is tallied under "(none)", so the extension rows cover
             // it as well.
             EXPECT_EQ(r.stats.extensions.value("(none)").count, 1);
         }},
        {"two hard links count once",
         [](StorageFixture& f) {
             f.file("x/big.bin", 300000);
             // The folder has to exist before the link is made, since link() creates no parent
             // folders.
             f.folder("y");
             ::link(f.bytes("x/big.bin").c_str(), f.bytes("y/other.bin").c_str());
         },
         plain,
         [](StorageFixture& f, const Result& r) {
             // Both names lead to one inode, so the count, the total, the tree and the list of
             // largest files must all hold it once.
             EXPECT_EQ(r.stats.fileCount, 1);
             EXPECT_EQ(r.stats.totalSize, f.allocated("x/big.bin"));
             EXPECT_EQ(rootOf(r).fileCount(), 1);
             EXPECT_EQ(r.stats.largest.size(), 1);
         }},
        {"an excluded folder adds nothing; the root is never excluded",
         [](StorageFixture& f) {
             f.file("skip/inner/big", 300000);
             f.file("keep/small", 10);
         },
         [](StorageFixture& f) {
             // The root's own path is in the exclusion list too. If it were obeyed there, the
             // whole scan would come out empty.
             return f.walk(256, {f.bytes("skip"), f.bytes()});
         },
         [](StorageFixture& f, const Result& r) {
             EXPECT_FALSE(childNamed(rootOf(r), "skip").isValid());
             // The root counts as a folder, so these two are the root and "keep".
             EXPECT_EQ(r.stats.folderCount, 2);
             EXPECT_EQ(r.stats.fileCount, 1);
             EXPECT_EQ(r.stats.totalSize, f.allocated("keep/small"));
         }},
        {"a file as the root gives an empty tree", [](StorageFixture& f) { f.file("only", 300000); },
         [](StorageFixture& f) { return f.walk(256, {}, "only"); },
         [](StorageFixture& f, const Result& r) {
             // The root node is named by its full path, unlike the nodes below it, which carry
             // only their own name.
             EXPECT_EQ(rootOf(r).name(), f.path("only"));
             EXPECT_TRUE(rootOf(r).isDirectory());
             EXPECT_EQ(rootOf(r).childCount(), 0);
             EXPECT_EQ(r.stats.fileCount, 0);
             EXPECT_EQ(r.stats.folderCount, 0);
             // A root that exists but is a file is not an error, unlike the missing path in the
             // next case, which counts one.
             EXPECT_EQ(r.stats.errors, 0);
         }},
        {"a missing path is one error", [](StorageFixture&) {},
         [](StorageFixture& f) { return f.walk(256, {}, "missing"); },
         [](StorageFixture&, const Result& r) {
             EXPECT_EQ(r.stats.errors, 1);
             EXPECT_EQ(r.stats.folderCount, 0);
             EXPECT_EQ(rootOf(r).childCount(), 0);
         }},
        {"a file changed in the future is in the first age bucket",
         [](StorageFixture& f) {
             f.file("future", 5000);
             // The first entry sets the access time and the second the modification time. Both lie
             // 30 days ahead, which makes both ages negative, so each has to land in bucket 0.
             const timespec times[2] = {{QDateTime::currentSecsSinceEpoch() + 86400 * 30, 0},
                                        {QDateTime::currentSecsSinceEpoch() + 86400 * 30, 0}};
             ::utimensat(AT_FDCWD, f.bytes("future").c_str(), times, 0);
         },
         plain,
         [](StorageFixture&, const Result& r) {
             EXPECT_EQ(r.stats.ageBuckets[0].count, 1);
             EXPECT_EQ(r.stats.accessBuckets[0].count, 1);
         }},
        {"sizes, files and folders add up, nested",
         [](StorageFixture& f) {
             f.file("a/b/c/big1.mp4", 400000);
             f.file("a/b/big2.zip", 300000);
             f.file("a/b/small.c", 100);
             f.file("a/top.png", 270000);
             f.folder("empty");
         },
         plain,
         [](StorageFixture& f, const Result& r) {
             // The root, a, a/b, a/b/c and empty make five: the root and folders without files are
             // counted.
             EXPECT_EQ(r.stats.folderCount, 5);
             EXPECT_EQ(r.stats.fileCount, 4);
             EXPECT_EQ(r.stats.totalSize, f.allocated("a/b/c/big1.mp4") + f.allocated("a/b/big2.zip") +
                                              f.allocated("a/b/small.c") + f.allocated("a/top.png"));
             // Only files of at least the minimum size are listed here. The 270000-byte picture is
             // above 262144, while small.c is not.
             EXPECT_EQ(r.stats.largest.size(), 3);
             EXPECT_EQ(r.stats.largest[0].path(), f.path("a/b/c/big1.mp4"));
             EXPECT_EQ(r.stats.categories.value(FileCategory::video).count, 1);
             // A kind that was not met has no entry at all, rather than an entry of zero.
             EXPECT_FALSE(r.stats.categories.contains(FileCategory::audio));
             EXPECT_EQ(childNamed(rootOf(r), "empty").childCount(), 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture for each case, so that no files are left over from the one before.
        StorageFixture f;
        c.make(f);
        const Result r = c.walk(f);
        c.check(f, r);
        // Runs for every case, even after a failed ASSERT in the check, because that leaves only
        // the lambda.
        expectInvariants(r);
    }
}

// Listings fed straight to the builder: times and links a fixture cannot set.
TEST(SizeTree, FedListings) {
    // Dates are built in local time, and so are the month starts expected below, which keeps the
    // test independent of the machine's time zone.
    const int64_t now = QDateTime(QDate(2024, 6, 15), QTime(12, 0)).toSecsSinceEpoch();
    SizeTreeBuilder b({262144, now, true});
    auto* root = b.root("/data", true);
    // Sizes come as blocks of 512 bytes, so 4096 blocks are 2 MiB, well above the 262144-byte
    // minimum. By default the entry has inode 0 and a single link.
    const auto entry = [](int64_t blocks, int64_t mtime, int64_t btime, uint64_t inode = 0,
                          uint32_t links = 1) {
        Platform::EntryStatus st;
        st.kind = Platform::EntryStatus::file;
        st.blocks = blocks;
        st.mtime = st.atime = mtime;
        st.btime = btime;
        st.inode = inode;
        st.links = links;
        return st;
    };
    const int64_t march = QDateTime(QDate(2024, 3, 10), QTime(9, 0)).toSecsSinceEpoch();
    const int64_t january = QDateTime(QDate(2023, 1, 20), QTime(9, 0)).toSecsSinceEpoch();
    Platform::EntryStatus dir;
    dir.kind = Platform::EntryStatus::folder;
    dir.mtime = march;
    auto* sub = b.addFolder(*root, "sub", dir, b.tally());
    // A birth time of 0 means it is not known, and the file then counts in the month of its
    // modification, March 2024. The other files have a birth time and count in January 2023.
    b.addFile(*sub, "nobirth.MOV", entry(4096, march, 0), b.tally());
    b.addFile(*root, "born.bin", entry(4096, march, january), b.tally());
    // This entry and "b" below share inode 7 with two links, so they are one file under two names
    // in different folders.
    b.addFile(*root, "a", entry(4096, march, january, 7, 2), b.tally());
    b.addFile(*sub, "b", entry(4096, march, january, 7, 2), b.tally());
    // These bytes are not valid UTF-8. The name must pass through the tree and the QString paths
    // without losing them.
    b.addFile(*root, std::string_view("\xff\xfe.bin"), entry(4096, march, january, 8, 1), b.tally());
    const Result r = b.finish();
    const qint64 mib2 = 4096 * 512;
    EXPECT_EQ(r.stats.monthly.value(QDateTime(QDate(2024, 3, 1), QTime(0, 0)).toSecsSinceEpoch()), mib2);
    // Three files were born in January: born.bin, the raw-byte name and the linked pair, which
    // counts once.
    EXPECT_EQ(r.stats.monthly.value(QDateTime(QDate(2023, 1, 1), QTime(0, 0)).toSecsSinceEpoch()), 3 * mib2);
    EXPECT_EQ(r.stats.monthly.size(), 2);
    EXPECT_EQ(r.stats.fileCount, 4); // the second link is not seen
    // The file is named "nobirth.MOV", so the extension is lowered before its kind is looked up.
    EXPECT_EQ(r.stats.categories.value(FileCategory::video).count, 1);
    // Same-size candidates in tree order, the name that is not UTF-8 among them by its own bytes.
    ASSERT_EQ(r.stats.sizeGroups.value(mib2).size(), 4);
    EXPECT_EQ(r.stats.sizeGroups.value(mib2)[0], "/data/sub/nobirth.MOV");
    // A plain conversion to UTF-8 could not give back the two raw bytes, so the path is turned
    // back with FileName before comparing.
    EXPECT_EQ(FileName::toBytes(r.stats.sizeGroups.value(mib2)[3]), QByteArray("/data/\xff\xfe.bin"));
    const FileNode top(r.tree, r.tree->root());
    EXPECT_EQ(top.name(), "/data");
    EXPECT_EQ(top.child(0).name(), "sub"); // equal sizes keep listing order
    EXPECT_EQ(top.child(0).path(), "/data/sub");
    expectInvariants(r);
}

// Whichever thread lists a folder first, a hard-linked file counts at its first name in tree
// order: the builder is fed the later name first, as a racing thread would.
TEST(SizeTree, AHardLinkCountsAtItsFirstNameInTreeOrder) {
    // The minimum is 262144 bytes: the clip of 4096 * 512 = 2097152 bytes gets a node, and the
    // note of 8 * 512 = 4096 bytes goes into the small files.
    SizeTreeBuilder b({262144, 1000, true});
    auto* root = b.root("/data", true);
    Platform::EntryStatus dir;
    dir.kind = Platform::EntryStatus::folder;
    auto* a = b.addFolder(*root, "a", dir, b.tally());
    auto* z = b.addFolder(*root, "z", dir, b.tally());
    Platform::EntryStatus st;
    st.kind = Platform::EntryStatus::file;
    // Of the three links only two are ever fed, so the builder must settle the group without
    // waiting for all its names.
    st.blocks = 4096;
    st.inode = 9;
    st.links = 3; // one name outside the scan
    b.addFile(*z, "clip.txt", st, b.tally());
    b.addFile(*a, "clip.mp4", st, b.tally());
    // A second linked file, below the minimum, to check that the rule also holds for files without
    // a node of their own.
    Platform::EntryStatus small = st;
    small.blocks = 8;
    small.inode = 10;
    small.links = 2;
    b.addFile(*z, "note.log", small, b.tally());
    b.addFile(*a, "note.md", small, b.tally());
    const Result r = b.finish();
    // Four names were fed for two inodes, 9 and 10.
    EXPECT_EQ(r.stats.fileCount, 2);
    EXPECT_EQ(r.stats.categories.value(FileCategory::video).count, 1);
    EXPECT_EQ(r.stats.categories.value(FileCategory::document).count, 1);
    // The name in "z" ends in "log", which is of kind code. The note was seen there first, so
    // nothing of that first sighting may stay in the totals.
    EXPECT_FALSE(r.stats.categories.contains(FileCategory::code));
    EXPECT_EQ(r.stats.extensions.value("mp4").size, 4096 * 512);
    const FileNode top = rootOf(r);
    // The folder with the first names carries all the bytes, 2097152 + 4096 = 2101248, and the
    // other folder none.
    EXPECT_EQ(childNamed(top, "a").size(), 4096 * 512 + 8 * 512);
    EXPECT_EQ(childNamed(top, "z").size(), 0);
    ASSERT_EQ(r.stats.largest.size(), 1);
    EXPECT_EQ(r.stats.largest[0].path(), "/data/a/clip.mp4");
    // Both names are known, so a removal can tell what it frees.
    ASSERT_EQ(r.tree->linkGroupCount(), 2u);
    std::vector<std::string> names;
    for (const FileTree::LinkName& n : r.tree->linkGroup(0).names)
        names.push_back(r.tree->pathBytes(n));
    // The names come out in tree order although they were fed the other way round.
    EXPECT_EQ(names, (std::vector<std::string>{"/data/a/clip.mp4", "/data/z/clip.txt"}));
    // The note has no node, so its group points at the small-files bucket that holds its bytes.
    EXPECT_EQ(r.tree->linkGroup(1).counted, childNamed(childNamed(top, "a"), "1 small files").index());
    expectInvariants(r);
}

// Many hard links across folders and kinds, walked again and again by many threads: one answer.
TEST(SizeTree, RepeatedParallelWalksAgree) {
    StorageFixture f;
    const char* kinds[] = {"mp4", "txt", "jpg", "zip", "py"};
    // Each file gets one name under d and two under e, each with a different kind. File 0 is
    // d0/f0.mp4, e1/g0-1.txt and e2/g0-2.jpg, so the name chosen decides which kind is counted,
    // and an unstable choice shows up in the summary.
    for (int i = 0; i < 30; ++i) {
        const QString first = QString("d%1/f%2.%3").arg(i % 7).arg(i).arg(kinds[i % 5]);
        // Each file is 4096 bytes longer than the last, and all are above 262144 bytes.
        f.file(first, 300000 + 4096 * i);
        for (int k = 1; k <= 2; ++k) {
            const QString other =
                QString("e%1/g%2-%3.%4").arg((i + k) % 5).arg(i).arg(k).arg(kinds[(i + k) % 5]);
            f.folder(other.section('/', 0, 0));
            ::link(f.bytes(first).c_str(), f.bytes(other).c_str());
        }
    }
    // Puts the kinds, the root's children and the largest files into one text in their given
    // order, so that a difference in order fails as well as one in size.
    const auto summary = [](const Result& r) {
        QStringList out;
        for (FileCategory c : FileCategories::allCases())
            out << FileCategories::rawValue(c) + ":" + QString::number(r.stats.categories.value(c).count) +
                       "/" + QString::number(r.stats.categories.value(c).size);
        for (const FileNode& n : rootOf(r).children())
            out << n.name() + "=" + QString::number(n.size());
        for (const FileNode& n : r.stats.largest)
            out << n.path();
        return out.join('\n');
    };
    const Result once = f.walk();
    const QString first = summary(once);
    // There are 90 names on disk but 30 files.
    EXPECT_EQ(rootOf(once).fileCount(), 30);
    // Each kind's row and the list it opens (the browser's search of the folder) agree.
    for (FileCategory c : FileCategories::allCases()) {
        const BrowserLoad::WalkResult listed = BrowserLoad::walk(
            f.path(), StorageFilterSpec::ofCategory(c), 1000, QDateTime::currentSecsSinceEpoch(), {}, 1);
        qint64 bytes = 0;
        for (const BrowserEntry& e : listed.matches)
            bytes += e.size;
        // The search has to pick the same name of each linked file as the scan did. If it listed a
        // file under two kinds, or under another one, its count or bytes would differ from the
        // row.
        EXPECT_EQ(listed.matches.size(), once.stats.categories.value(c).count)
            << FileCategories::rawValue(c).toStdString();
        EXPECT_EQ(bytes, once.stats.categories.value(c).size) << FileCategories::rawValue(c).toStdString();
    }
    for (int run = 0; run < 6; ++run) {
        StorageWalkOptions o;
        o.path = f.bytes();
        o.now = QDateTime::currentSecsSinceEpoch();
        // Runs with 2, 4, 6, 8, 10 and 12 threads, each compared with the first walk.
        o.threads = 2 + run * 2;
        EXPECT_EQ(summary(walkStorage(o)).toStdString(), first.toStdString()) << o.threads;
    }
}

TEST(SizeTree, LargestKeepsTwoHundredInOrder) {
    SizeTreeBuilder b({16384, 1000, true});
    auto* root = b.root("/", true);
    for (int i = 0; i < 1000; ++i) {
        Platform::EntryStatus st;
        st.kind = Platform::EntryStatus::file;
        // 37 and 500 have no common factor, so a thousand files take each size from 64 to 563
        // blocks exactly twice, in scattered order. Even the smallest, 64 * 512 = 32768 bytes, is
        // above the minimum.
        st.blocks = 64 + (i * 37) % 500;
        b.addFile(*root, std::to_string(i), st, b.tally());
    }
    const Result r = b.finish();
    ASSERT_EQ(r.stats.largest.size(), 200);
    // Neighbours may be equal, since each size occurs twice: the 200 kept are the sizes from 464
    // to 563 blocks.
    for (int i = 1; i < 200; ++i)
        EXPECT_GE(r.stats.largest[i - 1].size(), r.stats.largest[i].size());
    // 64 + 499 = 563 blocks is the largest size that the formula gives.
    EXPECT_EQ(r.stats.largest[0].size(), 563 * 512);
    // Under the root "/" a path must not start with two slashes. Passing the name through a number
    // also shows that it is one of the names fed.
    EXPECT_EQ(r.stats.largest[0].path(), "/" + QString::number(r.stats.largest[0].name().toInt()));
}
} // namespace
