// The process sampler's rules on listings the test writes: the run's cadence and priming, holds
// and releases, rates between samples, failed samples, ended processes and their limits, the
// grouping into apps, and quitting through a stand-in signaller.
#include "Core/Processes/ProcessMonitor.h"
#include "Core/Processes/ProcessCells.h"
#include "Core/Processes/SamplingRun.h"
#include "Tests/Support/Wait.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <mutex>

namespace {
using Entries = QList<Platform::ProcessEntry>;

Platform::ProcessEntry proc(qint32 pid, double cpuSeconds = 0, double resident = 1000, QString path = {},
                            quint64 start = 1) {
    Platform::ProcessEntry e;
    e.pid = pid;
    e.ppid = 1;
    e.uid = 1000;
    e.user = "me";
    e.cpuSeconds = cpuSeconds;
    e.resident = resident;
    e.path = path.isEmpty() ? "/home/me/bin/p" + QString::number(pid) : path;
    e.comm = e.path.section('/', -1);
    e.startTicks = start;
    e.startedAt = 1000.0; // long before the clock below
    return e;
}

// A listing, clocks and resources the test moves by hand.
struct Rig {
    std::optional<Entries> listing = Entries{proc(1)};
    double mono = 100;
    qint64 wall = 2000;
    QHash<qint32, quint64> disk;
    QList<Platform::DesktopEntry> desktop;

    ProcessMonitor::Options options() {
        ProcessMonitor::Options o;
        o.list = [this] { return listing; };
        o.monotonic = [this] { return mono; };
        o.clock = [this] { return QDateTime::fromSecsSinceEpoch(wall); };
        o.resources = [this](const Platform::ProcessEntry& e) -> std::optional<ProcessMonitor::Resources> {
            if (!disk.contains(e.pid)) return std::nullopt;
            return ProcessMonitor::Resources{0, disk.value(e.pid), 0};
        };
        o.apps.entries = [this] { return desktop; };
        o.apps.arguments = [](qint32) { return QStringList{"x"}; };
        o.ownUid = 1000;
        return o;
    }
    void step(ProcessMonitor& m, double seconds) {
        mono += seconds;
        wall += qint64(seconds);
        m.sample();
        QCoreApplication::processEvents();
    }
};

// The pause between samples, held until the test lets it go.
struct ManualSleep {
    std::mutex mutex;
    std::condition_variable cv;
    QList<double> pauses;
    int allowed = 0;
    void operator()(double seconds) {
        std::unique_lock lock(mutex);
        pauses << seconds;
        cv.wait_for(lock, std::chrono::seconds(10), [&] { return allowed > 0; });
        --allowed;
    }
    void allow() {
        {
            std::lock_guard lock(mutex);
            ++allowed;
        }
        cv.notify_all();
    }
    qsizetype count() {
        std::lock_guard lock(mutex);
        return pauses.size();
    }
};

const ProcessRow& rowOf(const ProcessMonitor& m, qint32 pid) {
    for (const auto& r : m.rows())
        if (r.pid == pid) return r;
    static ProcessRow none;
    ADD_FAILURE() << "no row " << pid;
    return none;
}
} // namespace

