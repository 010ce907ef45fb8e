// The samplers and the inspector on this machine, with children the test starts: load, memory,
// start time and threads against ps and /proc, ended children, an app named by a desktop entry,
// the inspector's readings of a live process, per-process traffic and quitting.
#include "Core/Base/FileName.h"
#include "Core/Processes/AppNetworkMonitor.h"
#include "Core/Processes/ProcessDerivation.h"
#include "Core/Processes/ProcessDetailLoader.h"
#include "Core/Processes/ProcessInspector.h"
#include "Core/Processes/ProcessMonitor.h"
#include "Core/Processes/ProcessesPage.h"
#include "Platform/Kernel/LinuxProcesses.h"
#include "Platform/Kernel/Roots.h"
#include "Tests/Support/HostileNames.h"
#include "Tests/Support/Wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/magic.h>
#include <memory>
#include <pwd.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/vfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
struct Child {
    std::unique_ptr<QProcess> p = std::make_unique<QProcess>();
    Child(const QString& program, const QStringList& args) {
        p->start(program, args);
        p->waitForStarted();
    }
    ~Child() {
        if (p->state() != QProcess::NotRunning) {
            p->kill();
            p->waitForFinished();
        }
    }
    qint32 pid() const { return qint32(p->processId()); }
    void end() {
        p->kill();
        p->waitForFinished();
    }
};

// A shell the test starts on `script` (its words after "$0" are `args`), waiting on an input the
// test holds: it ends when it is killed or its input closes.
struct WaitingShell {
    pid_t pid = 0; // 0 once it was waited for: the pid may be another's then
    int input = -1;
    explicit WaitingShell(const QByteArray& script, QList<QByteArray> args = {}) {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
        QList<QByteArray> words{"/bin/sh", "-c", script, "sh"};
        words += args;
        std::vector<char*> argv;
        for (QByteArray& w : words)
            argv.push_back(w.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid, "/bin/sh", &actions, nullptr, argv.data(), environ) != 0) pid = 0;
        posix_spawn_file_actions_destroy(&actions);
        ::close(fds[0]);
        input = fds[1];
    }
    WaitingShell(const WaitingShell&) = delete;
    WaitingShell& operator=(const WaitingShell&) = delete;
    void end() {
        if (input >= 0) ::close(input);
        input = -1;
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = 0;
    }
    ~WaitingShell() { end(); }
};

