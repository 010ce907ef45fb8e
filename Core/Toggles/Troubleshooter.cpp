/*
 * Finds what a fix would act on, acts, and turns the outcome into a sentence for the user. For the
 * panel, runningPanel() searches the process table, panelRestart() chooses a command or signal
 * without acting, and restartPanel() carries it out. For the file manager, findFileManager() does
 * the lookup; fileManagerMissing() just reports it, while restartFileManager() goes on to end the
 * processes and launch again. Processes are passed around as pid plus start ticks, and the ticks
 * go along with each signal. No state is kept between calls, and the fixes wait in the calling
 * thread.
 */
#include "Core/Toggles/Troubleshooter.h"

#include "Platform/Desktop/BusCall.h"
#include "Platform/Desktop/BusErrors.h"
#include "Platform/Desktop/DesktopEntries.h"
#include "Platform/Kernel/LinuxProcesses.h"
#include "Platform/Kernel/ProcessSignals.h"
#include "Platform/Kernel/Roots.h"
#include "Platform/Tools/ToolPaths.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <unistd.h>

namespace {
// A runner passed in is used as it is, without the locale and the merged output that the default
// sets.
Troubleshooter::Runner orDefault(const Troubleshooter::Runner& run) {
    if (run) return run;
    // Untranslated, so that gio's "Default application for" line can be read.
    return [](const QString& path, const QStringList& args, int timeoutMs) {
        return Platform::runTool(path, args, Platform::ToolOutput::merged, timeoutMs,
                                 {QStringLiteral("LC_ALL=C")});
    };
}

// Expects a result already judged a failure. The order of the tests matters, since an exit code
// tells something only about a tool that started and finished. Just the first line of output is
// quoted: “no such file” and more lines with exit code 1 give “gio failed (exit code 1): no such
// file”, and empty output gives a plain full stop.
FixOutcome failedTool(const Platform::ToolResult& r, const QString& what) {
    if (!r.started) return {false, what + QStringLiteral(" isn't installed.")};
    if (r.timedOut) return {false, what + QStringLiteral(" didn't finish in time.")};
    const QString said = r.output.trimmed().section('\n', 0, 0);
    return {false, QStringLiteral("%1 failed (exit code %2)%3")
                       .arg(what)
                       .arg(r.exitCode)
                       .arg(said.isEmpty() ? "." : ": " + said)};
}

// Gone, replaced by another process, or ended and only waiting for its parent to collect it.
bool gone(const ProcessStamp& p, const QString& root) {
    const QString proc = root.isEmpty() ? Platform::procRoot() : root;
    const auto start = Platform::processStart(proc, p.pid);
    // The same pid with other start ticks belongs to a newer process, so the stamped one has
    // ended.
    if (!start || start->ticks != p.ticks) return true;
    const QByteArray stat = Platform::readFile(proc + "/" + QString::number(p.pid) + "/stat", 4096);
    // The program name in stat may itself hold spaces and brackets, so the last bracket is the one
    // that closes it: in “42 (foo (x)) Z 1” it is at index 11 and the state letter at 13. An
    // unreadable stat gives -1 and counts as not gone.
    const qsizetype close = stat.lastIndexOf(')');
    return close >= 0 && stat.size() > close + 2 && (stat.at(close + 2) == 'Z' || stat.at(close + 2) == 'X');
}
} // namespace

// The first name in the list that is known here wins, in any letter case. “Budgie:GNOME” matches
// nothing, and panelRestart() then goes by the running panel.
std::optional<Troubleshooter::Command> Troubleshooter::panelCommand(const QString& currentDesktop) {
    for (const QString& d : currentDesktop.split(':', Qt::SkipEmptyParts)) {
        const QString name = d.trimmed().toUpper();
        if (name == "KDE")
            return Command{Platform::toolPath("/usr/bin/systemctl"),
                           {"--user", "restart", "plasma-plasmashell.service"}};
        if (name == "XFCE") return Command{Platform::toolPath("/usr/bin/xfce4-panel"), {"--restart"}};
        if (name == "MATE") return Command{Platform::toolPath("/usr/bin/mate-panel"), {"--replace"}};
    }
    return std::nullopt;
}

