/*
 * Collects the machine's network facts by calling a set of source functions one after another and
 * shaping their answers into one NetGlobalDetails. read() without arguments uses the system's
 * sources; the other overload works the same on whatever functions it is given. The text helpers
 * below it take plain data and touch nothing on the system, so they can be run on made-up input.
 */
#include "Core/Network/NetConnectionDetails.h"

#include "Core/Base/Shell.h"
#include "Core/Base/Variants.h"
#include "Platform/Desktop/NetworkManagerVPN.h"
#include "Platform/Desktop/ProxySettings.h"
#include "Platform/Tools/ToolPaths.h"

namespace {
const QString kScutil = QStringLiteral("/usr/sbin/scutil");
constexpr double kScutilTimeout = 10;

// An enable flag may be stored as a bool or as a number; any number other than zero means on.
bool flagOn(const QVariantMap& m, const QString& key) {
    const QVariant v = m.value(key);
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    return Variants::isNumber(v) && v.toDouble() != 0;
}

QString hostAndPort(const QVariantMap& m, const QString& hostKey, const QString& portKey) {
    const QVariant h = m.value(hostKey);
    QString text = h.typeId() == QMetaType::QString ? h.toString() : QString();
    const QVariant p = m.value(portKey);
    // A port that is missing, not a number or below 1 is left out together with its colon: port
    // 8080 adds ":8080", port 0 adds nothing.
    if (Variants::isNumber(p) && p.toLongLong() >= 1) text += ':' + QString::number(p.toLongLong());
    return text;
}

QStringList vpnNamesOfSystem() {
    // The connection tool of the other platform, where it exists; NetworkManager everywhere else.
    if (Platform::hasTool(kScutil))
        return NetConnectionDetails::connectedVPNNames(
            Shell::run(kScutil, {"--nc", "list"}, false, kScutilTimeout));
    return Platform::activeVPNNames();
}
} // namespace

NetConnectionDetails::Sources NetConnectionDetails::systemSources() {
    Sources s;
    s.route = [] { return Platform::systemDefaultRoute(); };
    s.ipv6 = [] { return Platform::systemHasIPv6Route(); };
    s.resolver = [] { return Platform::systemResolver(); };
    s.proxies = [] { return Platform::systemProxySettings(); };
    s.addresses = [] {
        QList<Platform::AddressEntry> entries;
        Platform::interfaceAddresses(entries);
        return entries;
    };
    s.isTunnel = [](const QString& name) { return Platform::isTunnelInterface(name); };
    s.vpnNames = vpnNamesOfSystem;
    return s;
}

NetGlobalDetails NetConnectionDetails::read() {
    return read(systemSources());
}

// Every function in the sources must be set, since calling an empty std::function throws. A
// missing fact is no error: its optional stays unset and the rest is still read.
NetGlobalDetails NetConnectionDetails::read(const Sources& s) {
    NetGlobalDetails d;
    if (const auto route = s.route()) {
        d.primaryInterface = route->interface;
        // A default route can have no gateway address; the interface is then known but the router
        // stays unset.
        if (!route->gateway.isEmpty()) d.router = route->gateway;
    }
    const Platform::ResolverConfig resolver = s.resolver();
    d.dns = resolver.nameservers;
    d.searchDomains = resolver.search;
    d.ipv6Enabled = s.ipv6();
    d.proxy = proxyText(s.proxies());
    const QStringList tunnels = utunAddresses(s.addresses(), s.isTunnel);
    // Found from the addresses, independently of the VPN names, so either can be present without
    // the other.
    if (!tunnels.isEmpty()) d.vpnInterface = tunnels.first();
    d.vpns = s.vpnNames();
    return d;
}

// Each enabled kind gives its name, a space, then host and port; the parts are joined with a
// middle dot. Settings for a proxy that is switched off are ignored even when host and port are
// filled in.
std::optional<QString> NetConnectionDetails::proxyText(const QVariantMap& m) {
    QStringList parts;
    namespace K = Platform::ProxyKeys;
    for (const char* kind : K::kKinds) {
        const QString k = QLatin1String(kind);
        if (flagOn(m, K::key(k, K::kEnable)))
            parts << k + ' ' + hostAndPort(m, K::key(k, K::kProxy), K::key(k, K::kPort));
    }
    const QVariant pac = m.value(K::kAutoConfigURL);
    // The automatic entry needs both the flag and a text address.
    if (flagOn(m, K::kAutoConfigEnable) && pac.typeId() == QMetaType::QString)
        parts << "automatic (" + pac.toString() + ')';
    if (parts.isEmpty()) return std::nullopt;
    return parts.join(QStringLiteral(" \u00b7 "));
}

QStringList NetConnectionDetails::utunAddresses(const QList<Platform::AddressEntry>& entries,
                                                const std::function<bool(const QString&)>& isTunnel) {
    using Family = Platform::AddressEntry::Family;
    QStringList names;
    for (const auto& e : entries) {
        if (names.contains(e.name) || !isTunnel(e.name)) continue;
        // An IPv6 link-local address or an IPv4 address starting with "0." doesn't show that the
        // tunnel carries traffic.
        const bool keep = (e.family == Family::IPv4 && !e.host.startsWith(QLatin1String("0."))) ||
                          (e.family == Family::IPv6 && !e.host.startsWith(QLatin1String("fe80")));
        if (keep && !e.host.isEmpty()) names << e.name;
    }
    return names;
}

QStringList NetConnectionDetails::connectedVPNNames(const QString& listOutput) {
    QStringList names;
    for (const QString& line : listOutput.split('\n', Qt::SkipEmptyParts)) {
        // The opening parenthesis is part of the match, so "(Disconnected)" doesn't pass.
        if (!line.contains(QLatin1String("(Connected)"))) continue;
        const int first = line.indexOf('"');
        const int last = line.lastIndexOf('"');
        // The name runs from the first quote to the last, so quotes inside it are kept: with
        // quotes at 10 and 17 it is the 6 characters from 11. A connected line without a quoted
        // name still counts, as "VPN".
        names << (first >= 0 && last > first ? line.mid(first + 1, last - first - 1) : QStringLiteral("VPN"));
    }
    return names;
}
