// The process table, listed every two seconds while a view shows processes. The kernel's cost
// of opening a per-process file dominates a listing, so each process costs the least the kernel
// allows: stat, statm and the storage counters (io), read again through descriptors held open
// from one listing to the next (the kernel writes a fresh copy at every read from the start).
// What cannot change while a process runs the same program is remembered per pid and start: the
// executable; the owner (its directory's effective uid) and the cgroup are read again between
// occasional re-reads. Kernel threads, most of a quiet machine's table, cost less still: a held
// schedstat gives their run time, and one that ran since the last listing has only its name and
// counters read again (a worker renames itself and does its own I/O only when it runs; nothing
// else of a kernel thread's entry moves). The directory itself is read again only when the kernel
// handed out a pid since (the last one it gave is in loadavg), or after a while in any case:
// between, the last reading's pids are read.
// A process that has not run since the last listing (its processor clock, one call, has not moved,
// and a handle on it says it is still the same process) cannot have changed what its files say:
// only running moves its counters, its name, its program and its threads. Its last entry stands
// then, most of a table being asleep. What others may change under a sleeping process is read
// again all the same: its parent when a listed process ended (it may have been the parent), the
// rest (its resident pages, which reclaim may take, its owner and its cgroup) at the recheck.
// Without a handle (the listing after a release, a kernel thread), a pid the kernel has not handed
// out since the last listing (it hands them out in turn) still names the process it named then, so
// an unmoved clock says as much; otherwise its stat file says which process the pid names, and
// statm, io and a kernel thread's schedstat are read only when the clock moved since.
#include "Platform/Kernel/LinuxProcesses.h"
#include "Platform/Kernel/PathBytes.h"

#include "Platform/Kernel/ProcFiles.h"
#include "Platform/Kernel/Roots.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr quint64 kKernelThreadFlag = 0x200000; // PF_KTHREAD
constexpr long kProcMagic = 0x9fa0;             // PROC_SUPER_MAGIC
// Launchers move a new process into its app's unit in its first moments; until then its cgroup
// is read on every listing.
constexpr double kYoungSeconds = 10;
// Later moves between units (and changes of owner) are rare; both are read again after this
// long, spread by pid so that the re-reads do not all fall on one listing.
constexpr double kRecheckSeconds = 30;
constexpr int kRecheckSpread = 32;
// Descriptors left free for the rest of the program when some are held for the listing.
constexpr rlim_t kDescriptorsSpared = 512;
constexpr int kMaxHeld = 8192;
// The directory is read at least this often, whatever loadavg says.
constexpr double kRescanSeconds = 30;

// How many descriptors the listing may hold open: what the soft limit leaves after the spared ones.
int heldBudget() {
    rlimit lim{};
    if (::getrlimit(RLIMIT_NOFILE, &lim) != 0 || lim.rlim_cur == RLIM_INFINITY) return kMaxHeld;
    return lim.rlim_cur > kDescriptorsSpared
               ? int(std::min<rlim_t>(lim.rlim_cur - kDescriptorsSpared, kMaxHeld))
               : 0;
}

// A kernel file's fresh contents through a descriptor already open on it; -1 when the process it
// belonged to has ended (the descriptor is closed then).
qsizetype rereadHeld(int& fd, char* buf, size_t cap) {
    size_t n = 0;
    while (n < cap) {
        const ssize_t r = ::pread(fd, buf + n, cap - n, off_t(n));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        n += size_t(r);
        if (n < cap) break; // the kernel hands a small file over in one read
    }
    if (n == 0) {
        ::close(fd);
        fd = -1;
        return -1;
    }
    return qsizetype(n);
}

double monotonicSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