// Returns the first panel met but only remembers the first shell, since a panel may still follow
// in the list: with gnome-shell before tint2 the answer is tint2. An unreadable process table
// gives the same empty result as no panel.
std::optional<Troubleshooter::RunningPanel> Troubleshooter::runningPanel(const QString& procRoot,
                                                                         const QString& givenDisplay) {
    static const QStringList panels = {"tint2",       "lxpanel",    "xfce4-panel", "mate-panel",
                                       "polybar",     "lxqt-panel", "waybar",      "budgie-panel",
                                       "fbpanel",     "plank",      "cairo-dock",  "xmobar",
                                       "plasmashell", "vala-panel", "yambar",      "sfwbar"};
    static const QStringList shells = {"gnome-shell", "cinnamon", "phosh"};
    Platform::ProcessTable table(procRoot);
    const auto list = table.list();
    if (!list) return std::nullopt;
    const qint64 me = qint64(::getuid());
    QString display = givenDisplay.isEmpty() ? QString::fromLocal8Bit(qgetenv("DISPLAY")) : givenDisplay;
    QByteArray variable = "DISPLAY=";
    // The prefix changes together with the value, so that a Wayland name is never compared with an
    // X display.
    if (display.isEmpty()) {
        display = QString::fromLocal8Bit(qgetenv("WAYLAND_DISPLAY"));
        variable = "WAYLAND_DISPLAY=";
    }
    const QString proc = procRoot.isEmpty() ? Platform::procRoot() : procRoot;
    const auto ofThisSession = [&](qint32 pid) {
        // With neither variable set there is nothing to compare, so any of the user's panels will
        // do. Otherwise a process whose environment can't be read, or lacks the variable, is
        // turned down.
        if (display.isEmpty()) return true;
        const QByteArray environ =
            Platform::readFile(proc + "/" + QString::number(pid) + "/environ", 1 << 20);
        for (const QByteArray& entry : environ.split('\0'))
            if (entry.startsWith(variable))
                return QString::fromLocal8Bit(entry.mid(variable.size())) == display;
        return false;
    };
    std::optional<RunningPanel> shell;
    for (const Platform::ProcessEntry& e : *list) {
        if (e.kernelThread || e.uid != me) continue;
        if (!panels.contains(e.comm) && !shells.contains(e.comm)) continue;
        if (!ofThisSession(e.pid)) continue;
        if (panels.contains(e.comm)) return RunningPanel{e.comm, {e.pid, e.startTicks}, false};
        if (!shell && shells.contains(e.comm)) shell = RunningPanel{e.comm, {e.pid, e.startTicks}, true};
    }
    return shell;
}

// The desktop's own command comes first, whatever panel runs: under XFCE with tint2 running,
// xfce4-panel is still the one restarted. Exactly one of the three fields is filled in.
Troubleshooter::PanelRestart Troubleshooter::panelRestart(const QString& currentDesktop,
                                                          const std::optional<RunningPanel>& running) {
    PanelRestart r;
    if ((r.command = panelCommand(currentDesktop))) return r;
    if (running && !running->shell) {
        const QString& name = running->name;
        if (name == "tint2")
            r.signalTo = running->stamp;
        else if (name == "lxpanel")
            r.command = Command{Platform::toolPath("/usr/bin/lxpanelctl"), {"restart"}};
        else if (name == "xfce4-panel")
            r.command = Command{Platform::toolPath("/usr/bin/xfce4-panel"), {"--restart"}};
        else if (name == "mate-panel")
            r.command = Command{Platform::toolPath("/usr/bin/mate-panel"), {"--replace"}};
        else if (name == "polybar")
            r.command = Command{Platform::toolPath("/usr/bin/polybar-msg"), {"cmd", "restart"}};
        else if (name == "plasmashell")
            r.command = Command{Platform::toolPath("/usr/bin/systemctl"),
                                {"--user", "restart", "plasma-plasmashell.service"}};
        else
            r.unavailable =
                QStringLiteral("Not available here: the panel, %1, has no restart command.").arg(name);
        return r;
    }
    r.unavailable =
        running ? QStringLiteral("Not available on this desktop: its top bar is part of the desktop "
                                 "shell, which can't be restarted on its own.")
                : QStringLiteral("Not available here: no panel Rurodida knows how to restart is running.");
    return r;
}

