// Connection details: the routing tables, the resolver's files, the proxy dictionary and its one
// line, the VPN list and the tunnels, and the whole read over fixed sources.
#include "Core/Network/NetConnectionDetails.h"
#include "Platform/Desktop/ProxySettings.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/MonitorFixtures.h"

#include <gtest/gtest.h>

using Platform::AddressEntry;
using Family = AddressEntry::Family;
namespace K = Platform::ProxyKeys;

namespace {
QString net(const QString& rel) {
    return fixture("network/" + rel);
}
} // namespace

TEST(NetConnectionDetails, RoutesGivePrimaryRouterAndIPv6) {
    {
        ScopedRoots roots(net("machine"));
        // Two defaults: the lower metric wins; the on-link default of wg0 has metric 100 too
        // but comes later.
        const auto route = Platform::systemDefaultRoute();
        ASSERT_TRUE(route);
        EXPECT_EQ(*route, (Platform::DefaultRoute{"eth0", "192.0.2.1"}));
        EXPECT_TRUE(Platform::systemHasIPv6Route());
        EXPECT_TRUE(Platform::isTunnelInterface("tap9")); // by its link type
        EXPECT_FALSE(Platform::isTunnelInterface("eth0"));
        EXPECT_TRUE(Platform::isTunnelInterface("wg0"));
    }
    ScopedRoots roots(net("noroute"));
    EXPECT_FALSE(Platform::systemDefaultRoute());
    EXPECT_FALSE(Platform::systemHasIPv6Route()); // lo's unreachable default does not count
    // A default straight onto a point-to-point link has an interface but no router.
    const QByteArray ppp = "Iface\tDestination\tGateway\tFlags\tRefCnt\tUse\tMetric\tMask\n"
                           "ppp0\t00000000\t00000000\t0001\t0\t0\t0\t00000000\n";
    EXPECT_EQ(Platform::defaultRoute(ppp), (Platform::DefaultRoute{"ppp0", ""}));
}

TEST(NetConnectionDetails, ResolverFollowsTheStubToItsUpstream) {
    const auto stub = Platform::systemResolver(net("resolv/stub.conf"), net("resolv/resolved.conf"));
    EXPECT_EQ(stub.nameservers, (QStringList{"192.168.1.1", "fd00::1"}));
    EXPECT_EQ(stub.search, (QStringList{"lan.example", "corp.example"})); // the later of domain/search
    const auto plain = Platform::systemResolver(net("resolv/plain.conf"), net("resolv/resolved.conf"));
    EXPECT_EQ(plain, (Platform::ResolverConfig{{"9.9.9.9"}, {"only.example"}}));
    // A stub without a readable upstream keeps the stub.
    const auto lone = Platform::systemResolver(net("resolv/stub.conf"), net("resolv/missing.conf"));
    EXPECT_EQ(lone.nameservers, QStringList{"127.0.0.53"});
}

