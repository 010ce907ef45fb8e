#pragma once
// Per-process traffic from the kernel's TCP sockets and multipath connections (ss -tMinpeH): each
// TCP socket's byte counters, kept against a baseline per socket, add up to totals per
// "<comm>.<pid>" that only grow, in the per-process statistics tool's logging form, for the
// traffic sampler's parser. A multipath connection's subflows that the kernel opened itself
// belong to no process; they count for the process holding their connection. UDP (so QUIC) and
// raw sockets carry no byte counters and are not counted.
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

struct SsSocket {
    quint64 inode = 0;
    QList<qint32> pids; // the processes holding it, as ss lists them
    quint64 received = 0;
    quint64 sent = 0;
    bool operator==(const SsSocket&) const = default;
};

class SocketTraffic {
public:
    struct Options {
        std::function<std::optional<QString>()> run; // ss's output; none when it failed
        std::function<QString(qint32 pid)> comm;     // a process's command name
    };
    explicit SocketTraffic(Options options = {});

    // One poll: "name.pid,bytes_in,bytes_out" per process ever seen; none when ss failed.
    std::optional<QString> poll();
    // The counters of one poll's sockets folded into the totals.
    QString step(const QList<SsSocket>& sockets);

    static QList<SsSocket> parse(const QString& output);

private:
    struct Base {
        QString key;
        quint64 received = 0, sent = 0;
    };
    struct Total {
        quint64 received = 0, sent = 0;
    };
    Options m_options;
    QHash<quint64, Base> m_sockets;
    QHash<QString, Total> m_totals;
    QStringList m_order;
};
