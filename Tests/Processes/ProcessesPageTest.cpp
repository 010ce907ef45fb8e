// One Processes page over samplers the test feeds: which samplers it holds, what a tab change
// resets, the inspector's CPU series and loader, the launch selection, the lists following the
// samples by identity, and quitting a child of the test behind the confirmation.
#include "Core/Processes/ProcessesPage.h"
#include "Core/Base/FileName.h"
#include "Core/Base/Settings.h"
#include "Core/Monitor/GPUClientMonitor.h"
#include "Core/Processes/AppNetworkMonitor.h"
#include "Core/Processes/KeyedListModel.h"
#include "Core/Processes/ProcessInspector.h"
#include "Platform/Kernel/LinuxProcesses.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>

// Drives a ProcessesPage through a Rig whose process list, clocks, loader answers and delayed
// calls are plain values in memory. A test calls show(), edits the listing or a clock, then calls
// sample(), which makes the ProcessMonitor read the list and delivers pending events, so models,
// panels and signal counts can be checked right after. show() has to come first, because it waits
// until the monitor's own run is parked and cannot sample in between. Two tests list the machine's
// real processes instead and work on a spawned sleep child, which they must also reap.
extern char** environ;

namespace {
// Holds a sampler's run in its first pause until the test ends, so the test's own samples never
// meet one from the run.
struct HeldPause {
    std::mutex mutex;
    std::condition_variable cv;
    // Both flags are read and written under the mutex and serve as wait predicates, so a notify
    // that comes before the wait is not lost.
    bool reached = false, released = false;
    // The returned function ignores the requested pause length and keeps a pointer to this object,
    // so the HeldPause must stay in place and outlive the sampler that calls it.
    std::function<void(double)> fn() {
        return [this](double) {
            std::unique_lock lock(mutex);
            reached = true;
            cv.notify_all();
            // The limit keeps a test that never releases from hanging: after 20 seconds the pause
            // ends by itself.
            cv.wait_for(lock, std::chrono::seconds(20), [this] { return released; });
        };
    }
    // Gives up silently after 20 seconds; the result of the wait is dropped, so a run that never
    // pauses shows up only in later expectations.
    void waitReached() {
        std::unique_lock lock(mutex);
        cv.wait_for(lock, std::chrono::seconds(20), [this] { return reached; });
    }
    // released is not set back, so a run that pauses again after this passes straight through.
    void release() {
        std::lock_guard lock(mutex);
        released = true;
        cv.notify_all();
    }
};

// Builds a listing record in which pid, name and CPU time vary and the rest is fixed. The start
// ticks repeat the pid, so entry(300, "worker") gets startTicks 300 and the path
// /home/me/bin/worker, and two pids differ in their start too.
Platform::ProcessEntry entry(qint32 pid, QString name, double cpuSeconds = 0) {
    Platform::ProcessEntry e;
    e.pid = pid;
    e.ppid = 1;
    e.uid = 1000;
    e.user = "me";
    e.comm = name;
    e.path = "/home/me/bin/" + name;
    e.cpuSeconds = cpuSeconds;
    e.resident = 4096;
    e.startTicks = quint64(pid);
    e.startedAt = 1000.0;
    return e;
}

// A page over monitors of its own with a listing the test writes.
struct Rig {
    // Declared first so they are destroyed last: the monitors below hold sleep functions that
    // point into them.
    HeldPause procPause, netPause;
    // Tests address these by index: 1 is the editor, 2 the worker, until a test removes or
    // replaces entries.
    QList<Platform::ProcessEntry> listing{entry(1, "init"), entry(200, "editor"), entry(300, "worker")};
    // The samplers' clock, apart from the wall clock below. sample() moves only this one; a test
    // that needs ages to change moves now itself.
    double mono = 100;
    QDateTime now = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    // Must stand before settings, whose initializer builds its file path from this directory.
    QTemporaryDir dir;
    Settings settings{dir.filePath("settings.json")};
    QString selectText;
    // Calls the page asked to have made later, with their delay in milliseconds. Nothing runs them
    // until runDelayed().
    QList<std::pair<int, std::function<void()>>> delayed;
    std::unique_ptr<ProcessMonitor> procs;
    std::unique_ptr<AppNetworkMonitor> net;
    GPUClientMonitor gpu{
        GPUClientMonitor::Options{[] { return QList<GPUClient>{}; }, [] { return QList<GPUInfo>{}; }, {}}};
    std::unique_ptr<ProcessesPage> page;