QString ps(qint32 pid, const char* field) {
    QProcess p;
    p.start("/usr/bin/ps", {"-o", QString(field) + "=", "-p", QString::number(pid)});
    p.waitForFinished();
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

const ProcessRow* rowOf(const ProcessMonitor& m, qint32 pid) {
    for (const auto& r : m.rows())
        if (r.pid == pid) return &r;
    return nullptr;
}

// This process's descriptors open on a process's stat, statm, io, schedstat or comm, by the pid
// they belong to.
// Room to hold every process of a busy machine: the table takes what the soft limit allows, and an
// ordinary user's session often starts with a soft limit of 1024.
struct RoomForEveryProcess {
    rlimit saved{};
    bool made = false;
    RoomForEveryProcess() {
        if (getrlimit(RLIMIT_NOFILE, &saved) != 0) return;
        if (saved.rlim_max != RLIM_INFINITY && saved.rlim_max < 16384) return;
        rlimit roomy = saved;
        roomy.rlim_cur = 16384;
        made = setrlimit(RLIMIT_NOFILE, &roomy) == 0;
    }
    ~RoomForEveryProcess() {
        if (made) setrlimit(RLIMIT_NOFILE, &saved);
    }
    RoomForEveryProcess(const RoomForEveryProcess&) = delete;
    RoomForEveryProcess& operator=(const RoomForEveryProcess&) = delete;
};

QMap<qint32, int> heldProcessFiles() {
    QMap<qint32, int> out;
    static const QRegularExpression file("^/proc/(\\d+)/(statm?|io|schedstat|comm)$");
    for (const QFileInfo& fd :
         QDir("/proc/self/fd").entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
        if (const auto m = file.match(fd.symLinkTarget()); m.hasMatch()) ++out[m.captured(1).toInt()];
    return out;
}

bool listed(const QList<Platform::ProcessEntry>& entries, qint32 pid) {
    return std::any_of(entries.cbegin(), entries.cend(), [pid](const auto& e) { return e.pid == pid; });
}

void sampleTwice(ProcessMonitor& m, int gapMs) {
    m.sample();
    QTest::qWait(gapMs);
    m.sample();
    QCoreApplication::processEvents();
}
} // namespace

TEST(ProcessLiveTest, MeasuresChildrenLikePsAndTheKernel) {
    Child busy("/bin/sh", {"-c", "while :; do :; done"});
    Child sleeper("/usr/bin/sleep", {"600"});
    ProcessMonitor m;
    QTest::qWait(200);
    sampleTwice(m, 1000);
    const ProcessRow* b = rowOf(m, busy.pid());
    const ProcessRow* s = rowOf(m, sleeper.pid());
    ASSERT_TRUE(b && s);
    // A spinning child holds at most one core. A machine loaded by parallel builds and tests may
    // give it far less than one, but never nothing over a whole second.
    EXPECT_GT(b->cpu * CPUScale::cores(), 5);
    EXPECT_LT(b->cpu * CPUScale::cores(), 110);
    EXPECT_EQ(s->cpu, 0);
    EXPECT_EQ(s->memory, ps(sleeper.pid(), "rss").toDouble() * 1024);
    const QDateTime lstart =
        QLocale::c().toDateTime(ps(sleeper.pid(), "lstart").simplified(), "ddd MMM d HH:mm:ss yyyy");
    ASSERT_TRUE(lstart.isValid());
    ASSERT_TRUE(s->startedAt);
    EXPECT_LE(std::abs(s->startedAt->secsTo(lstart)), 1);
    const auto tasks = QDir(Platform::procPath(QString::number(busy.pid()) + "/task"))
                           .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_EQ(b->threads, tasks.size());
    EXPECT_EQ(s->path, "/usr/bin/sleep");
    EXPECT_EQ(s->name, "sleep");
    EXPECT_EQ(s->kind, ProcessKind::system); // a program of /usr/bin
    EXPECT_GE(m.rows().size(), 3);
}

// The listing keeps three descriptors per process between listings (stat, statm and io, the last
// for its own user's processes) and lets them go with the process and with the table.
TEST(ProcessLiveTest, HoldsDescriptorsOnlyForLiveProcesses) {
    const RoomForEveryProcess room;
    if (!room.made) GTEST_SKIP() << "descriptor limit too low";
    {
        Platform::ProcessTable table;
        Child child("/usr/bin/sleep", {"600"});
        const auto first = table.list();
        ASSERT_TRUE(first && listed(*first, child.pid()));
        EXPECT_EQ(heldProcessFiles().value(child.pid()), 3);
        const auto again = table.list(); // read again through the same descriptors
        ASSERT_TRUE(again && listed(*again, child.pid()));
        EXPECT_EQ(heldProcessFiles().value(child.pid()), 3);
        EXPECT_GT(heldProcessFiles().size(), 1); // the other processes are held too
        table.releaseHeld();
        EXPECT_TRUE(heldProcessFiles().isEmpty());
        const auto reopened = table.list();
        ASSERT_TRUE(reopened && listed(*reopened, child.pid()));
        EXPECT_EQ(heldProcessFiles().value(child.pid()), 3);
        const qint32 pid = child.pid();
        child.end();
        const auto after = table.list();
        ASSERT_TRUE(after);
        EXPECT_FALSE(listed(*after, pid));
        EXPECT_EQ(heldProcessFiles().value(pid), 0);
    }
    EXPECT_TRUE(heldProcessFiles().isEmpty());
}

// The directory is read again only when a pid was handed out: a process started between two
// listings is in the second, one that ended is not.
TEST(ProcessLiveTest, ListsAProcessStartedBetweenTwoListings) {
    Platform::ProcessTable table;
    Child other("/usr/bin/sleep", {"601"});
    ASSERT_TRUE(table.list());
    const auto quiet = table.list();
    ASSERT_TRUE(quiet);
    ASSERT_TRUE(listed(*quiet, other.pid()));
    Child child("/usr/bin/sleep", {"600"});
    const auto after = table.list();
    ASSERT_TRUE(after);
    EXPECT_TRUE(listed(*after, child.pid()));
    // Judged by processes of its own: others on the machine come and go meanwhile.
    EXPECT_TRUE(listed(*after, other.pid())) << "the other processes are still listed";
    EXPECT_TRUE(listed(*after, qint32(getpid()))) << "the other processes are still listed";
    const qint32 pid = child.pid();
    child.end();
    const auto ended = table.list();
    ASSERT_TRUE(ended);
    EXPECT_FALSE(listed(*ended, pid));
    EXPECT_TRUE(listed(*ended, qint32(getpid())));
}

// A process that has not run keeps its last entry, past its first moments: one that ran since
// (here: it started another program, or grew) and one whose parent ended (it has another parent
// now, without running) are read again, whether the listing held its files or let them go.
TEST(ProcessLiveTest, RereadsASleepingProcessThatRanOrLostItsParent) {
    // The parent prints its child's pid, then waits for a line and ends; the other waits for a
    // line and then runs sleep in its place.
    Child parent("/bin/sh", {"-c", "sleep 600 & echo $!; read x"});
    Child waker("/bin/sh", {"-c", "read x; exec sleep 603"});
    Child grower("/bin/sh", {"-c", "read x; a=$(head -c 40000000 /dev/zero | tr '\\0' a); read y"});
    ASSERT_TRUE(parent.p->waitForReadyRead(5000));
    const qint32 orphan = QString::fromUtf8(parent.p->readLine()).trimmed().toInt();
    ASSERT_GT(orphan, 0);
    struct Stop {
        qint32 pid;
        ~Stop() { ::kill(pid, SIGKILL); } // its parent is another process by then, which reaps it
    } stop{orphan};
    // The table's clock stands past the processes' first moments, when every listing reads a
    // process in full.
    Platform::ProcessTable::Options past;
    past.now = [] { return double(std::time(nullptr)) + 11; };
    Platform::ProcessTable table(past);
    const auto entryOf = [&](qint32 pid) -> std::optional<Platform::ProcessEntry> {
        const auto l = table.list();
        if (!l) return std::nullopt;
        for (const auto& e : *l)
            if (e.pid == pid) return e;
        return std::nullopt;
    };
    double small = 0;
    for (int i = 0; i < 2; ++i) { // the second listing finds them as the first left them
        const auto o = entryOf(orphan), w = entryOf(waker.pid()), g = entryOf(grower.pid());
        ASSERT_TRUE(o && w && g);
        EXPECT_EQ(o->ppid, parent.pid());
        EXPECT_EQ(w->comm, "sh");
        small = g->resident;
    }
    // Let go (as after a background sample): the next listing reads by path.
    table.releaseHeld();
    ASSERT_TRUE(entryOf(grower.pid()));
    grower.p->write("\n");
    // Grown and asleep again: two readings apart give the same figure.
    ASSERT_TRUE(Wait::until(
        [&] {
            const double before = ps(grower.pid(), "rss").toDouble() * 1024;
            QTest::qWait(300);
            return before > small + 30e6 && ps(grower.pid(), "rss").toDouble() * 1024 == before;
        },
        10000));
    table.releaseHeld();
    const auto g = entryOf(grower.pid());
    ASSERT_TRUE(g);
    EXPECT_EQ(g->resident, ps(grower.pid(), "rss").toDouble() * 1024);
    waker.p->write("\n");
    parent.p->write("\n");
    ASSERT_TRUE(parent.p->waitForFinished(5000));
    ASSERT_TRUE(Wait::until([&] { return ps(waker.pid(), "comm") == "sleep"; }, 5000));
    const QString newParent = ps(orphan, "ppid");
    ASSERT_FALSE(newParent.isEmpty());
    const auto o = entryOf(orphan), w = entryOf(waker.pid());
    ASSERT_TRUE(o && w);
    EXPECT_EQ(o->ppid, newParent.toInt());
    EXPECT_NE(o->ppid, parent.pid());
    EXPECT_EQ(w->comm, "sleep");
    EXPECT_EQ(w->path, "/usr/bin/sleep");
}

// A kernel thread is held by its schedstat (and its comm once it ran); its processor time is
// stat's, in finer steps, and never goes back from one listing to the next; its name is the one
// the kernel gives it now.
TEST(ProcessLiveTest, ReadsKernelThreadsThroughTheirRunTime) {
    const RoomForEveryProcess room;
    if (!room.made) GTEST_SKIP() << "descriptor limit too low to hold every process";
    Platform::ProcessTable table;
    QElapsedTimer sinceListing;
    sinceListing.start();
    const auto first = table.list();
    ASSERT_TRUE(first);
    QList<Platform::ProcessEntry> threads;
    for (const auto& e : *first)
        if (e.kernelThread) threads << e;
    if (threads.isEmpty()) GTEST_SKIP() << "no kernel thread is visible here";
    const double tick = 1.0 / double(sysconf(_SC_CLK_TCK));
    // Read after the listing: the thread may have run since, but not before it, and no longer
    // than the time that has passed.
    const auto readsLikeStat = [&](const Platform::ProcessEntry& k) {
        QFile f(Platform::procPath(QString::number(k.pid) + "/stat"));
        if (!f.open(QIODevice::ReadOnly)) return; // ended meanwhile
        const QList<QByteArray> fields = f.readAll().split(')').value(1).simplified().split(' ');
        const double statSeconds = (fields.value(11).toDouble() + fields.value(12).toDouble()) * tick;
        const double ranSince = sinceListing.elapsed() / 1000.0;
        EXPECT_LE(statSeconds - k.cpuSeconds, ranSince + 2 * tick) << k.comm.toStdString();
        EXPECT_LE(k.cpuSeconds - statSeconds, 0.5) << k.comm.toStdString();
    };
    const auto held = heldProcessFiles();
    for (const auto& k : threads) {
        EXPECT_EQ(held.value(k.pid), 1) << k.pid;
        EXPECT_EQ(k.resident, 0);
        readsLikeStat(k);
    }
    // The next listings read the threads through their clocks when no pid came meanwhile, through
    // their schedstat otherwise: either way alike.
    for (int listing = 0; listing < 3; ++listing) {
        QTest::qWait(300);
        const auto next = table.list();
        ASSERT_TRUE(next);
        const auto heldAfter = heldProcessFiles();
        for (const auto& e : *next) {
            if (!e.kernelThread) continue;
            const auto before = std::find_if(threads.cbegin(), threads.cend(), [&](const auto& k) {
                return k.pid == e.pid && k.startTicks == e.startTicks;
            });
            if (before == threads.cend()) continue;
            EXPECT_GE(e.cpuSeconds, before->cpuSeconds) << e.comm.toStdString();
            EXPECT_EQ(e.comm.isEmpty(), false);
            EXPECT_EQ(e.path, e.comm);
            EXPECT_EQ(e.ppid, before->ppid);
            EXPECT_LE(heldAfter.value(e.pid), 2) << e.pid;
            readsLikeStat(e);
        }
    }
}

// A monitor keeps the descriptors only while a view holds it; a background sample (the alerts'
// every half minute) lets them go at once.
TEST(ProcessLiveTest, MonitorHoldsDescriptorsOnlyWhileRunning) {
    ProcessMonitor m;
    m.backgroundSample();
    m.backgroundSample(); // the second one publishes
    ASSERT_TRUE(Wait::until([&] { return m.lastUpdate().isValid(); }, 5000));
    EXPECT_TRUE(Wait::until([&] { return heldProcessFiles().isEmpty(); }, 5000));
    m.retain();
    ASSERT_TRUE(Wait::until([&] { return !heldProcessFiles().isEmpty(); }, 5000));
    m.release();
    EXPECT_TRUE(Wait::until([&] { return heldProcessFiles().isEmpty(); }, 5000));
}

TEST(ProcessLiveTest, RemembersChildrenThatRanLongEnough) {
    qint64 offset = 0;
    ProcessMonitor::Options o;
    o.clock = [&] { return QDateTime::currentDateTime().addSecs(offset); };
    ProcessMonitor m(o);
    Child brief("/usr/bin/sleep", {"601"});
    Child longer("/usr/bin/sleep", {"602"});
    QTest::qWait(100);
    sampleTwice(m, 100);
    ASSERT_TRUE(rowOf(m, brief.pid()) && rowOf(m, longer.pid()));
    const qint32 briefPid = brief.pid(), longPid = longer.pid();
    QTest::qWait(900);
    brief.end(); // about a second old
    m.sample();
    offset = 11; // as if the other had run eleven seconds
    longer.end();
    m.sample();
    QCoreApplication::processEvents();
    QSet<qint32> ended;
    for (const auto& e : m.recentlyEnded())
        ended.insert(e.pid);
    EXPECT_FALSE(ended.contains(briefPid));
    EXPECT_TRUE(ended.contains(longPid));
}

namespace {
// A child of this test that writes `rate` bytes a second to `file` in tenths of a second, each
// tenth flushed to the disk, and otherwise sleeps: next to no processor time of its own.
pid_t startWriter(const QByteArray& file, long rate) {
    const int fd = ::open(file.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    const pid_t pid = ::fork();
    if (pid != 0) {
        ::close(fd);
        return pid;
    }
    static char block[1 << 16];
    std::memset(block, 'w', sizeof block);
    const long perTenth = rate / 10;
    off_t at = 0;
    for (;;) {
        for (long left = perTenth; left > 0;) {
            const ssize_t n = ::pwrite(fd, block, size_t(std::min<long>(left, sizeof block)), at);
            if (n <= 0) ::_exit(1);
            left -= n;
            at = (at + n) % rate; // a file of one second's writing, rewritten over and over
        }
        ::fdatasync(fd);
        const timespec tenth{0, 100'000'000};
        ::nanosleep(&tenth, nullptr);
    }
}

// A folder on a disk for the writer, since a memory filesystem counts no storage I/O: in the
// test's home when that is on one, else in the system's folder for temporary files kept on disk.
std::unique_ptr<QTemporaryDir> onDiskFolder() {
    for (const QString& parent : {QDir::homePath(), QStringLiteral("/var/tmp")}) {
        struct statfs fs {};
        if (::statfs(QFile::encodeName(parent).constData(), &fs) != 0 || fs.f_type == TMPFS_MAGIC) continue;
        auto dir = std::make_unique<QTemporaryDir>(parent + "/writer-XXXXXX");
        if (dir->isValid()) return dir;
    }
    return nullptr;
}

std::optional<quint64> ioBytes(qint32 pid) {
    QFile f(Platform::procPath(QString::number(pid) + "/io"));
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    quint64 sum = 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("read_bytes:") || line.startsWith("write_bytes:"))
            sum += line.mid(line.indexOf(':') + 1).trimmed().toULongLong();
    return sum;
}
} // namespace

// A steady writer that waits on the disk uses next to no processor time; its Disk figure follows
// what the kernel counts for it at every sample all the same.
TEST(ProcessLiveTest, FollowsTheDiskRateOfAWriterThatBarelyRuns) {
    const auto dir = onDiskFolder();
    if (!dir) GTEST_SKIP() << "no folder on a disk to write in: a memory filesystem counts no storage I/O";
    const pid_t writer = startWriter(QFile::encodeName(dir->filePath("out")), 4'000'000);
    ASSERT_GT(writer, 0);
    struct Stop {
        pid_t pid;
        ~Stop() {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    } stop{writer};
    // The kernel's own count, read just before and just after each listing: the listing's own
    // reading lies between the two, whatever the writer did meanwhile (it writes in bursts of a
    // tenth of its rate, so a burst may land between the two reads).
    auto table = std::make_shared<Platform::ProcessTable>();
    struct Bracket {
        quint64 before = 0, after = 0;
        double at = 0;
    };
    std::optional<Bracket> kernel;
    // Rates are taken over the monitor's clock, which moves a second at each sample; between two
    // the writer is waited for until it wrote at least a second's worth of bursts' share.
    std::atomic<double> now{1000};
    ProcessMonitor::Options o;
    o.monotonic = [&] { return now.load(); };
    o.list = [&] {
        const auto before = ioBytes(writer);
        auto l = table->list();
        const auto after = ioBytes(writer);
        kernel.reset();
        if (before && after) kernel = Bracket{*before, *after, now.load()};
        return l;
    };
    const auto wrote = [&](quint64 since) {
        return Wait::until([&] { return ioBytes(writer).value_or(0) >= since + 1'000'000; });
    };
    if (!wrote(0)) GTEST_SKIP() << "this file system counts no writes";
    ProcessMonitor m(o);
    m.sample();
    auto last = kernel;
    ASSERT_TRUE(last);
    double spent = 0;
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(wrote(last->after));
        now = now + 1;
        m.sample();
        ASSERT_TRUE(Wait::idle());
        ASSERT_TRUE(kernel);
        const double seconds = kernel->at - last->at;
        const double least = double(kernel->before - last->after) / seconds;
        const double most = double(kernel->after - last->before) / seconds;
        last = kernel;
        const ProcessRow* row = rowOf(m, writer);
        ASSERT_TRUE(row);
        EXPECT_GE(row->disk, least * 0.9) << "sample " << i;
        EXPECT_LE(row->disk, most * 1.1) << "sample " << i;
        spent = row->cpuSeconds;
    }
    EXPECT_LT(spent, 0.5) << "the writer is meant to barely run";
}

// A killed child stays a zombie until it is waited for; it is remembered under the program it ran,
// not under its short command name ("sh" for dash).
TEST(ProcessLiveTest, RemembersAKilledChildByWhatItRan) {
    qint64 offset = 0;
    ProcessMonitor::Options o;
    o.clock = [&] { return QDateTime::currentDateTime().addSecs(offset); };
    ProcessMonitor m(o);
    WaitingShell reap("read line");
    const pid_t child = reap.pid;
    ASSERT_GT(child, 0);
    const QString ran = QFileInfo("/bin/sh").canonicalFilePath();
    QTest::qWait(200);
    sampleTwice(m, 200);
    const ProcessRow* alive = rowOf(m, child);
    ASSERT_TRUE(alive);
    EXPECT_EQ(alive->path, ran);
    ::kill(child, SIGKILL);
    ASSERT_TRUE(Wait::until([&] { return ps(child, "stat").startsWith('Z'); }, 5000));
    m.sample();
    QCoreApplication::processEvents();
    const ProcessRow* zombie = rowOf(m, child);
    ASSERT_TRUE(zombie);
    EXPECT_EQ(zombie->path, ran);
    EXPECT_EQ(zombie->name, QFileInfo(ran).fileName());
    ::waitpid(child, nullptr, 0);
    reap.pid = 0;
    offset = 11; // as if it had run long enough to be remembered
    m.sample();
    QCoreApplication::processEvents();
    const auto ended = std::find_if(m.recentlyEnded().cbegin(), m.recentlyEnded().cend(),
                                    [&](const EndedProcess& e) { return e.pid == child; });
    ASSERT_NE(ended, m.recentlyEnded().cend());
    EXPECT_EQ(ended->path, ran);
    EXPECT_EQ(ended->name, QFileInfo(ran).fileName());
}

TEST(ProcessLiveTest, GroupsAChildUnderItsDesktopEntry) {
    const QString dir = qEnvironmentVariable("XDG_DATA_HOME") + "/applications";
    QDir().mkpath(dir);
    QFile f(dir + "/rurodida-test-sleeper.desktop");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Desktop Entry]\nType=Application\nName=Test Sleeper\nExec=/usr/bin/sleep 777 %U\n");
    f.close();
    Child app("/usr/bin/sleep", {"777"});
    Child plain("/usr/bin/sleep", {"778"});
    ProcessMonitor m;
    QTest::qWait(100);
    sampleTwice(m, 100);
    bool grouped = false;
    for (const AppGroup& g : m.groups()) {
        if (g.id != f.fileName()) continue;
        grouped = true;
        EXPECT_EQ(g.name, "Test Sleeper");
        EXPECT_EQ(g.mainPid, app.pid());
        EXPECT_EQ(g.processes.size(), 1);
    }
    EXPECT_TRUE(grouped);
    EXPECT_EQ(rowOf(m, app.pid())->kind, getuid() == 0 ? ProcessKind::system : ProcessKind::app);
    EXPECT_EQ(rowOf(m, plain.pid())->appBundlePath, std::nullopt);
}