FixOutcome Troubleshooter::restartPanel(const QString& currentDesktop,
                                        const std::optional<RunningPanel>& running, const Runner& run) {
    const PanelRestart plan = panelRestart(currentDesktop, running);
    if (!plan.possible()) return {false, plan.unavailable};
    if (plan.signalTo) {
        // The start ticks go with the signal because the panel may have ended, and its pid been
        // reused, since it was found.
        if (Platform::signalProcess(plan.signalTo->pid, SIGUSR1, plan.signalTo->ticks) == 0)
            return {true, QStringLiteral("The panel was restarted.")};
        return {false, QStringLiteral("The panel has ended since it was found; nothing was restarted.")};
    }
    // possible() held and signalTo is empty, so the command has a value here.
    const auto cmd = plan.command;
    const Platform::ToolResult r = orDefault(run)(cmd->path, cmd->args, 15000);
    // `mate-panel --replace` keeps running as the new panel: having started it is the success.
    if (cmd->args == QStringList{"--replace"} && r.started && r.timedOut)
        return {true, QStringLiteral("The panel was restarted.")};
    if (r.complete() && r.exitCode == 0) return {true, QStringLiteral("The panel was restarted.")};
    return failedTool(r, QFileInfo(cmd->path).fileName());
}

FixOutcome Troubleshooter::clearDnsCache(const QDBusConnection& bus) {
    const QString service = QStringLiteral("org.freedesktop.resolve1");
    // A resolver that could be started on demand but isn't running has no owner on the bus, so it
    // is answered like a missing one.
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(service))
        return {false, QStringLiteral("This system keeps no DNS cache, so there is nothing to clear.")};
    QDBusMessage call = QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/resolve1"),
                                                       QStringLiteral("org.freedesktop.resolve1.Manager"),
                                                       QStringLiteral("FlushCaches"));
    // The service's policy may ask for an administrator password.
    call.setInteractiveAuthorizationAllowed(true);
    // The copy refers to the same underlying connection; no second one is opened.
    QDBusConnection c(bus);
    const QDBusMessage reply = Platform::callUntilQuit(c, call, 60000);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        const QString why = Platform::busErrorText(reply.errorName(), reply.errorMessage(),
                                                   QStringLiteral("The system's resolver"));
        return {false, why.isEmpty() ? QStringLiteral("The DNS cache couldn't be cleared.")
                                     : QStringLiteral("The DNS cache couldn't be cleared: %1").arg(why)};
    }
    return {true, QStringLiteral("The DNS cache was cleared.")};
}

// Blocks the caller for up to about graceMs plus 200 ms. An empty result means that none of the
// signalled processes is left.
QList<ProcessStamp> Troubleshooter::endProcesses(const QList<ProcessStamp>& targets, int graceMs,
                                                 const QString& procRoot) {
    QList<ProcessStamp> signalled;
    // Only processes that SIGTERM reached are followed from here on; a target that had already
    // ended is neither waited for nor returned.
    for (const ProcessStamp& p : targets)
        if (Platform::signalProcess(p.pid, SIGTERM, p.ticks, procRoot) == 0) signalled << p;
    QElapsedTimer t;
    t.start();
    auto remaining = [&] {
        QList<ProcessStamp> out;
        for (const ProcessStamp& p : signalled)
            if (!gone(p, procRoot)) out << p;
        return out;
    };
    QList<ProcessStamp> left = remaining();
    // Checked about every 50 ms, so a quick exit ends the wait early. A graceMs of 0 goes straight
    // on to SIGKILL.
    while (!left.isEmpty() && t.elapsed() < graceMs) {
        QThread::msleep(50);
        left = remaining();
    }
    // The ticks are passed again, since a pid can be freed and reused during the grace time.
    for (const ProcessStamp& p : left)
        Platform::signalProcess(p.pid, SIGKILL, p.ticks, procRoot);
    // SIGKILL takes effect a moment after the call returns, so without the pause the last check
    // could report processes that are just ending.
    if (!left.isEmpty()) QThread::msleep(200);
    return remaining();
}

QString Troubleshooter::defaultHandler(const QString& gioMimeOutput) {
    // Multiline matching lets the wanted line stand anywhere in the output, which by default has
    // the tool's error messages mixed in.
    static const QRegularExpression line(
        QStringLiteral("^Default application for [^:]*:\\s*(\\S+\\.desktop)\\s*$"),
        QRegularExpression::MultilineOption);
    const auto m = line.match(gioMimeOutput);
    return m.hasMatch() ? m.captured(1) : QString();
}

