#include "Core/Processes/SocketTraffic.h"

#include "Core/Base/Shell.h"
#include "Platform/Kernel/LinuxProcesses.h"
#include "Platform/Kernel/Roots.h"

#include <QRegularExpression>
#include <QSet>

namespace {
quint64 counter(const QString& text, const QString& name) {
    const int at = text.indexOf(name);
    if (at < 0) return 0;
    int i = at + name.size();
    int end = i;
    while (end < text.size() && text[end].isDigit())
        ++end;
    return text.mid(i, end - i).toULongLong();
}
} // namespace

SocketTraffic::SocketTraffic(Options options) : m_options(std::move(options)) {
    if (!m_options.run) {
        m_options.run = []() -> std::optional<QString> {
            const ShellResult r = Shell::runFull("/usr/bin/ss", {"-tMinpeH"}, false, 5);
            if (!r.complete() || r.exitCode != 0) return std::nullopt;
            return r.output;
        };
    }
    if (!m_options.comm)
        m_options.comm = [](qint32 pid) { return Platform::commandName(Platform::procRoot(), pid); };
}

QList<SsSocket> SocketTraffic::parse(const QString& output) {
    static const QRegularExpression pidRe(R"(pid=(\d+))");
    static const QRegularExpression inoRe(R"((?:^|\s)ino:(\d+))");
    static const QRegularExpression cookieRe(R"((?:^|\s)sk:([0-9a-f]+))");
    // A multipath connection's subflows name their connection by its token, "token:<remote>(id:n)/
    // <local>(id:m)"; the connection itself, listed with its holders, as "token:<local>".
    static const QRegularExpression subflowRe(R"(\btoken:[0-9a-f]+\(id:\d+\)/([0-9a-f]+)\()");
    static const QRegularExpression connectionRe(R"(\btoken:([0-9a-f]+)(?:\s|$))");
    struct Parsed {
        SsSocket socket;
        QString subflowOf;  // the token of the multipath connection this subflow carries
        QString connection; // set on a multipath connection: its own token
        bool tcp = false;   // its detail line carries TCP's own figures
    };
    QList<Parsed> all;
    Parsed* current = nullptr;
    for (const QString& line : output.split('\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(' ') || line.startsWith('\t')) {
            // The detail line belongs to the socket above it.
            if (!current) continue;
            current->socket.received = counter(line, QStringLiteral("bytes_received:"));
            current->socket.sent = counter(line, QStringLiteral("bytes_sent:"));
            current->tcp = line.contains(QLatin1String(" rto:"));
            if (const auto m = subflowRe.match(line); m.hasMatch())
                current->subflowOf = m.captured(1);
            else if (const auto c = connectionRe.match(line); c.hasMatch() && !current->tcp)
                current->connection = c.captured(1);
            continue;
        }
        current = nullptr;
        const auto ino = inoRe.match(line);
        if (!ino.hasMatch()) continue;
        Parsed p;
        p.socket.inode = ino.captured(1).toULongLong();
        // A subflow the kernel opened itself has no file, so no inode: its cookie keys it.
        if (p.socket.inode == 0)
            if (const auto c = cookieRe.match(line); c.hasMatch())
                p.socket.inode = (quint64(1) << 63) | c.captured(1).toULongLong(nullptr, 16);
        const int users = line.indexOf(QLatin1String("users:("));
        if (users >= 0) {
            auto it = pidRe.globalMatch(line, users);
            while (it.hasNext())
                p.socket.pids << it.next().captured(1).toInt();
        }
        if (p.socket.inode == 0) continue;
        all << p;
        current = &all.last();
    }
    QHash<QString, QList<qint32>> holders;
    for (const Parsed& p : all)
        if (!p.connection.isEmpty() && !p.socket.pids.isEmpty()) holders.insert(p.connection, p.socket.pids);
    QList<SsSocket> out;
    for (Parsed& p : all) {
        // The connection's bytes are its subflows' bytes: counted there, once.
        if (!p.connection.isEmpty()) continue;
        if (p.socket.pids.isEmpty() && !p.subflowOf.isEmpty()) p.socket.pids = holders.value(p.subflowOf);
        if (!p.socket.pids.isEmpty()) out << p.socket;
    }
    return out;
}

QString SocketTraffic::step(const QList<SsSocket>& sockets) {
    QHash<quint64, Base> next;
    for (const SsSocket& s : sockets) {
        auto old = m_sockets.constFind(s.inode);
        Base base;
        // A shared socket counts for its first holder; the holder is fixed when first seen.
        if (old != m_sockets.constEnd()) {
            base = *old;
        } else {
            base.key = m_options.comm(s.pids.first());
            if (base.key.isEmpty()) continue;
            base.key += "." + QString::number(s.pids.first());
        }
        // A counter below its baseline is a new socket under an old inode: all of it is new.
        const quint64 dIn = s.received >= base.received ? s.received - base.received : s.received;
        const quint64 dOut = s.sent >= base.sent ? s.sent - base.sent : s.sent;
        if (!m_totals.contains(base.key)) m_order << base.key;
        Total& t = m_totals[base.key];
        t.received += dIn;
        t.sent += dOut;
        base.received = s.received;
        base.sent = s.sent;
        next.insert(s.inode, base);
    }
    // Closed sockets drop out of the baselines; what they carried stays in the totals.
    m_sockets = std::move(next);
    // A process that ended leaves the listing, as it would leave the statistics tool's.
    QSet<QString> active;
    for (const Base& b : std::as_const(m_sockets))
        active.insert(b.key);
    for (auto it = m_order.begin(); it != m_order.end();) {
        const qint32 pid = it->mid(it->lastIndexOf('.') + 1).toInt();
        if (active.contains(*it) || m_options.comm(pid) + "." + QString::number(pid) == *it) {
            ++it;
        } else {
            m_totals.remove(*it);
            it = m_order.erase(it);
        }
    }
    QString out;
    for (const QString& key : m_order) {
        const Total& t = m_totals[key];
        out += key + "," + QString::number(t.received) + "," + QString::number(t.sent) + "\n";
    }
    return out;
}

std::optional<QString> SocketTraffic::poll() {
    const auto text = m_options.run();
    if (!text) return std::nullopt;
    return step(parse(*text));
}