TEST(ProcessMonitorTest, RunsWhileHeldPrimingFirst) {
    Rig rig;
    ManualSleep sleep;
    auto o = rig.options();
    int samples = 0;
    o.list = [&] {
        ++samples;
        rig.mono += 0.5;
        return rig.listing;
    };
    o.sleep = [&](double s) { sleep(s); };
    ProcessMonitor m(o);
    QSignalSpy published(&m, &ProcessMonitor::lastUpdateChanged);

    m.retain();
    m.retain();
    EXPECT_EQ(m.observers(), 2);
    EXPECT_EQ(m.generation(), 1); // one run for two holds
    ASSERT_TRUE(Wait::equal([&] { return sleep.count(); }, 1));
    EXPECT_EQ(sleep.pauses[0], 0.5);
    QTest::qWait(20);
    EXPECT_EQ(published.count(), 0); // the first sample only primes
    sleep.allow();
    ASSERT_TRUE(Wait::equal([&] { return published.count(); }, 1));
    ASSERT_TRUE(Wait::equal([&] { return sleep.count(); }, 2));
    EXPECT_EQ(sleep.pauses[1], 2.0);

    m.release();
    EXPECT_EQ(m.generation(), 1); // still held once
    m.release();
    m.release(); // at 0 already: stays 0, still a new token
    EXPECT_EQ(m.observers(), 0);
    EXPECT_EQ(m.generation(), 3);
    sleep.allow();
    ASSERT_TRUE(Wait::idle());
    EXPECT_EQ(samples, 2); // the run saw its stale token and ended

    // A new run starts over: it primes again.
    m.retain();
    ASSERT_TRUE(Wait::equal([&] { return samples; }, 3));
    QTest::qWait(20);
    EXPECT_EQ(published.count(), 1);
    m.release();
    sleep.allow();

    // A background sample is taken only while nothing holds the sampler.
    m.retain();
    ASSERT_TRUE(Wait::equal([&] { return samples; }, 4));
    m.backgroundSample();
    m.release();
    sleep.allow();
    QTest::qWait(50);
    EXPECT_EQ(samples, 4);
    m.backgroundSample();
    ASSERT_TRUE(Wait::equal([&] { return samples; }, 5));
    m.backgroundSample(); // published: the previous background sample set the time
    ASSERT_TRUE(Wait::equal([&] { return published.count(); }, 2));
}

TEST(ProcessMonitorTest, RatesFollowTheSpanBetweenSamples) {
    Rig rig;
    rig.listing = Entries{proc(10, 1.0), proc(11, 5.0)};
    rig.disk = {{10, 1000}};
    ProcessMonitor m(rig.options());
    QList<std::pair<QString, double>> consumed;
    m.setConsumers({[&](const QList<AppGroup>& g, double i) {
                        consumed << std::pair{QString("alerts"), i}, (void)g;
                    },
                    [&](const QList<AppGroup>&, double i) {
                        consumed << std::pair{QString("history"), i};
                        if (consumed.size() == 2) {
                            EXPECT_TRUE(m.rows().isEmpty()) << "before the rows";
                        }
                    }});
    rig.step(m, 0);
    EXPECT_TRUE(m.rows().isEmpty());

    rig.listing = Entries{proc(10, 1.5), proc(11, 4.0)};
    rig.disk = {{10, 3000}};
    rig.step(m, 0.5);
    ASSERT_EQ(m.rows().size(), 2);
    EXPECT_NEAR(rowOf(m, 10).cpu * CPUScale::cores(), 100, 1e-9); // one core over 0.5 s
    EXPECT_EQ(rowOf(m, 10).disk, 4000);
    EXPECT_EQ(rowOf(m, 10).diskTotal, 3000);
    EXPECT_EQ(rowOf(m, 10).power, rowOf(m, 10).cpu * CPUScale::cores()); // impact score = core percent
    EXPECT_EQ(rowOf(m, 11).cpu, 0);                                      // the counter went down
    EXPECT_EQ(rowOf(m, 11).power, 0); // no resources, no energy seen: the CPU percent
    ASSERT_EQ(consumed.size(), 2);
    EXPECT_EQ(consumed[0].first, "alerts");
    EXPECT_EQ(consumed[1].first, "history");
    EXPECT_DOUBLE_EQ(consumed[1].second, 0.5);

    // A failed listing, or one without a process, changes nothing; the next rate spans both.
    const QDateTime before = m.lastUpdate();
    for (auto failed : {std::optional<Entries>{}, std::optional<Entries>{Entries{}}}) {
        rig.listing = failed;
        rig.step(m, 1);
        EXPECT_EQ(m.rows().size(), 2);
        EXPECT_EQ(m.lastUpdate(), before);
    }
    rig.listing = Entries{proc(10, 3.5), proc(11, 4.0)};
    rig.step(m, 0);
    EXPECT_NEAR(rowOf(m, 10).cpu * CPUScale::cores(), 100, 1e-9); // 2 s over the 2 s since
}

