// The process table, listed every two seconds while a view shows processes. The kernel's cost
// of opening a per-process file dominates a listing, so each process costs the least the kernel
// allows: its directory's owner (the effective uid), stat and statm. What cannot change while a
// process runs the same program is remembered per pid and start: the executable, and the cgroup
// between occasional re-reads.
#include "Platform/Kernel/LinuxProcesses.h"

#include "Platform/Kernel/ProcFiles.h"
#include "Platform/Kernel/Roots.h"

#include <QFile>
#include <QHash>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr quint64 kKernelThreadFlag = 0x200000; // PF_KTHREAD
constexpr long kProcMagic = 0x9fa0;             // PROC_SUPER_MAGIC
// Launchers move a new process into its app's unit in its first moments; until then its cgroup
// is read on every listing.
constexpr double kYoungSeconds = 10;
// Later moves between units are rare; a remembered cgroup is read again after this long, spread
// by pid so that the re-reads do not all fall on one listing.
constexpr double kCgroupRefresh = 30;
constexpr int kCgroupSpread = 32;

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

// The unified hierarchy's path: the "0::" line of a cgroup file.
QString unifiedCgroup(std::string_view cg) {
    size_t at = cg.substr(0, 3) == "0::" ? 0 : cg.find("\n0::");
    if (at == std::string_view::npos) return {};
    at += at == 0 ? 3 : 4;
    const size_t end = cg.find('\n', at);
    const std::string_view path = cg.substr(at, end == std::string_view::npos ? cg.npos : end - at);
    return QString::fromUtf8(path.data(), qsizetype(path.size()));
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
        double cgroupAt = 0; // monotonic seconds
        quint64 pass = 0;    // the listing that last saw the process
    };
    // One listing's context: the root opened once, the times every process is measured against.
    struct Pass {
        int dir = -1;
        bool procfs = false;
        double boot = 0;
        double wallNow = 0;
        double mono = 0;
        quint64 number = 0;
    };

    std::optional<ProcessEntry> read(const Pass& pass, qint32 pid, bool remember);
    QString userName(qint64 uid);
    static bool open(const QString& root, Pass& pass);

    QHash<QPair<qint32, quint64>, Known> known;
    QHash<qint64, QString> users;
    quint64 passes = 0;
    std::vector<char> buf = std::vector<char>(8192);
};

bool Platform::ProcessTable::State::open(const QString& root, Pass& pass) {
    pass.dir = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (pass.dir < 0) return false;
    // Only the kernel's own table gives a directory the owner of its process; a copy of it on
    // disk (as tests make) carries the owner in its status files.
    struct statfs fs {};
    pass.procfs = ::fstatfs(pass.dir, &fs) == 0 && long(fs.f_type) == kProcMagic;
    pass.boot = ProcFiles::bootTime(root);
    pass.wallNow = double(std::time(nullptr));
    pass.mono = monotonicSeconds();
    return true;
}

Platform::ProcessTable::ProcessTable(QString root)
    : m_root(std::move(root)), m_state(std::make_unique<State>()) {}
Platform::ProcessTable::~ProcessTable() = default;
Platform::ProcessTable::ProcessTable(ProcessTable&&) noexcept = default;
Platform::ProcessTable& Platform::ProcessTable::operator=(ProcessTable&&) noexcept = default;

QString Platform::ProcessTable::root() const {
    return m_root.isEmpty() ? procRoot() : m_root;
}

std::optional<QList<Platform::ProcessEntry>> Platform::ProcessTable::list() {
    State::Pass pass;
    if (!State::open(root(), pass)) return std::nullopt;
    pass.number = ++m_state->passes;
    // readdir rather than a directory listing that looks up every entry's type.
    DIR* dir = ::fdopendir(::dup(pass.dir));
    if (!dir) {
        ::close(pass.dir);
        return std::nullopt;
    }
    QList<ProcessEntry> out;
    out.reserve(qsizetype(m_state->known.size()) + 64);
    while (const dirent* d = ::readdir(dir)) {
        char* end = nullptr;
        const long pid = std::strtol(d->d_name, &end, 10);
        if (pid <= 0 || pid > INT_MAX || *end != '\0') continue;
        if (auto e = m_state->read(pass, qint32(pid), true)) out.append(std::move(*e));
    }
    ::closedir(dir);
    ::close(pass.dir);
    // Processes gone since the last listing take what was known of them along.
    for (auto it = m_state->known.begin(); it != m_state->known.end();)
        it = it->pass == pass.number ? std::next(it) : m_state->known.erase(it);
    return out;
}

std::optional<Platform::ProcessEntry> Platform::ProcessTable::entry(qint32 pid) {
    State::Pass pass;
    if (!State::open(root(), pass)) return std::nullopt;
    auto e = m_state->read(pass, pid, false);
    ::close(pass.dir);
    return e;
}

