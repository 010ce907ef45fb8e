// The fixes: the panel command per desktop, the DNS cache over a stand-in resolver on a private
// bus, and ending a program only while its pid still has the start time it was found with.
#include "Core/Toggles/Troubleshooter.h"
#include "Platform/Kernel/LinuxProcesses.h"
#include "Platform/Kernel/Roots.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/PrivateBus.h"
#include "Tests/Support/Wait.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace {
// Takes the calls made to the path it is registered at and answers just one, FlushCaches on the
// resolver's Manager interface. An empty `error` gives a plain reply; any other text goes back as
// an AccessDenied error with that text as its message.
class StandInResolver : public QDBusVirtualObject {
public:
    explicit StandInResolver(QString error) : m_error(std::move(error)) {}
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& m, const QDBusConnection& bus) override {
        // False tells Qt the message was not handled here, so a call to a wrong interface or
        // method is neither counted nor given a success reply.
        if (m.interface() != "org.freedesktop.resolve1.Manager" || m.member() != "FlushCaches") return false;
        ++calls;
        QDBusConnection c = bus;
        return c.send(m_error.isEmpty()
                          ? m.createReply()
                          : m.createErrorReply("org.freedesktop.DBus.Error.AccessDenied", m_error));
    }
    // Read by the test while it waits for the call to arrive. A plain int will do, as the handler
    // runs in the loop of the same thread that reads it.
    int calls = 0;

private:
    QString m_error;
};

// A child of the test's own, with the start stamp it was found with.
struct Child {
    QProcess process;
    ProcessStamp stamp;
    Child() {
        // Sleeps far longer than the tests need, yet ends by itself after a minute should the
        // destructor never run.
        process.start("/bin/sleep", {"60"});
        process.waitForStarted(5000);
        stamp.pid = qint32(process.processId());
        // When the start time can't be read, `ticks` keeps its initial value; the test that relies
        // on it checks for that first.
        if (const auto s = Platform::processStart(Platform::procRoot(), stamp.pid)) stamp.ticks = s->ticks;
    }
    // Ends a child that a test left running, and waits for it so that no zombie stays behind.
    ~Child() {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(3000);
        }
    }
    // QProcess notices an exit only while it waits or its event loop runs, so the state is read
    // after a wait. For a child that is still alive this takes the full second.
    bool ended() {
        process.waitForFinished(1000);
        return process.state() == QProcess::NotRunning;
    }
};
} // namespace

