// The startup list over a fixture home and /etc: which files count, what each says about its
// job, the service manager's answers folded in, and switching through the fake tools only.
#include "Core/SystemTools/StartupItems.h"
#include "Core/SystemTools/ExecLine.h"
#include "Core/SystemTools/StartupFiles.h"
#include "Tests/Support/Fifos.h"
#include "Tests/Support/HistoryFixtures.h"
#include "Tests/Support/QtPrint.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
using S = StartupItem::Scope;

// One command the loader or the switch asked for, kept in order so that a test can check the
// sequence.
struct Call {
    QString path;
    QStringList args;
};

// A throwaway machine: folders under one temporary directory and fake tools that record what they
// are asked. The directory must stay the first member, because the paths after it are built from
// dir.path() and members are initialised in the order they are declared.
struct Machine {
    QTemporaryDir dir;
    QString home = dir.path() + "/home", etc = dir.path() + "/etc", dpkg = dir.path() + "/dpkg",
            proc = dir.path() + "/proc";
    QHash<QString, QString> answers; // joined arguments → output
    QList<Call> calls;
    // What each exitCode call answers: 0 stands for success, and a test sets another value to have
    // the tool refuse.
    int exitStatus = 0;
    QList<std::pair<QString, QStringList>> adminRuns;
    bool adminAnswer = true;

    Machine() {
        for (const QString& d :
             {home + "/.config/autostart", home + "/.config/systemd/user", etc + "/xdg/autostart",
              etc + "/systemd/user", etc + "/systemd/system", dpkg, proc})
            QDir().mkpath(d);
        // The two names differ on purpose: the vendor expected for packaged items is "Fixture
        // Linux", so the test can tell NAME from PRETTY_NAME.
        writeFixture(etc + "/os-release", "PRETTY_NAME=\"Fixture 1\"\nNAME=\"Fixture Linux\"\n");
    }
    // ASSERT_TRUE needs a void function and returns just from this helper. A failed write is
    // recorded as a failure, but the calling test runs on.
    void put(const QString& path, const QByteArray& text) {
        ASSERT_TRUE(writeFixture(path, text)) << path.toStdString();
    }
    // The lambdas hold this Machine by pointer, so it must outlive the options and must not be
    // moved. Answers or statuses changed later are seen by options handed out earlier.
    StartupItems::Options options() {
        StartupItems::Options o;
        o.home = home;
        o.etcRoot = etc;
        o.dpkgInfo = dpkg;
        o.procRoot = proc;
        o.run = [this](const QString& path, const QStringList& args) {
            calls.append({path, args});
            ShellResult r;
            r.started = true;
            r.exitCode = 0;
            // The arguments are joined by single spaces and must match a key exactly. A command
            // without an answer succeeds with empty output, which differs from a tool that did not
            // start.
            r.output = answers.value(args.join(' '));
            return r;
        };
        o.exitCode = [this](const QString& path, const QStringList& args) {
            calls.append({path, args});
            return exitStatus;
        };
        o.runAsAdmin = [this](const QString& script, const QStringList& params) {
            adminRuns.append({script, params});
            return adminAnswer;
        };
        return o;
    }
};

// Gives the first item with the label, or null. The pointer leads into the list passed in, so the
// list must outlive it; with a temporary list it is good just until the end of the full
// expression.
const StartupItem* find(const QList<StartupItem>& items, const QString& label) {
    for (const StartupItem& i : items)
        if (i.label == label) return &i;
    return nullptr;
}
} // namespace

TEST(ExecLine, SplitsBothQuotingStyles) {
    // The flag picks the parser: true for the Exec line of a desktop entry, false for ExecStart of
    // a systemd unit.
    struct Case {
        bool desktop;
        QString line;
        QStringList want;
    };
    // In desktop lines a field code such as %U vanishes as a word, "--file=%f" keeps "--file=",
    // and %% becomes one percent sign. In systemd lines the leading marks "-", "!!" and "+" are
    // dropped from the program. An "@" among them makes the second word the process's own name, so
    // "helper-name" is left out of the arguments, and \x41 turns into "A".
    const QList<Case> cases = {
        {true, "/usr/bin/app --flag %U", {"/usr/bin/app", "--flag"}},
        {true, R"("/opt/My App/run" "say \"hi\"" 100%%)", {"/opt/My App/run", "say \"hi\"", "100%"}},
        {true, "app --file=%f", {"app", "--file="}},
        {true, "", {}},
        {false, "-/usr/bin/daemon --opt 'a b' \"c\\\"d\"", {"/usr/bin/daemon", "--opt", "a b", "c\"d"}},
        {false, "!!@/usr/lib/x/helper helper-name --x", {"/usr/lib/x/helper", "--x"}},
        {false, "+/bin/sh -c \"echo \\x41\"", {"/bin/sh", "-c", "echo A"}},
    };
    for (const Case& c : cases) {
        const QStringList got =
            c.desktop ? ExecLine::splitDesktopExec(c.line) : ExecLine::splitSystemdExec(c.line);
        EXPECT_EQ(got, c.want) << c.line.toStdString();
    }
}

