// The duplicate finder on real files: what makes two files one group, what is left out, the
// order of progress, and a finder destroyed while its search runs.
#include "Core/Storage/DuplicateFinder.h"
#include "Core/Base/FileName.h"
#include "StorageFixture.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/Wait.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <sys/wait.h>

namespace {
constexpr int kSize = 300000; // over twice the 64 KiB head and tail

QByteArray content(quint32 seed, int size = kSize) {
    QByteArray b(size, Qt::Uninitialized);
    QRandomGenerator g(seed);
    g.fillRange(reinterpret_cast<quint32*>(b.data()), size / 4);
    return b;
}

struct Files : StorageFixture {
    QString put(const QString& rel, const QByteArray& bytes) const {
        writeFixture(path(rel), bytes);
        return path(rel);
    }
};

QList<QStringList> pathsOf(const QList<DuplicateGroup>& groups) {
    QList<QStringList> out;
    for (const DuplicateGroup& g : groups)
        out << g.paths;
    return out;
}

QList<DuplicateGroup> search(const DuplicateSearch::Candidates& c) {
    QThreadPool pool;
    pool.setMaxThreadCount(4);
    DuplicateSearch::Options o;
    o.pool = &pool;
    return DuplicateSearch::run(c, o);
}
} // namespace

TEST(DuplicateFinder, WhatFormsAGroup) {
    Files f;
    const QByteArray base = content(1);
    QByteArray head = base, tail = base, middle = base;
    head[10] = char(head[10] ^ 1);
    tail[kSize - 10] = char(tail[kSize - 10] ^ 1);
    middle[kSize / 2] = char(middle[kSize / 2] ^ 1); // outside both 64 KiB ends
    const QString a = f.put("a", base), h = f.put("h", head), t = f.put("t", tail), m = f.put("m", middle);
    const QString c1 = f.put("c1", content(2)), c2 = f.put("c/c2", content(2)), c3 = f.put("c3", content(2));
    const QString p1 = f.put("p1", content(3)), p2 = f.put("p2", content(3));
    const QString q1 = f.put("q1", content(4)), q2 = f.put("q2", content(4));

    struct Case {
        const char* name;
        DuplicateSearch::Candidates candidates;
        QList<QStringList> groups;
    } cases[] = {
        {"empty", {}, {}},
        {"head, tail or middle differs", {{500000, {a, h, t, m}}}, {}},
        {"three copies", {{500000, {c1, c2, c3}}}, {{c1, c2, c3}}},
        {"two pairs of one size", {{500000, {p1, q1, p2, q2}}}, {{p1, p2}, {q1, q2}}},
        {"a single path", {{500000, {c1}}}, {}},
        // Most waste first: one extra copy of 3,000,000, then of 2,500,000, then two of 1,000,000.
        {"ordered by waste",
         {{1000000, {c1, c2, c3}}, {2500000, {p1, p2}}, {3000000, {q1, q2}}},
         {{q1, q2}, {p1, p2}, {c1, c2, c3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<DuplicateGroup> groups = search(c.candidates);
        EXPECT_EQ(pathsOf(groups), c.groups);
        for (const DuplicateGroup& g : groups)
            EXPECT_FALSE(g.id.isNull());
    }
    const QList<DuplicateGroup> three = search({{500000, {c1, c2, c3}}});
    ASSERT_EQ(three.size(), 1);
    EXPECT_EQ(three[0].size, 500000);
    EXPECT_EQ(three[0].wasted(), 1000000);
}

// A copy whose file has another name outside the set frees no space when it goes, so it is the
// one to keep, and what the set could free counts only the copies whose last name goes.
TEST(DuplicateFinder, ACopyWithOtherLinksFreesNothing) {
    Files f;
    const QString a = f.put("a", content(6)), b = f.put("b", content(6)), c = f.put("c", content(6));
    const QString elsewhere = f.path("elsewhere");
    ASSERT_EQ(::link(QFile::encodeName(a).constData(), QFile::encodeName(elsewhere).constData()), 0);
    struct Case {
        const char* name;
        QStringList paths;
        qint64 wasted;
    } cases[] = {
        {"no links", {b, c}, 500000},
        {"one linked of two", {a, b}, 500000},
        {"one linked of three", {a, b, c}, 1000000},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const QList<DuplicateGroup> groups = search({{500000, k.paths}});
        ASSERT_EQ(groups.size(), 1);
        const DuplicateGroup& g = groups[0];
        EXPECT_EQ(g.wasted(), k.wasted);
        for (const QString& p : g.paths)
            EXPECT_EQ(g.frees(p), p == a ? 0 : 500000) << p.toStdString();
    }
    // Both names of one file in the set: the second is no copy, and the first frees nothing.
    const QList<DuplicateGroup> both = search({{500000, {a, elsewhere, b}}});
    ASSERT_EQ(both.size(), 1);
    EXPECT_EQ(both[0].paths, (QStringList{a, b}));
    EXPECT_EQ(both[0].frees(a), 0);
    EXPECT_EQ(both[0].wasted(), 500000);
}

TEST(DuplicateFinder, LeavesOutWhatIsNoLongerAReadableFile) {
    Files f;
    const QString keep = f.put("keep", content(5));
    const QString gone = f.put("gone", content(5));
    QFile::remove(gone);
    const QString fifo = f.path("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    const QString link = f.path("link");
    ::symlink(QFile::encodeName(keep).constData(), QFile::encodeName(link).constData());
    const QString hard = f.path("hard");
    ::link(QFile::encodeName(keep).constData(), QFile::encodeName(hard).constData());
    // None of these is a second copy: deleted, a FIFO (which must not hang), a link, the same file.
    EXPECT_TRUE(search({{500000, {keep, gone, fifo, link, hard}}}).isEmpty());

    // Unreadable for an unprivileged user, for whom the file's mode counts.
    const QString locked = f.put("locked", content(5));
    const QString twin = f.put("twin", content(5));
    ::chmod(QFile::encodeName(locked).constData(), 0);
    ::chmod(QFile::encodeName(f.path()).constData(), 0755);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        const bool dropped = ::setresgid(65534, 65534, 65534) == 0 && ::setresuid(65534, 65534, 65534) == 0;
        // The twin is readable to anyone; with the locked copy left out, no group remains.
        const char* out = !dropped                                        ? "skip"
                          : !search({{500000, {twin, locked}}}).isEmpty() ? "group"
                          : search({{500000, {twin, keep}}}).size() == 1  ? "ok"
                                                                          : "no group of readable twins";
        (void)!::write(fds[1], out, strlen(out));
        ::_exit(0);
    }
    ::close(fds[1]);
    char buf[64] = {};
    (void)!::read(fds[0], buf, sizeof buf - 1);
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    if (std::string(buf) == "skip") GTEST_SKIP() << "cannot switch user";
    EXPECT_STREQ(buf, "ok");
}

TEST(DuplicateFinder, PublishesProgressInGroupOrderThenTheGroups) {
    Files f;
    DuplicateSearch::Candidates c;
    for (int i = 0; i < 12; ++i) {
        const QByteArray bytes = content(100 + quint32(i), 70000 + i);
        c.insert(2000000 + i, {f.put(QString("g%1/a").arg(i), bytes), f.put(QString("g%1/b").arg(i), bytes)});
    }
    QThreadPool pool;
    pool.setMaxThreadCount(6);
    DuplicateFinder finder({&pool});
    QList<double> seen;
    QObject::connect(&finder, &DuplicateFinder::progressChanged, [&] { seen << finder.progress(); });
    finder.run(c);
    EXPECT_TRUE(finder.running());
    EXPECT_TRUE(finder.groups().isEmpty());
    ASSERT_TRUE(Wait::until([&] { return !finder.running(); }, 30000));
    EXPECT_EQ(seen, (QList<double>{0, 0, 5.0 / 12, 10.0 / 12, 1}));
    ASSERT_EQ(finder.groups().size(), 12);
    // Equal waste would keep the order found; here the largest size wastes most.
    EXPECT_EQ(finder.groups().first().size, 2000011);

    DuplicateFinder empty({&pool});
    empty.run({});
    ASSERT_TRUE(Wait::until([&] { return !empty.running(); }, 10000));
    EXPECT_EQ(empty.progress(), 1);
    EXPECT_TRUE(empty.groups().isEmpty());
}

TEST(DuplicateFinder, StopsAtItsFlagAndPostsNothingAfter) {
    Files f;
    DuplicateSearch::Candidates c;
    for (int i = 0; i < 40; ++i) {
        const QByteArray bytes = content(200 + quint32(i), 1200000);
        c.insert(3000000 + i, {f.put(QString("g%1/a").arg(i), bytes), f.put(QString("g%1/b").arg(i), bytes)});
    }
    QThreadPool pool;
    pool.setMaxThreadCount(3);
    std::atomic<bool> stop{false};
    std::atomic<int> after{0};
    DuplicateSearch::Options o;
    o.pool = &pool;
    o.stop = &stop;
    o.progress = [&](double) {
        if (stop.exchange(true)) ++after;
    };
    EXPECT_TRUE(DuplicateSearch::run(c, o).isEmpty());
    ASSERT_TRUE(pool.waitForDone(30000));
    EXPECT_EQ(after.load(), 0);

    // A finder destroyed at the search's first post: the search stops, and whatever it had
    // already posted finds no finder.
    auto* finder = new DuplicateFinder({&pool});
    int changes = 0;
    QObject::connect(finder, &DuplicateFinder::progressChanged, [&] {
        // The first change is run()'s own reset, the second the search's first post.
        if (++changes == 2) {
            delete finder;
            finder = nullptr;
        }
    });
    finder->run(c);
    ASSERT_TRUE(Wait::until([&] { return finder == nullptr; }, 30000));
    ASSERT_TRUE(pool.waitForDone(30000));
    // Posts made before the search saw its stop find no finder.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(changes, 2);
}

TEST(DuplicateFinder, ACopyWhoseNameIsNotUtf8IsOneOfTheGroup) {
    Files f;
    const QByteArray bytes = content(6, 1500000);
    f.put("one.bin", bytes);
    f.put("sub/two.bin", bytes);
    const QByteArray odd = FileName::toBytes(f.path()) + "/copy\xff.bin";
    const int fd = ::open(odd.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), bytes.size());
    ::close(fd);
    ::sync();

    // From the scan's candidates, as the duplicates view runs it.
    const SizeTreeBuilder::Result scan = f.walk();
    const QList<DuplicateGroup> groups = search(scan.stats.sizeGroups);
    ASSERT_EQ(groups.size(), 1);
    QList<QByteArray> found;
    for (const QString& p : groups[0].paths)
        found << FileName::toBytes(p);
    EXPECT_EQ(found.size(), 3);
    EXPECT_TRUE(found.contains(odd));
    struct stat st {};
    ASSERT_EQ(::lstat(odd.constData(), &st), 0);
    EXPECT_EQ(groups[0].size, qint64(st.st_blocks) * 512);
}
