#pragma once
// The three fixes: restart the file manager, restart the panel, clear the DNS cache. Each
// reports what really happened: a non-zero exit, a bus error or a process that would not end
// is a failure.
#include "Platform/Tools/ToolRunner.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QDBusConnection;

struct FixOutcome {
    bool ok = false;
    QString text;
};

// One process as found: its pid and its start time in ticks after boot, so that a pid reused
// since is never signalled.
struct ProcessStamp {
    qint32 pid = 0;
    quint64 ticks = 0;
};

namespace Troubleshooter {
using Runner =
    std::function<Platform::ToolResult(const QString& path, const QStringList& args, int timeoutMs)>;

struct Command {
    QString path;
    QStringList args;
    bool operator==(const Command&) const = default;
};

// The panel program running for this user, found by its command name among the panels this
// system knows; `shell` when none runs but a desktop shell that draws its own top bar does.
struct RunningPanel {
    QString name;
    ProcessStamp stamp;
    bool shell = false;
};
// Only a program of this session counts: one whose display is ours (DISPLAY, else
// WAYLAND_DISPLAY; `display` stands in for ours in tests), never another session's panel.
std::optional<RunningPanel> runningPanel(const QString& procRoot = {}, const QString& display = {});

// How the panel is restarted here: a command for this desktop (XDG_CURRENT_DESKTOP,
// colon-separated) or for the panel program that runs, or a signal the program restarts on.
// Without either, `unavailable` says why in this desktop's terms.
struct PanelRestart {
    std::optional<Command> command;
    std::optional<ProcessStamp> signalTo; // SIGUSR1, which tint2 restarts on
    QString unavailable;
    bool possible() const { return command || signalTo; }
};
PanelRestart panelRestart(const QString& currentDesktop, const std::optional<RunningPanel>& running);
std::optional<Command> panelCommand(const QString& currentDesktop);
FixOutcome restartPanel(const QString& currentDesktop, const std::optional<RunningPanel>& running,
                        const Runner& run = {});

// systemd-resolved's FlushCaches on the given (system) bus.
FixOutcome clearDnsCache(const QDBusConnection& bus);

// Ends the given processes: SIGTERM to each whose start time still matches, SIGKILL to those
// still there after `graceMs`. Returns the ones that would not end.
QList<ProcessStamp> endProcesses(const QList<ProcessStamp>& targets, int graceMs,
                                 const QString& procRoot = {});

struct FileManagerOptions {
    Runner run;                  // gio mime / gio launch; empty: the real tools
    QStringList applicationDirs; // where desktop entries live; empty: the usual ones
    std::function<QList<ProcessStamp>(const QString& program)> find; // empty: this user's in /proc
    QString procRoot;
    int graceMs = 3000;
};
// "Default application for "inode/directory": org.example.Files.desktop" → the entry's id.
QString defaultHandler(const QString& gioMimeOutput);
// This user's processes whose program (or command name) is `program`.
QList<ProcessStamp> userProcessesOf(const QString& program, const QString& procRoot = {});
// Why there is no file manager to restart (none set for folders, its program missing, not
// running), or nothing when there is one: checked before the user is asked.
std::optional<FixOutcome> fileManagerMissing(const FileManagerOptions& options = {});
FixOutcome restartFileManager(const FileManagerOptions& options = {});
} // namespace Troubleshooter