TEST(ProcessLiveTest, InspectsALiveProcess) {
    QStringList args{"600"};
    for (int i = 0; i < 99; ++i)
        args << "0";
    Child child("/usr/bin/sleep", args);
    QTest::qWait(100);
    const auto words = ProcessDetailLoader::arguments(child.pid());
    ASSERT_TRUE(words);
    EXPECT_EQ(words->size(), 64);
    EXPECT_EQ(words->mid(0, 3), QStringList({"/usr/bin/sleep", "600", "0"}));
    EXPECT_EQ(ProcessDetailLoader::name(child.pid()), "sleep");
    EXPECT_EQ(ProcessDetailLoader::name(0), std::nullopt);
    EXPECT_TRUE(ProcessMonitor::startTime(child.pid()));

    QTemporaryDir dir;
    QFile open(dir.path() + "/held-open");
    ASSERT_TRUE(open.open(QIODevice::WriteOnly));
    QTcpServer v6;
    ASSERT_TRUE(v6.listen(QHostAddress("::1"), 0));
    QTcpServer v4;
    ASSERT_TRUE(v4.listen(QHostAddress::LocalHost, 0));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, v4.serverPort());
    ASSERT_TRUE(client.waitForConnected(5000));
    ASSERT_TRUE(v4.waitForNewConnection(5000));
    const OpenFiles files = ProcessDetailLoader::openFiles(qint32(getpid()));
    EXPECT_TRUE(files.files.contains(QFileInfo(open.fileName()).canonicalFilePath()));
    EXPECT_TRUE(files.listening.contains("[::1]:" + QString::number(v6.serverPort())));
    bool connected = false;
    for (const auto& c : files.connections)
        if (c.remotePort == QString::number(v4.serverPort()) && c.remoteHost == "127.0.0.1")
            connected = c.state == "ESTABLISHED";
    EXPECT_TRUE(connected);
}

