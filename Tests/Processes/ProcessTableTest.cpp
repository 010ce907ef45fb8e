// The process table read from a /proc fixture, the desktop entries of a fixture folder, and
// which processes those entries claim: units of each form, programs outside units and every
// kind of entry that claims nothing.
#include "Core/Processes/AppResolver.h"
#include "Core/Processes/ProcessMonitor.h"
#include "Platform/Kernel/LinuxProcesses.h"
#include "Tests/Support/Fixtures.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <fcntl.h>
#include <sys/stat.h>

namespace {
Platform::ProcessEntry byPid(const QList<Platform::ProcessEntry>& list, qint32 pid) {
    for (const auto& e : list)
        if (e.pid == pid) return e;
    ADD_FAILURE() << "no pid " << pid;
    return {};
}

QList<Platform::DesktopEntry> fixtureEntries() {
    return Platform::desktopEntries({fixture("processes/applications")});
}

AppResolver::Options fixtureApps(const QString& root) {
    AppResolver::Options o;
    o.entries = fixtureEntries;
    o.arguments = [root](qint32 pid) {
        QStringList argv;
        for (const QByteArray& a : Platform::commandLine(root, pid).split('\0'))
            if (!a.isEmpty()) argv << QString::fromUtf8(a);
        return argv;
    };
    return o;
}

// A sampler of the fixture tree at `root` (read again at each sample), the user 1000's, its
// monotonic clock the test's.
ProcessMonitor::Options monitorOn(const QString& root, double& mono) {
    ProcessMonitor::Options o;
    o.list = [&root] { return Platform::ProcessTable(root).list(); };
    o.apps = fixtureApps(root);
    o.monotonic = [&mono] { return mono; };
    o.ownUid = 1000;
    return o;
}

// Two samples two seconds apart: the second one publishes.
void sampleTwice(ProcessMonitor& m, double& mono) {
    m.sample();
    mono += 2;
    m.sample();
    QCoreApplication::processEvents();
}
} // namespace

TEST(ProcessTableTest, ReadsEveryProcessOfTheTree) {
    Platform::ProcessTable table(fixture("processes/proc"));
    const auto list = table.list();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 19); // "self" and "notapid" are no processes

    const auto odd = byPid(*list, 100);
    EXPECT_EQ(odd.comm, "a) (b"); // split after the last ")"
    EXPECT_EQ(odd.ppid, 1);
    EXPECT_DOUBLE_EQ(odd.cpuSeconds, 0.5);
    EXPECT_EQ(odd.threads, 4);
    EXPECT_DOUBLE_EQ(odd.resident, 400 * 1024.0);                                      // VmRSS
    EXPECT_DOUBLE_EQ(byPid(*list, 2).resident, 100.0 * double(sysconf(_SC_PAGESIZE))); // stat's rss
    EXPECT_DOUBLE_EQ(*odd.startedAt, 1'700'000'000 + 25000.0 / double(sysconf(_SC_CLK_TCK)));
    EXPECT_EQ(odd.uid, 1000);
    EXPECT_EQ(odd.path, "/usr/bin/weird");

    const auto kthread = byPid(*list, 2);
    EXPECT_TRUE(kthread.kernelThread);
    EXPECT_EQ(kthread.path, "kthreadd");
    EXPECT_EQ(kthread.user, "root");
    EXPECT_EQ(byPid(*list, 77).path, "kworker/0:1-events");

    EXPECT_EQ(byPid(*list, 200).path, "/opt/tool/longprogramname-x"); // argv[0] named like it
    EXPECT_EQ(byPid(*list, 201).path, "relative");                    // not absolute: the name
    EXPECT_EQ(byPid(*list, 300).path, "/usr/bin/gone");               // " (deleted)" dropped
    EXPECT_EQ(byPid(*list, 420).cgroup.section('/', -1), "app-example\\x2dchat.slice");

    const QString root = fixture("processes/proc");
    EXPECT_EQ(Platform::diskBytes(root, 100), 4096u + 8192u);
    EXPECT_EQ(Platform::diskBytes(root, 300), std::nullopt);
    EXPECT_EQ(Platform::processStart(root, 100)->ticks, 25000u);
    EXPECT_FALSE(Platform::processStart(root, 999));
    EXPECT_FALSE(Platform::ProcessTable(fixture("processes/nothing-here")).list());
}