TEST(ProcessMonitorTest, RecordsProcessesWorthRemembering) {
    Rig rig;
    auto shortLived = [](qint32 pid, double cpu, double mem) {
        auto e = proc(pid, cpu, mem);
        e.startedAt = 1997; // 3 s before the end
        return e;
    };
    struct Case {
        Platform::ProcessEntry entry;
        bool recorded;
    };
    const Case cases[] = {
        {shortLived(20, 0, 5e6), false},                // brief, idle and small
        {shortLived(21, 0, 3e7), true},                 // above 20 MB
        {shortLived(22, 0, 1e3), true},                 // busy: cpu rises below
        {proc(23), true},                               // ran long
        {proc(24, 0, 1e3, "/home/me/bin/grep"), false}, // a tool this program runs
        {proc(25, 0, 1e3, "/usr/bin/ss"), false},
    };
    Entries first, busy;
    for (const Case& c : cases)
        first << c.entry;
    busy = first;
    busy[2].cpuSeconds += 1; // 22 at 100 % of one core for a second
    ProcessMonitor m(rig.options());
    rig.listing = first;
    rig.step(m, 0);
    rig.listing = busy;
    rig.step(m, 1);
    rig.listing = Entries{proc(1)};
    rig.step(m, 0);
    QSet<qint32> recorded;
    for (const auto& e : m.recentlyEnded()) {
        recorded.insert(e.pid);
        EXPECT_EQ(e.endedAt, QDateTime::fromSecsSinceEpoch(rig.wall));
    }
    for (const Case& c : cases)
        EXPECT_EQ(recorded.contains(c.entry.pid), c.recorded) << c.entry.pid;
    for (const auto& e : m.recentlyEnded()) {
        if (e.pid == 21) {
            EXPECT_EQ(e.peakMemory, 3e7);
        }
    }

    // A sample that does not detect (the first of a run) records nothing.
    ProcessMonitor fresh(rig.options());
    rig.listing = Entries{proc(30), proc(31)};
    rig.step(fresh, 0);
    const QDateTime now = QDateTime::fromSecsSinceEpoch(rig.wall);
    EXPECT_TRUE(fresh.trackEnded({}, now, false).isEmpty());
    EXPECT_TRUE(fresh.trackEnded({}, now, true).isEmpty()); // the live table followed the sample
}

TEST(ProcessMonitorTest, KeepsTheLatestTwoHundredEnded) {
    Rig rig;
    Entries many{proc(1)};
    for (int i = 0; i < 250; ++i)
        many << proc(1000 + i);
    ProcessMonitor m(rig.options());
    rig.listing = many;
    rig.step(m, 0);
    rig.step(m, 1);
    rig.listing = Entries{proc(1)};
    rig.step(m, 1);
    EXPECT_EQ(m.recentlyEnded().size(), 200);

    // A pid that ends again, as another process, leaves one entry: the newer.
    rig.listing = Entries{proc(1), proc(1100, 0, 1000, "/home/me/bin/again", 77)};
    rig.step(m, 1);
    rig.listing = Entries{proc(1)};
    rig.step(m, 1);
    int count = 0;
    for (const auto& e : m.recentlyEnded())
        if (e.pid == 1100) {
            ++count;
            EXPECT_EQ(e.name, "again");
        }
    EXPECT_EQ(count, 1);
    EXPECT_EQ(m.recentlyEnded().size(), 200);
    EXPECT_EQ(m.recentlyEnded().last().pid, 1100);
}

TEST(ProcessMonitorTest, PrunesPeaksOnlyAboveFourThousand) {
    for (int extra : {0, 4001}) {
        Rig rig;
        ProcessMonitor m(rig.options());
        rig.listing = Entries{proc(1), proc(50, 0, 3e7)};
        rig.step(m, 0);
        rig.step(m, 1);
        Entries crowd{proc(1)};
        for (int i = 0; i < extra; ++i)
            crowd << proc(10000 + i);
        rig.listing = crowd;
        rig.step(m, 1); // 50 ended; with a crowd its peak is pruned
        rig.listing = Entries{proc(1), proc(50, 0, 1e3)};
        rig.step(m, 1); // the same process listed again (a listing that had missed it)
        rig.listing = Entries{proc(1)};
        rig.step(m, 1);
        ASSERT_FALSE(m.recentlyEnded().isEmpty());
        EXPECT_EQ(m.recentlyEnded().last().peakMemory, extra ? 1e3 : 3e7) << extra;
    }
}

