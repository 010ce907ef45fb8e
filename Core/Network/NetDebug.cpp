/*
 * Writes the network state as plain text to standard output when the debug setting is on.
 * printIfEnabled() gathers the sources on the calling thread and runs dump() on a pool thread,
 * because listing connections and pinging block. dump() calls the sources in the order of its
 * sections and returns the whole text, so it can also be used without printing.
 */
#include "Core/Network/NetDebug.h"

#include "Core/Base/Settings.h"
#include "Core/Network/LatencyMonitor.h"
#include "Core/Network/ReverseDNS.h"
#include "Platform/Tools/Offline.h"

#include <QThreadPool>
#include <cstdio>

namespace {
// Limits the connection rows listed; the heading line still gives the full count.
constexpr int kRowsShown = 25;

QString orDash(const std::optional<QString>& v) {
    return v.value_or(QStringLiteral("-"));
}

QString flag(bool b) {
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

// One decimal is kept: 12.34 becomes "12.3 ms".
QString pingResult(const std::optional<double>& ms) {
    return ms ? QString::number(*ms, 'f', 1) + " ms" : QStringLiteral("no reply");
}
} // namespace

NetDebug::Sources NetDebug::systemSources() {
    Sources s;
    s.interfaces = [] { return NetInterfaces::read(); };
    s.details = [] { return NetConnectionDetails::read(); };
    // Unlike the other sources this is a value, not a function: the history store is read here, on
    // the thread that calls systemSources(), and not later inside dump().
    s.usageToday = HistoryStore::shared().netUsage(1);
    s.connections = [] { return ConnectionSampler::sample(); };
    s.namesCached = [] { return ReverseDNS::shared().count(); };
    s.ping = [](const QString& host) { return LatencyMonitor::ping(host); };
    return s;
}

QString NetDebug::dump(const Sources& s) {
    QStringList lines{QStringLiteral("--- Rurodida network dump ---")};
    const QList<NetInterface> interfaces = s.interfaces();
    lines << "interfaces: " + QString::number(interfaces.size());
    // The first arg call fills %1 to %9 together, which leaves %10 for the outgoing bytes in the
    // second.
    for (const NetInterface& i : interfaces)
        lines << QStringLiteral("  %1 [%2] \"%3\" up=%4 ipv4=%5 ipv6=%6 mac=%7 mtu=%8 in=%9 out=%10")
                     .arg(i.name, i.kindText(), i.displayName, flag(i.isUp), orDash(i.ipv4), orDash(i.ipv6),
                          orDash(i.mac), QString::number(i.mtu), QString::number(i.inBytes))
                     .arg(i.outBytes);
    const NetGlobalDetails d = s.details();
    lines << QStringLiteral("primary=%1 router=%2 dns=%3 proxy=%4 vpns=%5 vpnInterface=%6 ipv6=%7")
                 .arg(orDash(d.primaryInterface), orDash(d.router), d.dns.join(','), d.proxy.value_or("none"),
                      d.vpns.join(','), orDash(d.vpnInterface), flag(d.ipv6Enabled));
    for (auto it = s.usageToday.cbegin(); it != s.usageToday.cend(); ++it)
        lines << QStringLiteral("usage today %1: down=%2 up=%3")
                     .arg(it.key())
                     .arg(qint64(it->down))
                     .arg(qint64(it->up));
    const QList<ActiveConnection> connections = s.connections();
    lines << QStringLiteral("connections: %1 rows").arg(connections.size());
    // The bound is taken as qsizetype because the list's size has that type and std::min needs
    // both arguments alike.
    for (int i = 0; i < std::min<qsizetype>(kRowsShown, connections.size()); ++i) {
        const ActiveConnection& c = connections[i];
        lines << QStringLiteral("  %1 [%2 %3] %4 %5:%6 %7 x%8 [%9]")
                     .arg(c.app, c.process, QString::number(c.pid), c.proto, c.remoteHost,
                          QString::number(c.remotePort), c.state, QString::number(c.count), c.scopeText());
    }
    lines << QStringLiteral("rdns: %1 names cached").arg(s.namesCached());
    // Each line names the address the probe really went to: offline that is loopback.
    auto pingLine = [&s](const QString& host, const QString& what) {
        const QString target = Platform::reachableTarget(host);
        const QString note = !what.isEmpty()  ? " (" + what + ")"
                             : target != host ? " (offline, in place of " + host + ")"
                                              : QString();
        // The ping gets the original host, not the target, since LatencyMonitor::ping() makes the
        // same swap itself.
        return "ping " + target + note + ": " + pingResult(s.ping(host));
    };
    // Without a router this computer is pinged instead, so the dump has two ping lines in either
    // case.
    lines << (d.router ? pingLine(*d.router, {})
                       : pingLine(QStringLiteral("127.0.0.1"), QStringLiteral("no router")));
    lines << pingLine(LatencyMonitor::publicResolver, {});
    lines << QStringLiteral("--- end ---");
    return lines.join('\n');
}

void NetDebug::printIfEnabled() {
    if (!Settings::shared().boolean(QLatin1String(SettingKey::netDebug))) return;
    // The capture is evaluated before the task is queued, so systemSources() runs on the caller's
    // thread. The task owns its copy of the sources and doesn't depend on the caller staying
    // alive.
    QThreadPool::globalInstance()->start([sources = systemSources()] {
        const QByteArray text = (dump(sources) + '\n').toUtf8();
        // The text goes out in one write after all the slow work is done, so the sections aren't
        // printed piecemeal.
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        // Standard output is usually held back in a buffer when it goes to a file or pipe;
        // flushing makes the dump appear at once.
        std::fflush(stdout);
    });
}
