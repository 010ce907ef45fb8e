#pragma once
// The machine-wide facts of its network connection in one read: primary interface, router,
// DNS, proxies as one line, connected VPNs, the first tunnel with an address, and IPv6.
#include "Platform/Kernel/LinuxNet.h"
#include "Platform/Kernel/LinuxRoutes.h"

#include <QMetaType>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

struct NetGlobalDetails {
    Q_GADGET
    Q_PROPERTY(QString primaryInterface READ primaryInterfaceText)
    Q_PROPERTY(QString router READ routerText)
    Q_PROPERTY(QStringList dns MEMBER dns)
    Q_PROPERTY(QStringList searchDomains MEMBER searchDomains)
    Q_PROPERTY(QString proxy READ proxyValue)
    Q_PROPERTY(QStringList vpns MEMBER vpns)
    Q_PROPERTY(QString vpnInterface READ vpnInterfaceText)
    Q_PROPERTY(bool ipv6Enabled MEMBER ipv6Enabled)
    Q_PROPERTY(QString ipv6Address READ ipv6AddressText)
public:
    std::optional<QString> primaryInterface;
    std::optional<QString> router;
    QStringList dns;
    QStringList searchDomains;
    std::optional<QString> proxy;
    QStringList vpns;
    std::optional<QString> vpnInterface;
    bool ipv6Enabled = false;
    std::optional<QString> ipv6Address;

    QString primaryInterfaceText() const { return primaryInterface.value_or(QString()); }
    QString routerText() const { return router.value_or(QString()); }
    QString proxyValue() const { return proxy.value_or(QString()); }
    QString vpnInterfaceText() const { return vpnInterface.value_or(QString()); }
    QString ipv6AddressText() const { return ipv6Address.value_or(QString()); }
    bool operator==(const NetGlobalDetails&) const = default;
};

namespace NetConnectionDetails {

// Where each fact comes from; tests replace any of them.
struct Sources {
    std::function<std::optional<Platform::DefaultRoute>()> route;
    std::function<bool()> ipv6;
    std::function<Platform::ResolverConfig()> resolver;
    std::function<QVariantMap()> proxies;
    std::function<QList<Platform::AddressEntry>()> addresses;
    std::function<bool(const QString&)> isTunnel;
    std::function<QStringList()> vpnNames;
};
Sources systemSources();

// Blocks for the VPN list: call it off the main thread.
NetGlobalDetails read();
NetGlobalDetails read(const Sources& sources);

// The enabled proxies of a dictionary in the system's keys as one line; none when none is on.
std::optional<QString> proxyText(const QVariantMap& settings);
// The tunnel interfaces holding a real address, in the address list's order.
QStringList utunAddresses(const QList<Platform::AddressEntry>& entries,
                          const std::function<bool(const QString&)>& isTunnel);
// The connected services of the network-connection tool's list output.
QStringList connectedVPNNames(const QString& listOutput);

} // namespace NetConnectionDetails

Q_DECLARE_METATYPE(NetGlobalDetails)