TEST(ProcessMonitorTest, GroupsProcessesIntoApps) {
    Rig rig;
    const QString a = "/apps/a.desktop", b = "/apps/b.desktop";
    rig.desktop = {{a, "a", "App A", "", "/opt/a/a", {}, true}, {b, "b", "App B", "", "/opt/b/b", {}, true}};
    ProcessMonitor m(rig.options());
    m.sample(); // reads the entries
    auto row = [](qint32 pid, std::optional<QString> bundle, qint32 resp, QString path, double cpu = 0,
                  double power = 0) {
        ProcessRow r;
        r.pid = pid;
        r.appBundlePath = bundle;
        r.responsiblePid = resp;
        r.path = path;
        r.name = path.section('/', -1);
        r.cpu = cpu;
        r.power = power;
        r.memory = 10;
        r.user = "u" + QString::number(pid);
        return r;
    };
    const QList<ProcessRow> rows = {
        row(1, b, 1, "/opt/b/helper", 1),          // first of b: leads for now
        row(2, a, 2, "/opt/a/a", 2),               // a's main program
        row(3, b, 2, "/opt/b/inside", 5),          // responsible is a's main: joins a
        row(4, std::nullopt, 5, "/x/four", 0, -1), // responsible has a bundle
        row(5, b, 5, "/opt/b/b", 3),               // b's main program takes over b
        row(6, std::nullopt, 99, "/x/six", 0, -1), // responsible not listed: alone
        row(7, std::nullopt, 7, "/x/seven"),
    };
    QHash<QString, AppGroup> g;
    for (const auto& x : m.group(rows))
        g.insert(x.id, x);
    ASSERT_EQ(g.size(), 4);
    EXPECT_EQ(g[a].mainPid, 2);
    EXPECT_EQ(g[a].name, "App A");
    EXPECT_EQ(g[a].iconPath, a);
    ASSERT_EQ(g[a].processes.size(), 2);
    EXPECT_EQ(g[a].processes[0].pid, 3); // by cpu, highest first
    EXPECT_EQ(g[b].mainPid, 5);
    EXPECT_EQ(g[b].user, "u5");
    EXPECT_EQ(g[b].processes.size(), 3);
    EXPECT_DOUBLE_EQ(g[b].cpu, 4);
    EXPECT_EQ(g[b].power, 0); // 4's -1 is left out
    EXPECT_EQ(g["pid:6"].name, "six");
    EXPECT_EQ(g["pid:6"].power, -1);
    EXPECT_EQ(g["pid:6"].iconPath, std::nullopt);
    EXPECT_TRUE(g.contains("pid:7"));

    // Equal load keeps the listing order.
    const QList<ProcessRow> ties = {row(8, a, 8, "/opt/a/x"), row(9, a, 9, "/opt/a/y"),
                                    row(10, a, 10, "/opt/a/z")};
    const auto tied = m.group(ties);
    ASSERT_EQ(tied.size(), 1);
    EXPECT_EQ(tied[0].processes[0].pid, 8);
    EXPECT_EQ(tied[0].processes[2].pid, 10);
    EXPECT_EQ(tied[0].mainPid, 8);

    AppGroup other = tied[0];
    other.processes[1].cpu += 1e-9;
    EXPECT_NE(other, tied[0]);
    ProcessRow noStart = ties[0], withStart = ties[0];
    withStart.startedAt = QDateTime::fromSecsSinceEpoch(1);
    EXPECT_NE(noStart, withStart);
}