// A child holding hostile names open, started with words that are not UTF-8 and a word with a
// space: the inspector lists each file by its bytes (a byte that is not UTF-8 and the four
// characters "\xff" in a name read apart) and shows where each word of the command ends.
TEST(ProcessLiveTest, InspectorShowsOpenFilesAndTheCommandByTheirBytes) {
    QTemporaryDir dir;
    const QByteArray top = FileName::toBytes(dir.path());
    const QByteArray held[] = {"held\xff"
                               "name.txt",
                               "held\\xffname.txt", "two\nlines", "back\\slash"};
    for (const QByteArray& n : held)
        ASSERT_TRUE(writeHostile(top, n, "x"));
    QList<QByteArray> args;
    for (const QByteArray& n : held)
        args << top + '/' + n;
    args << "\xff\xfe"
         << "a b";
    WaitingShell shell("exec 3<\"$1\" 4<\"$2\" 5<\"$3\" 6<\"$4\"; read line", args);
    const pid_t child = shell.pid;
    ASSERT_GT(child, 0);
    const auto unlinkOdd = qScopeGuard([&] {
        shell.end();
        ::unlink((top + "/held\xff"
                        "name.txt")
                     .constData()); // QTemporaryDir cannot name it
    });
    const QByteArray lastFd = "/proc/" + QByteArray::number(child) + "/fd/6";
    ASSERT_TRUE(Wait::until([&] { return ::access(lastFd.constData(), F_OK) == 0; }, 5000));

    ProcessDetailLoader loader;
    ProcessRow row;
    row.pid = child;
    row.ppid = qint32(getpid());
    row.name = "sh";
    row.path = "/bin/sh";
    loader.load(row);
    ASSERT_TRUE(Wait::until([&] { return loader.info().filesLoaded; }, 20000));
    const QVariantMap panel = ProcessInspector::process(row, loader.info(), {});
    QStringList shown;
    for (const QVariant& v : panel["openFiles"].toList())
        shown << v.toString();
    for (const QByteArray& n : held)
        EXPECT_TRUE(shown.contains(FileName::displayPath(FileName::fromBytes(top + '/' + n))))
            << n.toHex().toStdString() << "\n"
            << shown.join('\n').toStdString();
    EXPECT_TRUE(shown.contains(FileName::displayPath(dir.path()) + "/held\\xFFname.txt"));
    EXPECT_TRUE(shown.contains(FileName::displayPath(dir.path()) + "/held\\\\xffname.txt"));
    const QString command = panel["command"].toString();
    EXPECT_TRUE(command.endsWith(" \\xFF\\xFE \"a b\"")) << command.toStdString();
    EXPECT_FALSE(command.contains(QChar(0xFFFD)) || command.contains('\n')) << command.toStdString();
}

