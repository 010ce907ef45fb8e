#pragma once
// The developers' offline switch (RURODIDA_OFFLINE=1): nothing the network engines start may
// leave the machine. Pings go to 127.0.0.1, name lookups are made for loopback addresses only
// and requests to other hosts fail before a packet is sent.
#include <QString>

namespace Platform {
bool offline();
// 127.0.0.0/8, ::1 and their IPv4-mapped forms, read as addresses (never as names).
bool isLoopbackAddress(const QString& host);
// Whether a packet may be sent to the host: always when online, loopback only when offline.
bool mayContact(const QString& host);
// The host a ping or probe is sent to: the host itself, or 127.0.0.1 when it may not be contacted.
QString reachableTarget(const QString& host);
// Whether a reverse lookup of the address may run: always when online; offline only for a
// loopback address the hosts file names, which the resolver answers without asking a server.
bool mayResolve(const QString& host, const QString& hostsFile = QStringLiteral("/etc/hosts"));
// A numeric IPv4 or IPv6 address that cannot be taken for an option: what ping and the probe accept.
bool isNumericHost(const QString& host);
} // namespace Platform