TEST(Troubleshooter, PanelCommandFollowsTheDesktop) {
    struct Case {
        QString desktop;
        std::optional<QStringList> args; // after the program
        QString program;
    };
    const Case cases[] = {
        {"KDE", QStringList{"--user", "restart", "plasma-plasmashell.service"}, "systemctl"},
        {"XFCE", QStringList{"--restart"}, "xfce4-panel"},
        {"MATE", QStringList{"--replace"}, "mate-panel"},
        {"ubuntu:GNOME", std::nullopt, {}},
        {"GNOME", std::nullopt, {}},
        {"", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        const auto cmd = Troubleshooter::panelCommand(c.desktop);
        // An assertion rather than an expectation: the loop goes on to read `*c.args`, which must
        // hold a value whenever `cmd` does.
        ASSERT_EQ(cmd.has_value(), c.args.has_value()) << c.desktop.toStdString();
        if (!cmd) continue;
        EXPECT_EQ(cmd->args, *c.args);
        // Only the end of the path is compared, so the directory the program is found in doesn't
        // matter.
        EXPECT_TRUE(cmd->path.endsWith("/" + c.program)) << cmd->path.toStdString();
    }
    // Without a command nothing runs, and it says so.
    bool ran = false;
    const FixOutcome none =
        Troubleshooter::restartPanel("GNOME", std::nullopt, [&](const QString&, const QStringList&, int) {
            ran = true;
            return Platform::ToolResult{};
        });
    EXPECT_FALSE(none.ok);
    EXPECT_FALSE(ran);
}

// The panel is what runs: a separate program (tint2 under openbox) is restarted its own way, and
// only a desktop shell's own top bar is called part of the shell.
TEST(Troubleshooter, PanelRestartFollowsThePanelThatRuns) {
    using Troubleshooter::RunningPanel;
    const ProcessStamp stamp{4242, 99};
    // Each case expects one of three results: a signal to the running process, a command, or a
    // reason why neither is possible. An empty `unavailable` means the restart must be possible.
    const struct {
        QString desktop;
        std::optional<RunningPanel> running;
        QString program;     // the command's, or "signal"
        QString unavailable; // when neither
    } cases[] = {
        {"", RunningPanel{"tint2", stamp}, "signal", ""},
        {"", RunningPanel{"lxpanel", stamp}, "lxpanelctl", ""},
        {"", RunningPanel{"polybar", stamp}, "polybar-msg", ""},
        {"", RunningPanel{"xfce4-panel", stamp}, "xfce4-panel", ""},
        {"XFCE", RunningPanel{"tint2", stamp}, "xfce4-panel", ""}, // the desktop's own panel first
        {"", RunningPanel{"waybar", stamp}, "",
         "Not available here: the panel, waybar, has no restart command."},
        {"GNOME", RunningPanel{"gnome-shell", stamp, true}, "",
         "Not available on this desktop: its top bar is part of the desktop shell, which can't be restarted "
         "on its own."},
        {"", std::nullopt, "", "Not available here: no panel Rurodida knows how to restart is running."},
    };
    for (const auto& c : cases) {
        const Troubleshooter::PanelRestart r = Troubleshooter::panelRestart(c.desktop, c.running);
        const QString what = c.running ? c.running->name : QString("none");
        EXPECT_EQ(r.possible(), c.unavailable.isEmpty()) << what.toStdString();
        EXPECT_EQ(r.unavailable, c.unavailable) << what.toStdString();
        if (c.program == "signal") {
            ASSERT_TRUE(r.signalTo);
            EXPECT_EQ(r.signalTo->pid, stamp.pid);
            // The start time has to come along with the pid, since a pid alone could have passed
            // to another program by the time the signal is sent.
            EXPECT_EQ(r.signalTo->ticks, stamp.ticks);
        } else if (!c.program.isEmpty()) {
            ASSERT_TRUE(r.command) << what.toStdString();
            EXPECT_TRUE(r.command->path.endsWith("/" + c.program)) << r.command->path.toStdString();
        }
    }

    // Found in the process table by its command name, the user's own; a shell only when no panel runs.
    QTemporaryDir dir;
    const QString proc = dir.path();
    // Writes the three files of one process entry: `stat`, `comm` and `status`. Every entry gets
    // the same start time, so the checks below tell processes apart by pid.
    const auto process = [&](int pid, const QByteArray& comm) {
        const QString d = proc + "/" + QString::number(pid);
        QDir().mkpath(d);
        QFile stat(d + "/stat");
        ASSERT_TRUE(stat.open(QIODevice::WriteOnly));
        // Laid out as the kernel does it: pid, name in parentheses, state, then numbers by
        // position. The start time is field 22, here 5000; adding or dropping a number before it
        // would shift it.
        stat.write(
            QByteArray::number(pid) + " (" + comm +
            ") S 1 1 1 0 -1 0 0 0 0 0 1 1 0 0 20 0 1 0 5000 1000 10 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 "
            "0 0 0 0 0 0 0 0 0\n");
        stat.close();
        QFile c(d + "/comm");
        ASSERT_TRUE(c.open(QIODevice::WriteOnly));
        c.write(comm + "\n");
        // The user's own, whoever runs the test.
        const QByteArray uid = QByteArray::number(::getuid());
        ASSERT_TRUE(writeFixture(d + "/status", "Name:\t" + comm + "\nUid:\t" + uid + "\t" + uid + "\t" +
                                                    uid + "\t" + uid + "\n"));
    };
    // Variables in `environ` are separated by NUL bytes. They are added as single chars, because a
    // string literal would be cut off at the NUL. DISPLAY stands between two others, so it has to
    // be picked out of the list.
    const auto display = [&](int pid, const QByteArray& value) {
        QFile e(proc + "/" + QString::number(pid) + "/environ");
        ASSERT_TRUE(e.open(QIODevice::WriteOnly));
        e.write(QByteArray("HOME=/home/me") + '\0' + "DISPLAY=" + value + '\0' + "LANG=C" + '\0');
    };
    writeFixture(proc + "/stat");
    process(300, "gnome-shell");
    display(300, ":1");
    EXPECT_EQ(Troubleshooter::runningPanel(proc, ":1")->shell, true);
    // Another session's panel of the same user is not this session's.
    process(350, "tint2");
    display(350, ":9");
    EXPECT_EQ(Troubleshooter::runningPanel(proc, ":1")->shell, true);
    process(400, "tint2");
    display(400, ":1");
    const auto tint2 = Troubleshooter::runningPanel(proc, ":1");
    ASSERT_TRUE(tint2);
    EXPECT_EQ(tint2->name, "tint2");
    EXPECT_FALSE(tint2->shell);
    // Both tint2 entries have the same name, so only the pid shows that the one on display :1 was
    // chosen over 350 on :9.
    EXPECT_EQ(tint2->stamp.pid, 400);
    EXPECT_EQ(Troubleshooter::runningPanel(proc, ":9")->stamp.pid, 350);
}

TEST(Troubleshooter, PanelRestartReportsAFailedCommandAsAFailure) {
    // Makes a runner that ends with the given exit code. `started` is true either way, so the exit
    // code and its output are all that differs between the two runs.
    auto runner = [](int exitCode) {
        return [exitCode](const QString&, const QStringList&, int) {
            Platform::ToolResult r;
            r.started = true;
            r.exitCode = exitCode;
            r.output = exitCode ? "Failed to restart plasma-plasmashell.service: Unit not found." : "";
            return r;
        };
    };
    // No running panel is passed: the KDE desktop name alone is enough to pick the command.
    EXPECT_TRUE(Troubleshooter::restartPanel("KDE", std::nullopt, runner(0)).ok);
    const FixOutcome failed = Troubleshooter::restartPanel("KDE", std::nullopt, runner(5));
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.text.contains("Unit not found")) << failed.text.toStdString();
}