TEST(ProcessTableTest, NamesTheUnitsAppsRunIn) {
    struct Case {
        const char* unit;
        QStringList ids;
    };
    const Case cases[] = {
        {"/u/app.slice/app-gnome-org.example.Editor-1234.scope",
         {"gnome-org.example.Editor", "org.example.Editor"}},
        {"/u/app.slice/app-firefox-99.scope", {"firefox"}},
        {"/u/app.slice/app-org.example.Viewer@5.service", {"org.example.Viewer"}},
        {"/u/app.slice/app-gnome-org.example.Notes.service",
         {"gnome-org.example.Notes", "org.example.Notes"}},
        {"/u/app.slice/app-example\\x2dchat.slice", {"example-chat"}},
        {"/u/app.slice/app-flatpak-org.example.Paint-4242.scope",
         {"flatpak-org.example.Paint", "org.example.Paint"}},
        {"/u/app.slice/app-firefox.scope", {}}, // a scope without its number
        {"/u/app.slice/vte-spawn-1.scope", {}},
        {"/init.scope", {}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppResolver::unitIds(c.unit), c.ids) << c.unit;
}

TEST(ProcessTableTest, ReadsDesktopEntries) {
    const auto entries = fixtureEntries();
    ASSERT_EQ(entries.size(), 8);
    for (const auto& e : entries) {
        if (e.id == "org.example.Editor") {
            EXPECT_EQ(e.name, "Example Editor");
            EXPECT_EQ(e.icon, "accessories-text-editor");
            EXPECT_EQ(e.program, "/usr/bin/head");
            EXPECT_TRUE(e.fixedArgs.isEmpty()); // stops at the field code
            EXPECT_TRUE(e.shown);
        }
        if (e.id == "rmlint-gui") {
            EXPECT_EQ(e.fixedArgs, QStringList{"--gui"});
        }
        if (e.id == "hidden" || e.id == "nodisplay" || e.id == "terminal") {
            EXPECT_FALSE(e.shown) << e.id.toStdString();
        }
    }
}

TEST(ProcessTableTest, EntriesClaimTheirProcesses) {
    const QString root = fixture("processes/proc");
    const auto list = *Platform::ProcessTable(root).list();
    AppResolver apps(fixtureApps(root));
    const auto claims = apps.resolve(list);
    const QString dir = fixture("processes/applications") + "/";
    auto bundle = [&](qint32 pid) { return claims.value(pid).bundle; };

    // A unit: the process running the entry's program is its main one, the others' responsible.
    EXPECT_EQ(bundle(400), dir + "org.example.Editor.desktop");
    EXPECT_EQ(bundle(401), std::nullopt);
    EXPECT_EQ(claims.value(401).responsible, 400);
    // A service whose main process is a wrapper: the entry's program still leads.
    EXPECT_EQ(bundle(411), dir + "org.example.Viewer.desktop");
    EXPECT_EQ(claims.value(410).responsible, 411);
    // A slice, named with an escaped dash, whose only process does not run the program.
    EXPECT_EQ(bundle(420), dir + "example-chat.desktop");
    // Outside units: the fixed arguments must follow the program.
    EXPECT_EQ(bundle(430), dir + "rmlint-gui.desktop");
    EXPECT_EQ(bundle(431), std::nullopt);
    // Hidden, not displayed, terminal and interpreter entries claim nothing.
    for (qint32 pid : {440, 441, 442, 443, 100, 1})
        EXPECT_EQ(bundle(pid), std::nullopt) << pid;
    EXPECT_TRUE(AppResolver::isLauncher("/usr/bin/python3.11"));
    EXPECT_FALSE(AppResolver::isLauncher("/usr/bin/rmlint"));
}

// An entry installed while the app runs claims its processes from the next sample on; until a
// folder changes the entries are not read again.
TEST(ProcessTableTest, EntriesAreReadAgainOnlyWhenTheirFoldersChange) {
    QTemporaryDir home;
    const QString apps = home.path() + "/applications", sub = apps + "/vendor";
    ASSERT_TRUE(QDir().mkpath(sub));
    // Folders made long ago: whatever lands in them now gives them a new time.
    const timespec old[2] = {{1'600'000'000, 0}, {1'600'000'000, 0}};
    for (const QString& d : {apps, sub})
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(d).constData(), old, 0), 0);

    const QString root = fixture("processes/proc");
    const auto list = *Platform::ProcessTable(root).list();
    AppResolver::Options o = fixtureApps(root);
    int reads = 0;
    o.entries = [&] {
        ++reads;
        return Platform::desktopEntries({apps});
    };
    o.stamp = [&] { return Platform::applicationDirsStamp({apps}); };
    AppResolver resolver(o);
    EXPECT_EQ(resolver.resolve(list).value(400).bundle, std::nullopt);
    resolver.resolve(list);
    EXPECT_EQ(reads, 1);

    const QString editor = apps + "/org.example.Editor.desktop";
    ASSERT_TRUE(QFile::copy(fixture("processes/applications/org.example.Editor.desktop"), editor));
    EXPECT_EQ(resolver.resolve(list).value(400).bundle, editor);
    EXPECT_EQ(reads, 2);

    // An entry in a sub-folder changes that folder only.
    const QByteArray before = Platform::applicationDirsStamp({apps});
    ASSERT_TRUE(QFile::copy(fixture("processes/applications/org.example.Viewer.desktop"),
                            sub + "/org.example.Viewer.desktop"));
    EXPECT_NE(Platform::applicationDirsStamp({apps}), before);
}

