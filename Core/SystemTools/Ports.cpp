/*
 * Lists the listening TCP ports with the processes that hold them, and can ask a listed process to
 * end. load collects the listening sockets by inode, matches them against the descriptors of each
 * process it may look into, and builds one row per process and port; sockets left unmatched get
 * rows of their own. CpuReadings carries each process's CPU time from one load to the next, which
 * idle needs for a rate. stop relies on the pid and start ticks that load put in the row. The
 * parsers for lsof and ps text stand apart from this path.
 */
#include "Core/SystemTools/Ports.h"

#include "Core/Processes/ProcessRules.h"
#include "Platform/Desktop/HomePlaces.h"
#include "Platform/Kernel/Roots.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <algorithm>
#include <arpa/inet.h>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// Matched whole against the lowered command, so entries have to be in lower case. load takes the
// command from comm, which the kernel cuts to 15 characters, so a longer entry would not match
// there.
const QStringList kDevNames = {"node",     "deno",  "bun",         "go",       "rails",  "uvicorn",
                               "gunicorn", "vite",  "next-server", "beam.smp", "dotnet", "java",
                               "php",      "ruby",  "puma",        "flask",    "hugo",   "caddy",
                               "nginx",    "httpd", "air",         "esbuild"};
// Prefixes catch versioned names such as "python3.11".
const QStringList kDevPrefixes = {"python", "node", "php", "ruby", "java"};

// Labels go by port number alone and say nothing about the program that is really listening.
const QList<std::pair<qint64, const char*>> kWellKnown = {
    {22, "SSH"},
    {80, "HTTP"},
    {443, "HTTPS"},
    {445, "File Sharing (SMB)"},
    {548, "AFP"},
    {3000, "Dev server"},
    {3306, "MySQL"},
    {5000, "AirPlay Receiver"},
    {5173, "Vite dev server"},
    {5432, "PostgreSQL"},
    {5900, "Screen Sharing"},
    {6379, "Redis"},
    {7000, "AirPlay Receiver"},
    {8000, "Dev server"},
    {8080, "HTTP alt / dev server"},
    {8888, "Jupyter"},
    {27017, "MongoDB"},
    {4200, "Angular dev server"},
    {11434, "Ollama"},
    {1433, "SQL Server"},
    {9000, "PHP-FPM / dev server"},
};

// The port is in the machine's byte order, and the address is display text with "*" for any
// address.
struct Socket {
    qint64 port;
    QString address;
};

QString addressText(int family, const void* bytes);

// "0100007F:1F90" (IPv4) or 32 hex digits and a port (IPv6), as the kernel's socket tables print
// them: each 32-bit word in the machine's own byte order.
std::optional<Socket> decode(const QString& field) {
    const qsizetype colon = field.indexOf(':');
    if (colon < 0) return std::nullopt;
    const QString hex = field.left(colon);
    bool ok = false;
    // The port is hex as well: "1F90" is 8080.
    const qint64 port = field.mid(colon + 1).toLongLong(&ok, 16);
    if (!ok) return std::nullopt;
    // Only these two lengths pass, so the loop fills 4 or 16 bytes and cannot run past the buffer.
    if (hex.size() != 8 && hex.size() != 32) return std::nullopt;
    unsigned char bytes[16];
    for (qsizetype w = 0; w < hex.size() / 8; ++w) {
        // Copying the word's memory undoes the way the kernel printed it: on a little-endian
        // machine 0100007F is stored as 7F 00 00 01, which is 127.0.0.1.
        const quint32 word = hex.mid(w * 8, 8).toUInt(&ok, 16);
        if (!ok) return std::nullopt;
        std::memcpy(bytes + w * 4, &word, 4);
    }
    const QString address = addressText(hex.size() == 8 ? AF_INET : AF_INET6, bytes);
    if (address.isEmpty()) return std::nullopt;
    return Socket{port, address};
}

QString addressText(int family, const void* bytes) {
    char text[INET6_ADDRSTRLEN] = {};
    if (!inet_ntop(family, bytes, text, sizeof text)) return {};
    QString address = QString::fromLatin1(text);
    // Both families' wildcard becomes the same "*", which load tests for and shows as "All
    // interfaces".
    if (address == "0.0.0.0" || address == "::") return QStringLiteral("*");
    return family == AF_INET6 ? '[' + address + ']' : address;
}