// An account the user database does not know: "Mine" still holds the processes of its uid. Run
// as root, the test becomes such an account in a child; otherwise there is none to become.
TEST(ProcessLiveTest, MineHoldsTheProcessesOfAnAccountWithoutAnEntry) {
    if (::getuid() != 0) GTEST_SKIP() << "only root can become an account without an entry";
    constexpr uid_t kNoEntry = 54321;
    if (::getpwuid(kNoEntry)) GTEST_SKIP() << "the account has an entry here";
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        std::string out = "ok";
        if (::setgid(kNoEntry) != 0 || ::setuid(kNoEntry) != 0) {
            out = "cannot become the account";
        } else {
            ProcessQuery q;
            q.filter = "Mine";
            q.loginName = ProcessesPage::loginName();
            const ProcessMatcher mine(q);
            const auto list = Platform::ProcessTable().list();
            bool found = false;
            for (const Platform::ProcessEntry& e : list.value_or(QList<Platform::ProcessEntry>{}))
                if (e.pid == ::getpid()) found = mine.passes(e.user, ProcessKind::background, e.comm);
            if (!found) out = "not mine: login \"" + q.loginName.toStdString() + "\"";
        }
        (void)!::write(fds[1], out.data(), out.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string out;
    char buf[256];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        out.append(buf, size_t(n));
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    EXPECT_EQ(out, "ok");
}

TEST(ProcessLiveTest, CountsLoopbackTrafficPerProcess) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(client.waitForConnected(5000));
    ASSERT_TRUE(server.waitForNewConnection(5000));
    QTcpSocket* peer = server.nextPendingConnection();
    AppNetworkMonitor m;
    m.sample(); // primes
    const QByteArray megabyte(1'000'000, 'x');
    client.write(megabyte);
    qint64 got = 0;
    for (int i = 0; i < 500 && got < megabyte.size(); ++i) {
        client.waitForBytesWritten(10);
        if (peer->waitForReadyRead(10)) got += peer->readAll().size();
    }
    ASSERT_EQ(got, megabyte.size());
    QTest::qWait(100);
    m.sample();
    QCoreApplication::processEvents();
    const PidRates r = m.byPid().value(qint32(getpid()));
    EXPECT_GT(r.down, 0);
    EXPECT_GT(r.up, 0);
    double total = 0;
    for (const auto& a : m.apps())
        if (a.pids.contains(qint32(getpid()))) total = a.totalDown;
    EXPECT_GE(total, 1e6);
}