TEST(StartupItems, ReadsTheFoldersWithTheirRules) {
    Machine m;
    const QString ua = m.home + "/.config/autostart/", uu = m.home + "/.config/systemd/user/";
    const QString ea = m.etc + "/xdg/autostart/", es = m.etc + "/systemd/system/";
    m.put(ua + "net.example.tool.desktop",
          "[Desktop Entry]\nType=Application\nExec=/opt/tool/bin/tool --tray %U\n");
    m.put(ua + "Foo.DESKTOP", "[Desktop Entry]\nExec=/bin/foo\n");                  // wrong case: ignored
    m.put(ua + "broken.desktop", "not an entry\n");                                 // no entry group: skipped
    // Without an Exec line the entry is still listed, with an empty program, and its label serves
    // as vendor and in the explanation.
    m.put(ua + "agent.desktop", "[Desktop Entry]\nType=Application\nName=Agent\n"); // no Exec
    // Restart=always is what makes keepAlive true here, and the [Install] section asks for a start
    // at login. Both stay true though the service manager reports the unit as disabled.
    m.put(uu + "com.adobe.acc.installer.service", "[Service]\nExecStart=/opt/adobe/acc\nRestart=always\n"
                                                  "[Install]\nWantedBy=default.target\n");
    m.put(uu + "x.service.bak", "[Service]\nExecStart=/bin/x\n");
    m.put(ea + "shared.desktop", "[Desktop Entry]\nExec=shared-thing\n");
    m.put(ua + "shared.desktop", "[Desktop Entry]\nExec=shared-thing\nHidden=true\n"); // its override
    // This entry is switched off by its own key, while "shared" is switched off by a second file
    // in the user's folder; both must end up disabled.
    m.put(ea + "com.x.desktop", "[Desktop Entry]\nExec=/usr/bin/x\nX-GNOME-Autostart-enabled=false\n");
    m.put(es + "owned.service",
          "[Service]\nExecStart=/usr/sbin/owned\n[Install]\nWantedBy=multi-user.target\n");
    m.put(es + "stopped.service", "[Service]\nExecStart=/usr/sbin/stopped\nRestart=no\n");
    m.put(es + "absent.service", "[Service]\nExecStart=/usr/sbin/absent\n");
    // The alias resolves to a unit already in the folder. It must add no item, and its name must
    // be missing from the show command as well.
    ASSERT_TRUE(QFile::link(es + "owned.service", es + "alias.service"));
    // Ownership goes by the full path in a package list, here one list naming a unit and an
    // autostart entry. Both paths carry the fixture's etc prefix, as the loader is given that
    // root.
    m.put(m.dpkg + "/owned.list", (es + "owned.service\n" + ea + "com.x.desktop\n").toUtf8());

    // The second column is the unit's state and decides: "disabled" switches the item off even
    // though the third column, the preset, says "enabled".
    m.answers["--user list-unit-files --type=service --plain --no-legend"] =
        "com.adobe.acc.installer.service disabled enabled\n";
    // "masked" counts as disabled and "static" does not, as the checks on "stopped" and "absent"
    // show.
    m.answers["list-unit-files --type=service --plain --no-legend"] =
        "owned.service enabled enabled\nstopped.service masked enabled\nabsent.service static -\n";
    // This key fixes the request itself: one call for the three system units, sorted by name,
    // after "--". In the reply MainPID comes before Id, so a block can be matched to its unit just
    // after it has been read whole. The block for "absent" is left out to get an unknown pid.
    m.answers["show -p Id,MainPID -- absent.service owned.service stopped.service"] =
        "MainPID=412\nId=owned.service\n\nMainPID=0\nId=stopped.service\n";

    const QList<StartupItem> items = StartupItems::load(m.options());
    QStringList order;
    for (const StartupItem& i : items)
        order << StartupItem::scopeText(i.scope) + ":" + i.label;
    // By scope text ("All users" < "System (daemon)" < "Your account"), then vendor, then label.
    // Vendors compare by code point: "Fixture Linux" and "Adobe" before lower-case ones.
    EXPECT_EQ(order, (QStringList{"All users:com.x", "All users:shared", "System (daemon):owned",
                                  "System (daemon):absent", "System (daemon):stopped",
                                  "Your account:com.adobe.acc.installer", "Your account:net.example.tool",
                                  "Your account:agent"}));

    const StartupItem* tool = find(items, "net.example.tool");
    ASSERT_TRUE(tool);
    EXPECT_EQ(tool->program, "/opt/tool/bin/tool");
    EXPECT_EQ(tool->vendor, "Example");
    EXPECT_EQ(tool->explanation, "Starts tool in the background.");
    EXPECT_TRUE(tool->runAtLoad);
    // For a desktop entry appPath is the entry file itself, not the program; the service checked
    // below has no appPath.
    EXPECT_EQ(tool->appPath, ua + "net.example.tool.desktop");

    const StartupItem* agent = find(items, "agent");
    ASSERT_TRUE(agent);
    EXPECT_EQ(agent->program, "");
    EXPECT_EQ(agent->vendor, "agent");
    EXPECT_EQ(agent->explanation, "Starts agent in the background.");

    const StartupItem* adobe = find(items, "com.adobe.acc.installer");
    ASSERT_TRUE(adobe);
    EXPECT_EQ(adobe->explanation, "Adobe Creative Cloud helper.");
    EXPECT_TRUE(adobe->keepAlive);
    EXPECT_TRUE(adobe->runAtLoad);
    EXPECT_TRUE(adobe->disabled); // the user's service manager says so
    EXPECT_FALSE(adobe->appPath);

    const StartupItem* shared = find(items, "shared");
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->scope, S::allUsers);
    EXPECT_TRUE(shared->disabled); // from the user's override, which is not listed itself
    EXPECT_TRUE(find(items, "com.x")->disabled);

    const StartupItem* owned = find(items, "owned");
    ASSERT_TRUE(owned);
    EXPECT_TRUE(owned->systemOwned);
    EXPECT_EQ(owned->vendor, "Fixture Linux");
    EXPECT_FALSE(owned->disabled);
    EXPECT_TRUE(owned->running);
    EXPECT_EQ(owned->pid, 412);
    EXPECT_TRUE(find(items, "com.x")->systemOwned);

    const StartupItem* stopped = find(items, "stopped");
    EXPECT_TRUE(stopped->disabled);
    // A pid of 0 is an answer, "no process", and differs from the empty pid of "absent", about
    // which the manager said nothing. Neither counts as running.
    EXPECT_EQ(stopped->pid, 0);
    EXPECT_FALSE(stopped->running);
    EXPECT_FALSE(stopped->keepAlive);
    const StartupItem* absent = find(items, "absent");
    EXPECT_FALSE(absent->pid);
    EXPECT_FALSE(absent->disabled);
}

