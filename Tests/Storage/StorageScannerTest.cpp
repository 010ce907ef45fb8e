// The walk on the machine: unreadable folders, mounts, linked and relative roots, cancelling,
// and a live comparison with find(1).
#include "Core/Storage/StorageScanner.h"
#include "Core/Base/Settings.h"
#include "Core/Storage/ScanGrowth.h"
#include "StorageFixture.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <fcntl.h>
#include <sched.h>
#include <set>
#include <sys/mount.h>

namespace {
FileNode rootOf(const SizeTreeBuilder::Result& r) {
    return FileNode(r.tree, r.tree->root());
}

TEST(StorageWalk, UnreadableFolderIsAnEmptyNodeAndOneError) {
    StorageFixture f;
    f.file("a/locked/hidden.bin", 300000);
    f.file("a/z-after.bin", 300000);
    ::chmod(f.bytes("a/locked").c_str(), 0);
    // The user ids are given up for good inside the lambda, so what it finds comes back as one
    // string and is compared outside it. The group goes first, since an unprivileged user may no
    // longer change it.
    const std::string out = inChild([&f] {
        // As an unprivileged user, for whom the folder's mode counts.
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)
            return std::string("skip: cannot switch user");
        StorageWalkOptions o;
        o.path = f.bytes();
        // Both files have 300000 bytes, above this limit, so z-after.bin can be looked up by name
        // as a node of its own.
        o.minBytes = 262144;
        o.threads = 1;
        const SizeTreeBuilder::Result r = walkStorage(o);
        const FileNode a = childNamed(rootOf(r), "a");
        const FileNode locked = childNamed(a, "locked");
        return "errors=" + std::to_string(r.stats.errors) +
               " folders=" + std::to_string(r.stats.folderCount) +
               " locked=" + std::to_string(locked.isValid() && locked.isDirectory()) + "/" +
               std::to_string(locked.childCount()) +
               " after=" + std::to_string(childNamed(a, "z-after.bin").isValid());
    });
    ::chmod(f.bytes("a/locked").c_str(), 0755);
    if (out.rfind("skip:", 0) == 0) GTEST_SKIP() << out;
    // The three folders are the root, a and locked: the unreadable one still counts and is a valid
    // directory with 0 children. z-after.bin shows that the walk goes on in the same folder after
    // the error.
    EXPECT_EQ(out, "errors=1 folders=3 locked=1/0 after=1");
}

