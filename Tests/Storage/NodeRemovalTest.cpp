// Taking a trashed node out of a finished scan: the ancestors' sums, the sibling order, the
// largest and forgotten lists, and nodes that are not in the live tree.
#include "Core/Storage/SpaceHogs.h"
#include "Core/Storage/StorageActions.h"
#include "StorageFixture.h"

#include <QSignalSpy>
#include <sys/time.h>

namespace {
FileNode at(const FileNode& from, const QStringList& names) {
    FileNode n = from;
    for (const QString& name : names)
        n = childNamed(n, name);
    return n;
}

QStringList names(const FileNode& folder) {
    QStringList out;
    for (const FileNode& c : folder.children())
        out << c.name();
    return out;
}

bool lists(const QList<FileNode>& list, const FileNode& n) {
    return list.contains(n);
}

struct Sums {
    qint64 size, files;
};
Sums sums(const FileNode& n) {
    return {n.size(), n.fileCount()};
}
} // namespace

TEST(NodeRemoval, LowersEveryAncestorAndKeepsTheRestInOrder) {
    StorageFixture f;
    f.file("a/b/big.bin", 2000000);
    f.file("a/b/mid.bin", 1000000);
    f.file("a/b/small.bin", 500000);
    for (int i = 0; i < 40; ++i)
        f.file(QString("a/forty/f%1.bin").arg(i, 2, 10, QChar('0')), 300000);
    f.file("old.bin", 10500000);
    // Neither changed nor opened for two years: forgotten.
    const timeval past[2] = {{::time(nullptr) - 2 * 31536000, 0}, {::time(nullptr) - 2 * 31536000, 0}};
    ::utimes(f.bytes("old.bin").c_str(), past);
    ScannerRun s;
    s.run(f.path());
    ASSERT_EQ(s.scanner.state(), StorageScanner::done);
    const FileNode root = s.scanner.root();
    const FileNode a = at(root, {"a"}), b = at(root, {"a", "b"});
    const FileNode big = at(b, {"big.bin"}), forty = at(a, {"forty"}), old = at(root, {"old.bin"});
    ASSERT_TRUE(big.isValid() && forty.isValid() && old.isValid());
    ASSERT_TRUE(lists(s.scanner.stats().largest, old) && lists(s.scanner.stats().forgotten, old));
    ASSERT_TRUE(lists(s.scanner.stats().largest, forty.child(0)));
    const qint64 forgottenSize = s.scanner.stats().forgottenSize;

    struct Case {
        const char* name;
        FileNode node;
        QList<FileNode> lowered; // by the node's size and files
        QList<FileNode> unchanged;
    } cases[] = {
        {"a file three levels down", big, {b, a, root}, {big}},
        {"a folder of 40 files", forty, {a, root}, {forty, b}},
        {"a file in both lists", old, {root}, {old, a}},
        {"the root", root, {}, {root}},
        {"inside a removed folder", forty.child(3), {}, {a, root, forty}},
        {"removed already", big, {}, {b, a, root}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Sums node = sums(c.node);
        QList<Sums> before, same;
        for (const FileNode& n : c.lowered)
            before << sums(n);
        for (const FileNode& n : c.unchanged)
            same << sums(n);
        const QStringList siblings = names(c.node.parent());
        const int largest = int(s.scanner.stats().largest.size());
        QSignalSpy changed(&s.scanner, &StorageScanner::statsChanged);

        s.scanner.remove(c.node);
        EXPECT_EQ(changed.size(), c.lowered.isEmpty() ? 0 : 1);
        for (int i = 0; i < c.lowered.size(); ++i) {
            EXPECT_EQ(c.lowered[i].size(), before[i].size - node.size);
            EXPECT_EQ(c.lowered[i].fileCount(), before[i].files - node.files);
        }
        for (int i = 0; i < c.unchanged.size(); ++i) {
            EXPECT_EQ(c.unchanged[i].size(), same[i].size);
            EXPECT_EQ(c.unchanged[i].fileCount(), same[i].files);
        }
        if (c.lowered.isEmpty()) {
            EXPECT_EQ(int(s.scanner.stats().largest.size()), largest);
            continue;
        }
        QStringList expected = siblings;
        expected.removeOne(c.node.name());
        EXPECT_EQ(names(c.node.parent()), expected);
        EXPECT_FALSE(lists(s.scanner.stats().largest, c.node));
        EXPECT_FALSE(lists(s.scanner.stats().forgotten, c.node));
        // The node keeps its own fields, so its path still names what went to the Trash.
        EXPECT_EQ(c.node.size(), node.size);
        EXPECT_TRUE(c.node.path().startsWith(f.path()));
    }
    // The forty files left the largest list with their folder; the forgotten total stays.
    for (const FileNode& n : s.scanner.stats().largest)
        EXPECT_FALSE(n.path().startsWith(f.path("a/forty/"))) << n.path().toStdString();
    EXPECT_EQ(s.scanner.stats().forgottenSize, forgottenSize);
    EXPECT_EQ(s.scanner.focus(), root);
    // The scan's totals went down with the tree, so every header agrees with the charts.
    EXPECT_EQ(root.size(), s.scanner.stats().totalSize);
    EXPECT_EQ(root.fileCount(), s.scanner.stats().fileCount);
}

// Three names of one file in three folders: taking out the folder that counts it hands the size
// to the next name that stays, a removal frees nothing while any name is left (in the scan, in
// the Trash or elsewhere), and a folder put back does not count the file twice.
TEST(NodeRemoval, AHardLinkedFileCountsAtANameThatStays) {
    StorageFixture f, elsewhere;
    f.file("n1/a.bin", 1200000);
    for (const char* other : {"n2/b.txt", "n3/c.jpg"}) {
        f.folder(QString(other).section('/', 0, 0));
        ASSERT_EQ(::link(f.bytes("n1/a.bin").c_str(), f.bytes(other).c_str()), 0);
    }
    f.file("p/solo.bin", 1500000);
    ASSERT_EQ(::link(f.bytes("p/solo.bin").c_str(), elsewhere.bytes("outside.bin").c_str()), 0);
    ScannerRun s;
    s.run(f.path());
    const FileNode root = s.scanner.root();
    const qint64 size = f.allocated("n1/a.bin"), solo = f.allocated("p/solo.bin");
    ASSERT_EQ(root.size(), size + solo);

    // A name outside the scan keeps the data: neither the node nor the disk frees anything.
    EXPECT_EQ(StorageActions::freedBy(childNamed(root, "p")), 0);
    EXPECT_EQ(StorageActions::freedBy(at(root, {"p", "solo.bin"})), 0);
    EXPECT_EQ(SpaceHogs::freedBy({f.path("p/solo.bin")}), 0);
    EXPECT_EQ(SpaceHogs::freedBy({f.path("p/solo.bin"), elsewhere.path("outside.bin")}), solo);
    EXPECT_EQ(SpaceHogs::freedBy({f.path("p"), f.path("p/solo.bin"), elsewhere.path("outside.bin")}), solo)
        << "a name given twice is one name";
    EXPECT_EQ(SpaceHogs::freedBy({f.path("n1"), f.path("n2"), f.path("n3")}), size);

    const auto counting = [&]() -> FileNode {
        for (const char* n : {"n1", "n2", "n3"})
            if (const FileNode folder = childNamed(root, n); folder.isValid() && folder.size() > 0)
                return folder;
        return {};
    };
    QStringList removed;
    for (int left = 3; left > 0; --left) {
        SCOPED_TRACE(left);
        const FileNode folder = counting();
        ASSERT_TRUE(folder.isValid());
        EXPECT_EQ(folder.size(), size);
        EXPECT_EQ(StorageActions::freedBy(folder), 0);
        s.scanner.remove(folder);
        removed << folder.path();
        const qint64 expected = left > 1 ? size + solo : solo;
        EXPECT_EQ(root.size(), expected);
        EXPECT_EQ(s.scanner.stats().totalSize, expected);
        EXPECT_EQ(root.fileCount(), left > 1 ? 2 : 1);
        if (left > 1) {
            ASSERT_TRUE(counting().isValid());
            EXPECT_EQ(counting().fileCount(), 1);
            EXPECT_TRUE(s.scanner.stats().largest.contains(counting().child(0)));
        }
    }
    // The first folder back: its name no longer carries the size, so nothing counts twice.
    s.scanner.restorePaths({removed.first()});
    const FileNode back = childNamed(root, removed.first().section('/', -1));
    ASSERT_TRUE(back.isValid());
    EXPECT_EQ(back.size(), 0);
    for (const FileNode& n : s.scanner.stats().largest)
        EXPECT_GT(n.size(), 0) << n.path().toStdString();
    EXPECT_EQ(root.size(), solo);
    EXPECT_EQ(s.scanner.stats().totalSize, solo);
    // The last one back: it carries it again.
    s.scanner.restorePaths({removed.last()});
    EXPECT_EQ(root.size(), size + solo);
    EXPECT_EQ(s.scanner.stats().totalSize, size + solo);
    EXPECT_EQ(s.scanner.stats().largest.first().size(), solo);
}

// The other name went to the Trash first: it no longer stays in the scan, so taking out the
// name that counts hands the size to nobody.
TEST(NodeRemoval, ANameAlreadyTrashedTakesNoSize) {
    StorageFixture f;
    f.file("n1/a.bin", 1200000);
    f.folder("n2");
    ASSERT_EQ(::link(f.bytes("n1/a.bin").c_str(), f.bytes("n2/b.bin").c_str()), 0);
    f.file("keep.bin", 400000);
    ScannerRun s;
    s.run(f.path());
    const FileNode root = s.scanner.root();
    const FileNode a = at(root, {"n1", "a.bin"}), b = at(root, {"n2", "b.bin"});
    ASSERT_NE(a.isValid(), b.isValid()) << "one name counts";
    const FileNode counted = a.isValid() ? a : b;
    const QString other = a.isValid() ? f.path("n2/b.bin") : f.path("n1/a.bin");
    ASSERT_EQ(StorageActions::moveToTrash({{other, true}}).moved.size(), 1);
    QCoreApplication::processEvents();
    const qint64 before = root.size();
    s.scanner.remove(counted);
    EXPECT_EQ(root.size(), before - counted.size());
    EXPECT_EQ(s.scanner.stats().totalSize, root.size());
    EXPECT_EQ(childNamed(root, other.section('/', -2, -2)).size(), 0);
}
