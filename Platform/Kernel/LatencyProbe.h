#pragma once
// Round-trip probes made in the process when the ping tool is not installed: an ICMP echo on an
// unprivileged datagram socket where the kernel admits the user's group, else the time a TCP
// connect to the DNS port takes to be answered (accepted or refused).
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <sys/types.h>

namespace Platform {
// Whether /proc/sys/net/ipv4/ping_group_range's "low high" admits one of the groups.
bool pingGroupAdmits(const QByteArray& rangeText, const QList<gid_t>& groups);
// Milliseconds until the reply; none when nothing came back within the limit. The host must be
// a numeric address.
std::optional<double> icmpEcho(const QString& host, int timeoutMs);
std::optional<double> tcpProbe(const QString& host, quint16 port, int timeoutMs);
// Whether the kernel lets this user send ICMP echoes without privileges.
bool icmpEchoAllowed();
// The bytes of the in-process echo (header included) and the port the TCP probe connects to.
constexpr int kEchoBytes = 16;
constexpr quint16 kProbePort = 53;
// The probe this machine allows the user, with the 900 ms limit of a ping.
std::optional<double> probeLatency(const QString& host);
} // namespace Platform