// The kernel's threads are one part of the system, not an app each; the usage history, which
// names the busiest apps, leaves them out. A script is named after itself, not its interpreter.
TEST(ProcessMonitorTest, KernelThreadsAreOneGroupAndScriptsGoByTheirName) {
    Rig rig;
    auto kernel = [](qint32 pid, qint32 ppid, const QString& name, double cpuSeconds) {
        Platform::ProcessEntry e = proc(pid, cpuSeconds, 0, name);
        e.ppid = ppid;
        e.uid = 0;
        e.user = "root";
        e.kernelThread = true;
        return e;
    };
    rig.listing = Entries{kernel(3, 2, "kworker/0:1-events", 0),    kernel(2, 0, "kthreadd", 0),
                          kernel(4, 2, "ksoftirqd/0", 0),           proc(40, 0, 1000, "/usr/bin/python3.11"),
                          proc(41, 0, 1000, "/usr/bin/python3.11"), proc(42, 0, 1000, "/usr/bin/bash")};
    QHash<qint32, QStringList> argv{{40, {"python3", "-u", "/home/me/bin/backup.py"}},
                                    {41, {"python3", "-c", "print(1)"}},
                                    {42, {"bash", "/home/me/run-nightly.sh", "--all"}}};
    ProcessMonitor::Options o = rig.options();
    o.apps.arguments = [&argv](qint32 pid) { return argv.value(pid); };
    ProcessMonitor m(o);
    QList<AppGroup> recorded;
    m.setConsumers({{}, [&](const QList<AppGroup>& g, double) { recorded = g; }});
    m.sample();
    argv.clear(); // asked once per process: later samples keep the name
    rig.listing = Entries{kernel(3, 2, "kworker/0:1-events", 1),    kernel(2, 0, "kthreadd", 0),
                          kernel(4, 2, "ksoftirqd/0", 2),           proc(40, 0, 1000, "/usr/bin/python3.11"),
                          proc(41, 0, 1000, "/usr/bin/python3.11"), proc(42, 0, 1000, "/usr/bin/bash")};
    rig.step(m, 2);
    QHash<QString, AppGroup> groups;
    for (const AppGroup& g : m.groups())
        groups.insert(g.id, g);
    ASSERT_EQ(groups.size(), 4);
    const AppGroup& k = groups[kKernelGroup];
    EXPECT_EQ(k.name, "Kernel");
    EXPECT_EQ(k.mainPid, 2); // the thread that starts the others
    EXPECT_EQ(k.processes.size(), 3);
    EXPECT_EQ(k.iconPath, std::nullopt);
    EXPECT_EQ(groups["pid:40"].name, "backup.py");
    EXPECT_EQ(groups["pid:41"].name, "python3.11"); // code given inline: no script
    EXPECT_EQ(groups["pid:42"].name, "run-nightly.sh");
    ASSERT_EQ(recorded.size(), 3);
    for (const AppGroup& g : recorded)
        EXPECT_NE(g.id, kKernelGroup);
    EXPECT_EQ(ProcessCells::memoryText(k), "—");
    EXPECT_EQ(ProcessCells::memoryText(k.processes.first()), "—");
    EXPECT_EQ(ProcessCells::memoryText(groups["pid:40"]), "1000 B");
}

TEST(ProcessMonitorTest, QuitsThroughTheSignaller) {
    QList<std::tuple<qint32, int, std::optional<quint64>>> sent;
    QHash<qint32, int> answers = {{2, EPERM}, {3, ESRCH}, {4, ESTALE}};
    ProcessMonitor::Signaller signaller = [&](qint32 pid, int sig, std::optional<quint64> start) {
        sent << std::tuple{pid, sig, start};
        return answers.value(pid, 0);
    };
    using R = ProcessMonitor::KillResult;
    EXPECT_EQ(ProcessMonitor::quit(1, false, 9, signaller), R::done);
    EXPECT_EQ(sent.last(), std::tuple(1, SIGTERM, std::optional<quint64>(9)));
    EXPECT_EQ(ProcessMonitor::quit(1, true, {}, signaller), R::done);
    EXPECT_EQ(std::get<1>(sent.last()), SIGKILL);
    EXPECT_EQ(ProcessMonitor::quit(2, false, {}, signaller), R::notPermitted);
    EXPECT_EQ(ProcessMonitor::quit(3, false, {}, signaller), R::failed);
    EXPECT_EQ(ProcessMonitor::quit(4, false, {}, signaller), R::failed); // started again since

    AppGroup g;
    for (qint32 pid : {1, 2, 5, 3, 6}) {
        ProcessRow r;
        r.pid = pid;
        r.startTicks = 40 + quint64(pid);
        g.processes << r;
    }
    sent.clear();
    EXPECT_EQ(ProcessMonitor::quit(g, true, signaller), R::failed); // the last failure wins
    EXPECT_EQ(sent.size(), 5);                                      // no stop at a failure
    EXPECT_EQ(std::get<2>(sent[0]), 41u);
    g.processes.removeAt(3);
    EXPECT_EQ(ProcessMonitor::quit(g, false, signaller), R::notPermitted);
    EXPECT_EQ(ProcessMonitor::quit(AppGroup{}, false, signaller), R::done);

    // The machine's own signaller refuses whole groups.
    EXPECT_EQ(ProcessMonitor::quit(0, true), R::failed);
    EXPECT_EQ(ProcessMonitor::quit(-1, true), R::failed);
}