// Compares path, file name and command name, so a program started from another directory is found
// too. It also returns namesakes of this user that live elsewhere.
QList<ProcessStamp> Troubleshooter::userProcessesOf(const QString& program, const QString& procRoot) {
    QList<ProcessStamp> out;
    const QString name = QFileInfo(program).fileName();
    // An empty name would equal the file name of any entry without a path.
    if (name.isEmpty()) return out;
    Platform::ProcessTable table(procRoot);
    const auto list = table.list();
    if (!list) return out;
    const qint64 me = qint64(::getuid());
    for (const Platform::ProcessEntry& e : *list) {
        // The calling process is left out, as the result may be handed to endProcesses().
        if (e.kernelThread || e.uid != me || e.pid == ::getpid()) continue;
        // The kernel cuts command names to 15 characters, so “io.elementary.files” has to be
        // compared as “io.elementary.f”.
        if (e.path == program || QFileInfo(e.path).fileName() == name || e.comm == name.left(15))
            out << ProcessStamp{e.pid, e.startTicks};
    }
    return out;
}

namespace {
// Test `missing` first: the other two fields can be relied on only when it is empty.
struct FileManagerTarget {
    std::optional<FixOutcome> missing;
    Platform::DesktopEntry entry;
    QList<ProcessStamp> running;
};

// Goes from the default handler's id to its desktop entry and on to the running processes,
// stopping at the first step that fails with the reason in `missing`. It ends and launches
// nothing.
FileManagerTarget findFileManager(const Troubleshooter::FileManagerOptions& options,
                                  const Troubleshooter::Runner& run, const QString& gio) {
    FileManagerTarget t;
    const Platform::ToolResult mime = run(gio, {"mime", "inode/directory"}, 5000);
    if (!mime.complete() || mime.exitCode != 0) {
        t.missing = failedTool(mime, QStringLiteral("gio"));
        return t;
    }
    const QString id = Troubleshooter::defaultHandler(mime.output);
    if (id.isEmpty()) {
        t.missing = FixOutcome{false, QStringLiteral("No file manager is set as the default for folders.")};
        return t;
    }
    const QStringList dirs =
        options.applicationDirs.isEmpty() ? Platform::applicationDirs() : options.applicationDirs;
    std::optional<Platform::DesktopEntry> entry;
    // Directories are tried in order, so an entry in an earlier one hides its namesakes. A file
    // that exists but yields no entry doesn't stop the search.
    for (const QString& d : dirs) {
        const QString file = QDir(d).filePath(id);
        if (QFileInfo::exists(file) && (entry = Platform::desktopEntry(file))) break;
    }
    if (!entry || entry->program.isEmpty()) {
        t.missing =
            FixOutcome{false, QStringLiteral("The file manager's program (%1) couldn't be found.").arg(id)};
        return t;
    }
    t.entry = *entry;
    t.running = options.find ? options.find(entry->program)
                             : Troubleshooter::userProcessesOf(entry->program, options.procRoot);
    if (t.running.isEmpty()) t.missing = FixOutcome{false, QStringLiteral("The file manager isn't running.")};
    return t;
}
} // namespace

// Uses the same lookup as restartFileManager(), so both give the same reasons.
std::optional<FixOutcome> Troubleshooter::fileManagerMissing(const FileManagerOptions& options) {
    return findFileManager(options, orDefault(options.run),
                           Platform::toolPath(QStringLiteral("/usr/bin/gio")))
        .missing;
}

FixOutcome Troubleshooter::restartFileManager(const FileManagerOptions& options) {
    const Runner run = orDefault(options.run);
    const QString gio = Platform::toolPath(QStringLiteral("/usr/bin/gio"));
    // Looked up again even if fileManagerMissing() was just asked, since the file manager may have
    // quit or changed meanwhile.
    const FileManagerTarget target = findFileManager(options, run, gio);
    if (target.missing) return *target.missing;
    const Platform::DesktopEntry& entry = target.entry;
    const QList<ProcessStamp> stuck = endProcesses(target.running, options.graceMs, options.procRoot);
    // Nothing is launched while an old process remains; the message names the first of them.
    if (!stuck.isEmpty())
        return {false,
                QStringLiteral("%1 wouldn't quit (process %2).").arg(entry.name).arg(stuck.first().pid)};
    const Platform::ToolResult launch = run(gio, {"launch", entry.file}, 10000);
    if (!launch.complete() || launch.exitCode != 0) {
        // By now the old processes have ended, so the text must say that the file manager is
        // closed. A timeout reads “Files quit but didn't start again: gio launch didn't finish in
        // time.”
        FixOutcome f = failedTool(launch, QStringLiteral("gio launch"));
        f.text = entry.name + QStringLiteral(" quit but didn't start again: ") + f.text;
        return f;
    }
    return {true, entry.name + QStringLiteral(" was restarted.")};
}