TEST(StartupItems, ToolsThatFailLeaveTheFilesListed) {
    Machine m;
    m.put(m.etc + "/systemd/system/a.service", "[Service]\nExecStart=/usr/sbin/a\n");
    m.put(m.etc + "/xdg/autostart/b.desktop", "[Desktop Entry]\nExec=/usr/bin/b\n");
    StartupItems::Options o = m.options();
    // A default result replaces the recording fake, so neither the unit states nor the pids can be
    // had. Both files must still give an item, with pid empty and not 0.
    o.run = [](const QString&, const QStringList&) { return ShellResult{}; }; // nothing starts
    const QList<StartupItem> items = StartupItems::load(o);
    ASSERT_EQ(items.size(), 2);
    for (const StartupItem& i : items) {
        EXPECT_FALSE(i.running);
        EXPECT_FALSE(i.pid);
    }
}

// An entry runs when a process of the user's, in this session, has the entry's whole command
// line; a script shows its interpreter first.
TEST(StartupItems, AutostartEntryRunsWhenAProcessHasItsCommandLine) {
    // In cmdline "@" stands for the full path of the helper program, whose folder is known just
    // when the case runs; spaces separate the arguments.
    struct Process {
        int pid;
        QByteArray cmdline, session;
    };
    struct Case {
        const char* what;
        QList<Process> processes;
        std::optional<int> pid;
    };
    // The entry's command is the program with "--start", and the reader's own session is 3. The
    // value 4294967295 is the largest unsigned 32-bit number and marks a process without a
    // session, which still matches. With two matches the lower pid wins: 4248 is written second
    // and is expected over 4250.
    const QList<Case> cases = {
        {"the entry's own", {{4242, "@ --start", "3"}}, 4242},
        {"through its interpreter", {{4243, "/bin/sh @ --start", "3"}}, 4243},
        {"other arguments", {{4244, "@ --other", "3"}}, std::nullopt},
        {"no arguments", {{4245, "@", "3"}}, std::nullopt},
        {"another session", {{4246, "@ --start", "9"}}, std::nullopt},
        {"started by the service manager, without a session", {{4247, "@ --start", "4294967295"}}, 4247},
        {"the first of two", {{4250, "@ --start", "3"}, {4248, "@ --start", "3"}}, 4248},
    };
    for (const Case& c : cases) {
        // A new machine for each case, so that no process folder of an earlier case can match.
        Machine m;
        const QString program = m.dir.path() + "/bin/helper";
        QDir().mkpath(m.dir.path() + "/bin");
        m.put(program, "#!/bin/sh\n");
        m.put(m.home + "/.config/autostart/helper.desktop",
              ("[Desktop Entry]\nExec=" + program + " --start\n").toUtf8());
        QDir().mkpath(m.proc + "/self");
        // The session of the reading process, against which each process's own sessionid is
        // compared.
        m.put(m.proc + "/self/sessionid", "3");
        for (const Process& p : c.processes) {
            const QString dir = m.proc + "/" + QString::number(p.pid);
            QByteArray line = p.cmdline;
            // Linux separates the arguments in /proc/<pid>/cmdline with NUL bytes and ends the
            // last one with another. So "@ --start" becomes the program path, NUL, "--start", and
            // the final NUL is added on writing. "@" is replaced first, so the temporary path must
            // hold no space, or it would be split too.
            line.replace('@', program.toUtf8()).replace(' ', '\0');
            m.put(dir + "/cmdline", line + '\0');
            m.put(dir + "/sessionid", p.session);
        }
        const QList<StartupItem> items = StartupItems::load(m.options());
        ASSERT_EQ(items.size(), 1) << c.what;
        EXPECT_EQ(items[0].pid, c.pid) << c.what;
        EXPECT_EQ(items[0].running, c.pid.has_value()) << c.what;
    }
}