QString baseName(const QString& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

std::string_view view(const char* buf, qsizetype n) {
    return n > 0 ? std::string_view(buf, size_t(n)) : std::string_view();
}

// A task's schedstat: its run time in nanoseconds and how often it was switched to. A kernel that
// keeps no such counts shows zeros for every task; any task that exists has been switched to.
struct RunTime {
    quint64 ns = 0, switches = 0;
    explicit RunTime(std::string_view text = {}) {
        Platform::ProcFiles::numberAfter(text, "", ns);
        Platform::ProcFiles::numberAfter(text, "", 2, switches);
    }
    bool kept() const { return switches > 0 || ns > 0; }
    bool operator==(const RunTime& o) const { return ns == o.ns && switches == o.switches; }
    // Counted in whole ticks like every other process's time, so that the sub-tick runs of idle
    // threads do not stir the list at every listing.
    double seconds() const {
        const double tps = Platform::ProcFiles::ticksPerSecond();
        return std::floor(double(ns) / 1e9 * tps) / tps;
    }
};

// A kernel thread's storage counters, read by path: holding them would cost a descriptor for each
// of the many threads, which read them seldom (only after they ran).
std::optional<quint64> kernelThreadDisk(int dir, qint32 pid) {
    char rel[32];
    std::snprintf(rel, sizeof rel, "%d/io", pid);
    char buf[1024];
    return Platform::parseDiskBytes(view(buf, Platform::ProcFiles::readAt(dir, rel, buf, sizeof buf)));
}

// The unified hierarchy's path: the "0::" line of a cgroup file.
QString unifiedCgroup(std::string_view cg) {
    size_t at = cg.substr(0, 3) == "0::" ? 0 : cg.find("\n0::");
    if (at == std::string_view::npos) return {};
    at += at == 0 ? 3 : 4;
    const size_t end = cg.find('\n', at);
    const std::string_view path = cg.substr(at, end == std::string_view::npos ? cg.npos : end - at);
    return QString::fromUtf8(path.data(), qsizetype(path.size()));
}
// A process's processor time in nanoseconds, all its threads together; none when it is gone.
std::optional<quint64> processorClock(qint32 pid) {
    // The kernel's clock id for a process's scheduler time (the C library's clock_getcpuclockid
    // asks the kernel first whether the process exists: one call more).
    const clockid_t id = clockid_t((~unsigned(pid) << 3) | 2u);
    timespec ts{};
    if (::clock_gettime(id, &ts) != 0) return std::nullopt;
    return quint64(ts.tv_sec) * 1'000'000'000ULL + quint64(ts.tv_nsec);
}

// The process a handle was opened on has ended (a zombie or reaped), or the handle says nothing.
bool ended(int pidfd) {
    pollfd p{pidfd, POLLIN, 0};
    return ::poll(&p, 1, 0) != 0;
}
} // namespace

struct Platform::ProcessTable::State {
    // What stays true of one process (pid and start) while it runs one program.
    struct Known {
        QByteArray commBytes;
        QString comm;
        quint64 startCode = 0, endCode = 0; // move on exec
        QString path;                       // the executable, or empty when unreadable
        QString cgroup;
        double checkedAt = 0; // monotonic seconds of the last owner and cgroup read
        qint64 uid = -1;
        bool ioDenied = false; // its io file refused this program; asked again at the next recheck
        quint64 pass = 0;      // the listing that last saw the process
        // The processor clock read before statm and io were last read, and what they gave: while
        // it stands still, the process did nothing that moves them.
        std::optional<quint64> ran;
        double resident = 0;
        std::optional<quint64> disk;
        std::optional<double> runSeconds;              // a kernel thread's, from its schedstat
        std::optional<std::optional<qint64>> loginUid; // once asked for: set once, at login
    };
    // The descriptors held open on one pid's stat, statm and io; a kernel thread's schedstat and comm
    // instead, once it was read in full, with its last entry and run time in nanoseconds.
    // A process's last entry instead, with a handle on it and its processor time when it was read.
    struct Held {
        int stat = -1, statm = -1, schedstat = -1, comm = -1, io = -1, pidfd = -1;
        quint64 pass = 0;
        std::optional<ProcessEntry> kernel;
        RunTime ran;
        std::optional<clockid_t> clock; // the kernel thread's processor clock, once asked for
        std::optional<ProcessEntry> last;
        quint64 lastRan = 0;
    };
    // One listing's context: the root opened once, the times every process is measured against.
    struct Pass {
        int dir = -1;
        bool procfs = false;
        double boot = 0;
        double wallNow = 0;
        double mono = 0;
        quint64 number = 0;
        // No pid was handed out since the last listing (in this program's namespace): a pid
        // still names the task it named then, or none.
        bool quiet = false;
        // Handles are opened for the next listing's sake: not in one that follows a release,
        // which is most often a lone listing (a background sample) released again at once.
        bool handles = true;
        // The last pid the kernel had handed out at the last listing and now (-1 unknown).
        qint64 lastPidBefore = -1, lastPidNow = -1;
        // The kernel hands pids out in turn: one outside those it gave since the last listing
        // names the process it named then, or none.
        bool keptSince(qint32 pid) const {
            return lastPidBefore >= 0 && lastPidNow >= lastPidBefore &&
                   (pid <= lastPidBefore || pid > lastPidNow);
        }
    };