TEST(Troubleshooter, DnsCacheFlushAnswersAndErrors) {
    PrivateBus bus;
    ASSERT_FALSE(bus.address.isEmpty()) << "no private bus: dbus-daemon did not start";
    auto c = QDBusConnection::connectToBus(bus.address, "resolver");
    ASSERT_TRUE(c.isConnected());
    // No resolver on the bus: nothing to clear.
    const FixOutcome absent = Troubleshooter::clearDnsCache(c);
    EXPECT_FALSE(absent.ok);
    EXPECT_EQ(absent.text, "This system keeps no DNS cache, so there is nothing to clear.");

    // The resolver gets a connection of its own, so the calls made through `c` come from another
    // client on the bus.
    auto service = QDBusConnection::connectToBus(bus.address, "resolverService");
    ASSERT_TRUE(service.registerService("org.freedesktop.resolve1"));
    StandInResolver ok({});
    ASSERT_TRUE(service.registerVirtualObject("/org/freedesktop/resolve1", &ok));
    // The service answers from this thread's loop: call from another one.
    FixOutcome flushed;
    std::thread t([&] { flushed = Troubleshooter::clearDnsCache(c); });
    Wait::until([&] { return ok.calls > 0; });
    t.join();
    // Read only after the join, so the two threads never touch `flushed` at the same time and no
    // lock is needed.
    EXPECT_TRUE(flushed.ok) << flushed.text.toStdString();

    // The path has to be given up first, as a second object can't be registered where one already
    // stands.
    service.unregisterObject("/org/freedesktop/resolve1");
    StandInResolver refusing("Not authorized");
    ASSERT_TRUE(service.registerVirtualObject("/org/freedesktop/resolve1", &refusing));
    FixOutcome refused;
    std::thread t2([&] { refused = Troubleshooter::clearDnsCache(c); });
    Wait::until([&] { return refusing.calls > 0; });
    t2.join();
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.text.contains("Not authorized")) << refused.text.toStdString();
    QDBusConnection::disconnectFromBus("resolver");
    QDBusConnection::disconnectFromBus("resolverService");
}