// The kernel's socket-diagnostics answer for listening TCP sockets of one family; none when the
// interface is missing. Far cheaper than the text tables, which walk every bucket of the hash.
std::optional<QList<std::pair<quint64, Socket>>> diagnosed(int family) {
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0) return std::nullopt;
    struct {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } message{};
    message.header.nlmsg_len = sizeof message;
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    // The dump flag asks for all matching sockets instead of a single one, so the answer can span
    // several messages and several receives.
    message.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    message.request.sdiag_family = quint8(family);
    message.request.sdiag_protocol = IPPROTO_TCP;
    // The field is a bit mask indexed by TCP state. State 10 is listening, the same one the text
    // tables print as 0A.
    message.request.idiag_states = 1u << 10; // listening
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(fd, &message, sizeof message, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) < 0) {
        ::close(fd);
        return std::nullopt;
    }
    QList<std::pair<quint64, Socket>> out;
    alignas(nlmsghdr) char buffer[32768];
    bool done = false, failed = false;
    while (!done && !failed) {
        // Not const, because NLMSG_NEXT takes the length of each message off it as the inner loop
        // moves on.
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            failed = true;
            break;
        }
        for (auto* h = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(h, n); h = NLMSG_NEXT(h, n)) {
            // Only this message ends the dump; a buffer that runs out before it means another
            // receive.
            if (h->nlmsg_type == NLMSG_DONE) {
                done = true;
                break;
            }
            if (h->nlmsg_type == NLMSG_ERROR) {
                failed = true;
                break;
            }
            const auto* d = static_cast<const inet_diag_msg*>(NLMSG_DATA(h));
            // The port arrives in network byte order, hence ntohs; the inode is what later ties
            // the socket to a process.
            out.append({quint64(d->idiag_inode),
                        Socket{qint64(ntohs(d->id.idiag_sport)), addressText(family, d->id.idiag_src)}});
        }
    }
    ::close(fd);
    // A partial list is thrown away, since its gaps would look like closed ports. The caller then
    // turns to the text tables.
    if (failed) return std::nullopt;
    return out;
}

// Listening sockets by inode, in the tables' order (IPv4 first).
QList<std::pair<quint64, Socket>> listening(const QString& proc) {
    // Netlink answers for the running kernel whatever folder is given, so it is used only for the
    // real /proc. Any other root is read from its files.
    if (proc == QLatin1String("/proc")) {
        const auto v4 = diagnosed(AF_INET), v6 = diagnosed(AF_INET6);
        // Both families have to succeed; if either fails, both are taken from the tables.
        if (v4 && v6) return *v4 + *v6;
    }
    QList<std::pair<quint64, Socket>> out;
    for (const char* table : {"net/tcp", "net/tcp6"}) {
        const QList<QByteArray> lines = Platform::readFile(proc + '/' + table, 16 << 20).split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QList<QByteArray> cols = lines[i].simplified().split(' ');
            // The columns used are 1 for the local address, 3 for the state and 9 for the inode.
            // The count test also drops the empty piece after the last line feed.
            if (cols.size() < 10 || cols[3] != "0A") continue;
            const std::optional<Socket> s = decode(QString::fromLatin1(cols[1]));
            const quint64 inode = cols[9].toULongLong();
            if (s) out.append({inode, *s}); // inode 0: a kernel socket, which no process holds
        }
    }
    return out;
}

// Values stay in the kernel's units, clock ticks and pages, and load converts them. The read flag
// tells a failed parse from a process whose counters really are zero.
struct Stat {
    bool read = false;
    double cpuTicks = 0;
    qint64 startTicks = 0;
    double rssPages = 0;
};

