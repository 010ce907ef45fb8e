#pragma once
// Stand-ins for the system's dynamic store of the global network state: the kernel's routing
// tables under the proc root, the resolver's configuration files and the tunnel interfaces.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace Platform {

struct DefaultRoute {
    QString interface;
    QString gateway; // dotted IPv4; empty for a route straight onto a link (a point-to-point one)
    bool operator==(const DefaultRoute&) const = default;
};
// The default IPv4 route of lowest metric in /proc/net/route's text; the first of equal ones.
std::optional<DefaultRoute> defaultRoute(const QByteArray& routeText);
// Whether /proc/net/ipv6_route's text holds a usable default route on a device other than lo.
bool hasIPv6DefaultRoute(const QByteArray& ipv6RouteText);
std::optional<DefaultRoute> systemDefaultRoute();
bool systemHasIPv6Route();

struct ResolverConfig {
    QStringList nameservers;
    QStringList search;
    bool operator==(const ResolverConfig&) const = default;
};
ResolverConfig parseResolvConf(const QByteArray& text);
// The resolver the system uses: resolv.conf, or systemd-resolved's own list when resolv.conf
// names only its local stub.
ResolverConfig
systemResolver(const QString& resolvConf = QStringLiteral("/etc/resolv.conf"),
               const QString& resolvedConf = QStringLiteral("/run/systemd/resolve/resolv.conf"));

// A VPN or tunnel interface: by its name, or by its link type under the sys root (none, PPP).
bool isTunnelInterface(const QString& name);

} // namespace Platform