TEST(NetConnectionDetails, ProxyText) {
    struct Case {
        QVariantMap map;
        std::optional<QString> text;
    };
    const Case cases[] = {
        {{}, std::nullopt},
        {{{K::kAutoConfigEnable, 1}}, std::nullopt},
        {{{K::key(K::kHTTPS, K::kEnable), 1},
          {K::key(K::kHTTPS, K::kProxy), "proxy.lan"},
          {K::key(K::kHTTPS, K::kPort), 3128},
          {K::key(K::kHTTP, K::kEnable), true},
          {K::key(K::kHTTP, K::kProxy), "proxy.lan"},
          {K::key(K::kHTTP, K::kPort), 3128},
          {K::kAutoConfigEnable, 1},
          {K::kAutoConfigURL, "http://wpad/wpad.dat"}},
         "HTTPS proxy.lan:3128 \u00b7 HTTP proxy.lan:3128 \u00b7 automatic (http://wpad/wpad.dat)"},
        {{{K::key(K::kHTTP, K::kEnable), 1}}, "HTTP "},
        {{{K::key(K::kSOCKS, K::kEnable), 1},
          {K::key(K::kSOCKS, K::kProxy), "s"},
          {K::key(K::kSOCKS, K::kPort), 0}},
         "SOCKS s"},
        {{{K::key(K::kSOCKS, K::kEnable), 1},
          {K::key(K::kSOCKS, K::kProxy), "s"},
          {K::key(K::kSOCKS, K::kPort), "1080"}},
         "SOCKS s"},
        {{{K::key(K::kHTTP, K::kEnable), "1"}, {K::key(K::kHTTP, K::kProxy), "s"}},
         std::nullopt}, // a flag stored as text is off
        {{{K::key(K::kHTTP, K::kEnable), 0}, {K::key(K::kHTTP, K::kProxy), "s"}}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NetConnectionDetails::proxyText(c.map), c.text) << c.text.value_or("none").toStdString();
}

TEST(NetConnectionDetails, ProxiesFromTheDesktopAndTheEnvironment) {
    QProcessEnvironment env;
    env.insert("https_proxy", "http://alice:s3cret@proxy.example:3128/");
    env.insert("ALL_PROXY", "socks5://socks.example:1080");
    const QVariantMap fromEnv = Platform::proxyFromEnvironment(env);
    const auto text = NetConnectionDetails::proxyText(fromEnv);
    EXPECT_EQ(text, "HTTPS proxy.example:3128 \u00b7 SOCKS socks.example:1080");
    EXPECT_FALSE(text->contains("s3cret"));
    EXPECT_FALSE(text->contains("alice"));

    const QString manual = "org.gnome.system.proxy mode 'manual'\n"
                           "org.gnome.system.proxy autoconfig-url ''\n"
                           "org.gnome.system.proxy.http authentication-password 'hunter2'\n"
                           "org.gnome.system.proxy.http host 'web.example'\n"
                           "org.gnome.system.proxy.http port 8080\n"
                           "org.gnome.system.proxy.https host ''\n"
                           "org.gnome.system.proxy.https port 0\n";
    const QVariantMap desktop = Platform::proxyFromGSettings(manual);
    EXPECT_EQ(NetConnectionDetails::proxyText(desktop), "HTTP web.example:8080");
    // The environment adds the kinds the desktop leaves off.
    EXPECT_EQ(NetConnectionDetails::proxyText(Platform::mergeProxies(desktop, fromEnv)),
              "HTTPS proxy.example:3128 \u00b7 HTTP web.example:8080 \u00b7 SOCKS socks.example:1080");
    EXPECT_EQ(NetConnectionDetails::proxyText(Platform::proxyFromGSettings(
                  "org.gnome.system.proxy mode 'auto'\n"
                  "org.gnome.system.proxy autoconfig-url 'http://wpad/x.pac'\n")),
              "automatic (http://wpad/x.pac)");
    EXPECT_TRUE(Platform::proxyFromGSettings("org.gnome.system.proxy mode 'none'\n"
                                             "org.gnome.system.proxy.http host 'web.example'\n")
                    .isEmpty());
}

TEST(NetConnectionDetails, VPNListAndTunnels) {
    const QString list = "Available network connection services in the current set (*=enabled):\n"
                         "* (Connected)      1A2B PPP --> L2TP \"Office\" [PPP:L2TP]\n"
                         "* (Disconnected)   3C4D IPSec \"Home\" [IPSec]\n"
                         "* (Connected)      5E6F no quotes here\n"
                         "* (Connected)      7A8B one \" quote\n"
                         "* (Connected)      9C0D \"\" [PPP]\n"
                         "* (Connected)      1E2F \"Say \"hi\"\" [IPSec]\n";
    EXPECT_EQ(NetConnectionDetails::connectedVPNNames(list),
              (QStringList{"Office", "VPN", "VPN", "", "Say \"hi\""}));
    EXPECT_TRUE(NetConnectionDetails::connectedVPNNames("").isEmpty());

    const QList<AddressEntry> entries = {
        {"utun3", Family::IPv6, "fe80::1", {}, false}, {"eth0", Family::IPv4, "192.0.2.2", {}, false},
        {"wg0", Family::IPv4, "0.0.0.0", {}, false},   {"utun5", Family::IPv4, "10.8.0.2", {}, false},
        {"tun1", Family::IPv6, "fd10::2", {}, false},  {"utun5", Family::IPv6, "fd11::2", {}, false},
        {"ppp0", Family::Link, "", {}, false}};
    const auto tunnel = [](const QString& n) { return Platform::isTunnelInterface(n); };
    EXPECT_EQ(NetConnectionDetails::utunAddresses(entries, tunnel), (QStringList{"utun5", "tun1"}));
}

TEST(NetConnectionDetails, ReadPutsTheSourcesTogether) {
    NetConnectionDetails::Sources s;
    s.route = [] { return Platform::DefaultRoute{"wlan0", "192.168.1.1"}; };
    s.ipv6 = [] { return true; };
    s.resolver = [] { return Platform::ResolverConfig{{"192.168.1.1"}, {"lan"}}; };
    s.proxies = [] { return QVariantMap{}; };
    s.addresses = [] { return QList<AddressEntry>{{"wg0", Family::IPv4, "10.6.0.2", {}, false}}; };
    s.isTunnel = [](const QString& n) { return n.startsWith("wg"); };
    s.vpnNames = [] { return QStringList{"Work"}; };
    NetGlobalDetails want;
    want.primaryInterface = "wlan0";
    want.router = "192.168.1.1";
    want.dns = {"192.168.1.1"};
    want.searchDomains = {"lan"};
    want.vpns = {"Work"};
    want.vpnInterface = "wg0";
    want.ipv6Enabled = true;
    EXPECT_EQ(NetConnectionDetails::read(s), want);

    s.route = [] { return std::nullopt; };
    s.ipv6 = [] { return false; };
    s.vpnNames = [] { return QStringList{}; };
    s.addresses = [] { return QList<AddressEntry>{}; };
    const NetGlobalDetails bare = NetConnectionDetails::read(s);
    EXPECT_FALSE(bare.router);
    EXPECT_FALSE(bare.primaryInterface);
    EXPECT_FALSE(bare.ipv6Enabled);
    EXPECT_FALSE(bare.ipv6Address);
}