// A small file of a process folder, read relative to the open folder.
QByteArray readAt(int dir, const char* name) {
    const int fd = ::openat(dir, name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char buffer[4096];
    // One read of at most 4096 bytes; anything longer is cut.
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    return n > 0 ? QByteArray(buffer, int(n)) : QByteArray();
}

QString linkAt(int dir, const char* name) {
    char buffer[4096];
    // readlinkat does not end the text with a zero byte, so the returned length has to be used.
    const ssize_t n = ::readlinkat(dir, name, buffer, sizeof buffer);
    return n > 0 ? QFile::decodeName(QByteArray(buffer, int(n))) : QString();
}

Stat parseStat(const QByteArray& text) {
    Stat s;
    // The command sits in parentheses and may itself contain spaces or a closing one, so fields
    // are counted from the last parenthesis.
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0) return s;
    // The list starts at the state, the third field of the file, so index i is field i + 3: 11 and
    // 12 are user and system time, 19 is the start time and 21 the resident pages.
    const QList<QByteArray> f = text.mid(close + 2).trimmed().split(' ');
    if (f.size() < 22) return s;
    s.read = true;
    s.cpuTicks = f[11].toDouble() + f[12].toDouble();
    s.startTicks = f[19].toLongLong();
    s.rssPages = f[21].toDouble();
    return s;
}

Stat readStat(const QString& dir) {
    return parseStat(Platform::readFile(dir + "/stat", 8192));
}

// The listed sockets a process holds, by their place in `byInode`; false when the process is not
// the user's (any process is the administrator's) or its descriptors cannot be read. Links are
// read relative to the open folder, so the kernel walks no path per descriptor.
bool socketsHeld(int pidDir, uint uid, const QHash<quint64, qsizetype>& byInode, QList<qsizetype>& held) {
    const int fds = ::openat(pidDir, "fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fds < 0) return false;
    // On success the stream owns the descriptor and closedir closes it; only the failure branch
    // closes it by hand.
    DIR* d = ::fdopendir(fds);
    if (!d) {
        ::close(fds);
        return false;
    }
    struct stat st {};
    if (::fstat(::dirfd(d), &st) != 0 || (uid != 0 && st.st_uid != uid)) {
        ::closedir(d);
        return false;
    }
    char buffer[64];
    while (const dirent* e = ::readdir(d)) {
        if (e->d_name[0] == '.') continue;
        const ssize_t n = ::readlinkat(::dirfd(d), e->d_name, buffer, sizeof buffer);
        // In "socket:[12345]" the length is 14, so the digits start at 8 and number 14 - 9 = 5. A
        // length of 9 or less leaves no room for a digit.
        if (n <= 9 || std::memcmp(buffer, "socket:[", 8) != 0) continue;
        const auto it = byInode.constFind(QByteArray::fromRawData(buffer + 8, int(n) - 9).toULongLong());
        // A socket open on several descriptors of the process is noted once.
        if (it != byInode.constEnd() && !held.contains(*it)) held << *it;
    }
    ::closedir(d);
    return true;
}

QList<QByteArray> entryNames(const QString& dir) {
    QList<QByteArray> out;
    DIR* d = ::opendir(QFile::encodeName(dir).constData());
    if (!d) return out;
    while (const dirent* e = ::readdir(d))
        if (e->d_name[0] != '.') out << QByteArray(e->d_name);
    ::closedir(d);
    return out;
}

// One table for the whole program, used when the options bring none, so that separate loads can
// compare their readings.
Ports::CpuReadings& sharedReadings() {
    static Ports::CpuReadings readings;
    return readings;
}

double clockTicks() {
    static const double t = double(::sysconf(_SC_CLK_TCK));
    return t > 0 ? t : 100;
}
} // namespace

// Keyed by pid and start ticks, so a new process that gets an old pid does not inherit its
// reading. The value is the CPU time in seconds and the moment it was taken.
struct Ports::CpuReadings::Impl {
    QMutex mutex;
    QHash<std::pair<int, qint64>, std::pair<double, double>> table;
};

Ports::CpuReadings::CpuReadings() : m_impl(std::make_shared<Impl>()) {}

std::optional<std::pair<double, double>> Ports::CpuReadings::exchange(int pid, qint64 startTicks, double cpu,
                                                                      double at) {
    // The lock spans the lookup and the insert, so another thread cannot slip in between them.
    QMutexLocker lock(&m_impl->mutex);
    const auto key = std::make_pair(pid, startTicks);
    std::optional<std::pair<double, double>> previous;
    // The old value is copied out before the insert, which overwrites it.
    if (auto it = m_impl->table.constFind(key); it != m_impl->table.constEnd()) previous = *it;
    m_impl->table.insert(key, {cpu, at});
    return previous;
}