// Folders nested by their own descriptors, past the longest path the system opens by name.
struct DeepChain {
    // Names from the top down; the destructor needs this order to open the chain again.
    std::vector<std::string> names;
    int top = -1;
    DeepChain(const std::string& root, size_t pathBytes) {
        top = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // The loop closes each descriptor it leaves, so it starts from a copy and top stays open
        // for the destructor.
        int fd = ::dup(top);
        // Each name has 201 bytes, 200 letters and one digit. From a root path of 47 bytes, 50
        // rounds reach 10097 and the loop stops. Slashes are not counted, so the real path is
        // longer still.
        for (size_t length = root.size(); length < pathBytes; length += 201) {
            names.push_back(std::string(200, 'd') + std::to_string(names.size() % 10));
            ::mkdirat(fd, names.back().c_str(), 0755);
            // The child must be opened before its parent is closed, because it is reached only
            // through the parent's descriptor.
            const int next = ::openat(fd, names.back().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(fd);
            fd = next;
        }
        const int file = ::openat(fd, "deep.bin", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        const std::string bytes(300000, 'x');
        EXPECT_EQ(::write(file, bytes.data(), bytes.size()), ssize_t(bytes.size()));
        ::fsync(file);
        ::close(file);
        ::close(fd);
    }
    // Removed the same way, from the bottom up: no name-based removal reaches that deep.
    ~DeepChain() {
        // fds[0] is the root and fds[i + 1] is the folder names[i], so the list is one longer than
        // names.
        std::vector<int> fds{::dup(top)};
        for (const std::string& n : names)
            fds.push_back(::openat(fds.back(), n.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        ::unlinkat(fds.back(), "deep.bin", 0);
        // A folder can be removed only when empty, hence the deepest first, each through its
        // parent's descriptor. The decrement sits in the condition because size_t cannot go below
        // zero: with two names the body sees 1, then 0.
        for (size_t i = names.size(); i-- > 0;) {
            ::close(fds[i + 1]);
            ::unlinkat(fds[i], names[i].c_str(), AT_REMOVEDIR);
        }
        ::close(fds[0]);
        ::close(top);
    }
};

TEST(StorageWalk, AFolderTooDeepToOpenIsAnErrorOfTheScan) {
    StorageFixture f;
    f.file("near.bin", 300000);
    // Declared after the fixture, so it is destroyed before it and the deep folders are gone when
    // the fixture's own destructor runs. 10097 bytes is well past the 4096 of Linux's PATH_MAX.
    const DeepChain chain(f.bytes(), 10097);
    const SizeTreeBuilder::Result r = f.walk();
    EXPECT_EQ(r.stats.fileCount, 1); // the deep file is not there to count
    EXPECT_GE(r.stats.errors, 1) << "the folders past the longest path are not silently left out";
}

TEST(StorageWalk, MountsInsideAreEmptyFolders) {
    StorageFixture f;
    f.file("src/data.bin", 300000);
    f.folder("tmp");
    f.folder("bind");
    const std::string out = inChild([&f] {
        // A new mount namespace alone may still pass mounts on to the old one. Making the whole
        // tree private first keeps the two mounts below from showing up outside.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("skip: no private mount namespace here");
        if (::mount("tmpfs", f.bytes("tmp").c_str(), "tmpfs", 0, nullptr) != 0 ||
            ::mount(f.bytes("src").c_str(), f.bytes("bind").c_str(), nullptr, MS_BIND, nullptr) != 0)
            return std::string("skip: mounting refused");
        // Written after the mount, so the file lies in the tmpfs and not in the folder beneath it.
        // The walk must not count it.
        QFile inner(f.path("tmp/inner.bin"));
        inner.open(QIODevice::WriteOnly);
        inner.write(QByteArray(300000, 'y'));
        inner.close();
        StorageWalkOptions o;
        o.path = f.bytes();
        o.threads = 2;
        const SizeTreeBuilder::Result r = walkStorage(o);
        const FileNode t = childNamed(rootOf(r), "tmp"), b = childNamed(rootOf(r), "bind");
        return "files=" + std::to_string(r.stats.fileCount) +
               " folders=" + std::to_string(r.stats.folderCount) + " tmp=" + std::to_string(t.isDirectory()) +
               "/" + std::to_string(t.childCount()) + " bind=" + std::to_string(b.isDirectory()) + "/" +
               std::to_string(b.childCount());
    });
    if (out.rfind("skip:", 0) == 0) GTEST_SKIP() << out;
    // One file is src/data.bin, seen once although bind shows it again; four folders are the root,
    // src, tmp and bind. A bind mount of the same file system keeps its device number, so
    // comparing device numbers alone would not find this one.
    EXPECT_EQ(out, "files=1 folders=4 tmp=1/0 bind=1/0");
}

TEST(StorageScanner, LinkedAndRelativeRoots) {
    StorageFixture f;
    f.file("real/big.bin", 300000);
    ::symlink(f.bytes("real").c_str(), f.bytes("link").c_str());
    ScannerRun s;
    s.run(f.path("link"));
    ASSERT_EQ(s.scanner.state(), StorageScanner::done);
    // The root keeps the path that was asked for, and its children are named below the link, not
    // below the folder it points to.
    EXPECT_EQ(s.scanner.root().name(), f.path("link"));
    EXPECT_EQ(s.scanner.stats().fileCount, 1);
    EXPECT_EQ(s.scanner.root().child(0).path(), f.path("link/big.bin"));

    // The current directory belongs to the whole process, so it is put back right after the run,
    // before any check can fail.
    const QString before = QDir::currentPath();
    QDir::setCurrent(f.path());
    s.run("real/../real/");
    QDir::setCurrent(before);
    // The relative path with its detour and trailing slash comes out absolute and clean, both in
    // the URL and in the root's name.
    EXPECT_EQ(s.scanner.scannedURL().toLocalFile(), f.path("real"));
    EXPECT_EQ(s.scanner.root().name(), f.path("real"));
    EXPECT_EQ(s.scanner.focus(), s.scanner.root());
    EXPECT_EQ(s.scanner.stats().fileCount, 1);
    // The growth record is keyed by the clean path.
    EXPECT_TRUE(s.growth.changes().isEmpty());
}

TEST(StorageScanner, CancelAtFirstProgressKeepsThePreviousResult) {
    StorageFixture f;
    f.file("first/big.bin", 300000);
    for (int i = 0; i < 300; ++i)
        f.file(QString("many/d%1/f%2").arg(i % 10).arg(i), 10);
    ScannerRun s;
    s.run(f.path("first"));
    ASSERT_EQ(s.scanner.state(), StorageScanner::done);
    const FileNode previous = s.scanner.root();
    // Connected only after the first scan, which has to finish to leave a result worth keeping. A
    // change of the counter to zero does not cancel; the first positive count does.
    QObject::connect(&s.scanner, &StorageScanner::progressFilesChanged, &s.scanner, [&s] {
        if (s.scanner.progressFiles() > 0) s.scanner.cancel();
    });
    s.run(f.path("many"));
    // After a cancel the tree and the focus are still those of the earlier scan, while the URL
    // already names the folder that was cancelled. A caller must not take the URL as the root's
    // path in this state.
    EXPECT_EQ(s.scanner.state(), StorageScanner::cancelled);
    EXPECT_EQ(s.scanner.root(), previous);
    EXPECT_EQ(s.scanner.focus(), previous);
    EXPECT_EQ(s.scanner.scannedURL().toLocalFile(), f.path("many"));
    EXPECT_GT(s.scanner.duration(), 0);
}

// The same files and bytes as find(1) gives for the folder, hard links once.
TEST(StorageWalk, LiveUsrShareMatchesFind) {
    if (!QFileInfo("/usr/share").isDir()) GTEST_SKIP() << "no /usr/share";
    QProcess find;
    // The format prints device and inode, then the space in blocks of 512 bytes; -xdev keeps find
    // on one file system.
    find.start("/usr/bin/find", {"/usr/share", "-xdev", "-type", "f", "-printf", "%D:%i %b\n"});
    ASSERT_TRUE(find.waitForFinished(120000));
    std::set<std::string> seen;
    qint64 files = 0, bytes = 0;
    for (const QByteArray& line : find.readAllStandardOutput().split('\n')) {
        // Hard links share device, inode and blocks, so they print the same line and the set lets
        // only the first through. Two lines "2049:77 8" give one file.
        if (line.isEmpty() || !seen.insert(line.toStdString()).second) continue;
        ++files;
        // Field 1 is the block count, so this sums allocated space rather than file length: 8
        // blocks are 4096 bytes, even for a file of 10 bytes.
        bytes += line.split(' ').value(1).toLongLong() * 512;
    }
    StorageWalkOptions o;
    o.path = "/usr/share";
    o.now = QDateTime::currentSecsSinceEpoch();
    const SizeTreeBuilder::Result r = walkStorage(o);
    EXPECT_EQ(r.stats.fileCount, files);
    EXPECT_EQ(r.stats.totalSize, bytes);
    expectInvariants(r);
}
} // namespace
