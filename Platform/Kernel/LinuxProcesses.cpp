#include "Platform/Kernel/LinuxProcesses.h"

#include "Platform/Kernel/Roots.h"

#include <QFile>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr quint64 kKernelThreadFlag = 0x200000; // PF_KTHREAD

double ticksPerSecond() {
    static const double t = [] {
        const long v = sysconf(_SC_CLK_TCK);
        return v > 0 ? double(v) : 100.0;
    }();
    return t;
}

double pageSize() {
    static const double p = [] {
        const long v = sysconf(_SC_PAGESIZE);
        return v > 0 ? double(v) : 4096.0;
    }();
    return p;
}

QString pidPath(const QString& root, qint32 pid, const char* file) {
    return root + "/" + QString::number(pid) + "/" + QLatin1String(file);
}

// "btime" of the kernel's stat file: the boot time every start tick counts from.
double bootTime(const QString& root) {
    const QByteArray stat = Platform::readFile(root + "/stat", 1 << 20);
    const int at = stat.indexOf("\nbtime ");
    if (at < 0) return 0;
    const int end = stat.indexOf('\n', at + 1);
    return stat.mid(at + 7, end < 0 ? -1 : end - at - 7).trimmed().toDouble();
}

quint64 field(const Platform::StatLine& s, int number) {
    const int i = number - 3;
    return i >= 0 && i < s.fields.size() ? s.fields[i].toULongLong() : 0;
}

// The effective id of "Uid:	real	effective	saved	fs".
std::optional<qint64> effectiveUid(const QByteArray& status) {
    const int at = status.startsWith("Uid:") ? 0 : status.indexOf("\nUid:");
    if (at < 0) return std::nullopt;
    const int end = status.indexOf('\n', at + 1);
    const QList<QByteArray> ids = status.mid(at, end < 0 ? -1 : end - at).simplified().split(' ');
    bool ok = false;
    const qint64 uid = ids.size() > 2 ? ids[2].toLongLong(&ok) : 0;
    return ok ? std::optional(uid) : std::nullopt;
}

std::optional<double> statusKib(const QByteArray& status, const char* key) {
    const int at = status.indexOf(key);
    if (at < 0) return std::nullopt;
    const int end = status.indexOf('\n', at + 1);
    const QList<QByteArray> words = status.mid(at, end < 0 ? -1 : end - at).simplified().split(' ');
    bool ok = false;
    const double v = words.size() > 1 ? words[1].toDouble(&ok) : 0;
    return ok ? std::optional(v) : std::nullopt;
}

QString baseName(const QString& path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

// Without the exe link, argv[0] stands in when it is an absolute path named like the process.
QString argumentPath(const QString& root, qint32 pid, const QString& comm) {
    const QByteArray args = Platform::commandLine(root, pid);
    const QString first = QString::fromUtf8(args.left(args.indexOf('\0')));
    if (first.startsWith('/') && !comm.isEmpty() && baseName(first).startsWith(comm)) return first;
    return {};
}
} // namespace

std::optional<Platform::StatLine> Platform::splitStat(const QByteArray& line) {
    const int open = line.indexOf('(');
    const int close = line.lastIndexOf(')');
    if (open < 0 || close < open) return std::nullopt;
    StatLine s;
    s.comm = QString::fromUtf8(line.mid(open + 1, close - open - 1));
    s.fields = line.mid(close + 1).simplified().split(' ');
    if (s.fields.size() < 22) return std::nullopt;
    return s;
}

QString Platform::ProcessTable::root() const {
    return m_root.isEmpty() ? procRoot() : m_root;
}

std::optional<QList<Platform::ProcessEntry>> Platform::ProcessTable::list() {
    const QString r = root();
    // readdir rather than a directory listing that looks up every entry's type.
    DIR* dir = ::opendir(QFile::encodeName(r).constData());
    if (!dir) return std::nullopt;
    const double boot = bootTime(r);
    QList<ProcessEntry> out;
    out.reserve(1024);
    while (const dirent* d = ::readdir(dir)) {
        char* end = nullptr;
        const long pid = std::strtol(d->d_name, &end, 10);
        if (pid <= 0 || pid > INT_MAX || *end != '\0') continue;
        if (auto e = read(r, qint32(pid), boot)) out.append(std::move(*e));
    }
    ::closedir(dir);
    return out;
}

