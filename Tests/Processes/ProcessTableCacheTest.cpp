// What a process table remembers between listings must never outlive the process and program
// it was read from: a reused pid, a new program in the same process and a new process moved
// into another unit are read afresh, as are the disk counters of a process that ran.
#include "Platform/Kernel/LinuxProcesses.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <unistd.h>

namespace {
constexpr qint64 kBoot = 1'700'000'000;

// A process table on disk, one process at a time, rewritten in place between listings.
class Tree {
public:
    Tree() { write("stat", "cpu  1 2 3 4\nbtime " + QByteArray::number(kBoot) + "\n"); }
    QString root() const { return m_dir.path(); }
    // Run by this test's own user unless another is named.
    void process(const QByteArray& comm, quint64 startTicks, const QString& exe, const QByteArray& cgroup,
                 quint64 cpuTicks = 0, uid_t uid = ::geteuid()) {
        QDir(root()).mkpath("100");
        write("100/stat", "100 (" + comm + ") S 1 100 100 0 -1 4194560 0 0 0 0 " +
                              QByteArray::number(cpuTicks) + " 0 0 0 20 0 1 0 " +
                              QByteArray::number(startTicks) + " 1000000 100 0 0 0 0 0\n");
        const QByteArray id = QByteArray::number(uid);
        write("100/status", "Name:\t" + comm + "\nUid:\t" + id + "\t" + id + "\t" + id + "\t" + id + "\n");
        write("100/cgroup", "0::" + cgroup + "\n");
        QFile::remove(root() + "/100/exe");
        QFile::link(exe, root() + "/100/exe");
    }
    // The process ended: no code in memory, no executable link, an empty cgroup.
    void zombie(const QByteArray& comm, quint64 startTicks) {
        write("100/stat", "100 (" + comm + ") Z 1 100 100 0 -1 4194564 0 0 0 0 0 0 0 0 20 0 1 0 " +
                              QByteArray::number(startTicks) + " 0 0 0 0 0 0 0\n");
        write("100/cgroup", "");
        QFile::remove(root() + "/100/exe");
    }
    void io(quint64 read, quint64 written) {
        write("100/io", "rchar: 1\nwchar: 1\nread_bytes: " + QByteArray::number(read) +
                            "\nwrite_bytes: " + QByteArray::number(written) + "\n");
    }

private:
    void write(const QString& rel, const QByteArray& text) {
        QFile f(root() + "/" + rel);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }
    QTemporaryDir m_dir;
};

Platform::ProcessEntry only(Platform::ProcessTable& table) {
    const auto list = table.list();
    if (!list || list->size() != 1) {
        ADD_FAILURE() << "expected one process";
        return {};
    }
    return list->first();
}

// Ticks after the tree's boot for a process started `ago` seconds before now.
quint64 startedAgo(double ago) {
    const double since = double(QDateTime::currentSecsSinceEpoch() - kBoot) - ago;
    return quint64(since * double(sysconf(_SC_CLK_TCK)));
}
} // namespace

TEST(ProcessTableCacheTest, ReadsAgainWhatAnotherProcessOrProgramChanged) {
    Tree tree;
    Platform::ProcessTable table(tree.root());
    tree.process("first", 5000, "/usr/bin/first", "/user.slice/session-2.scope");
    auto e = only(table);
    EXPECT_EQ(e.path, "/usr/bin/first");
    EXPECT_EQ(e.cgroup, "/user.slice/session-2.scope");

    struct Step {
        const char* what;
        QByteArray comm;
        quint64 start;
        QString exe;
        QByteArray cgroup;
    };
    const Step steps[] = {
        {"the pid reused by a later process", "first", 9000, "/usr/bin/second", "/app.slice/app-a-1.scope"},
        {"the same process running a new program", "third", 9000, "/usr/bin/third",
         "/app.slice/app-b-2.scope"},
    };
    for (const Step& s : steps) {
        tree.process(s.comm, s.start, s.exe, s.cgroup);
        e = only(table);
        EXPECT_EQ(e.comm, QString(s.comm)) << s.what;
        EXPECT_EQ(e.path, s.exe) << s.what;
        EXPECT_EQ(e.cgroup, QString(s.cgroup)) << s.what;
        EXPECT_EQ(e.startTicks, s.start) << s.what;
    }

    // A process seconds old may still be on its way into its app's unit.
    const quint64 young = startedAgo(2);
    tree.process("fresh", young, "/usr/bin/fresh", "/user.slice/session-2.scope");
    EXPECT_EQ(only(table).cgroup, "/user.slice/session-2.scope");
    tree.process("fresh", young, "/usr/bin/fresh", "/app.slice/app-fresh-3.scope");
    EXPECT_EQ(only(table).cgroup, "/app.slice/app-fresh-3.scope");
}

// The storage counters are read at every listing: a writer that waits on the disk uses next to no
// processor time, yet its counters move.
TEST(ProcessTableCacheTest, ReadsDiskCountersWhateverTheProcessorDid) {
    Tree tree;
    Platform::ProcessTable table(tree.root());
    tree.process("writer", 5000, "/usr/bin/writer", "/s.scope", 10);
    tree.io(100, 20);
    EXPECT_EQ(only(table).diskBytes, 120u);
    tree.io(300, 20); // no tick of processor time since
    EXPECT_EQ(only(table).diskBytes, 320u);
    tree.io(300, 4'000'020);
    EXPECT_EQ(only(table).diskBytes, 4'000'320u);
    tree.process("writer", 9000, "/usr/bin/writer", "/s.scope", 10); // another process, same pid
    tree.io(500, 20);
    EXPECT_EQ(only(table).diskBytes, 520u);
    // Another user's counters are closed unless this is root.
    tree.process("writer", 9500, "/usr/bin/writer", "/s.scope", 10, ::geteuid() + 1);
    EXPECT_EQ(only(table).diskBytes.has_value(), ::geteuid() == 0);
}

// A process that ended and waits for its parent has no executable link left and no code in memory:
// it keeps the executable, name and unit it had while alive.
TEST(ProcessTableCacheTest, AnEndedProcessKeepsWhatItRan) {
    Tree tree;
    Platform::ProcessTable table(tree.root());
    tree.process("sh", 5000, "/usr/bin/dash", "/app.slice/app-a-1.scope");
    auto e = only(table);
    EXPECT_EQ(e.path, "/usr/bin/dash");
    EXPECT_FALSE(e.zombie);
    tree.zombie("sh", 5000);
    e = only(table);
    EXPECT_TRUE(e.zombie);
    EXPECT_EQ(e.path, "/usr/bin/dash");
    EXPECT_EQ(e.comm, "sh");
    EXPECT_EQ(e.cgroup, "/app.slice/app-a-1.scope");
    // Seen for the first time after its end, there is nothing better than its short name.
    Platform::ProcessTable fresh(tree.root());
    EXPECT_EQ(only(fresh).path, "sh");
}
