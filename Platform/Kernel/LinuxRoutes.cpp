/*
 * Answers which way the machine's traffic leaves and which name servers it uses, from the kernel's
 * route tables and the resolver files. The parsers take plain text and touch no files; the system
 * functions feed them the live contents. Nothing is remembered, so each call reflects the current
 * state.
 */
#include "Platform/Kernel/LinuxRoutes.h"

#include "Platform/Kernel/Roots.h"

#include <QList>

namespace {
constexpr unsigned kRouteUp = 0x1; // RTF_UP
constexpr int kArpNone = 65534;    // ARPHRD_NONE: tun and WireGuard devices
constexpr int kArpPPP = 512;       // ARPHRD_PPP
constexpr qint64 kResolvMax = 1 << 16;

QList<QByteArray> fields(const QByteArray& line) {
    return line.simplified().split(' ');
}

// `out` is written even when the text is no hex number, so only the result tells whether it
// counts.
bool hexNumber(const QByteArray& text, quint64* out) {
    bool ok = false;
    *out = text.toULongLong(&ok, 16);
    return ok;
}

// The table prints the address as the kernel holds it, in network order read as a
// little-endian word: 010200C0 is 192.0.2.1.
QString littleEndianIPv4(quint64 v) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(v & 0xff)
        .arg((v >> 8) & 0xff)
        .arg((v >> 16) & 0xff)
        .arg((v >> 24) & 0xff);
}
} // namespace

std::optional<Platform::DefaultRoute> Platform::defaultRoute(const QByteArray& routeText) {
    std::optional<DefaultRoute> best;
    quint64 bestMetric = 0;
    const QList<QByteArray> lines = routeText.split('\n');
    for (int i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = fields(lines[i]);
        if (f.size() < 8) continue;
        quint64 dest, gateway, flags, metric, mask;
        if (!hexNumber(f[1], &dest) || !hexNumber(f[2], &gateway) || !hexNumber(f[3], &flags) ||
            !hexNumber(f[7], &mask))
            continue;
        bool ok = false;
        // The metric is printed in decimal, unlike the hex columns around it.
        metric = f[6].toULongLong(&ok);
        if (!ok || dest != 0 || mask != 0 || !(flags & kRouteUp)) continue;
        // The lowest metric wins and the earlier line wins a tie: of 600, 100 and 100 the second
        // is kept.
        if (best && metric >= bestMetric) continue;
        // A zero gateway means the route goes straight out of the interface, shown as an empty
        // string.
        best = DefaultRoute{QString::fromUtf8(f[0]), gateway ? littleEndianIPv4(gateway) : QString()};
        bestMetric = metric;
    }
    return best;
}

bool Platform::hasIPv6DefaultRoute(const QByteArray& ipv6RouteText) {
    for (const QByteArray& line : ipv6RouteText.split('\n')) {
        const QList<QByteArray> f = fields(line);
        if (f.size() < 10) continue;
        quint64 flags;
        // This table has no title line. A default route is 32 zero digits with prefix length 00;
        // the length matters, since ::/8 has the same zeros.
        if (f[0] != QByteArray(32, '0') || f[1] != "00" || !hexNumber(f[8], &flags)) continue;
        // Entries on the loopback device lead nowhere outside, so they do not count.
        if ((flags & kRouteUp) && f[9] != "lo") return true;
    }
    return false;
}

std::optional<Platform::DefaultRoute> Platform::systemDefaultRoute() {
    return defaultRoute(readFile(procPath("net/route")));
}

bool Platform::systemHasIPv6Route() {
    return hasIPv6DefaultRoute(readFile(procPath("net/ipv6_route")));
}

Platform::ResolverConfig Platform::parseResolvConf(const QByteArray& text) {
    ResolverConfig c;
    for (const QByteArray& raw : text.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#') || line.startsWith(';')) continue;
        const QList<QByteArray> f = fields(line);
        QStringList values;
        for (int i = 1; i < f.size(); ++i)
            values << QString::fromUtf8(f[i]);
        // One address per nameserver line is taken, and repeated lines add up in file order.
        if (f[0] == "nameserver" && !values.isEmpty()) c.nameservers << values.first();
        // Of search and domain the last one written counts, as for the resolver itself.
        else if (f[0] == "search")
            c.search = values;
        else if (f[0] == "domain")
            c.search = values.mid(0, 1);
    }
    return c;
}

Platform::ResolverConfig Platform::systemResolver(const QString& resolvConf, const QString& resolvedConf) {
    ResolverConfig c = parseResolvConf(readFile(resolvConf, kResolvMax));
    if (c.nameservers == QStringList{QStringLiteral("127.0.0.53")}) {
        const ResolverConfig upstream = parseResolvConf(readFile(resolvedConf, kResolvMax));
        if (!upstream.nameservers.isEmpty()) c = upstream;
    }
    return c;
}

bool Platform::isTunnelInterface(const QString& name) {
    for (const char* prefix : {"utun", "tun", "wg", "ppp"})
        if (name.startsWith(QLatin1String(prefix))) return true;
    // The name becomes one path component below class/net, so it must not contain or form a path
    // of its own.
    if (name.isEmpty() || name.contains('/') || name.startsWith('.')) return false;
    double type = 0;
    if (!readNumber(sysPath("class/net/" + name + "/type"), &type)) return false;
    // The device type catches tunnels with free names: a WireGuard device called office0 reports
    // 65534.
    return int(type) == kArpNone || int(type) == kArpPPP;
}
