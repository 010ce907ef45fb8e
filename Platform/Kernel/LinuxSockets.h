#pragma once
// The open Internet sockets of the user's processes, in the list-open-files tool's terms: the
// kernel's socket tables under the proc root joined to the socket inodes of each /proc/<pid>/fd.
// Used where that tool is not installed.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace Platform {

// One socket with a remote end, as the tool's fields give it.
struct SocketRecord {
    qint32 pid = 0;
    QString command;
    QString proto; // "TCP" or "UDP"
    QString name;  // "10.0.0.5:22->10.0.0.9:50123", "[fd00::2]:443->[fd00::9]:5000"
    QString state; // the kernel's TCP state name (ESTABLISHED, FIN_WAIT1 …); empty for UDP
    bool operator==(const SocketRecord&) const = default;
};

struct TableSocket {
    QString proto;
    QString name;
    QString state;
    bool operator==(const TableSocket&) const = default;
};
// The sockets of one table (/proc/net/tcp, tcp6, udp, udp6) that have a remote end and an
// owner, by inode. IPv4-mapped addresses are written as the IPv4 address, as the tool does.
QHash<quint64, TableSocket> parseSocketTable(const QByteArray& text, bool tcp, bool v6);
// The kernel's name of a TCP state number; empty when unknown.
QString tcpStateName(int state);
// Every socket with a remote end held by a process of the user (every process for root), by
// process id, then descriptor.
QList<SocketRecord> socketRecords();

} // namespace Platform