TEST(StartupItems, ExplanationTable) {
    struct Case {
        QString label, program, vendor, text;
    };
    // A known label gets its own sentence, and another label of the same known vendor gets the
    // vendor's general one. Otherwise the text names the last part of the program path, "xd" for
    // "/usr/bin/xd". When that part is missing, as in an empty path or "/usr/bin/", the label
    // takes its place. The vendor comes from the label's second part, or from the whole label when
    // it has no dots.
    const QList<Case> cases = {
        {"com.adobe.acc.installer", "", "Adobe", "Adobe Creative Cloud helper."},
        {"com.adobe.other", "", "Adobe", "Part of Adobe Creative Cloud."},
        {"com.microsoft.OneDriveLauncher", "", "Microsoft", "OneDrive sync."},
        {"com.x", "/usr/bin/xd", "X", "Starts xd in the background."},
        {"net.two words.app", "", "Two Words", "Starts net.two words.app in the background."},
        {"agent", "/usr/bin/", "agent", "Starts agent in the background."},
        {"com.crystalidea.macsfancontrol.helper", "", "CrystalIDEA",
         "Helper of a fan-control app that writes fan speeds."},
    };
    for (const Case& c : cases) {
        const StartupItems::Explanation e = StartupItems::explain(c.label, c.program);
        EXPECT_EQ(e.vendor, c.vendor) << c.label.toStdString();
        EXPECT_EQ(e.text, c.text) << c.label.toStdString();
    }
}