    // One process read: who it is (its stat and the record kept of its program), whether its
    // slower facts are due again, its memory and owner, its program (executable, cgroup, disk)
    // and, for a kernel thread, its run time, with what the next listing may keep of it.
    std::optional<ProcessEntry> read(const Pass& pass, qint32 pid, bool remember);
    struct Reading;
    bool readIdentity(Reading& r, bool remember);
    void decideRecheck(Reading& r, bool remember);
    bool readMemoryAndOwner(Reading& r);
    void readProgram(Reading& r);
    void readKernelThread(Reading& r);
    // A kernel thread read in full before: its last entry, with the run time of its held schedstat
    // (of its processor clock while the listing is quiet: one call, no file) and, when it ran
    // since, the name of its comm. Nothing when it ended or its run time is not kept.
    std::optional<ProcessEntry> heldKernelThread(const Pass& pass, qint32 pid, Held& h);
    // A process's last entry while it has not run since and no recheck is due; nothing else.
    std::optional<ProcessEntry> unmoved(const Pass& pass, qint32 pid, Held& h);
    QString userName(qint64 uid);
    bool open(const QString& root, double now, Pass& pass);

    // The file's contents: through the held descriptor when there is one, else opened by path
    // (and then held while the budget allows). No descriptor slot: read by path, nothing held.
    qsizetype readKernelFile(const Pass& pass, int* fd, const char* rel, char* out, size_t cap);
    void closeHeld(Held* h);

    QHash<QPair<qint32, quint64>, Known> known;
    QHash<qint32, Held> held;
    int heldCount = 0;
    const int budget = heldBudget();
    QHash<qint64, QString> users;
    // Another user's io file is closed to all but root.
    const qint64 ownUid = qint64(::geteuid());
    quint64 passes = 0;
    bool released = true; // nothing is held: before the first listing or since a release
    // The pids of the last directory reading, the last pid the kernel had handed out then (-1
    // unknown) and when it was read.
    std::vector<qint32> pids;
    qint64 lastPid = -1;
    double scannedAt = -1;
    int loadavg = -1; // held open on the root's loadavg
    // The last pid the kernel handed out, in this program's namespace; -1 when the root is not
    // the kernel's table of that namespace or the file cannot be read.
    qint64 readLastPid(const Pass& pass);
    // The boot time, from a file whose reading costs the kernel a walk over every interrupt
    // counter: read again only when the root moves.
    QString bootRoot;
    double boot = 0;
    std::vector<char> buf = std::vector<char>(8192);

    State() = default;
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    ~State() {
        for (Held& h : held)
            closeHeld(&h);
        if (loadavg >= 0) ::close(loadavg);
    }
};

qsizetype Platform::ProcessTable::State::readKernelFile(const Pass& pass, int* fd, const char* rel, char* out,
                                                        size_t cap) {
    if (fd && *fd >= 0) {
        const qsizetype n = rereadHeld(*fd, out, cap);
        if (n >= 0) return n;
        --heldCount; // that process ended; the pid may be another one's now
    }
    if (!fd || !pass.procfs || heldCount >= budget) return ProcFiles::readAt(pass.dir, rel, out, cap);
    *fd = ::openat(pass.dir, rel, O_RDONLY | O_CLOEXEC);
    if (*fd < 0) return -1;
    ++heldCount;
    const qsizetype n = rereadHeld(*fd, out, cap);
    if (n < 0) --heldCount;
    return n;
}

void Platform::ProcessTable::State::closeHeld(Held* h) {
    if (!h) return;
    h->kernel.reset();
    h->clock.reset();
    h->last.reset();
    for (int* fd : {&h->stat, &h->statm, &h->schedstat, &h->comm, &h->io, &h->pidfd})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
            --heldCount;
        }
}