    // A test may pass its own list function; without one the rig's listing is used. The lambdas
    // capture this, so a Rig must stay where it was built.
    Rig(std::function<std::optional<QList<Platform::ProcessEntry>>()> list = {}) {
        ProcessMonitor::Options po;
        // Copies the listing on each call, so an edit made by a test takes effect at the next
        // sample.
        po.list = list ? list : [this] { return std::optional(listing); };
        po.resources = [](const Platform::ProcessEntry&) { return std::nullopt; };
        po.monotonic = [this] { return mono; };
        po.sleep = procPause.fn();
        po.apps.entries = [] { return QList<Platform::DesktopEntry>{}; };
        po.apps.arguments = [](qint32) { return QStringList{"x"}; };
        procs = std::make_unique<ProcessMonitor>(po);
        AppNetworkMonitor::Options no;
        no.nettop = [] { return std::optional<QString>(""); };
        no.sleep = netPause.fn();
        net = std::make_unique<AppNetworkMonitor>(no);
        ProcessesPage::Options o;
        o.processes = procs.get();
        o.network = net.get();
        o.gpu = &gpu;
        o.settings = &settings;
        // The loader's answers are the same for each pid, so the panel's texts do not depend on
        // the machine running the test.
        o.loader.arguments = [](qint32) { return std::optional<QStringList>({"tool", "--x"}); };
        o.loader.nameOf = [](qint32) { return std::optional<QString>("init"); };
        o.loader.signature = [](const QString&) { return Signature{"No code signature", {}}; };
        o.loader.openFiles = [](qint32) { return OpenFiles{}; };
        o.loader.startTime = [](qint32) { return std::nullopt; };
        o.loginName = [] { return QStringLiteral("me"); };
        o.selectProcess = [this] { return selectText; };
        // Records instead of starting a timer, so a test can check the delay without waiting for
        // it.
        o.later = [this](int ms, std::function<void()> fn) { delayed.append({ms, std::move(fn)}); };
        o.now = [this] { return now; };
        // Comes last because the options carry raw pointers to the monitors and settings set up
        // above.
        page = std::make_unique<ProcessesPage>(o);
    }
    // The page goes first, while the samplers it points to still exist. The pauses are released
    // before the members are destroyed, so a parked run goes on at once rather than after its 20
    // second limit.
    ~Rig() {
        page.reset();
        procPause.release();
        netPause.release();
    }
    // Appearing starts the process sampler's run. Waiting for its pause before handling events
    // leaves the test as the only one sampling from here on. The network sampler's pause is not
    // waited for.
    void show() {
        page->appear();
        procPause.waitReached();
        QCoreApplication::processEvents();
    }
    // The clock moves before the sample reads it: the first call takes mono from 100 to 102.
    // Events are handled afterwards so that queued updates have reached the page when this
    // returns.
    void sample(double seconds = 2) {
        mono += seconds;
        procs->sample();
        QCoreApplication::processEvents();
    }
    // Each call is taken off the list before it runs, so one that schedules another is handled as
    // well. The delays are ignored.
    void runDelayed() {
        while (!delayed.isEmpty()) {
            auto [ms, fn] = delayed.takeFirst();
            fn();
        }
    }
};

// Keys come out in row order, so comparing the result checks the sorting as well as the contents.
QList<int> keysOf(KeyedListModel* m) {
    QList<int> out;
    for (int i = 0; i < m->rowCount(); ++i)
        out << m->data(m->index(i), KeyedListModel::KeyRole).toInt();
    return out;
}
} // namespace

