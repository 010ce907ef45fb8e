#include "Core/Network/NetInterfaces.h"
#include "Core/Base/Settings.h"
#include "Core/Base/Shell.h"
#include "Tests/Support/MonitorFixtures.h"

#include <gtest/gtest.h>

#include <QMap>

using Platform::AddressEntry;
using Platform::ConfiguredInterface;
using Family = AddressEntry::Family;

TEST(NetInterfaces, CountersLeaveOutExcludedAndSoftwareInterfaces) {
    ScopedRoots roots(monitorFixture("desktop4"));
    QMap<QString, std::pair<quint64, quint64>> got;
    for (const InterfaceCounter& c : NetInterfaces::counters())
        got.insert(c.name, {c.inBytes, c.outBytes});
    // enp9 is down and idle but still listed; lo, utun3, docker0, veth1a2b and tap0 never are.
    EXPECT_EQ(got.keys(), QStringList({"enp9", "eth0", "wlan0"}));
    EXPECT_EQ(got.value("eth0"), (std::pair<quint64, quint64>(1000000000ull, 200000000ull)));

    for (const char* name : {"lo", "lo0", "utun0", "utun9", "gif0", "stf0"})
        EXPECT_FALSE(NetInterfaces::countsTraffic(name, true)) << name;
    for (const char* name : {"en0", "en1", "awdl0", "llw0", "bridge0", "ap1", "anpi0"})
        EXPECT_TRUE(NetInterfaces::countsTraffic(name, true)) << name;
    EXPECT_FALSE(NetInterfaces::countsTraffic("docker0", false));

    ScopedRoots bare(monitorFixture("bare"));
    EXPECT_TRUE(NetInterfaces::counters().isEmpty());
}

TEST(NetInterfaces, ReadListsConfiguredThenTrafficCarryingKernelInterfaces) {
    ScopedRoots roots(monitorFixture("desktop4"));
    QList<NetInterface> rows = NetInterfaces::assemble(
        Platform::configuredInterfaces(), NetInterfaces::rawCounters(),
        {{"eth0", {QString("192.168.1.20"), std::nullopt, QString("02:fc:00:00:00:01")}}});
    QStringList names;
    for (const NetInterface& r : rows)
        names << r.name + "/" + r.kindText() + "/" + r.displayName;
    // Wi-Fi, then Ethernet, then the rest by name; tap0 never carried a byte, lo and utun3 are
    // excluded; enp9 is configured, so it is listed although idle.
    EXPECT_EQ(names, QStringList({"wlan0/Wi-Fi/Wi-Fi", "enp9/Ethernet/Ethernet", "eth0/Ethernet/Ethernet",
                                  "docker0/Other/docker0", "veth1a2b/Other/veth1a2b"}));
    const NetInterface& eth = rows[2];
    EXPECT_TRUE(eth.isUp);
    EXPECT_EQ(eth.mtu, 1500);
    EXPECT_EQ(eth.inBytes, 1000000000ull);
    EXPECT_EQ(eth.ipv4, QString("192.168.1.20"));
    EXPECT_EQ(eth.mac, QString("02:fc:00:00:00:01"));
    EXPECT_FALSE(rows[1].isUp); // enp9's flags say down

    // Without a kernel table the configured interfaces are still listed, down and at zero.
    rows = NetInterfaces::assemble({{"en0", ConfiguredInterface::Type::IEEE80211, "Wi-Fi"}}, {}, {});
    ASSERT_EQ(rows.size(), 1);
    EXPECT_FALSE(rows[0].isUp);
    EXPECT_EQ(rows[0].mtu, 0);
    EXPECT_EQ(rows[0].inBytes, 0u);
    EXPECT_FALSE(rows[0].ipv4.has_value());
}

TEST(NetInterfaces, SortsByKindThenPlainName) {
    QList<ConfiguredInterface> configured = {{"en2", ConfiguredInterface::Type::Ethernet, ""},
                                             {"en10", ConfiguredInterface::Type::Ethernet, ""},
                                             {"bridge0", ConfiguredInterface::Type::Other, ""},
                                             {"en1", ConfiguredInterface::Type::Ethernet, ""},
                                             {"en0", ConfiguredInterface::Type::IEEE80211, ""}};
    QStringList names;
    for (const NetInterface& r : NetInterfaces::assemble(configured, {}, {}))
        names << r.name;
    EXPECT_EQ(names, QStringList({"en0", "en1", "en10", "en2", "bridge0"}));
    EXPECT_EQ(NetInterface::kindFromRaw("Wi-Fi"), NetInterface::Kind::wifi);
    EXPECT_FALSE(NetInterface::kindFromRaw("wifi").has_value());
}

TEST(NetInterfaces, AddressRules) {
    const QByteArray mac("\x02\xfc\x00\x0a\xb0\x01", 6);
    const QList<AddressEntry> entries = {
        {"en0", Family::IPv4, "10.0.0.1", {}, false},
        {"en0", Family::IPv6, "fe80::1%en0", {}, false},
        {"en0", Family::IPv4, "192.168.1.20", {}, false},
        {"en0", Family::IPv6, "2001:db8::5%en0", {}, false},
        {"en0", Family::IPv6, "2001:db8::6", {}, false},
        {"en0", Family::Link, {}, mac, false},
        {"en0", Family::IPv4, "", {}, false}, // could not be rendered: changes nothing
        {"en1", Family::Link, {}, QByteArray(8, 'x'), false},
        {"en2", Family::None, {}, {}, false},
        {"en3", Family::IPv6, "FE80::2%en3", {}, false},
    };
    const auto map = NetInterfaces::addressesFrom(entries);
    const auto en0 = map.value("en0");
    EXPECT_EQ(en0.ipv4, QString("192.168.1.20"));
    EXPECT_EQ(en0.ipv6, QString("2001:db8::5"));
    EXPECT_EQ(en0.mac, QString("02:fc:00:0a:b0:01"));
    EXPECT_FALSE(map.value("en1").mac.has_value());
    ASSERT_TRUE(map.contains("en2"));
    EXPECT_FALSE(map.value("en2").ipv4.has_value());
    EXPECT_FALSE(map.value("en3").ipv6.has_value());
}

