// The network dump's lines over fixed readers.
#include "Core/Network/NetDebug.h"
#include "Platform/Tools/Offline.h"

#include <gtest/gtest.h>

namespace {
NetDebug::Sources fixed() {
    NetDebug::Sources s;
    s.interfaces = [] {
        NetInterface wifi;
        wifi.name = "wlan0";
        wifi.displayName = "Wi-Fi";
        wifi.kind = NetInterface::Kind::wifi;
        wifi.isUp = true;
        wifi.ipv4 = "192.168.1.20";
        wifi.mac = "aa:bb:cc:dd:ee:ff";
        wifi.mtu = 1500;
        wifi.inBytes = 123456789012ull;
        wifi.outBytes = 42;
        NetInterface bare;
        bare.name = "eth1";
        bare.displayName = "eth1";
        return QList<NetInterface>{wifi, bare};
    };
    s.details = [] {
        NetGlobalDetails d;
        d.primaryInterface = "wlan0";
        d.router = "192.168.1.1";
        d.dns = {"192.168.1.1", "fd00::1"};
        d.vpns = {"Office", "Lab"};
        d.ipv6Enabled = true;
        return d;
    };
    s.usageToday = {{"wlan0", {1234.9, 56.2}}, {"eth1", {10, 0}}};
    s.connections = [] {
        QList<ActiveConnection> list;
        for (int i = 0; i < 30; ++i) {
            ActiveConnection c;
            c.pid = 812;
            c.process = "editor";
            c.app = "Editor";
            c.proto = "TCP";
            c.remoteHost = "203.0.113." + QString::number(i);
            c.remotePort = 443;
            c.state = "Established";
            c.count = 2;
            list << c;
        }
        return list;
    };
    s.namesCached = [] { return 7; };
    s.ping = [](const QString& host) -> std::optional<double> {
        return host == "192.168.1.1" ? std::optional(3.456) : std::nullopt;
    };
    return s;
}
} // namespace

TEST(NetDebug, DumpLines) {
    const QStringList lines = NetDebug::dump(fixed()).split('\n');
    ASSERT_EQ(lines.size(), 2 + 2 + 1 + 2 + 1 + 25 + 4);
    EXPECT_EQ(lines.first(), "--- Rurodida network dump ---");
    EXPECT_EQ(lines[1], "interfaces: 2");
    EXPECT_EQ(lines[2],
              "  wlan0 [Wi-Fi] \"Wi-Fi\" up=true ipv4=192.168.1.20 ipv6=- mac=aa:bb:cc:dd:ee:ff mtu=1500 "
              "in=123456789012 out=42");
    EXPECT_EQ(lines[3], "  eth1 [Other] \"eth1\" up=false ipv4=- ipv6=- mac=- mtu=0 in=0 out=0");
    EXPECT_EQ(lines[4], "primary=wlan0 router=192.168.1.1 dns=192.168.1.1,fd00::1 proxy=none vpns=Office,Lab "
                        "vpnInterface=- ipv6=true");
    EXPECT_EQ(lines[5], "usage today eth1: down=10 up=0");
    EXPECT_EQ(lines[6], "usage today wlan0: down=1234 up=56");
    EXPECT_EQ(lines[7], "connections: 30 rows");
    EXPECT_EQ(lines[8], "  Editor [editor 812] TCP 203.0.113.0:443 Established x2 [internet]");
    EXPECT_EQ(lines[32], "  Editor [editor 812] TCP 203.0.113.24:443 Established x2 [internet]");
    EXPECT_EQ(lines[33], "rdns: 7 names cached");
    // Offline (as the tests run) the probes go to loopback, and the lines say so.
    if (Platform::offline()) {
        EXPECT_EQ(lines[34], "ping 127.0.0.1 (offline, in place of 192.168.1.1): 3.5 ms");
        EXPECT_EQ(lines[35], "ping 127.0.0.1 (offline, in place of 1.1.1.1): no reply");
    } else {
        EXPECT_EQ(lines[34], "ping 192.168.1.1: 3.5 ms");
        EXPECT_EQ(lines[35], "ping 1.1.1.1: no reply");
    }
    EXPECT_EQ(lines.last(), "--- end ---");
}

TEST(NetDebug, NoRouterPingsLoopbackAndNoUsageNoLines) {
    auto s = fixed();
    QStringList pinged;
    s.details = [] { return NetGlobalDetails{}; };
    s.usageToday.clear();
    s.connections = [] { return QList<ActiveConnection>{}; };
    s.ping = [&](const QString& host) -> std::optional<double> {
        pinged << host;
        return 0.04;
    };
    const QStringList lines = NetDebug::dump(s).split('\n');
    EXPECT_EQ(lines[4], "primary=- router=- dns= proxy=none vpns= vpnInterface=- ipv6=false");
    EXPECT_EQ(lines[5], "connections: 0 rows");
    EXPECT_EQ(lines[7], "ping 127.0.0.1 (no router): 0.0 ms");
    EXPECT_EQ(pinged, (QStringList{"127.0.0.1", "1.1.1.1"}));
}