// Keeps the two largest units: "2-03:04:05" gives "2d 3h", "01:02:03" gives "1h 2m" and "05:07"
// gives "5m". Less than a minute and an empty text both give "0m".
QString Ports::prettyEtime(const QString& etime) {
    int days = 0;
    QString rest = etime;
    if (const qsizetype dash = etime.indexOf('-'); dash >= 0) {
        days = etime.left(dash).toInt();
        rest = etime.mid(dash + 1);
    }
    QList<int> pieces;
    for (const QString& p : rest.split(':', Qt::SkipEmptyParts))
        pieces << p.toInt();
    int hours = 0, minutes = 0;
    if (pieces.size() == 3) {
        hours = pieces[0];
        minutes = pieces[1];
    } else if (pieces.size() >= 2) {
        // With two pieces the first is the minutes and the seconds are ignored.
        minutes = pieces[pieces.size() - 2];
    }
    if (days > 0) return QStringLiteral("%1d %2h").arg(days).arg(hours);
    if (hours > 0) return QStringLiteral("%1h %2m").arg(hours).arg(minutes);
    return QStringLiteral("%1m").arg(minutes);
}

// Writes elapsed time the way ps does: 93784 seconds become "1-02:03:04". The dash appears only
// from a full day on, and both prettyEtime and idle depend on that.
QString Ports::etimeText(double seconds) {
    // A start that seems to lie in the future counts as zero.
    const qint64 s = qint64(std::max(0.0, seconds));
    const qint64 days = s / 86400, hours = s / 3600 % 24, minutes = s / 60 % 60, secs = s % 60;
    auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    if (days > 0) return QString::number(days) + '-' + two(hours) + ':' + two(minutes) + ':' + two(secs);
    if (hours > 0) return two(hours) + ':' + two(minutes) + ':' + two(secs);
    return two(minutes) + ':' + two(secs);
}

std::optional<QString> Ports::wellKnown(qint64 port) {
    for (const auto& [p, label] : kWellKnown)
        if (p == port) return QString::fromLatin1(label);
    return std::nullopt;
}

bool Ports::isDevServer(const QString& command) {
    const QString name = command.toLower();
    if (kDevNames.contains(name)) return true;
    for (const QString& prefix : kDevPrefixes)
        if (name.startsWith(prefix) && !name.contains(' ')) return true;
    return false;
}

bool Ports::idle(double cpuTime, double at, const std::optional<std::pair<double, double>>& previous,
                 const QString& etime) {
    // On first sight there is nothing to compare with, so the process is not called idle.
    if (!previous) return false;
    // CPU seconds per second of clock time: 0.05 over 60 is about 0.0008 and below the limit. The
    // divisor is at least 1, so two loads in quick succession or a clock set back cannot divide by
    // zero or flip the sign.
    const double rate = (cpuTime - previous->first) / std::max(at - previous->second, 1.0);
    // The dash in the elapsed time means at least one day, so a quiet process started today is not
    // idle.
    return rate < 0.001 && etime.contains('-');
}