bool Platform::ProcessTable::State::open(const QString& root, double now, Pass& pass) {
    pass.dir = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (pass.dir < 0) return false;
    // Only the kernel's own table gives a directory the owner of its process; a copy of it on
    // disk (as tests make) carries the owner in its status files.
    struct statfs fs {};
    pass.procfs = ::fstatfs(pass.dir, &fs) == 0 && long(fs.f_type) == kProcMagic;
    pass.wallNow = now;
    pass.mono = monotonicSeconds();
    // Read once per root: every start is the boot time plus the process's start ticks, so all
    // processes' starts count from the same second and never move between listings.
    if (root != bootRoot || boot <= 0) {
        boot = ProcFiles::bootTime(root);
        bootRoot = root;
    }
    pass.boot = boot;
    return true;
}

Platform::ProcessTable::ProcessTable(Options options)
    : m_options(std::move(options)), m_state(std::make_unique<State>()) {
    if (!m_options.now) m_options.now = [] { return double(std::time(nullptr)); };
}
Platform::ProcessTable::ProcessTable(QString root) : ProcessTable(Options{std::move(root), {}}) {}
Platform::ProcessTable::~ProcessTable() = default;
Platform::ProcessTable::ProcessTable(ProcessTable&&) noexcept = default;
Platform::ProcessTable& Platform::ProcessTable::operator=(ProcessTable&&) noexcept = default;

QString Platform::ProcessTable::root() const {
    return m_options.root.isEmpty() ? procRoot() : m_options.root;
}

qint64 Platform::ProcessTable::State::readLastPid(const Pass& pass) {
    if (!pass.procfs) return -1;
    // A table of another namespace (a parent's, mounted here) counts pids this program's loadavg
    // does not: its "self" names this process by another number then.
    char self[32] = {};
    const ssize_t n = ::readlinkat(pass.dir, "self", self, sizeof self - 1);
    if (n <= 0 || std::strtol(self, nullptr, 10) != long(::getpid())) return -1;
    if (loadavg < 0) loadavg = ::openat(pass.dir, "loadavg", O_RDONLY | O_CLOEXEC);
    if (loadavg < 0) return -1;
    char text[128];
    const ssize_t got = ::pread(loadavg, text, sizeof text - 1, 0);
    if (got <= 0) return -1;
    text[got] = '\0';
    const char* last = std::strrchr(text, ' ');
    return last ? qint64(std::strtoll(last + 1, nullptr, 10)) : -1;
}

std::optional<QList<Platform::ProcessEntry>> Platform::ProcessTable::list() {
    State::Pass pass;
    if (!m_state->open(root(), m_options.now(), pass)) return std::nullopt;
    pass.number = ++m_state->passes;
    pass.handles = !m_state->released;
    m_state->released = false;
    QList<ProcessEntry> out;
    out.reserve(qsizetype(m_state->known.size()) + 64);
    const qint64 lastPid = m_state->readLastPid(pass);
    pass.lastPidBefore = m_state->lastPid;
    pass.lastPidNow = lastPid;
    const bool rescan = lastPid < 0 || lastPid != m_state->lastPid || m_state->scannedAt < 0 ||
                        pass.mono - m_state->scannedAt >= kRescanSeconds;
    pass.quiet = !rescan;
    if (rescan) {
        // readdir rather than a directory listing that looks up every entry's type.
        DIR* dir = ::fdopendir(::dup(pass.dir));
        if (!dir) {
            ::close(pass.dir);
            return std::nullopt;
        }
        m_state->pids.clear();
        while (const dirent* d = ::readdir(dir)) {
            char* end = nullptr;
            const long pid = std::strtol(d->d_name, &end, 10);
            if (pid <= 0 || pid > INT_MAX || *end != '\0') continue;
            m_state->pids.push_back(qint32(pid));
            if (auto e = m_state->read(pass, qint32(pid), true)) out.append(std::move(*e));
        }
        ::closedir(dir);
        m_state->lastPid = lastPid;
        m_state->scannedAt = pass.mono;
    } else {
        // No process came: the last reading's pids, less those that ended.
        std::vector<qint32> live;
        live.reserve(m_state->pids.size());
        for (const qint32 pid : m_state->pids)
            if (auto e = m_state->read(pass, pid, true)) {
                out.append(std::move(*e));
                live.push_back(pid);
            }
        m_state->pids = std::move(live);
    }
    // Processes gone since the last listing take what was known of them along.
    for (auto it = m_state->known.begin(); it != m_state->known.end();)
        it = it->pass == pass.number ? std::next(it) : m_state->known.erase(it);
    QSet<qint32> gone;
    for (auto it = m_state->held.begin(); it != m_state->held.end();) {
        if (it->pass == pass.number) {
            ++it;
            continue;
        }
        gone.insert(it.key());
        m_state->closeHeld(&*it);
        it = m_state->held.erase(it);
    }
    // A process whose parent ended has a new one, which nothing it does itself would show.
    if (!gone.isEmpty()) {
        for (qsizetype i = 0; i < out.size();) {
            if (!gone.contains(out[i].ppid)) {
                ++i;
                continue;
            }
            const auto h = m_state->held.find(out[i].pid);
            if (h != m_state->held.end()) h->last.reset();
            if (auto e = m_state->read(pass, out[i].pid, true)) {
                out[i++] = std::move(*e);
            } else {
                out.removeAt(i);
            }
        }
    }
    ::close(pass.dir);
    return out;
}