TEST(ProcessTableTest, SamplesTheTreeIntoRowsAndApps) {
    QString root = fixture("processes/proc");
    double mono = 0;
    ProcessMonitor::Options o = monitorOn(root, mono);
    o.clock = [] { return QDateTime::fromSecsSinceEpoch(1'700'100'000); };
    o.resources = [&root](const Platform::ProcessEntry& e) -> std::optional<ProcessMonitor::Resources> {
        const auto d = Platform::diskBytes(root, e.pid);
        if (!d) return std::nullopt;
        return ProcessMonitor::Resources{0, *d, 0};
    };
    ProcessMonitor m(o);
    sampleTwice(m, mono);
    ASSERT_EQ(m.rows().size(), 19);
    const QString dir = fixture("processes/applications") + "/";
    for (const ProcessRow& r : m.rows()) {
        if (r.pid == 400) {
            EXPECT_EQ(r.name, "Example Editor");
            EXPECT_EQ(r.kind, ProcessKind::app);
        }
        if (r.pid == 401) {
            EXPECT_EQ(r.name, "helper");
        }
        if (r.pid == 300) {
            EXPECT_EQ(r.power, 0); // no disk figure, no energy seen: the CPU percent
        }
        if (r.pid == 450) {
            EXPECT_EQ(r.kind, ProcessKind::system);
        }
    }
    bool editor = false;
    for (const AppGroup& g : m.groups()) {
        if (g.id != dir + "org.example.Editor.desktop") continue;
        editor = true;
        EXPECT_EQ(g.name, "Example Editor");
        EXPECT_EQ(g.mainPid, 400);
        EXPECT_EQ(g.processes.size(), 2);
    }
    EXPECT_TRUE(editor);

    // The same pid with a later start is another process: the old one ended.
    root = fixture("processes/proc-later");
    mono = 4;
    m.sample();
    QCoreApplication::processEvents();
    bool oldEnded = false;
    for (const EndedProcess& e : m.recentlyEnded())
        if (e.pid == 100) oldEnded = e.name == "weird";
    EXPECT_TRUE(oldEnded);
    for (const ProcessRow& r : m.rows())
        if (r.pid == 100) {
            EXPECT_EQ(r.cpu, 0); // no baseline inherited from the old process
        }
}

// A process on the user's terminal is read with the terminal and whose login it descends from,
// and the sampler counts it as the user's own: their program from the system's folders, and one
// run as root with sudo. Every start counts from the boot time read once, so a later reading of
// the kernel's boot time moves no start.
TEST(ProcessTableTest, TerminalLoginAndStartsFromOneBootTime) {
    QTemporaryDir dir;
    const QString root = dir.filePath("proc");
    ASSERT_TRUE(copyFixtureTree(fixture("processes/proc"), root));
    auto edit = [&](const QString& rel, const QByteArray& from, const QByteArray& to) {
        QFile f(root + "/" + rel);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray text = f.readAll();
        f.close();
        ASSERT_TRUE(text.contains(from)) << rel.toStdString();
        text.replace(from, to);
        ASSERT_TRUE(writeFixture(root + "/" + rel, text));
    };
    // The user's script run with sudo: root, on the user's terminal pts/0, their login.
    ASSERT_TRUE(copyFixtureTree(root + "/100", root + "/460"));
    ASSERT_TRUE(QFile::remove(root + "/460/exe"));
    ASSERT_TRUE(QFile::link("/home/me/bin/backup", root + "/460/exe"));
    ASSERT_TRUE(
        writeFixture(root + "/460/stat",
                     "460 (backup) S 1 460 460 34816 460 4194560 0 0 0 0 0 0 0 0 20 0 "
                     "1 0 36000 1000000 100 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"));
    edit("460/status", "Uid:\t1000\t1000\t1000\t1000", "Uid:\t0\t0\t0\t0");
    ASSERT_TRUE(writeFixture(root + "/460/loginuid", "1000"));
    // A program of /usr/bin without a desktop entry, on the same terminal.
    edit("100/stat", " 100 100 0 -1 ", " 100 100 34816 100 ");
    ASSERT_TRUE(writeFixture(root + "/100/loginuid", "1000"));
    // A daemon's getty on a console nobody logged in to.
    edit("450/stat", " 450 450 0 -1 ", " 450 450 1025 450 ");
    ASSERT_TRUE(writeFixture(root + "/450/loginuid", "4294967295"));

    Platform::ProcessTable table(root);
    const auto list = table.list();
    ASSERT_TRUE(list);
    EXPECT_TRUE(byPid(*list, 100).terminal);
    EXPECT_EQ(byPid(*list, 100).loginUid, std::optional<qint64>(1000));
    EXPECT_EQ(byPid(*list, 460).uid, 0);
    EXPECT_EQ(byPid(*list, 460).loginUid, std::optional<qint64>(1000));
    EXPECT_TRUE(byPid(*list, 450).terminal);
    EXPECT_FALSE(byPid(*list, 450).loginUid) << "an unset login is none";
    EXPECT_FALSE(byPid(*list, 400).terminal);
    EXPECT_FALSE(byPid(*list, 400).loginUid);

    edit("stat", "btime 1700000000", "btime 1700000007");
    const auto later = table.list();
    ASSERT_TRUE(later);
    for (const Platform::ProcessEntry& e : *later)
        if (e.pid == 100 || e.pid == 460) {
            EXPECT_EQ(e.startedAt, byPid(*list, e.pid).startedAt) << e.pid;
        }

    double mono = 0;
    ProcessMonitor m(monitorOn(root, mono));
    sampleTwice(m, mono);
    QHash<qint32, ProcessKind> kinds;
    for (const ProcessRow& r : m.rows())
        kinds.insert(r.pid, r.kind);
    EXPECT_EQ(kinds.value(100), ProcessKind::background) << "the user's own program from their terminal";
    EXPECT_EQ(kinds.value(460), ProcessKind::otherUser) << "run as root from the user's terminal";
    EXPECT_EQ(kinds.value(450), ProcessKind::system);
    EXPECT_EQ(kinds.value(300), ProcessKind::system) << "off a terminal, /usr/bin is the system's";
}
