/*
 * Turns the page's last network reading into two columns of labelled rows, and looks up the public
 * address on request. refresh rebuilds the rows from the data handed in and leaves the public
 * address alone, so a fetched address survives the page's regular updates. Both paths end in the
 * same changed signal.
 */
#include "NetworkDetailsCard.h"

#include "Core/Base/Settings.h"
#include "Core/Network/NetConnectionDetails.h"
#include "Core/Network/NetInterfaces.h"
#include "Core/Network/NetworkPage.h"
#include "Core/Network/PublicAddress.h"

using namespace NetworkPage;

namespace {
QVariantMap detail(const QString& label, const QString& value, const QString& note = {}, bool good = false) {
    return {{"label", label}, {"value", value}, {"note", note}, {"good", good}};
}
} // namespace

NetworkDetailsCard::NetworkDetailsCard(QObject* parent) : QObject(parent) {}

// Defined here because the header only forward-declares PublicAddress, and destroying the
// unique_ptr needs the complete type.
NetworkDetailsCard::~NetworkDetailsCard() = default;

void NetworkDetailsCard::fetchPublicIP() {
    // The setting is checked again at the click: a page drawn before it was turned off must
    // not ask.
    if (m_loadingIP || !m_publicIP.isEmpty() || !publicIPAllowed()) return;
    // Set before the fetch starts, so a second click is turned away and even an immediate reply
    // leaves the flag cleared.
    m_loadingIP = true;
    emit changed();
    if (!m_lookup) m_lookup = std::make_unique<PublicAddress>();
    m_lookup->fetch([this](std::optional<QString> address) {
        m_publicIP = address.value_or(QStringLiteral("Unavailable"));
        m_loadingIP = false;
        emit changed();
    });
}

bool NetworkDetailsCard::publicIPAllowed() const {
    return Settings::shared().boolean(SettingKey::privacyPublicIP);
}

QString NetworkDetailsCard::dnsNote() const {
    return QStringLiteral("The servers that turn names like example.com into addresses");
}

// `interfaces` must outlive the call only: the pointer taken into it is not kept.
void NetworkDetailsCard::refresh(const NetGlobalDetails& d, const QList<NetInterface>& interfaces,
                                 bool macRevealed) {
    const std::optional<int> pick = pickInterface(interfaces, d.primaryInterface);
    // The pick is an index, and 0 is a valid one, so the test is for presence and not for value. A
    // null `i` means no connection, and each row below has to allow for it.
    const NetInterface* i = pick ? &interfaces[*pick] : nullptr;
    m_leftDetails.clear();
    if (i)
        m_leftDetails << detail(QStringLiteral("Connection"),
                                QStringLiteral("%1 (%2)").arg(i->displayName, i->name));
    else
        m_leftDetails << detail(QStringLiteral("Connection"), QStringLiteral("Not connected"),
                                QStringLiteral("No network connection is active"));
    const bool hasV4 = i && i->ipv4;
    // Prefers IPv4, then IPv6, then a dash. The explaining note appears only when there is no IPv4
    // address.
    m_leftDetails << detail(
        QStringLiteral("Local IP"), hasV4 ? *i->ipv4 : (i && i->ipv6 ? *i->ipv6 : QStringLiteral("—")),
        hasV4 ? QString() : QStringLiteral("The address other devices on your network see"));
    const bool hasV6 = i && i->ipv6;
    m_leftDetails << detail(QStringLiteral("IPv6"), hasV6 ? *i->ipv6 : QStringLiteral("Not in use"),
                            hasV6 ? QString()
                                  : QStringLiteral("Your network isn't using IPv6 — that's fine"));
    m_leftDetails << detail(QStringLiteral("Router"), d.router.value_or(QStringLiteral("—")),
                            d.router ? QStringLiteral("The box your Wi-Fi or cable comes from") : QString());
    m_leftDetails << detail(QStringLiteral("DNS servers"), dnsText(d.dns),
                            d.dns.isEmpty() ? QStringLiteral("Set automatically by your network")
                                            : dnsNote());

    m_rightDetails.clear();
    m_rightDetails << detail(
        QStringLiteral("MTU"), i && i->mtu > 0 ? QStringLiteral("%1 bytes").arg(i->mtu) : QStringLiteral("—"),
        QStringLiteral("The largest packet this connection sends — 1500 is the standard"));
    const bool vpn = !d.vpns.isEmpty() || d.vpnInterface;
    // A named VPN wins over a bare tunnel interface. With no names and the interface utun3, the
    // text is "Connected (utun3)". The dereference holds because `vpn` is true and the name list
    // is empty by then, which leaves the interface as the only reason.
    const QString vpnText = !vpn                ? QStringLiteral("Not connected")
                            : !d.vpns.isEmpty() ? d.vpns.first()
                                                : QStringLiteral("Connected (%1)").arg(*d.vpnInterface);
    m_rightDetails << detail(QStringLiteral("VPN"), vpnText,
                             vpn ? QStringLiteral("Traffic is going through a tunnel") : QString(), vpn);
    m_rightDetails << detail(QStringLiteral("Proxy"), d.proxy.value_or(QStringLiteral("None")),
                             d.proxy ? QStringLiteral("Traffic is routed through this")
                                     : QStringLiteral("Nothing in the middle"));
    const std::optional<QString> mac = i ? i->mac : std::nullopt;
    // Kept apart from the text, so the page can tell a missing address from a masked one.
    m_hasMac = mac.has_value();
    m_macText = maskedMAC(mac, macRevealed);
    emit changed();
}