TEST(ProcessesPage, HoldsEachSamplerOnlyWhereItsDataShows) {
    Rig rig;
    ProcessesPage& page = *rig.page;
    rig.show();
    EXPECT_EQ(rig.procs->observers(), 1);
    EXPECT_FALSE(page.networkHeld());
    page.setTab("All processes");
    EXPECT_FALSE(page.networkHeld()) << "the default columns have no network";
    page.toggleColumn("network");
    EXPECT_TRUE(page.networkHeld());
    EXPECT_EQ(rig.net->observers(), 1);
    page.setTab("Apps");
    EXPECT_FALSE(page.networkHeld());
    EXPECT_EQ(rig.net->observers(), 0);
    page.setTab("All processes");
    EXPECT_EQ(rig.net->observers(), 1);
    page.toggleColumn("network");
    EXPECT_EQ(rig.net->observers(), 0);
    page.setTab("Apps");
    // Turns the column back on while Apps is open: the column setting alone must not take the
    // hold.
    page.toggleColumn("network");
    EXPECT_FALSE(page.networkHeld()) << "not on the Apps tab";

    // GPU appears twice in a row because choosing the open tab again must not count a second hold.
    // The list also ends on GPU, so the disappear() below has a GPU hold to give up.
    for (const char* t : {"GPU", "Tree", "GPU", "GPU", "Recently ended", "GPU"}) {
        page.setTab(t);
        EXPECT_EQ(rig.gpu.observers(), QString(t) == "GPU" ? 1 : 0) << t;
    }
    page.disappear();
    EXPECT_EQ(rig.gpu.observers(), 0);
    EXPECT_EQ(rig.procs->observers(), 0);

    // Leaving while the count is already 0 keeps it at 0 and ends any run once more.
    rig.procs->release();
    const int generation = rig.procs->generation();
    page.appear();
    rig.procs->release(); // someone else let go of the page's hold
    const int after = rig.procs->generation();
    page.disappear();
    EXPECT_EQ(rig.procs->observers(), 0);
    // Exactly one step: disappear() still ends the run although the count was already 0, and does
    // so once.
    EXPECT_EQ(rig.procs->generation(), after + 1);
    EXPECT_GT(after, generation);
}

TEST(ProcessesPage, TabChangeClearsSelectionsAndSortButKeepsTheSearch) {
    Rig rig;
    ProcessesPage& page = *rig.page;
    rig.show();
    rig.sample();
    page.setTab("All processes");
    // Matches both "editor" and "worker", so the row selected below stays in the list.
    page.setSearch("e");
    page.headerClicked("name");
    // Selected by pid; the selection, like the name sort above, is there to be cleared by the tab
    // change.
    page.selectProcess(200);
    EXPECT_EQ(page.sortKey(), "name");
    ASSERT_TRUE(page.selectedRow());
    page.setTab("Tree");
    EXPECT_FALSE(page.selection());
    EXPECT_FALSE(page.groupSelection());
    EXPECT_EQ(page.sortKey(), "cpu");
    EXPECT_FALSE(page.sortAscending());
    EXPECT_EQ(page.search(), "e");
    EXPECT_EQ(rig.settings.string("processes.tab"), "Tree");

    // A stored tab naming no tab shows Apps and holds neither optional sampler.
    rig.settings.set("processes.tab", "Bogus");
    // The value was written to the settings directly, not through setTab(), so the page has to
    // fall back when it reads it.
    EXPECT_EQ(page.shownTab(), "Apps");
    EXPECT_FALSE(page.gpuHeld());
}