std::optional<Platform::ProcessEntry> Platform::ProcessTable::entry(qint32 pid) {
    const QString r = root();
    return read(r, pid, bootTime(r));
}

std::optional<Platform::ProcessEntry> Platform::ProcessTable::read(const QString& r, qint32 pid,
                                                                   double boot) {
    const auto stat = splitStat(readFile(pidPath(r, pid, "stat"), 4096));
    if (!stat) return std::nullopt;
    ProcessEntry e;
    e.pid = pid;
    e.comm = stat->comm;
    e.ppid = qint32(field(*stat, 4));
    e.kernelThread = (field(*stat, 9) & kKernelThreadFlag) != 0;
    e.cpuSeconds = double(field(*stat, 14) + field(*stat, 15)) / ticksPerSecond();
    e.threads = qint64(field(*stat, 20));
    e.startTicks = field(*stat, 22);
    if (boot > 0) e.startedAt = boot + double(e.startTicks) / ticksPerSecond();
    e.resident = double(field(*stat, 24)) * pageSize();
    const QByteArray status = readFile(pidPath(r, pid, "status"), 8192);
    e.uid = effectiveUid(status).value_or(0);
    // The status file sums the memory counters exactly; stat's figure may lag behind them.
    if (const auto kib = statusKib(status, "\nVmRSS:")) e.resident = *kib * 1024;
    e.user = userName(e.uid);
    if (!e.kernelThread) {
        e.path = executableLink(r, pid);
        if (e.path.isEmpty()) e.path = argumentPath(r, pid, e.comm);
        const QByteArray cg = readFile(pidPath(r, pid, "cgroup"), 8192);
        const int at = cg.startsWith("0::") ? 0 : cg.indexOf("\n0::");
        if (at >= 0) {
            const int start = at + (at == 0 ? 3 : 4);
            const int end = cg.indexOf('\n', start);
            e.cgroup = QString::fromUtf8(cg.mid(start, end < 0 ? -1 : end - start));
        }
    }
    if (e.path.isEmpty()) e.path = e.comm;
    return e;
}

QString Platform::ProcessTable::userName(qint64 uid) {
    auto it = m_users.constFind(uid);
    if (it != m_users.constEnd()) return *it;
    QString name = QString::number(uid);
    passwd pw{};
    passwd* found = nullptr;
    std::vector<char> buf(16384);
    if (getpwuid_r(uid_t(uid), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_name)
        name = QString::fromLocal8Bit(found->pw_name);
    m_users.insert(uid, name);
    return name;
}

QString Platform::executableLink(const QString& root, qint32 pid) {
    const QByteArray link = QFile::encodeName(pidPath(root, pid, "exe"));
    char buf[PATH_MAX];
    const ssize_t n = ::readlink(link.constData(), buf, sizeof buf - 1);
    if (n <= 0) return {};
    QString path = QFile::decodeName(QByteArray(buf, int(n)));
    if (path.endsWith(QLatin1String(" (deleted)"))) path.chop(10);
    return path;
}

QByteArray Platform::commandLine(const QString& root, qint32 pid) {
    return readFile(pidPath(root, pid, "cmdline"), 1 << 20);
}

std::optional<quint64> Platform::diskBytes(const QString& root, qint32 pid) {
    const QByteArray io = readFile(pidPath(root, pid, "io"), 4096);
    if (io.isEmpty()) return std::nullopt;
    quint64 total = 0;
    int found = 0;
    for (const QByteArray& line : io.split('\n')) {
        if (line.startsWith("read_bytes:") || line.startsWith("write_bytes:")) {
            total += line.mid(line.indexOf(':') + 1).trimmed().toULongLong();
            ++found;
        }
    }
    return found == 2 ? std::optional(total) : std::nullopt;
}

std::optional<Platform::ProcessStart> Platform::processStart(const QString& root, qint32 pid) {
    const auto stat = splitStat(readFile(pidPath(root, pid, "stat"), 4096));
    const double boot = bootTime(root);
    if (!stat || boot <= 0) return std::nullopt;
    const quint64 ticks = field(*stat, 22);
    return ProcessStart{boot + double(ticks) / ticksPerSecond(), ticks};
}

QString Platform::commandName(const QString& root, qint32 pid) {
    return QString::fromUtf8(readFile(pidPath(root, pid, "comm"), 256)).trimmed();
}

int Platform::onlineProcessors() {
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? int(n) : 1;
}
