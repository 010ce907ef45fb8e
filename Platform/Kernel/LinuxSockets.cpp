/*
 * Joins two views of the proc tree: the socket tables, which give addresses and states by inode,
 * and the processes' descriptor links, which tell who holds which inode. socketRecords reads the
 * four tables into one hash through parseSocketTable, then walks the numeric process folders and
 * keeps a descriptor only when its link names an inode in that hash. A table line that does not
 * parse is skipped. The steps are not one atomic snapshot: a socket closed after its table was
 * read, or a process gone before its folder is opened, drops out.
 */
#include "Platform/Kernel/LinuxSockets.h"

#include "Platform/Kernel/Roots.h"

#include <QFile>
#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// The four tables can be large on a busy machine: each may hold tens of thousands of sockets.
constexpr qint64 kTableMax = qint64(64) << 20;

// Reads exactly n characters, so the caller must have checked that they exist. `out` is written
// only on success, and n must not exceed 8, since further digits would push the first ones out of
// the 32 bits.
bool hexWord(const char* s, int n, quint32* out) {
    quint32 v = 0;
    for (int i = 0; i < n; ++i) {
        const char c = s[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else
            return false;
        v = (v << 4) | quint32(d);
    }
    *out = v;
    return true;
}

struct Endpoint {
    QString host;
    // Wider than a port needs because hexWord writes straight into a quint32.
    quint32 port = 0;
    bool zero = true;
};

// "0100007F:0016" or 32 hex digits and a port. The kernel prints each 32-bit word of the
// address as a number in the machine's own order, which memcpy of the number gives back.
bool endpoint(const QByteArray& text, bool v6, Endpoint* out) {
    const int colon = text.indexOf(':');
    const int digits = v6 ? 32 : 8;
    // This exact shape keeps the fixed-length reads below in bounds: "0100007F:0016" has its colon
    // at 8 and four characters after it. A missing colon gives -1 and fails here too.
    if (colon != digits || text.size() - colon - 1 != 4) return false;
    unsigned char bytes[16];
    for (int w = 0; w < digits / 8; ++w) {
        quint32 word;
        if (!hexWord(text.constData() + w * 8, 8, &word)) return false;
        // On a little-endian machine "0100007F" parses to 0x0100007F and is stored as 7F 00 00 01,
        // which is 127.0.0.1.
        std::memcpy(bytes + w * 4, &word, 4);
    }
    // The port is printed as a plain number, so it needs no byte reordering: "0016" is 22.
    if (!hexWord(text.constData() + colon + 1, 4, &out->port)) return false;
    out->zero = std::all_of(bytes, bytes + digits / 2, [](unsigned char b) { return b == 0; });
    char buf[INET6_ADDRSTRLEN];
    static const unsigned char mapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (!v6) {
        inet_ntop(AF_INET, bytes, buf, sizeof buf);
        out->host = QString::fromLatin1(buf);
    } else if (std::memcmp(bytes, mapped, 12) == 0) {
        inet_ntop(AF_INET, bytes + 12, buf, sizeof buf);
        out->host = QString::fromLatin1(buf);
    } else {
        inet_ntop(AF_INET6, bytes, buf, sizeof buf);
        // The brackets keep the address's own colons apart from the one endpointText puts before
        // the port.
        out->host = '[' + QString::fromLatin1(buf) + ']';
    }
    return true;
}

QString endpointText(const Endpoint& e) {
    return e.host + ':' + QString::number(e.port);
}

// The owner of the process folder stands for the owner of the process. A process that has ended
// fails the fstatat and counts as not owned.
bool ownedByUser(int procFd, const char* pid, uid_t me) {
    if (me == 0) return true;
    struct stat st;
    return ::fstatat(procFd, pid, &st, 0) == 0 && st.st_uid == me;
}

QString commandOf(const QString& root, const char* pid) {
    QByteArray comm = Platform::readFile(root + '/' + QLatin1String(pid) + "/comm", 256);
    if (comm.endsWith('\n')) comm.chop(1);
    return QString::fromUtf8(comm);
}

bool isNumber(const char* s) {
    if (!*s) return false;
    for (; *s; ++s)
        if (*s < '0' || *s > '9') return false;
    return true;
}
} // namespace

QString Platform::tcpStateName(int state) {
    static const char* const names[] = {"",          "ESTABLISHED", "SYN_SENT",    "SYN_RECV",   "FIN_WAIT1",
                                        "FIN_WAIT2", "TIME_WAIT",   "CLOSE",       "CLOSE_WAIT", "LAST_ACK",
                                        "LISTEN",    "CLOSING",     "NEW_SYN_RECV"};
    return state > 0 && state < int(std::size(names)) ? QString::fromLatin1(names[state]) : QString();
}