TEST(ProcessesPage, ListsFollowSamplesByIdentity) {
    Rig rig;
    ProcessesPage& page = *rig.page;
    rig.show();
    page.setTab("All processes");
    // The first click on this column sorts it descending, the second one further down turns it
    // round.
    page.headerClicked("pid"); // descending
    rig.sample();
    KeyedListModel* rows = static_cast<KeyedListModel*>(page.rowsModel());
    EXPECT_EQ(keysOf(rows), QList<int>({300, 200, 1}));

    // The spies are attached after the first sample, so filling the list is not counted.
    QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(rows, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(rows, &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
    rig.listing.removeAt(1);            // 200 ends
    rig.listing << entry(250, "fresh"); // 250 starts
    // Index 1 is the worker by now: removing the editor left init and worker, and the new entry
    // was appended after them.
    rig.listing[1].cpuSeconds += 1;     // 300 gets busy
    rig.sample();
    EXPECT_EQ(keysOf(rows), QList<int>({300, 250, 1}));
    // A reset would give the same keys but make views drop their state, so the signals are checked
    // as well as the result.
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_GE(changed.count(), 1);

    page.headerClicked("pid"); // ascending: every row moves, none is reinserted
    inserted.clear();
    removed.clear();
    EXPECT_EQ(keysOf(rows), QList<int>({1, 250, 300}));
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(removed.count(), 0);
    // Only a lower bound, since how many move signals a reversal takes is up to the model.
    EXPECT_GE(moved.count(), 1);
}

TEST(ProcessesPage, InspectorSeriesLoaderAndLaunchSelection) {
    Rig rig;
    ProcessesPage& page = *rig.page;
    // Upper case and only part of "worker": the launch text is matched without regard to case and
    // within the name.
    rig.selectText = "WORK";
    rig.show();
    rig.sample();
    ASSERT_EQ(rig.delayed.size(), 1);
    EXPECT_EQ(rig.delayed[0].first, 2000);
    rig.runDelayed();
    EXPECT_EQ(page.tab(), "All processes");
    EXPECT_EQ(page.selection(), std::optional<qint32>(300));

    // 95 samples are more than the series keeps, so its size shows the cap of 90.
    for (int i = 0; i < 95; ++i)
        rig.sample();
    EXPECT_EQ(page.selectedCpuHistory().values.size(), 90);
    page.selectProcess(1);
    // The series belongs to one selection: choosing another process starts it empty.
    EXPECT_TRUE(page.selectedCpuHistory().values.isEmpty());

    // The loader's two stages reach the panel.
    QSignalSpy loaded(&page.loader(), &ProcessDetailLoader::infoChanged);
    // The state is tested before each wait, since the signal may already have come. 50 waits of
    // 100 ms bound this at about 5 seconds, and waiting runs the event loop that delivers the
    // results.
    for (int i = 0; i < 50 && !page.loader().info().filesLoaded; ++i) {
        loaded.wait(100);
    }
    ASSERT_TRUE(page.loader().info().filesLoaded);
    const QVariantMap panel = page.processPanel();
    EXPECT_EQ(panel["facts"].toList()[1].toMap()["value"].toString(), "init (PID 1)");
    EXPECT_EQ(panel["command"].toString(), "tool --x");
    EXPECT_EQ(panel["emptyNote"].toString(), "No files or connections open right now.");

    // A launch text that names nothing changes nothing.
    Rig other;
    other.selectText = "nothing-like-it";
    other.show();
    other.sample();
    other.runDelayed();
    EXPECT_EQ(other.page->tab(), "Apps");
    EXPECT_FALSE(other.page->selection());
}

TEST(ProcessesPage, AppInspectorAndRevealOnlyWithAnIconPath) {
    Rig rig;
    ProcessesPage& page = *rig.page;
    rig.show();
    rig.sample();
    ASSERT_FALSE(rig.procs->groups().isEmpty());
    // Copied, so the id and name stay valid for the checks whatever later happens to the monitor's
    // groups.
    const AppGroup g = rig.procs->groups().first();
    page.selectGroup(g.id);
    EXPECT_EQ(page.groupPanel()["count"].toString(), "1 process");
    // The rig supplies no desktop entries, so the group has no icon path to reveal.
    EXPECT_FALSE(page.groupPanel()["canReveal"].toBool());
    // Only puts up the confirmation for the selected group. This test answers with Cancel alone,
    // because the listed pids are made up and do not name children of the test.
    page.requestQuit(true);
    EXPECT_EQ(page.confirmation()["title"].toString(), "Force quit " + g.name + "?");
    EXPECT_EQ(page.confirmation()["button"].toString(), "Force Quit");
    page.answerConfirmation(false);
    EXPECT_TRUE(page.confirmation().isEmpty());
    EXPECT_EQ(page.groupSelection(), std::optional(g.id)) << "Cancel changes nothing";
}

namespace {
// Returns 0 when the spawn fails, which callers assert against. The arguments are local arrays
// because posix_spawn takes pointers to non-const characters. The 120 seconds bound how long a
// child lives if a failed assertion skips its cleanup.
pid_t startChild() {
    pid_t pid = 0;
    char arg0[] = "sleep", arg1[] = "120";
    char* argv[] = {arg0, arg1, nullptr};
    if (posix_spawn(&pid, "/bin/sleep", nullptr, nullptr, argv, environ) != 0) return 0;
    return pid;
}

// Whether the child died of this signal within a few seconds (reaping it).
bool diedOf(pid_t pid, int sig) {
    for (int i = 0; i < 100; ++i) {
        int status = 0;
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFSIGNALED(status) && WTERMSIG(status) == sig;
        QThread::msleep(30);
    }
    return false;
}

// The child must not have been reaped yet. SIGKILL cannot be caught or ignored, so the blocking
// wait returns.
void endChild(pid_t pid) {
    ::kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}
} // namespace

TEST(ProcessesPage, QuitAChildBehindTheConfirmation) {
    for (bool force : {false, true}) {
        SCOPED_TRACE(force ? "Force Quit" : "Quit");
        const pid_t child = startChild();
        ASSERT_GT(child, 0);
        // Declared before the rig, whose list function refers to it, so it outlives the monitor.
        Platform::ProcessTable table;
        Rig rig([&table] { return table.list(); });
        ProcessesPage& page = *rig.page;
        rig.show();
        rig.sample();
        page.setTab("All processes");
        // The table holds the whole machine's processes; searching for the pid's digits narrows
        // the list to the child's row.
        page.setSearch(QString::number(child));
        KeyedListModel* rows = static_cast<KeyedListModel*>(page.rowsModel());
        ASSERT_EQ(keysOf(rows), QList<int>({int(child)}));
        page.selectProcess(child);

        // Cancel leaves it running.
        page.requestQuit(force);
        EXPECT_EQ(page.confirmation()["title"].toString(),
                  QString(force ? "Force quit" : "Quit") + " sleep?");
        EXPECT_EQ(page.confirmation()["detail"].toString(), "Unsaved work may be lost.");
        page.answerConfirmation(false);
        // Signal 0 sends nothing and only checks that the pid exists.
        EXPECT_EQ(::kill(child, 0), 0);

        // Cancel discarded the confirmation, so quitting has to be requested anew.
        page.requestQuit(force);
        page.answerConfirmation(true);
        EXPECT_TRUE(page.message().isEmpty()) << page.message().toStdString();
        // Also reaps the child. Until then it would remain in the process table as a zombie, so
        // this has to come before the sample that expects its row to be gone.
        EXPECT_TRUE(diedOf(child, force ? SIGKILL : SIGTERM));
        rig.sample();
        EXPECT_FALSE(page.selectedRow());
        EXPECT_TRUE(page.processPanel().isEmpty()) << "the inspector closes with the next sample";
    }
}

TEST(ProcessesPage, AChildWhoseStartChangedIsNotSignalled) {
    const pid_t child = startChild();
    ASSERT_GT(child, 0);
    Platform::ProcessTable table;
    Rig rig([&table, child]() -> std::optional<QList<Platform::ProcessEntry>> {
        auto list = table.list();
        if (list)
            for (auto& e : *list)
                if (e.pid == child) e.startTicks += 7;
        return list;
    });
    ProcessesPage& page = *rig.page;
    rig.show();
    rig.sample();
    page.selectProcess(child);
    ASSERT_TRUE(page.selectedRow());
    page.requestQuit(false);
    page.answerConfirmation(true);
    EXPECT_EQ(page.message(), "Couldn't quit “sleep”.");
    EXPECT_EQ(page.selection(), std::optional<qint32>(child)) << "a failed quit keeps the inspector";
    // Gives a signal sent by mistake time to take effect before the check.
    QThread::msleep(100);
    int status = 0;
    // 0 from a WNOHANG wait means the child has not ended. It is therefore not reaped, and
    // endChild() below can still wait for it.
    EXPECT_EQ(waitpid(child, &status, WNOHANG), 0) << "still running";
    page.dismissMessage();
    EXPECT_TRUE(page.message().isEmpty());
    endChild(child);
}

// A tick hands the views a new column menu or GPU cards only when they read differently, so the
// menu's items are not rebuilt every two seconds.
TEST(ProcessesPage, MenusTextsAndPanelsAreHandedOnOnlyWhenTheyChange) {
    Rig rig;
    ProcessesPage& page = *rig.page;
    rig.show();
    page.setTab("All processes");
    rig.sample();
    // Attached after the tab change and a first sample, so only what later ticks cause is counted.
    QSignalSpy menu(&page, &ProcessesPage::columnMenuChanged);
    QSignalSpy cards(&page, &ProcessesPage::gpuCardsChanged);
    QSignalSpy derived(&page, &ProcessesPage::derivedChanged);
    QSignalSpy panels(&page, &ProcessesPage::panelChanged);
    QSignalSpy lists(&page, &ProcessesPage::listsUpdated);
    const QVariantList before = page.columnMenu();
    // The editor's CPU time grows, so the samples do bring new data; the counts of 0 below are not
    // due to an unchanged listing.
    rig.listing[1].cpuSeconds += 1;
    rig.sample();
    rig.sample();
    EXPECT_EQ(menu.count(), 0);
    EXPECT_EQ(cards.count(), 0);
    EXPECT_EQ(derived.count(), 0);
    EXPECT_EQ(panels.count(), 0); // nothing selected
    // One update for each of the two samples: the lists follow every tick, unlike the menu and the
    // cards.
    EXPECT_EQ(lists.count(), 2);
    EXPECT_EQ(page.columnMenu(), before);

    // A process that starts changes the subtitle's count; a selection's panel follows each sample.
    const QString subtitle = page.subtitle();
    rig.listing << entry(400, "fresh");
    rig.sample();
    EXPECT_EQ(derived.count(), 1);
    EXPECT_NE(page.subtitle(), subtitle);
    page.selectProcess(300);
    // Drops what the selection itself emitted, so the count below comes from the sample and the
    // loader.
    panels.clear();
    rig.sample(); // the CPU series grows (and the details load, in their own time)
    EXPECT_GE(panels.count(), 1);
    EXPECT_EQ(page.processPanel().value("pid").toInt(), 300);

    page.toggleColumn("threads");
    EXPECT_EQ(menu.count(), 1);
    EXPECT_NE(page.columnMenu(), before);
}

// The Recently ended list holds what ended while it was watched, whichever tab was open then.
TEST(ProcessesPage, RecentlyEndedHoldsWhatEndedUnderAnyTab) {
    for (const char* openWhileEnding : {"Recently ended", "Apps", "All processes"}) {
        Rig rig;
        ProcessesPage& page = *rig.page;
        rig.show();
        page.setTab(openWhileEnding);
        // The processes must be seen alive in one sample before they go missing from the next;
        // that difference is what marks them as ended.
        rig.sample();
        rig.listing = {entry(1, "init")}; // the editor and the worker end
        rig.sample();
        page.setTab("Recently ended");
        auto* ended = static_cast<KeyedListModel*>(page.endedModel());
        QStringList names;
        for (int i = 0; i < ended->rowCount(); ++i)
            names << ended->data(ended->index(i), KeyedListModel::ItemRole).toMap().value("name").toString();
        // Sorted because both end in the same sample and their order is not under test.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, QStringList({"editor", "worker"})) << openWhileEnding;
    }
}

// The search field above the tabs narrows the Recently ended list by name as it does the others.
TEST(ProcessesPage, TheSearchNarrowsRecentlyEnded) {
    Rig rig;
    ProcessesPage& page = *rig.page;
    rig.show();
    page.setTab("Recently ended");
    rig.sample();
    rig.listing = {entry(1, "init")}; // the editor and the worker end
    rig.sample();
    auto* ended = static_cast<KeyedListModel*>(page.endedModel());
    // Reads the model anew at each call, so it shows the list as the latest search left it.
    const auto names = [&] {
        QStringList out;
        for (int i = 0; i < ended->rowCount(); ++i)
            out << ended->data(ended->index(i), KeyedListModel::ItemRole).toMap().value("name").toString();
        std::sort(out.begin(), out.end());
        return out;
    };
    ASSERT_EQ(names(), QStringList({"editor", "worker"}));
    // "EDIT" finds the editor regardless of case, "nothing" hides both, and the last case brings
    // both back, so filtering must not discard entries. No sample is taken in between: setSearch()
    // has to update the list by itself.
    const struct {
        const char* search;
        QStringList shown;
    } cases[] = {{"EDIT", {"editor"}}, {"nothing", {}}, {"", {"editor", "worker"}}};
    for (const auto& c : cases) {
        page.setSearch(c.search);
        EXPECT_EQ(names(), c.shown) << c.search;
    }
}

// A parent that sleeps and its busy workers, started in the same second, read the same start age
// at every sample: a row whose record stands still is redrawn when its age reads differently.
TEST(ProcessesPage, StartAgesReadTheSameForEveryRow) {
    Rig rig;
    // Puts each start 50 seconds before the rig's wall clock, in place of entry()'s fixed value,
    // which reads "just now".
    for (auto& e : rig.listing)
        e.startedAt = double(rig.now.toSecsSinceEpoch()) - 50;
    ProcessesPage& page = *rig.page;
    rig.show();
    page.setTab("All processes");
    rig.sample();
    KeyedListModel* rows = static_cast<KeyedListModel*>(page.rowsModel());
    auto ages = [&] {
        QStringList out;
        for (int i = 0; i < rows->rowCount(); ++i)
            out << rows->data(rows->index(i), KeyedListModel::ItemRole).toMap().value("started").toString();
        return out;
    };
    EXPECT_EQ(ages(), QStringList({"just now", "just now", "just now"}));
    QSet<int> announced;
    // One signal may cover a range of rows, so each range is spread out into keys. The test then
    // does not depend on how the model groups its updates.
    QObject::connect(rows, &QAbstractItemModel::dataChanged, [&](const QModelIndex& a, const QModelIndex& b) {
        for (int i = a.row(); i <= b.row(); ++i)
            announced.insert(rows->data(rows->index(i), KeyedListModel::KeyRole).toInt());
    });
    // Moved by hand because sample() leaves the wall clock alone. 50 + 20 = 70 seconds passes the
    // minute, so all three texts change.
    rig.now = rig.now.addSecs(20);  // 70 seconds after they started
    rig.listing[2].cpuSeconds += 1; // only the worker works
    rig.sample();
    EXPECT_EQ(ages(), QStringList({"1 min ago", "1 min ago", "1 min ago"}));
    EXPECT_EQ(announced, QSet<int>({1, 200, 300})) << "the sleeping rows are redrawn too";
    announced.clear();
    // 72 seconds still reads "1 min ago", so only the worker, whose CPU time grows, has something
    // to redraw.
    rig.now = rig.now.addSecs(2);
    rig.listing[2].cpuSeconds += 1;
    rig.sample();
    EXPECT_EQ(announced, QSet<int>({300})) << "an age that reads the same redraws nothing";
}

// A program's name is a file name: in every list, the inspector's title, its Path line and the
// quit confirmation it reads as the helper shows it, one line that cannot pass for another.
TEST(ProcessesPage, NamesAndPathsReadAsTheHelperShowsThem) {
    // Names are given as bytes because not all of them are valid UTF-8. One literal is split in
    // two because a \x escape takes in all hex digits that follow, and the "e" of "exe" would
    // become part of it.
    const struct {
        QByteArray name;
        QString shown;
    } names[] = {
        {"two\nlines", "two\\nlines"},
        {"rtl\xe2\x80\xae"
         "exe.txt",
         "rtl\\u202Eexe.txt"},
        {"bad\xff", "bad\\xFF"},
        {"cafe\xcc\x81", "cafe\\u0301"},
        {"nel\xc2\x85", "nel\\u0085"},
        {"trailing ", "trailing\\x20"},
    };
    Rig rig;
    // Gives the names the pids 400 to 405, so the index in the table finds the row again as 400 +
    // i.
    for (int i = 0; i < int(std::size(names)); ++i)
        rig.listing << entry(400 + i, FileName::fromBytes(names[i].name));
    ProcessesPage& page = *rig.page;
    rig.show();
    page.setTab("All processes");
    rig.sample();
    auto* rows = static_cast<KeyedListModel*>(page.rowsModel());
    // Keyed by pid, so the comparison does not depend on the sort order; a missing row yields an
    // empty name and fails.
    QMap<int, QString> listed;
    for (int r = 0; r < rows->rowCount(); ++r)
        listed[rows->get(r)["pid"].toInt()] = rows->get(r)["name"].toString();
    page.setTab("Tree");
    rig.sample();
    auto* tree = static_cast<KeyedListModel*>(page.treeModel());
    QMap<int, QString> inTree;
    for (int r = 0; r < tree->rowCount(); ++r)
        inTree[tree->get(r)["pid"].toInt()] = tree->get(r)["name"].toString();
    page.setTab("All processes");
    for (int i = 0; i < int(std::size(names)); ++i) {
        SCOPED_TRACE(names[i].shown.toStdString());
        EXPECT_EQ(listed.value(400 + i), names[i].shown);
        EXPECT_EQ(inTree.value(400 + i), names[i].shown);
        page.selectProcess(400 + i);
        rig.sample();
        const QVariantMap panel = page.processPanel();
        EXPECT_EQ(panel["name"].toString(), names[i].shown);
        // Stays empty when the panel has no Path fact, which makes the comparison below fail.
        QString path;
        for (const QVariant& f : panel["facts"].toList())
            if (f.toMap()["key"].toString() == "Path") path = f.toMap()["value"].toString();
        EXPECT_EQ(path, "/home/me/bin/" + names[i].shown);
        // Called directly rather than through requestQuit(), so no confirmation is left open for
        // these made-up pids.
        EXPECT_EQ(ProcessInspector::confirmTitle(FileName::fromBytes(names[i].name), false),
                  "Quit " + names[i].shown + "?");
    }
}