TEST(StartupItems, LaunchdTexts) {
    // Both wordings are read: "disabled" and "true" give true, "enabled" and "false" give false.
    // "com.a" appears twice and the last line wins, so it ends as false.
    const QHash<QString, bool> disabled = StartupItems::parseDisabled(
        "disabled services = {\n\t\"com.a\" => disabled\n\t\"com.b\" => enabled\n\t\"com.c\" => true\n"
        "\t\"com.a\" => false\n}\n");
    EXPECT_EQ(disabled, (QHash<QString, bool>{{"com.a", false}, {"com.b", false}, {"com.c", true}}));
    // A dash in the PID column means loaded but without a process and gives 0. The heading and the
    // line without tabs are skipped, and for the repeated "com.a" the later pid 7 replaces 412.
    const QHash<QString, int> jobs = StartupItems::parseJobList(
        "PID\tStatus\tLabel\n412\t0\tcom.a\n-\t0\tcom.b\nbroken line\n7\t0\tcom.a\n");
    EXPECT_EQ(jobs, (QHash<QString, int>{{"com.a", 7}, {"com.b", 0}}));
    EXPECT_TRUE(StartupItems::parseJobList("PID\tStatus\tLabel\n").isEmpty());
}

TEST(StartupItems, SwitchingUnitsPassesTheNameAsOneArgument) {
    Machine m;
    StartupItem user;
    user.label = "sync";
    // The unit name passed to systemctl is the file name from this path, not the label: the daemon
    // below keeps the label "sync" but is switched as "cups.service".
    user.plistPath = m.home + "/.config/systemd/user/sync.service";
    user.scope = S::user;
    EXPECT_TRUE(StartupItems::setEnabled(user, false, m.options()));
    ASSERT_EQ(m.calls.size(), 2);
    // The unit is disabled before it is stopped, and "--" ends the options so that the name after
    // it cannot be read as one.
    EXPECT_EQ(m.calls[0].args, (QStringList{"--user", "disable", "--", "sync.service"}));
    EXPECT_EQ(m.calls[1].args, (QStringList{"--user", "stop", "--", "sync.service"}));
    EXPECT_EQ(m.calls[0].path, "/usr/bin/systemctl");
    m.exitStatus = 1; // refused: the start still runs, the answer is the refusal
    EXPECT_FALSE(StartupItems::setEnabled(user, true, m.options()));
    EXPECT_EQ(m.calls.last().args, (QStringList{"--user", "start", "--", "sync.service"}));

    StartupItem daemon = user;
    daemon.scope = S::system;
    daemon.plistPath = m.etc + "/systemd/system/cups.service";
    m.adminAnswer = false; // the password prompt was cancelled, or enable failed
    EXPECT_FALSE(StartupItems::setEnabled(daemon, true, m.options()));
    ASSERT_EQ(m.adminRuns.size(), 1);
    // The unit name goes in as parameter $1 and stays out of the script text, so the shell does
    // not parse it. The "|| true" hides a failed start, which leaves the result of enable as the
    // script's answer.
    EXPECT_EQ(m.adminRuns[0].first, "systemctl enable -- \"$1\" && { systemctl start -- \"$1\" || true; }");
    EXPECT_EQ(m.adminRuns[0].second, QStringList{"cups.service"});

    // Taken before the bad names, to show that a refused name reaches neither systemctl nor the
    // admin prompt in either scope.
    const int before = int(m.calls.size());
    // A name with a slash is checked directly only, because inside a path the slash would split it
    // and leave the valid "b.service".
    EXPECT_FALSE(StartupItems::validUnitName("a/b.service"));
    for (const QString& bad : {"a b.service", "a;b.service", "$x.service", "-x.service", "x.socket"}) {
        StartupItem item = daemon;
        item.plistPath = m.etc + "/systemd/system/" + bad;
        EXPECT_FALSE(StartupItems::validUnitName(bad)) << bad.toStdString();
        EXPECT_FALSE(StartupItems::setEnabled(item, true, m.options())) << bad.toStdString();
        item.scope = S::user;
        EXPECT_FALSE(StartupItems::setEnabled(item, true, m.options())) << bad.toStdString();
    }
    EXPECT_EQ(m.adminRuns.size(), 1);
    EXPECT_EQ(m.calls.size(), before);
    EXPECT_TRUE(StartupItems::validUnitName("getty@tty1.service"));
}