// A clock that stands still until the test moves it, and counts the looks taken at it.
struct StillClock {
    std::atomic<double> now{0};
    std::atomic<int> looks{0};
    std::atomic<bool> returned{false};
    double read() {
        ++looks;
        return now.load();
    }
    // Until the pause has looked at the clock `more` times since `from`, or has ended.
    void awaitLooks(int from, int more = 1) const {
        while (looks.load() < from + more && !returned.load())
            std::this_thread::yield();
    }
    // Moves the clock, then lets the pause see it.
    void moveTo(double t) {
        const int from = looks.load();
        now = t;
        awaitLooks(from, 2);
    }
    // A pause that did not end by itself ends by running out: the test fails instead of hanging.
    void runOutUnlessReturned() {
        for (int i = 0; i < 10000 && !returned.load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (!returned.load()) now = now.load() + 1000;
    }
};

// A run keeps step with the nudges that come at least half an interval on, waits a little longer
// than an interval for one that is late, and stops at once when it ends. The run's clock moves only
// when the test says, so what ended a pause never depends on how fast the machine is.
TEST(SamplingRunTest, KeepsStepWithNudges) {
    StillClock clock;
    SamplingRun run(QStringLiteral("test"), {}, [&] { return clock.read(); });
    const int token = run.advance();
    // Each pause is begun after `returned` was cleared for it, before its thread starts.
    const auto pause = [&](double interval) {
        const bool on = run.pauseForNudge(interval, token);
        const double at = clock.now.load();
        clock.returned = true;
        return std::pair{on, at};
    };

    std::thread nudger([&] {
        clock.awaitLooks(0); // the pause has begun
        clock.moveTo(0.1);
        int from = clock.looks.load();
        run.nudge(); // too soon after the last sample: no step
        clock.awaitLooks(from, 3);
        clock.now = 2.1;
        run.nudge(); // half an interval on: the step
        clock.runOutUnlessReturned();
    });
    const auto [on, stepped] = pause(4.0);
    nudger.join();
    EXPECT_TRUE(on);
    EXPECT_GE(stepped, 2.1) << "a nudge too soon ended the pause";
    EXPECT_LT(stepped, 4.0) << "the pause ran out instead of following the nudge at 2.1 s";

    clock.returned = false;
    std::thread mover([&] {
        const int from = clock.looks.load();
        clock.awaitLooks(from); // the pause has begun
        clock.moveTo(3.1);      // an interval on: no pause ends here once nudged lately
        clock.moveTo(3.4);
        clock.runOutUnlessReturned();
    });
    const auto [lately, waited] = pause(1.0); // nudged lately: waits for a late one
    mover.join();
    EXPECT_TRUE(lately);
    EXPECT_GE(waited - 2.1, 1.25);
    EXPECT_LT(waited - 2.1, 1000);

    clock.returned = false;
    std::thread ender([&] {
        const int from = clock.looks.load();
        clock.awaitLooks(from);
        run.advance();
        clock.runOutUnlessReturned();
    });
    const double began = clock.now.load();
    const auto [goesOn, ended] = pause(60.0);
    ender.join();
    EXPECT_FALSE(goesOn);
    EXPECT_LT(ended - began, 60) << "the pause ran out instead of ending with the run";
}