void Platform::ProcessTable::releaseHeld() {
    m_state->released = true;
    // The descriptors go; a process's last entry and its clock stay for the next listing.
    for (State::Held& h : m_state->held) {
        auto last = std::move(h.last);
        m_state->closeHeld(&h);
        h.last = std::move(last);
    }
    if (m_state->loadavg >= 0) {
        ::close(m_state->loadavg);
        m_state->loadavg = -1;
    }
}

std::optional<Platform::ProcessEntry> Platform::ProcessTable::entry(qint32 pid) {
    State::Pass pass;
    if (!m_state->open(root(), m_options.now(), pass)) return std::nullopt;
    auto e = m_state->read(pass, pid, false);
    ::close(pass.dir);
    return e;
}

// One process being read: where its files are, what is held and known of it, and what the reads
// so far decided.
struct Platform::ProcessTable::State::Reading {
    const Pass& pass;
    qint32 pid;
    char rel[48];
    int len = 0;
    Held* h = nullptr; // the descriptors a listing keeps; none for a single lookup
    Known fresh;       // a single lookup's record, remembered nowhere
    Known* k = &fresh;
    ProcessEntry e;
    QByteArray commBytes;
    quint64 startCode = 0, endCode = 0;
    std::optional<quint64> ranBefore; // the processor time, read before the files
    bool handled = false;             // a handle was opened before the clock was read
    bool exec = true;                 // nothing known of this program yet
    bool young = false, recheck = false, still = false;
    quint64 pages = 0;

    Reading(const Pass& p, qint32 id) : pass(p), pid(id) { len = std::snprintf(rel, sizeof rel, "%d", pid); }
    const char* file(const char* name) {
        std::snprintf(rel + len, sizeof rel - size_t(len), "/%s", name);
        return rel;
    }
    const char* folder() {
        rel[len] = '\0'; // the process's directory itself
        return rel;
    }
};

std::optional<Platform::ProcessEntry> Platform::ProcessTable::State::read(const Pass& pass, qint32 pid,
                                                                          bool remember) {
    Reading r(pass, pid);
    // A single lookup reads by path and holds nothing; a listing keeps its descriptors.
    r.h = remember ? &held[pid] : nullptr;
    if (r.h) r.h->pass = pass.number;
    if (r.h && r.h->kernel)
        if (auto kept = heldKernelThread(pass, pid, *r.h)) return kept;
    if (r.h && r.h->last)
        if (auto kept = unmoved(pass, pid, *r.h)) return kept;
    if (!readIdentity(r, remember)) return std::nullopt;
    decideRecheck(r, remember);
    if (!readMemoryAndOwner(r)) return std::nullopt;
    readProgram(r);
    readKernelThread(r);
    return r.e;
}