TEST(NetInterfaces, DiagnosticLineEveryFifthCallWhileNetDebugIsOn) {
    ScopedRoots roots(monitorFixture("bare"));
    const int before = NetInterfaces::probeSamples();
    testing::internal::CaptureStdout();
    NetInterfaces::counters();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(NetInterfaces::probeSamples(), before);

    Settings::shared().set("netDebug", true);
    testing::internal::CaptureStdout();
    for (int i = 0; i < 6; ++i)
        NetInterfaces::counters();
    const std::string out = testing::internal::GetCapturedStdout();
    Settings::shared().remove("netDebug");
    EXPECT_EQ(out, "netDebug: monitor sample #1\nnetDebug: monitor sample #6\n");
    EXPECT_EQ(NetInterfaces::probeSamples(), 6);
}

TEST(NetInterfaces, LiveCountersAgreeWithIpLink) {
    const QString ip = systemTool("ip");
    if (ip.isEmpty() || !QFile::exists("/proc/net/dev")) GTEST_SKIP() << "no ip or /proc/net/dev";
    QList<InterfaceCounter> ours = NetInterfaces::counters();
    const QString out = Shell::run(ip, {"-s", "link"});
    // "2: eth0: <…>" then "RX: bytes …" with the figures on the next line, then the same for TX.
    QMap<QString, std::pair<double, double>> theirs;
    QMap<QString, int> mtu;
    QString current;
    QString expect;
    for (const QString& raw : out.split('\n')) {
        const QString line = raw.trimmed();
        if (!raw.startsWith(' ') && line.contains(": ")) {
            current = line.section(": ", 1, 1).section('@', 0, 0);
            const qsizetype at = line.indexOf(" mtu ");
            if (at >= 0) mtu[current] = line.mid(at + 5).section(' ', 0, 0).toInt();
            continue;
        }
        if (line.startsWith("RX:") || line.startsWith("TX:")) {
            expect = line.left(2);
            continue;
        }
        if (!expect.isEmpty() && !current.isEmpty()) {
            const double bytes = line.section(' ', 0, 0).toDouble();
            if (expect == "RX")
                theirs[current].first = bytes;
            else
                theirs[current].second = bytes;
            expect.clear();
        }
    }
    if (theirs.isEmpty()) GTEST_SKIP() << "ip printed nothing we know";
    for (const InterfaceCounter& c : ours) {
        ASSERT_TRUE(theirs.contains(c.name)) << c.name.toStdString();
        // ip ran after us, so its counters may have grown a little since.
        EXPECT_GE(theirs[c.name].first, double(c.inBytes)) << c.name.toStdString();
        EXPECT_LE(theirs[c.name].first, double(c.inBytes) + 50e6) << c.name.toStdString();
        EXPECT_GE(theirs[c.name].second, double(c.outBytes)) << c.name.toStdString();
        EXPECT_LE(theirs[c.name].second, double(c.outBytes) + 50e6) << c.name.toStdString();
    }
    // The full list shows the same interfaces with the kernel's MTU.
    for (const NetInterface& row : NetInterfaces::read()) {
        if (mtu.contains(row.name)) {
            EXPECT_EQ(row.mtu, mtu[row.name]) << row.name.toStdString();
        }
    }
    // Every interface ip shows with a device behind it is counted.
    for (auto it = theirs.begin(); it != theirs.end(); ++it) {
        const bool device = QFileInfo::exists("/sys/class/net/" + it.key() + "/device");
        bool listed = false;
        for (const InterfaceCounter& c : ours)
            listed = listed || c.name == it.key();
        EXPECT_EQ(listed, device && !NetInterfaces::isExcluded(it.key())) << it.key().toStdString();
    }
}

TEST(NetInterfaces, DeviceTestWithoutTheVirtualInterfaceFolder) {
    // Some kernels' sysfs has no devices/virtual/net folder to list: each interface's own
    // device link decides then.
    QTemporaryDir dir;
    ASSERT_TRUE(writeFixture(dir.path() + "/proc/net/dev", "Inter-| Receive | Transmit\n face |bytes|bytes\n"
                                                           "  eth0: 10 0 0 0 0 0 0 0 20 0 0 0 0 0 0 0\n"
                                                           "   br0: 30 0 0 0 0 0 0 0 40 0 0 0 0 0 0 0\n"));
    ASSERT_TRUE(writeFixture(dir.path() + "/sys/class/net/eth0/device/vendor", "x\n"));
    ASSERT_TRUE(writeFixture(dir.path() + "/sys/class/net/br0/mtu", "1500\n"));
    ScopedRoots roots(dir.path());
    EXPECT_EQ(NetInterfaces::counters(), QList<InterfaceCounter>({{"eth0", 10, 20}}));
}