QList<ListeningPort> Ports::load(const Options& options) {
    const QString proc = options.procRoot.isEmpty() ? Platform::procRoot() : options.procRoot;
    const QString home = options.home.isEmpty() ? Platform::homeFolder() : options.home;
    // uint(-1) stands for the user running this program.
    const uint uid = options.uid == uint(-1) ? uint(::getuid()) : options.uid;
    CpuReadings& readings = options.readings ? *options.readings : sharedReadings();
    const QList<std::pair<quint64, Socket>> sockets = listening(proc);
    if (sockets.isEmpty()) return {};
    QHash<quint64, qsizetype> byInode;
    // Inode 0 is kept out, as it does not identify a socket. The map gives places in the socket
    // list, which claimed uses as well.
    for (qsizetype i = 0; i < sockets.size(); ++i)
        if (sockets[i].first != 0) byInode.insert(sockets[i].first, i);

    // Which of the user's processes hold which of those sockets. Plain directory reads: a stat of
    // every descriptor would cost more than the whole rest of the load.
    const int procFd = ::open(QFile::encodeName(proc).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (procFd < 0) return {};
    QList<int> pids;
    for (const QByteArray& name : entryNames(proc)) {
        bool ok = false;
        // Process folders are the ones named by a number; "self" or "net" fails the conversion.
        const int pid = name.toInt(&ok);
        if (ok && pid > 0) pids << pid;
    }
    // Ascending pids give the rows a fixed order, which the stable sort at the end keeps for equal
    // ports.
    std::sort(pids.begin(), pids.end());
    const double now = options.now ? options.now() : double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    // Seconds since boot, the same starting point as a process's start ticks, so the two can be
    // subtracted whatever the wall clock does.
    const double uptime = Platform::readFile(proc + "/uptime", 256).split(' ').value(0).toDouble();
    static const long pageSize = ::sysconf(_SC_PAGESIZE);

    QList<ListeningPort> rows;
    QList<bool> claimed(sockets.size(), false);
    for (int pid : pids) {
        // All later reads go through this open folder. If the process ends, they fail instead of
        // reaching a new process with the same pid.
        const int dir =
            ::openat(procFd, QByteArray::number(pid).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0) continue;
        QList<qsizetype> held;
        if (!socketsHeld(dir, uid, byInode, held) || held.isEmpty()) {
            ::close(dir);
            continue;
        }
        std::sort(held.begin(), held.end()); // first address met in the tables' order
        QList<Socket> ports;
        for (qsizetype i : held) {
            claimed[i] = true;
            const Socket& s = sockets[i].second;
            if (std::none_of(ports.begin(), ports.end(), [&](const Socket& p) { return p.port == s.port; }))
                ports << s;
        }
        std::sort(ports.begin(), ports.end(),
                  [](const Socket& a, const Socket& b) { return a.port < b.port; });

        ListeningPort base;
        base.pid = pid;
        base.command = QString::fromUtf8(readAt(dir, "comm")).trimmed();
        const QString exe = linkAt(dir, "exe");
        // The link can be unreadable, and the bare command then stands in for the path.
        base.path = exe.isEmpty() ? base.command : exe;
        const Stat stat = parseStat(readAt(dir, "stat"));
        QString etime;
        if (stat.read) {
            // With an uptime of 5000 s and a start at tick 140000, at 100 ticks a second, the
            // process has run 3600 s, or "01:00:00".
            etime = etimeText(uptime - double(stat.startTicks) / clockTicks());
            base.cpuTime = stat.cpuTicks / clockTicks();
            base.memory = stat.rssPages * double(pageSize);
            base.startTicks = stat.startTicks;
        }
        const QString cwd = linkAt(dir, "cwd");
        ::close(dir);
        if (!cwd.isEmpty()) {
            base.projectPath = cwd;
            // The root and the home folder name no project; otherwise the last part of the path
            // does, so "/srv/shop" gives "shop".
            if (cwd != "/" && cwd != home) base.project = cwd.section('/', -1);
        }
        base.uptime = prettyEtime(etime);
        base.isDevServer = isDevServer(base.command);
        // Called once per process and not per row: a second exchange in the same load would
        // compare the reading with itself. An unreadable stat stores nothing, so no false zero
        // spoils the next rate.
        const auto previous =
            stat.read ? readings.exchange(pid, stat.startTicks, base.cpuTime, now) : std::nullopt;
        base.idle = idle(base.cpuTime, now, previous, etime);
        for (const Socket& s : ports) {
            ListeningPort row = base;
            row.port = s.port;
            row.address = s.address == "*" ? QStringLiteral("All interfaces") : s.address;
            rows << row;
        }
    }
    ::close(procFd);
    // The socket tables list every user's sockets, as ss does: those no process in view holds
    // (another user's, the kernel's, another container's) are listed without one, once per port.
    QSet<qint64> unheld;
    for (qsizetype i = 0; i < sockets.size(); ++i) {
        const Socket& s = sockets[i].second;
        // Only unmatched sockets enter the set, so a port held by a process in view can also have
        // a row without one.
        if (claimed[i] || unheld.contains(s.port)) continue;
        unheld.insert(s.port);
        ListeningPort row;
        row.port = s.port;
        row.address = s.address == "*" ? QStringLiteral("All interfaces") : s.address;
        rows << row;
    }
    // Development servers come first, then lower ports. Equal ones keep the order they were added
    // in: by pid, with rows without a process last.
    std::stable_sort(rows.begin(), rows.end(), [](const ListeningPort& a, const ListeningPort& b) {
        if (a.isDevServer != b.isDevServer) return a.isDevServer;
        return a.port < b.port;
    });
    return rows;
}

// True means the signal was sent, not that the process has ended; it may handle SIGTERM and take
// its time, or ignore it.
bool Ports::stop(const ListeningPort& row, const Options& options, Sender send) {
    if (row.pid <= 0) return false;
    const int fd = int(::syscall(SYS_pidfd_open, row.pid, 0));
    if (fd < 0) return false;
    // With the descriptor held the pid cannot pass to another process: check it is still ours.
    const QString proc = options.procRoot.isEmpty() ? Platform::procRoot() : options.procRoot;
    const QString dir = proc + '/' + QString::number(row.pid);
    const uint uid = options.uid == uint(-1) ? uint(::getuid()) : options.uid;
    const Stat stat = readStat(dir);
    bool sent = false;
    // The start ticks have to match those load saw, or the pid has passed to another process
    // since. The owner is checked as well, except for the administrator.
    if (stat.read && stat.startTicks == row.startTicks && (uid == 0 || QFileInfo(dir).ownerId() == uid)) {
        // A given sender replaces the signal and its answer becomes the result. The descriptor is
        // closed right after, so the sender must not close it or keep it.
        sent = send ? send(fd) : ::syscall(SYS_pidfd_send_signal, fd, SIGTERM, nullptr, 0) == 0;
    }
    ::close(fd);
    return sent;
}

QList<std::pair<int, Ports::LsofProcess>> Ports::parseLsofListen(const QString& text) {
    QList<std::pair<int, LsofProcess>> table;
    int pid = 0;
    QString command;
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts)) {
        const QChar tag = line.at(0);
        const QString value = line.mid(1);
        if (tag == 'p') {
            bool ok = false;
            pid = value.toInt(&ok);
            if (!ok) pid = 0;
        } else if (tag == 'c') {
            command = value;
        } else if (tag == 'n') {
            // The last colon is the one before the port, since an IPv6 address has its own:
            // "[::1]:3000" splits into "[::1]" and 3000.
            const qsizetype colon = value.lastIndexOf(':');
            if (value.isEmpty() || colon < 0) continue;
            bool ok = false;
            const qint64 port = value.mid(colon + 1).toLongLong(&ok);
            if (value.mid(colon + 1).isEmpty() || !ok) continue;
            auto it = std::find_if(table.begin(), table.end(), [&](const auto& e) { return e.first == pid; });
            if (it == table.end()) {
                table.append({pid, LsofProcess{command, {}}});
                // Appending can move the list's storage, so the iterator is taken anew.
                it = table.end() - 1;
            }
            QList<std::pair<qint64, QString>>& ports = it->second.ports;
            if (std::none_of(ports.begin(), ports.end(), [&](const auto& p) { return p.first == port; }))
                ports.append({port, value.left(colon)});
        }
    }
    return table;
}

// Expects elapsed time, CPU time, memory and path in that order. A short line leaves the missing
// numbers at their defaults and uses the command as the path.
Ports::PsFields Ports::parsePs(const QString& text, const QString& command) {
    PsFields out;
    const QString line = text.trimmed();
    const QStringList fields = line.isEmpty() ? QStringList() : ProcessRules::splitFields(line, 4);
    out.etime = fields.value(0);
    if (fields.size() >= 2) out.cpuTime = ProcessRules::parseTime(fields[1]);
    // The memory is in units of 1024 bytes: 2048 becomes 2097152.
    if (fields.size() >= 3) out.memory = fields[2].toDouble() * 1024;
    out.path = fields.size() >= 4 ? fields[3] : command;
    return out;
}

// The first line tagged n wins: "n/srv/app" gives "/srv/app". Without one there is no folder,
// which differs from an empty one.
std::optional<QString> Ports::parseLsofCwd(const QString& text) {
    for (const QString& line : text.split('\n', Qt::SkipEmptyParts))
        if (line.startsWith('n')) return line.mid(1);
    return std::nullopt;
}