bool Platform::ProcessTable::State::readIdentity(Reading& r, bool remember) {
    const Pass& pass = r.pass;
    Held* const h = r.h;
    char* const buffer = buf.data();
    // The processor time before the files: a run while they are read shows at the next listing.
    if (h && pass.procfs && !h->kernel) {
        if (h->pidfd < 0 && pass.handles && heldCount < budget) {
            h->pidfd = int(::syscall(SYS_pidfd_open, pid_t(r.pid), 0u));
            if (h->pidfd >= 0) ++heldCount;
        }
        r.ranBefore = processorClock(r.pid);
    }
    r.handled = h && h->pidfd >= 0;
    ProcFiles::StatNumbers stat;
    if (!ProcFiles::parseStat(
            view(buffer, readKernelFile(pass, h ? &h->stat : nullptr, r.file("stat"), buffer, 4096)), stat)) {
        closeHeld(h);
        return false;
    }

    ProcessEntry& e = r.e;
    e.pid = r.pid;
    e.zombie = stat.state == 'Z';
    e.ppid = qint32(stat[4]);
    e.kernelThread = (stat[9] & kKernelThreadFlag) != 0;
    e.cpuSeconds = double(stat[14] + stat[15]) / ProcFiles::ticksPerSecond();
    e.threads = qint64(stat[20]);
    e.startTicks = stat[22];
    e.terminal = stat[7] != 0;
    if (pass.boot > 0) e.startedAt = pass.boot + double(e.startTicks) / ProcFiles::ticksPerSecond();
    e.resident = double(stat[24]) * ProcFiles::pageSize();
    r.commBytes = QByteArray(stat.comm.data(), qsizetype(stat.comm.size()));
    r.startCode = stat[26];
    r.endCode = stat[27];

    if (remember) {
        auto it = known.find({r.pid, e.startTicks});
        const bool added = it == known.end();
        if (added) it = known.insert({r.pid, e.startTicks}, {});
        r.k = &*it;
        // A pid keeps its start across exec; the name and the code's place in memory do not. A
        // process that ended has no code left in memory: it ran what it ran when last read alive.
        r.exec = added || (!e.zombie && (r.k->commBytes != r.commBytes || r.k->startCode != r.startCode ||
                                         r.k->endCode != r.endCode));
        r.k->pass = pass.number;
    }
    Known* const k = r.k;
    if (r.exec) {
        k->commBytes = r.commBytes;
        k->comm = PathBytes::fromBytes(r.commBytes);
        k->startCode = r.startCode;
        k->endCode = r.endCode;
    }
    e.comm = k->comm;
    return true;
}

void Platform::ProcessTable::State::decideRecheck(Reading& r, bool remember) {
    const Pass& pass = r.pass;
    Known* const k = r.k;
    const ProcessEntry& e = r.e;
    r.young = e.startedAt && pass.wallNow - *e.startedAt < kYoungSeconds;
    const double due = kRecheckSeconds + double(r.pid % kRecheckSpread);
    r.recheck = r.exec || r.young || pass.mono - k->checkedAt >= due;
    if (r.recheck) k->checkedAt = pass.mono;
    // The stat read after the clock names the same process (its start is the one known): a clock
    // that has not moved since statm and io were read means they say what they said then.
    // A kernel thread has no pages to lose and never changes its owner: the recheck is not for it.
    const bool settled = e.kernelThread ? !r.exec && !r.young : !r.recheck;
    r.still = remember && settled && !e.zombie && r.ranBefore && k->ran && *k->ran == *r.ranBefore;
    k->ran = r.still || e.zombie ? k->ran : r.ranBefore;
}

bool Platform::ProcessTable::State::readMemoryAndOwner(Reading& r) {
    const Pass& pass = r.pass;
    Held* const h = r.h;
    Known* const k = r.k;
    ProcessEntry& e = r.e;
    char* const buffer = buf.data();
    // statm's resident count is the exact one; stat's may lag behind it. A kernel thread has no
    // memory of its own.
    char* const line = buffer; // stat is parsed: the buffer is free again
    if (r.still)
        e.resident = k->resident;
    else if (!e.kernelThread &&
             ProcFiles::numberAfter(
                 view(line, readKernelFile(pass, h ? &h->statm : nullptr, r.file("statm"), line, 256)), "", 1,
                 r.pages))
        e.resident = double(r.pages) * ProcFiles::pageSize();
    k->resident = e.resident;
    if (pass.procfs) {
        // The kernel owns each process's directory by its effective uid, whatever else it hides.
        // A process changes it by itself rarely, mostly in its first moments: it is read again
        // with the cgroup.
        if (r.recheck || k->uid < 0) {
            struct stat owner {};
            if (::fstatat(pass.dir, r.folder(), &owner, 0) != 0) {
                closeHeld(h);
                return false;
            }
            k->uid = qint64(owner.st_uid);
        }
        e.uid = k->uid;
    } else {
        const std::string_view status =
            view(buffer, ProcFiles::readAt(pass.dir, r.file("status"), buffer, 8192));
        quint64 uid = 0, kib = 0;
        e.uid = ProcFiles::numberAfter(status, "Uid:", 1, uid) ? qint64(uid) : 0;
        if (r.pages == 0 && ProcFiles::numberAfter(status, "VmRSS:", kib)) e.resident = double(kib) * 1024;
    }
    e.user = userName(e.uid);
    // Whose login a process descends from (kept across sudo): the sampler counts what the user
    // started in their session, on a terminal or off one, as theirs. Each process is asked once
    // per program it runs.
    if (!e.kernelThread) {
        if (r.exec || !k->loginUid) {
            quint64 login = 0;
            const std::string_view text =
                view(buffer, ProcFiles::readAt(pass.dir, r.file("loginuid"), buffer, 64));
            k->loginUid = ProcFiles::numberAfter(text, "", login) && login != 4294967295ULL
                              ? std::optional<qint64>(qint64(login))
                              : std::nullopt;
        }
        e.loginUid = *k->loginUid;
    }
    return true;
}