TEST(StartupItems, AutostartSwitchWritesTheOverrideAndTakesItBack) {
    Machine m;
    const QString entry = m.etc + "/xdg/autostart/tray.desktop";
    // The second group has an Exec line of its own. The entry's command is the one in [Desktop
    // Entry].
    m.put(entry, "[Desktop Entry]\nType=Application\nExec=/usr/bin/tray\n[Desktop Action x]\nExec=/bin/y\n");
    const QString override = m.home + "/.config/autostart/tray.desktop";
    // Loads afresh on each call, so the answer comes from the files as they are now and not from
    // an item read earlier.
    auto disabledNow = [&] { return find(StartupItems::load(m.options()), "tray")->disabled; };
    // Copied out of the list, because the list is a temporary and the pointer from find() dies
    // with it. The copy keeps its first state through the switches below.
    StartupItem item = *find(StartupItems::load(m.options()), "tray");
    ASSERT_FALSE(item.disabled);

    ASSERT_TRUE(StartupItems::setEnabled(item, false, m.options()));
    EXPECT_TRUE(QFile::exists(override));
    EXPECT_TRUE(disabledNow());
    // Switching an entry for all users writes to the user's own folder, so no admin rights are
    // asked for and the file under etc is left alone.
    EXPECT_TRUE(m.adminRuns.isEmpty());
    const QList<StartupItem> listed = StartupItems::load(m.options());
    EXPECT_EQ(listed.size(), 1); // the override is not a second item

    ASSERT_TRUE(StartupItems::setEnabled(item, true, m.options()));
    EXPECT_FALSE(QFile::exists(override)); // ours, so removed
    EXPECT_FALSE(disabledNow());

    // The user's own entry is switched in place and keeps its other lines.
    const QString own = m.home + "/.config/autostart/mine.desktop";
    m.put(own, "[Desktop Entry]\nExec=/usr/bin/mine\nX-GNOME-Autostart-enabled=false\n");
    StartupItem mine = *find(StartupItems::load(m.options()), "mine");
    ASSERT_TRUE(mine.disabled);
    // The file belongs to the user and has no counterpart under etc, so switching it on must edit
    // it and not remove it.
    ASSERT_TRUE(StartupItems::setEnabled(mine, true, m.options()));
    EXPECT_FALSE(find(StartupItems::load(m.options()), "mine")->disabled);
    EXPECT_TRUE(readFile(own).contains("Exec=/usr/bin/mine"));

    // A link planted where the override goes is never written through.
    const QString elsewhere = m.dir.path() + "/elsewhere";
    m.put(elsewhere, "keep\n");
    // The link can be made because the override was removed above; QFile::link fails when the name
    // is taken. Its target is an ordinary file, so writing through the link would show as changed
    // content.
    ASSERT_TRUE(QFile::link(elsewhere, override));
    // The refusal must leave both ends as they were: the target keeps its text and the link is
    // neither replaced nor deleted.
    EXPECT_FALSE(StartupItems::setEnabled(item, false, m.options()));
    EXPECT_EQ(readFile(elsewhere), "keep\n");
    EXPECT_TRUE(QFileInfo(override).isSymLink());
}

TEST(StartupItems, AFifoOrDeviceWhereAnEntryShouldBeIsNoItemAndHoldsNothing) {
    Machine m;
    const QString ua = m.home + "/.config/autostart/", uu = m.home + "/.config/systemd/user/";
    m.put(ua + "real.desktop", "[Desktop Entry]\nType=Application\nExec=/usr/bin/real\n");
    // Opening a FIFO for reading normally waits for a writer, and none comes here, while /dev/zero
    // can be read without end. The names carry the right endings, so the file type is what must
    // rule them out.
    ASSERT_TRUE(makeFifo(ua + "x.desktop"));
    ASSERT_TRUE(makeFifo(uu + "y.service"));
    ASSERT_TRUE(QFile::link("/dev/zero", ua + "zero.desktop"));
    FifoReleaser releaser({ua + "x.desktop", uu + "y.service"});

    QElapsedTimer t;
    t.start();
    const QList<StartupItem> items = StartupItems::load(m.options());
    // A generous bound: it tells a load that finishes from one held up by an entry and does not
    // measure speed.
    EXPECT_LT(t.elapsed(), 1000);
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].label, "real");

    // Read by name (as switching one does), neither is waited on nor read without end.
    t.restart();
    // These go past the folder scan, so read() itself must turn down both the FIFO and a link that
    // leads to a device.
    EXPECT_FALSE(StartupFiles::read(ua + "x.desktop"));
    EXPECT_FALSE(StartupFiles::read(ua + "zero.desktop"));
    EXPECT_LT(t.elapsed(), 1000);
}