TEST(ProcessLiveTest, QuitsOnlyTheProcessSampled) {
    Child child("/usr/bin/sleep", {"603"});
    QTest::qWait(50);
    const auto start = Platform::processStart(Platform::procRoot(), child.pid());
    ASSERT_TRUE(start);
    using R = ProcessMonitor::KillResult;
    EXPECT_EQ(ProcessMonitor::quit(child.pid(), false, start->ticks + 1), R::failed); // another start
    EXPECT_FALSE(child.p->waitForFinished(100));
    EXPECT_EQ(ProcessMonitor::quit(child.pid(), false, start->ticks), R::done);
    ASSERT_TRUE(child.p->waitForFinished(5000));
    EXPECT_EQ(child.p->exitStatus(), QProcess::CrashExit); // ended by the signal
}

// A program whose file name is hostile is listed by the bytes of its path and name, so the screens
// show it through the helper as it is, and Reveal finds its file.
TEST(ProcessLiveTest, ListsAProgramByTheBytesOfItsName) {
    QTemporaryDir dir;
    const std::optional<QByteArray> sleep = bytesAt("/usr/bin/sleep");
    ASSERT_TRUE(sleep);
    const QByteArray names[] = {"two\nlines",
                                "rtl\xe2\x80\xae"
                                "exe.txt",
                                "bad\xff", "cafe\xcc\x81"};
    Platform::ProcessTable table;
    for (const QByteArray& name : names) {
        SCOPED_TRACE(name.toHex().toStdString());
        const QByteArray top = FileName::toBytes(dir.path());
        ASSERT_TRUE(writeHostile(top, name, *sleep));
        const QByteArray path = top + '/' + name;
        ASSERT_EQ(::chmod(path.constData(), 0755), 0);
        char* argv[] = {const_cast<char*>(path.constData()), const_cast<char*>("600"), nullptr};
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, path.constData(), nullptr, nullptr, argv, environ), 0);
        // The exec has happened once the kernel names the new program.
        std::optional<QList<Platform::ProcessEntry>> list;
        const auto found = [&]() -> const Platform::ProcessEntry* {
            list = table.list();
            if (!list) return nullptr;
            for (const auto& e : *list)
                if (e.pid == child && FileName::toBytes(e.comm) == name.left(15)) return &e;
            return nullptr;
        };
        ASSERT_TRUE(Wait::until([&] { return found() != nullptr; }, 10000));
        const Platform::ProcessEntry* e = found();
        ASSERT_TRUE(e);
        EXPECT_EQ(FileName::toBytes(e->path), path);
        EXPECT_EQ(FileName::toBytes(Platform::executableLink("/proc", child)), path);
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::unlink(path.constData()); // QTemporaryDir cannot name it
    }
}