void Platform::ProcessTable::State::readProgram(Reading& r) {
    const Pass& pass = r.pass;
    Held* const h = r.h;
    Known* const k = r.k;
    ProcessEntry& e = r.e;
    char* const buffer = buf.data();
    if (!e.kernelThread) {
        if (r.exec) {
            k->path = executableLinkAt(pass.dir, r.file("exe"));
            if (k->path.isEmpty()) {
                // Without the link, argv[0] stands in when it is an absolute path named like the
                // process.
                const std::string_view args =
                    view(buffer, ProcFiles::readAt(pass.dir, r.file("cmdline"), buffer, buf.size()));
                const QString first = PathBytes::fromBytes(args.substr(0, args.find('\0')));
                if (first.startsWith('/') && !e.comm.isEmpty() && baseName(first).startsWith(e.comm))
                    k->path = first;
            }
        }
        e.path = k->path;
        if (r.recheck && !(e.zombie && !r.exec)) {
            k->cgroup = unifiedCgroup(
                view(buffer, ProcFiles::readAt(pass.dir, r.file("cgroup"), buffer, buf.size())));
        }
        e.cgroup = k->cgroup;
        // Read at every listing, whatever the processor time did: a writer that waits on the disk
        // uses next to none. Through a held descriptor this costs one read.
        if (r.recheck) k->ioDenied = false;
        if (r.still) {
            e.diskBytes = k->disk;
        } else if (!k->ioDenied && (ownUid == 0 || e.uid == ownUid)) {
            e.diskBytes = parseDiskBytes(
                view(buffer, readKernelFile(pass, h ? &h->io : nullptr, r.file("io"), buffer, 1024)));
            k->ioDenied = !e.diskBytes;
        }
        k->disk = e.diskBytes;
    }
    if (e.path.isEmpty()) e.path = e.comm;
    if (e.kernelThread && ownUid == 0) {
        e.diskBytes = r.still ? k->disk : kernelThreadDisk(pass.dir, r.pid);
        k->disk = e.diskBytes;
    }
}

void Platform::ProcessTable::State::readKernelThread(Reading& r) {
    const Pass& pass = r.pass;
    Held* const h = r.h;
    Known* const k = r.k;
    ProcessEntry& e = r.e;
    char* const buffer = buf.data();
    // The handle was opened before the files were read: a process it names still alive read them.
    // Without one, the next listing asks whether the kernel handed the pid out since this one.
    // A kernel thread has no handle: its schedstat, held, tells as much while the listing runs.
    const bool keepLast =
        h && r.ranBefore && !e.zombie && !r.young && (e.kernelThread || !r.handled || !ended(h->pidfd));
    if (h && e.kernelThread && h->pidfd >= 0) {
        ::close(h->pidfd);
        h->pidfd = -1;
        --heldCount;
    }
    if (h && e.kernelThread && pass.procfs && r.still && k->runSeconds) {
        e.cpuSeconds = *k->runSeconds; // not run since its schedstat was read
    } else if (h && e.kernelThread && pass.procfs) {
        // The run time, in nanoseconds, is what stat counts in ticks: a kernel thread's processor
        // time comes from it whenever it is known, so that its series never mixes the two.
        const RunTime ran(
            view(buffer, readKernelFile(pass, &h->schedstat, r.file("schedstat"), buffer, 256)));
        k->runSeconds.reset();
        if (ran.kept()) {
            e.cpuSeconds = ran.seconds();
            k->runSeconds = e.cpuSeconds;
            h->ran = ran;
            h->kernel = e;
            // From now on the schedstat and the comm say all that moves.
            if (h->stat >= 0) {
                ::close(h->stat);
                h->stat = -1;
                --heldCount;
            }
        }
    }
    if (keepLast) {
        h->last = e;
        h->lastRan = *r.ranBefore;
    } else if (h) {
        h->last.reset();
    }
}