std::optional<Platform::ProcessEntry> Platform::ProcessTable::State::read(const Pass& pass, qint32 pid,
                                                                          bool remember) {
    char rel[48];
    const int len = std::snprintf(rel, sizeof rel, "%d", pid);
    auto file = [&](const char* name) {
        std::snprintf(rel + len, sizeof rel - size_t(len), "/%s", name);
        return rel;
    };
    char* const buffer = buf.data();
    struct stat owner {};
    if (pass.procfs && ::fstatat(pass.dir, rel, &owner, 0) != 0) return std::nullopt;
    ProcFiles::StatNumbers stat;
    if (!ProcFiles::parseStat(view(buffer, ProcFiles::readAt(pass.dir, file("stat"), buffer, 4096)), stat))
        return std::nullopt;

    ProcessEntry e;
    e.pid = pid;
    e.ppid = qint32(stat[4]);
    e.kernelThread = (stat[9] & kKernelThreadFlag) != 0;
    e.cpuSeconds = double(stat[14] + stat[15]) / ProcFiles::ticksPerSecond();
    e.threads = qint64(stat[20]);
    e.startTicks = stat[22];
    if (pass.boot > 0) e.startedAt = pass.boot + double(e.startTicks) / ProcFiles::ticksPerSecond();
    e.resident = double(stat[24]) * ProcFiles::pageSize();
    const QByteArray commBytes(stat.comm.data(), qsizetype(stat.comm.size()));
    const quint64 startCode = stat[26], endCode = stat[27];

    Known fresh;
    Known* k = &fresh;
    bool exec = true; // nothing known of this program yet
    if (remember) {
        auto it = known.find({pid, e.startTicks});
        const bool added = it == known.end();
        if (added) it = known.insert({pid, e.startTicks}, {});
        k = &*it;
        // A pid keeps its start across exec; the name and the code's place in memory do not.
        exec = added || k->commBytes != commBytes || k->startCode != startCode || k->endCode != endCode;
        k->pass = pass.number;
    }
    if (exec) {
        k->commBytes = commBytes;
        k->comm = QString::fromUtf8(commBytes);
        k->startCode = startCode;
        k->endCode = endCode;
    }
    e.comm = k->comm;

    // statm's resident count is the exact one; stat's may lag behind it.
    char* const line = buffer; // stat is parsed: the buffer is free again
    quint64 pages = 0;
    if (ProcFiles::numberAfter(view(line, ProcFiles::readAt(pass.dir, file("statm"), line, 256)), "", 1,
                               pages))
        e.resident = double(pages) * ProcFiles::pageSize();
    if (pass.procfs) {
        // The kernel owns each process's directory by its effective uid, whatever else it hides.
        e.uid = qint64(owner.st_uid);
    } else {
        const std::string_view status =
            view(buffer, ProcFiles::readAt(pass.dir, file("status"), buffer, 8192));
        quint64 uid = 0, kib = 0;
        e.uid = ProcFiles::numberAfter(status, "Uid:", 1, uid) ? qint64(uid) : 0;
        if (pages == 0 && ProcFiles::numberAfter(status, "VmRSS:", kib)) e.resident = double(kib) * 1024;
    }
    e.user = userName(e.uid);

    if (!e.kernelThread) {
        if (exec) {
            k->path = executableLinkAt(pass.dir, file("exe"));
            if (k->path.isEmpty()) {
                // Without the link, argv[0] stands in when it is an absolute path named like the
                // process.
                const std::string_view args =
                    view(buffer, ProcFiles::readAt(pass.dir, file("cmdline"), buffer, buf.size()));
                const QString first =
                    QString::fromUtf8(args.data(), qsizetype(std::min(args.find('\0'), args.size())));
                if (first.startsWith('/') && !e.comm.isEmpty() && baseName(first).startsWith(e.comm))
                    k->path = first;
            }
        }
        e.path = k->path;
        const bool young = e.startedAt && pass.wallNow - *e.startedAt < kYoungSeconds;
        const double due = kCgroupRefresh + double(pid % kCgroupSpread);
        if (exec || young || pass.mono - k->cgroupAt >= due) {
            k->cgroup =
                unifiedCgroup(view(buffer, ProcFiles::readAt(pass.dir, file("cgroup"), buffer, buf.size())));
            k->cgroupAt = pass.mono;
        }
        e.cgroup = k->cgroup;
    }
    if (e.path.isEmpty()) e.path = e.comm;
    return e;
}

QString Platform::ProcessTable::State::userName(qint64 uid) {
    auto it = users.constFind(uid);
    if (it != users.constEnd()) return *it;
    QString name = QString::number(uid);
    passwd pw{};
    passwd* found = nullptr;
    std::vector<char> pwbuf(16384);
    if (getpwuid_r(uid_t(uid), &pw, pwbuf.data(), pwbuf.size(), &found) == 0 && found && found->pw_name)
        name = QString::fromLocal8Bit(found->pw_name);
    users.insert(uid, name);
    return name;
}