QHash<quint64, Platform::TableSocket> Platform::parseSocketTable(const QByteArray& text, bool tcp, bool v6) {
    QHash<quint64, TableSocket> out;
    const QString proto = tcp ? QStringLiteral("TCP") : QStringLiteral("UDP");
    // `pos` stays on the line end before the line to be read, so the table's heading is skipped.
    // It moves on before any `continue` below, and turns -1 after the last line, which ends the
    // loop.
    qsizetype pos = text.indexOf('\n');
    while (pos >= 0 && pos < text.size()) {
        const qsizetype end = text.indexOf('\n', pos + 1);
        const QByteArray line = text.mid(pos + 1, end < 0 ? -1 : end - pos - 1);
        pos = end;
        // sl local remote st tx:rx tr:when retrnsmt uid timeout inode …
        const QList<QByteArray> f = line.simplified().split(' ');
        if (f.size() < 10) continue;
        Endpoint local, remote;
        if (!endpoint(f[1], v6, &local) || !endpoint(f[2], v6, &remote)) continue;
        // Listening and unconnected sockets show remote port 0; they have no remote end to report.
        if (remote.port == 0) continue;
        quint32 state = 0;
        if (!hexWord(f[3].constData(), int(f[3].size()), &state) || f[3].size() > 2) continue;
        bool ok = false;
        const quint64 inode = f[9].toULongLong(&ok);
        // Inode 0 marks a socket no process holds any more, such as one in TIME_WAIT; such lines
        // would also overwrite each other under one key.
        if (!ok || inode == 0) continue;
        out.insert(inode, {proto, endpointText(local) + "->" + endpointText(remote),
                           tcp ? tcpStateName(int(state)) : QString()});
    }
    return out;
}

QList<Platform::SocketRecord> Platform::socketRecords() {
    QHash<quint64, TableSocket> sockets;
    for (auto [file, tcp, v6] : {std::tuple{"net/tcp", true, false},
                                 {"net/tcp6", true, true},
                                 {"net/udp", false, false},
                                 {"net/udp6", false, true}})
        sockets.insert(parseSocketTable(readFile(procPath(QLatin1String(file)), kTableMax), tcp, v6));
    QList<SocketRecord> out;
    if (sockets.isEmpty()) return out;
    const QString root = procRoot();
    const QByteArray rootName = QFile::encodeName(root);
    const int procFd = ::open(rootName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (procFd < 0) return out;
    // fdopendir takes over the descriptor it gets and closedir closes it. The duplicate leaves
    // procFd open for the fstatat and openat calls below.
    DIR* proc = ::fdopendir(::dup(procFd));
    if (!proc) {
        ::close(procFd);
        return out;
    }
    std::vector<qint32> pids;
    while (dirent* e = ::readdir(proc))
        if (isNumber(e->d_name)) pids.push_back(qint32(std::atoi(e->d_name)));
    ::closedir(proc);
    std::sort(pids.begin(), pids.end());
    const uid_t me = ::geteuid();
    char link[64];
    for (qint32 pid : pids) {
        const QByteArray pidText = QByteArray::number(pid);
        if (!ownedByUser(procFd, pidText.constData(), me)) continue;
        const int fdDir = ::openat(procFd, (pidText + "/fd").constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fdDir < 0) continue;
        DIR* fds = ::fdopendir(fdDir);
        if (!fds) {
            ::close(fdDir);
            continue;
        }
        std::vector<std::pair<int, quint64>> held;
        while (dirent* e = ::readdir(fds)) {
            if (!isNumber(e->d_name)) continue;
            const ssize_t n = ::readlinkat(fdDir, e->d_name, link, sizeof link - 1);
            // At least nine characters means something follows the eight of "socket:[". In
            // "socket:[12345]" strtoull then stops at the bracket and gives 12345.
            if (n < 9 || std::memcmp(link, "socket:[", 8) != 0) continue;
            // readlinkat writes no terminator; the byte held back from its size leaves room for
            // this one.
            link[n] = 0;
            const quint64 inode = std::strtoull(link + 8, nullptr, 10);
            if (sockets.contains(inode)) held.emplace_back(std::atoi(e->d_name), inode);
        }
        ::closedir(fds);
        if (held.empty()) continue;
        std::sort(held.begin(), held.end());
        const QString command = commandOf(root, pidText.constData());
        for (const auto& [fd, inode] : held) {
            // Only inodes found in the hash reach `held`, so this lookup cannot insert an empty
            // entry. A socket open on two descriptors gives two records.
            const TableSocket& s = sockets[inode];
            out << SocketRecord{pid, command, s.proto, s.name, s.state};
        }
    }
    ::close(procFd);
    return out;
}