std::optional<Platform::ProcessEntry> Platform::ProcessTable::State::heldKernelThread(const Pass& pass,
                                                                                      qint32 pid, Held& h) {
    if (h.schedstat < 0) return std::nullopt;
    char* const buffer = buf.data();
    RunTime ran;
    if (pass.quiet) {
        if (!h.clock) {
            clockid_t id{};
            if (::clock_getcpuclockid(pid, &id) != 0) {
                closeHeld(&h);
                return std::nullopt;
            }
            h.clock = id;
        }
        timespec ts{};
        if (::clock_gettime(*h.clock, &ts) != 0) { // the thread ended
            closeHeld(&h);
            return std::nullopt;
        }
        ran.ns = quint64(ts.tv_sec) * 1'000'000'000ULL + quint64(ts.tv_nsec);
        ran.switches = h.ran.switches; // the clock counts no switches: as last read
    } else {
        const qsizetype n = rereadHeld(h.schedstat, buffer, 256);
        if (n < 0) {
            // The thread ended: whatever holds its pid now is read afresh.
            --heldCount;
            closeHeld(&h);
            return std::nullopt;
        }
        ran = RunTime(view(buffer, n));
    }
    const auto it = known.find({pid, h.kernel->startTicks});
    if (!ran.kept() || it == known.end()) return std::nullopt;
    it->pass = pass.number;
    if (ran == h.ran) return h.kernel;
    // It ran: a worker may have taken another name.
    qsizetype c = -1;
    if (h.comm >= 0) {
        c = rereadHeld(h.comm, buffer, 256);
        if (c < 0) --heldCount; // ended since its schedstat was read
    } else {
        char rel[48];
        std::snprintf(rel, sizeof rel, "%d/comm", pid);
        c = readKernelFile(pass, &h.comm, rel, buffer, 256);
    }
    if (c <= 0) {
        closeHeld(&h);
        return std::nullopt;
    }
    if (buffer[c - 1] == '\n') --c;
    const std::string_view name = view(buffer, c);
    if (name != std::string_view(it->commBytes.constData(), size_t(it->commBytes.size()))) {
        it->commBytes = QByteArray(name.data(), qsizetype(name.size()));
        it->comm = PathBytes::fromBytes(it->commBytes);
        h.kernel->comm = it->comm;
        h.kernel->path = it->comm;
    }
    h.kernel->cpuSeconds = ran.seconds();
    // Its own I/O is done while it runs; the counters can only have moved when it ran.
    if (ownUid == 0) h.kernel->diskBytes = kernelThreadDisk(pass.dir, pid);
    h.ran = ran;
    return h.kernel;
}

std::optional<Platform::ProcessEntry> Platform::ProcessTable::State::unmoved(const Pass& pass, qint32 pid,
                                                                             Held& h) {
    const ProcessEntry& e = *h.last;
    const auto it = known.find({pid, e.startTicks});
    if (it == known.end() || (h.pidfd < 0 && !pass.keptSince(pid))) return std::nullopt;
    const bool young = e.startedAt && pass.wallNow - *e.startedAt < kYoungSeconds;
    if (young ||
        (!e.kernelThread && pass.mono - it->checkedAt >= kRecheckSeconds + double(pid % kRecheckSpread)))
        return std::nullopt;
    const auto ran = processorClock(pid);
    // The clock is read first: a process the handle names still alive after it is the one it timed.
    if (!ran || *ran != h.lastRan || (h.pidfd >= 0 && ended(h.pidfd))) return std::nullopt;
    it->pass = pass.number;
    return e;
}

QString Platform::ProcessTable::State::userName(qint64 uid) {
    auto it = users.constFind(uid);
    if (it != users.constEnd()) return *it;
    return *users.insert(uid, Platform::userName(uid));
}

QString Platform::userName(qint64 uid) {
    passwd pw{};
    passwd* found = nullptr;
    std::vector<char> pwbuf(16384);
    if (getpwuid_r(uid_t(uid), &pw, pwbuf.data(), pwbuf.size(), &found) == 0 && found && found->pw_name)
        return QString::fromLocal8Bit(found->pw_name);
    return QString::number(uid);
}