TEST(Troubleshooter, EndsOnlyTheProcessItFound) {
    Child child;
    // Zero would mean the start time was never read, and the comparison of stamps below would then
    // test nothing.
    ASSERT_GT(child.stamp.ticks, 0u);
    // A changed start time means the pid is someone else's now: it is left alone.
    ProcessStamp reused = child.stamp;
    reused.ticks += 1;
    // The list is empty here and also after a real end below, so it can't tell the two apart;
    // child.ended() does.
    EXPECT_TRUE(Troubleshooter::endProcesses({reused}, 200).isEmpty());
    EXPECT_FALSE(child.ended());

    EXPECT_TRUE(Troubleshooter::endProcesses({child.stamp}, 3000).isEmpty());
    EXPECT_TRUE(child.ended());
}

TEST(Troubleshooter, FileManagerRestartEndsAndStartsItAgain) {
    QTemporaryDir apps;
    {
        // Its Exec line names the same program the child runs, so the entry and the process belong
        // together. The block closes the file, which writes it out before it is read.
        QFile f(QDir(apps.path()).filePath("org.example.Files.desktop"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Desktop Entry]\nType=Application\nName=Files\nExec=/bin/sleep 60\n");
    }
    Child child;
    QList<QStringList> calls;
    int launched = 0;
    Troubleshooter::FileManagerOptions o;
    o.applicationDirs = {apps.path()};
    // Plays `gio`: "mime" names the fixture entry as the default for folders, and "launch" is only
    // counted, so no second program is started.
    o.run = [&](const QString& path, const QStringList& args, int) {
        EXPECT_TRUE(path.endsWith("/gio"));
        calls << args;
        Platform::ToolResult r;
        r.started = true;
        r.exitCode = 0;
        if (args.value(0) == "mime")
            r.output = "Default application for \"inode/directory\": org.example.Files.desktop\n"
                       "Registered applications:\n\torg.example.Files.desktop\n";
        if (args.value(0) == "launch") ++launched;
        return r;
    };
    QString searched;
    o.find = [&](const QString& program) {
        searched = program;
        // Gives the child's real stamp whatever program is asked for; the name asked for is
        // checked separately through `searched`.
        return QList<ProcessStamp>{child.stamp};
    };
    const FixOutcome out = Troubleshooter::restartFileManager(o);
    EXPECT_TRUE(out.ok) << out.text.toStdString();
    EXPECT_TRUE(child.ended());
    // The program comes from the entry's Exec line without its argument: "/bin/sleep 60" is
    // searched for as a path ending in "/sleep".
    EXPECT_TRUE(searched.endsWith("/sleep"));
    EXPECT_EQ(launched, 1);
    // The launch has to be the last call, and it gets the entry's full path, not just the name
    // that "mime" gave.
    EXPECT_EQ(calls.last(), (QStringList{"launch", QDir(apps.path()).filePath("org.example.Files.desktop")}));

    // Nothing of it running: nothing is launched, and it says so.
    o.find = [](const QString&) { return QList<ProcessStamp>{}; };
    const FixOutcome idle = Troubleshooter::restartFileManager(o);
    EXPECT_FALSE(idle.ok);
    EXPECT_EQ(idle.text, "The file manager isn't running.");
    // Still the one launch from the first run, as the counter was not reset in between.
    EXPECT_EQ(launched, 1);
}

TEST(Troubleshooter, ReadsTheDefaultHandler) {
    EXPECT_EQ(Troubleshooter::defaultHandler("Default application for \"inode/directory\": nemo.desktop\n"),
              "nemo.desktop");
    // The answer without a default has no colon and no entry name; it has to give an empty string
    // and not a piece of the sentence.
    EXPECT_EQ(Troubleshooter::defaultHandler("No default applications for \"inode/directory\"\n"), "");
}
