#pragma once
// The process table as /proc gives it: one record per process with what the listing and the
// kernel's accounting know of it, and the per-process files the inspector and the traffic
// sampler read. A pid with its start time is one process: a reused pid starts later.
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace Platform {
struct ProcessEntry {
    qint32 pid = 0;
    qint32 ppid = 0;
    qint64 uid = 0;
    QString user;
    QString comm;
    QString path; // the executable; a kernel thread's or an unreadable one's is its name
    bool kernelThread = false;
    double cpuSeconds = 0;
    qint64 threads = 0;
    double resident = 0;             // bytes
    std::optional<double> startedAt; // seconds since 1970
    quint64 startTicks = 0;          // clock ticks after boot
    QString cgroup;                  // the unified hierarchy's path ("0::" line), empty when unknown
    // Bytes read plus written to storage over the process's life; none without access (another
    // user's process unless this program runs as root).
    std::optional<quint64> diskBytes;
    // The process has ended and waits for its parent: what it ran is no longer readable, so its
    // executable and name are the ones last read while it was alive.
    bool zombie = false;
    // It has a controlling terminal: the user started it from a terminal (or a login on one).
    bool terminal = false;
    // The user whose login the process descends from (kept across sudo); none when unset or
    // unread (and for kernel threads).
    std::optional<qint64> loginUid;
    bool operator==(const ProcessEntry&) const = default;
};

class ProcessTable {
public:
    struct Options {
        QString root;                // empty: procRoot() at each call
        std::function<double()> now; // seconds since 1970, what a process's age is told by
    };
    explicit ProcessTable(Options options);
    explicit ProcessTable(QString root = {});
    ~ProcessTable();
    ProcessTable(ProcessTable&&) noexcept;
    ProcessTable& operator=(ProcessTable&&) noexcept;
    // Every numeric entry that could be read; none when the table itself cannot be opened.
    std::optional<QList<ProcessEntry>> list();
    std::optional<ProcessEntry> entry(qint32 pid);
    // Closes the descriptors held for the next listing; that listing opens them again.
    void releaseHeld();
    QString root() const;

private:
    struct State;
    Options m_options;
    std::unique_ptr<State> m_state; // what one listing remembers for the next
};

// A kernel stat line's fields after the command name, split at the last ")"; the name itself.
struct StatLine {
    QString comm;
    QList<QByteArray> fields; // fields[0] is field 3 (state)
};
std::optional<StatLine> splitStat(const QByteArray& line);

// An account's name from the user database; its number when the database has none.
QString userName(qint64 uid);
// The executable's path as the kernel links it, " (deleted)" dropped; empty without access.
QString executableLink(const QString& root, qint32 pid);
// The same for the link at `rel` below the directory fd `dir` (AT_FDCWD: a full path).
QString executableLinkAt(int dir, const char* rel);
// The argument area: NUL-terminated arguments as the process was started.
QByteArray commandLine(const QString& root, qint32 pid);
// Bytes read plus written to storage; none without access.
std::optional<quint64> diskBytes(const QString& root, qint32 pid);
// The same from the text of an io file.
std::optional<quint64> parseDiskBytes(std::string_view io);
// Start time in seconds since 1970 and in ticks after boot; none when the process is gone.
struct ProcessStart {
    double seconds = 0;
    quint64 ticks = 0;
};
std::optional<ProcessStart> processStart(const QString& root, qint32 pid);
// The short command name (/proc/<pid>/comm), empty when gone.
QString commandName(const QString& root, qint32 pid);
// Active processors, at least 1.
int onlineProcessors();
} // namespace Platform
