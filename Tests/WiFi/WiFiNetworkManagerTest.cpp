// The Wi-Fi readers against a stand-in NetworkManager (python3-dbusmock's template, filled by
// scripts/mock-wifi) on a private bus, with iw's answers taken from captured output. Nothing
// here touches a real radio or a real bus.
#include "Core/Base/Settings.h"
#include "Core/WiFi/PasswordReveal.h"
#include "Core/WiFi/WiFiDebug.h"
#include "Core/WiFi/WiFiReader.h"
#include "Core/WiFi/WiFiSavedList.h"
#include "Core/WiFi/WiFiScan.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/PrivateBus.h"
#include "Tests/Support/QtPrint.h"
#include "Tests/Support/SilentService.h"
#include "Tests/Support/Wait.h"
#include "Tests/WiFi/MockNetworkManager.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
using SettingsMap = QMap<QString, QVariantMap>;
const QString kNM = "org.freedesktop.NetworkManager";
const QString kDevice = "/org/freedesktop/NetworkManager/Devices/wlan0";
const QString kWireless = "org.freedesktop.NetworkManager.Device.Wireless";
const QString kConnection = "org.freedesktop.NetworkManager.Settings.Connection";

// A missing file gives empty text, which iw() below would still hand out as a successful answer.
QString fixtureText(const QString& name) {
    QFile f(fixture("wifi/" + name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class WiFiNetworkManager : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt can't send the nested settings map over D-Bus until its type is registered, so this
        // comes before any call that carries one.
        qDBusRegisterMetaType<SettingsMap>();
        ASSERT_FALSE(bus.address.isEmpty()) << "no dbus-daemon";
        // Qt hands back the existing connection for a name already in use, so every test takes a
        // new name and can't end up on an earlier test's bus.
        static int serial = 0;
        name = QString("wifi-test-%1").arg(++serial);
        conn = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(bus.address, name));
        ASSERT_TRUE(conn->isConnected());
        // The folder exists but is empty: by default the kernel knows no interface at all, and a
        // test adds the entries it needs.
        sys.mkpath("class/net");
        // The client is given the connection's name, not an address, and so uses the connection
        // opened above.
        options.wireless.busName = name;
        options.wireless.procRoot = proc.path();
        options.wireless.sysRoot = sys.path();
        options.wireless.nowMs = [this] { return nowMs; };
        options.wireless.iw = [this](const QStringList& args) { return iw(args); };
    }
    void TearDown() override {
        // Not every test starts the mock, and this also runs after a failed SetUp, so the state is
        // checked first.
        if (mock.state() != QProcess::NotRunning) {
            mock.kill();
            mock.waitForFinished(5000);
        }
        // Qt closes a connection only when its last copy is gone, so the fixture's copy is
        // released before the name is given up.
        conn.reset();
        QDBusConnection::disconnectFromBus(name);
    }

    // With populate false, NetworkManager runs but holds no devices or networks from the script,
    // for tests that add their own.
    void startMock(bool populate = true) {
        startNetworkManagerMock(mock, bus, *conn);
        // A fatal assertion leaves only the function it stands in, so a failure in the helper has
        // to be asked for here, or the script would run against a mock that never came up.
        if (HasFatalFailure() || !populate) return;
        QProcess fill;
        // The script takes over the mock's environment so that it fills the NetworkManager on the
        // private bus and not one of the machine's own.
        fill.setProcessEnvironment(mock.processEnvironment());
        fill.start("/usr/bin/python3", {fixture("../../scripts/mock-wifi"), "--populate"});
        ASSERT_TRUE(fill.waitForFinished(30000));
        ASSERT_EQ(fill.exitCode(), 0) << fill.readAllStandardError().toStdString();
    }

    // The call blocks for up to 10 seconds and gives back an error as an ordinary message, so
    // callers have to look at the reply's type.
    QDBusMessage callNM(const QString& path, const QString& iface, const QString& method,
                        const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall(kNM, path, iface, method);
        m.setArguments(args);
        return conn->call(m, QDBus::Block, 10000);
    }
    // The fatal assertion needs a function that returns nothing, and it ends only this helper: the
    // calling test goes on after a failure.
    void mockCall(const QString& path, const QString& method, const QVariantList& args) {
        const QDBusMessage r = callNM(path, "org.freedesktop.DBus.Mock", method, args);
        ASSERT_EQ(r.type(), QDBusMessage::ReplyMessage) << r.errorMessage().toStdString();
    }
    void setProperty(const QString& path, const QString& iface, const QString& prop, const QVariant& v) {
        // The D-Bus Set method expects a variant as its third argument. Without the QDBusVariant
        // wrapper the value would be sent under its own plain type.
        const QDBusMessage r = callNM(path, "org.freedesktop.DBus.Properties", "Set",
                                      {iface, prop, QVariant::fromValue(QDBusVariant(v))});
        ASSERT_EQ(r.type(), QDBusMessage::ReplyMessage) << r.errorMessage().toStdString();
    }
    // The mock gets a method whose Python body raises the given error, which takes the place of
    // the working one. The input signature has to be that of the real call, as in "a{sv}" for
    // RequestScan. The refusal lasts for the rest of the test, though a later one for the same
    // method replaces it; the text "not now" is what the scan's message ends with.
    void refuse(const QString& path, const QString& iface, const QString& method, const QString& inSig,
                const QString& error = "org.freedesktop.NetworkManager.PermissionDenied") {
        mockCall(path, "AddMethod",
                 {iface, method, inSig, QString(),
                  QString("raise dbus.exceptions.DBusException('not now', name='%1')").arg(error)});
    }
    QString addConnection(const QByteArray& ssid) {
        SettingsMap s;
        s["connection"] = QVariantMap{{"type", "802-11-wireless"}, {"id", QString::fromUtf8(ssid)}};
        // The network name goes in as bytes, since an SSID is a byte string and not text.
        s["802-11-wireless"] = QVariantMap{{"ssid", ssid}};
        const QDBusMessage r = callNM("/org/freedesktop/NetworkManager/Settings", kNM + ".Settings",
                                      "AddConnection", {QVariant::fromValue(s)});
        // An error reply has no object path as its first argument, so the result is then empty,
        // which a test can check.
        return r.arguments().value(0).value<QDBusObjectPath>().path();
    }
    // A profile exists if its settings can be read: a deleted path answers with an error.
    bool connectionExists(const QString& path) {
        return callNM(path, kConnection, "GetSettings", {}).type() == QDBusMessage::ReplyMessage;
    }
    // The removal reports through a callback. No answer within 20 seconds leaves the result empty,
    // which equals neither true nor false, so a hanging removal fails either expectation.
    std::optional<bool> removeAndWait(const SavedNetwork& n, const WiFiReader& reader) {
        std::optional<bool> result;
        WiFiSavedList::remove(
            n, [&](bool ok) { result = ok; }, &reader.client());
        Wait::until([&] { return result.has_value(); }, 20000);
        return result;
    }
    static std::optional<SavedNetwork> find(const QList<SavedNetwork>& list, const QString& ssid) {
        for (const SavedNetwork& n : list)
            if (n.ssid == ssid) return n;
        return std::nullopt;
    }

    Platform::WirelessClient::ToolOutcome iw(const QStringList& args) {
        // Calls are counted by their third word, or by the first if there are fewer: "dev wlan0
        // info" counts as "info" and "reg get" as "reg".
        ++iwCalls[args.value(2, args.value(0))];
        const QString joined = args.join(' ');
        const auto it = iwText.constFind(joined);
        // A command that isn't in the table fails with exit code 1. The table starts empty, so a
        // test that doesn't fill it behaves like a machine where iw gives no answer.
        if (it == iwText.constEnd()) return {1, QString()};
        return {0, *it};
    }
    void useIwFixtures(const QString& interface = "wlan0") {
        iwText = {{"dev " + interface + " link", fixtureText("link-he.txt")},
                  {"dev " + interface + " info", fixtureText("info-80.txt")},
                  {"dev " + interface + " survey dump", fixtureText("survey-noise.txt")},
                  {"dev " + interface + " scan dump", fixtureText("scan-dump.txt")},
                  {"reg get", fixtureText("reg.txt")}};
    }

    // The bus is declared first and so destroyed last, after the mock process and the connection
    // that use it.
    PrivateBus bus;
    QString name;
    std::unique_ptr<QDBusConnection> conn;
    QProcess mock;
    QTemporaryDir procDir, sysDir;
    QString procPath = procDir.path();
    // Both are built from the temporary folders' paths and therefore have to stand after them.
    QDir proc{procDir.path()}, sys{sysDir.path()};
    WiFiReader::Options options;
    // Milliseconds, moved only by the tests, so an age limit can be crossed without waiting.
    qint64 nowMs = 1000;
    QHash<QString, QString> iwText;
    QHash<QString, int> iwCalls;
};

TEST_F(WiFiNetworkManager, TheLinkComesFromNetworkManagerWithTheKernelsFacts) {
    startMock();
    useIwFixtures();
    WiFiReader reader(options);
    WiFiInfo w = reader.read();
    EXPECT_TRUE(w.available);
    EXPECT_TRUE(w.poweredOn);
    EXPECT_EQ(w.ssid, "Home Net");
    EXPECT_EQ(w.rssi, -54); // iw's level: there is no /proc/net/wireless here
    EXPECT_EQ(w.noise, -92);
    EXPECT_DOUBLE_EQ(w.txRate, 866.7);
    EXPECT_EQ(w.channel, 36);
    EXPECT_EQ(w.band, "5 GHz");
    EXPECT_EQ(w.width, "80 MHz");
    EXPECT_EQ(w.phyMode, "Wi-Fi 6 (802.11ax)");
    EXPECT_EQ(w.security, "WPA2 Personal");
    EXPECT_EQ(w.interface, "wlan0");
    EXPECT_EQ(w.countryCode, "DE");
    EXPECT_EQ(w.quality(), (WiFiInfo::Quality{"Good", 3}));

    // The kernel's table wins for the level; its −256 noise is none, so the survey's stays.
    proc.mkpath("net");
    QFile f(proc.filePath("net/wireless"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Two heading lines come before the interface's row, as in the kernel's table. The file
    // appears after the first reading, and the next one already uses it, so the level is not held
    // back like iw's slower facts.
    f.write("Inter-| sta-|   Quality\n face | tus | link level noise\n  wlan0: 0000   49.  -61.  -256  0 0 0 "
            "0 0 0\n");
    f.close();
    EXPECT_EQ(reader.read().rssi, -61);
    EXPECT_EQ(reader.read().noise, -92);

    // iw's slower facts are asked again only after 30 s (or on another frequency).
    EXPECT_EQ(iwCalls.value("info"), 1);
    // The first reading was made at 1000, so at 31000 exactly 30 seconds have passed, and that is
    // already enough to ask again. The three readings before this had asked for "info" just once.
    nowMs += 30000;
    iwText["dev wlan0 survey dump"] = fixtureText("survey-nonoise.txt");
    // The new survey has no noise, and the old -92 must not linger: no value is shown as 0.
    EXPECT_EQ(reader.read().noise, 0);
    EXPECT_EQ(iwCalls.value("info"), 2);
}

TEST_F(WiFiNetworkManager, WithoutIwTheSignalIsEstimatedNeverZero) {
    startMock();
    WiFiReader reader(options);
    const WiFiInfo w = reader.read();
    // 82 % of the 60 dB between -100 and -40 is 49.2, and -100 + 49.2 = -50.8 rounds to -51.
    EXPECT_EQ(w.rssi, -51); // 82 % of the way from −100 to −40 dBm
    EXPECT_EQ(w.noise, 0);
    EXPECT_EQ(w.width, "");
    EXPECT_EQ(w.phyMode, "");
    EXPECT_EQ(w.countryCode, "");
    // The unknown noise of 0 doesn't count as interference, so the advice stays favourable.
    EXPECT_EQ(w.advice(), "Your Wi-Fi connection looks healthy.");
}

TEST_F(WiFiNetworkManager, NotJoinedAndSwitchedOff) {
    startMock();
    useIwFixtures();
    WiFiReader reader(options);
    // "/" is the D-Bus way to say no object, here no access point. The iw table still describes a
    // link, yet the level must come out as 0: NetworkManager decides whether there is a
    // connection.
    setProperty(kDevice, kWireless, "ActiveAccessPoint", QVariant::fromValue(QDBusObjectPath("/")));
    WiFiInfo w = reader.read();
    EXPECT_TRUE(w.poweredOn);
    EXPECT_EQ(w.rssi, 0);
    EXPECT_EQ(w.ssid, std::nullopt);
    EXPECT_EQ(w.channel, 0);
    EXPECT_EQ(w.advice(), "Not connected to a Wi-Fi network.");
    EXPECT_EQ(w.quality().bars, 0);

    // The same reader must notice the switch at its next reading, and the scan gives the reason
    // instead of an empty list without one.
    setProperty("/org/freedesktop/NetworkManager", kNM, "WirelessEnabled", false);
    EXPECT_FALSE(reader.read().poweredOn);
    EXPECT_EQ(WiFiScan::run(&reader.client()).error, "Wi-Fi is switched off, so there is nothing to scan.");
}

TEST_F(WiFiNetworkManager, TheScanListsEveryAccessPointStrongestFirst) {
    startMock();
    useIwFixtures();
    WiFiReader reader(options);
    WiFiScan::Result r = WiFiScan::run(&reader.client());
    ASSERT_EQ(r.error, std::nullopt);
    ASSERT_TRUE(r.date.has_value());
    EXPECT_TRUE(r.namesVisible);
    ASSERT_EQ(r.networks.size(), 5);
    QStringList order;
    // Each network becomes one line of name, level, band and security, so a single comparison
    // checks both the order and the values. A network that hides its name has no ssid at all, not
    // an empty one.
    for (const NearbyNetwork& n : r.networks)
        order << n.ssid.value_or("<none>") + "|" + QString::number(n.rssi) + "|" + n.band + "|" + n.security;
    EXPECT_EQ(order,
              (QStringList{"Home Net|-53|5 GHz|WPA2 Personal", "Six Floor|-58|6 GHz|WPA3 Personal",
                           QString::fromUtf8("Café Libre|-67|2.4 GHz|Open (no password!)"),
                           "<none>|-70|2.4 GHz|WPA2 Personal", "Old Router|-80|2.4 GHz|WEP (insecure)"}));
    EXPECT_EQ(r.networks[0].bssid, "a4:2b:b0:11:22:33");
    EXPECT_EQ(r.networks[0].width, "80 MHz"); // from iw's scan cache: NetworkManager 1.42 has no Bandwidth
    EXPECT_EQ(r.networks[0].channel, 36);
    EXPECT_EQ(r.networks[1].channel, 33);
    EXPECT_EQ(r.networks[1].rssi, -58); // not in iw's cache: estimated from NetworkManager's 70 %

    // A scan NetworkManager declines still gives its list; an unreadable list is the error.
    refuse(kDevice, kWireless, "RequestScan", "a{sv}");
    EXPECT_EQ(WiFiScan::run(&reader.client()).networks.size(), 5);
    // An object manager that refuses leaves an unreadable list: the error.
    const QString root = "/org/freedesktop", manager = "org.freedesktop.DBus.ObjectManager";
    // This error is a refusal and not a missing method, so the scan stops with it and doesn't try
    // the slower way.
    refuse(root, manager, "GetManagedObjects", "");
    r = WiFiScan::run(&reader.client());
    EXPECT_TRUE(r.networks.isEmpty());
    EXPECT_EQ(r.error, "The scan didn't finish: not now");
    EXPECT_FALSE(r.namesVisible);
    // Without one, the list and every point's properties are asked for, all at once.
    refuse(root, manager, "GetManagedObjects", "", "org.freedesktop.DBus.Error.UnknownMethod");
    // Only an unknown method leads to the second way, which must find the same five networks.
    EXPECT_EQ(WiFiScan::run(&reader.client()).networks.size(), 5);
    // With the list itself refused as well, no way is left. The refusal of GetManagedObjects is
    // still in force, which is why this step has to come last.
    refuse(kDevice, kWireless, "GetAllAccessPoints", "");
    r = WiFiScan::run(&reader.client());
    EXPECT_TRUE(r.networks.isEmpty());
    EXPECT_EQ(r.error, "The scan didn't finish: not now");
}

TEST_F(WiFiNetworkManager, AccessPointsThatNeverAnswerCostOneWaitNotOneEach) {
    // The stand-in's own crowd: three that answer, fifty that never do.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The mock is started with --system, so this address is what keeps it on the private bus.
    env.insert("DBUS_SYSTEM_BUS_ADDRESS", bus.address);
    mock.setProcessEnvironment(env);
    mock.setStandardOutputFile(QProcess::nullDevice());
    mock.start("/usr/bin/python3",
               {"-m", "dbusmock", "--system", "--template", fixture("wifi/crowded_networkmanager.py"), "-p",
                R"({"answering": 3, "silent": 50})"});
    ASSERT_TRUE(mock.waitForStarted(5000));
    // A started process is not yet a service: calls would fail until the name is registered on the
    // bus.
    ASSERT_TRUE(Wait::until([&] { return conn->interface()->isServiceRegistered(kNM).value(); }, 20000));
    WiFiReader reader(options);
    // The order matters: the refusal for the second pass stays in the mock, so the pass with the
    // object manager has to come first.
    for (bool objectManager : {true, false}) {
        if (!objectManager)
            refuse("/org/freedesktop", "org.freedesktop.DBus.ObjectManager", "GetManagedObjects", "",
                   "org.freedesktop.DBus.Error.UnknownMethod");
        QElapsedTimer t;
        t.start();
        const WiFiScan::Result r = WiFiScan::run(&reader.client());
        // A few calls' time-outs at most (2 s each), where one for each silent network would be
        // 100 s: far apart however busy the machine is.
        EXPECT_LT(t.elapsed(), 30000) << objectManager;
        EXPECT_EQ(r.error, std::nullopt) << objectManager;
        // The silent access points are left out without an error, and the three that answer are
        // still listed.
        EXPECT_EQ(r.networks.size(), 3) << objectManager;
    }
}

TEST_F(WiFiNetworkManager, SavedNetworksComeInNetworkManagersOrder) {
    startMock();
    WiFiReader reader(options);
    QTemporaryDir dir;
    Settings settings(dir.filePath("settings.json"));
    // "Work" has no joining date from NetworkManager, so this record from two hours ago is the one
    // the list can show for it.
    WiFiSavedList::LastSeen::record("Work", &settings, QDateTime::currentDateTime().addSecs(-7200));
    const QList<SavedNetwork> list =
        WiFiSavedList::read("wlan0", QString("Home Net"), &reader.client(), &settings);
    QStringList seen;
    for (const SavedNetwork& n : list)
        seen << n.ssid + "|" + n.security + "|" + QString::number(n.order) + "|" +
                    (n.hidden.value_or(false) ? "h" : "-");
    // The third field is the network's order value and not its place in the list. The current
    // network stands first although its value is 2, and "Old Router", which isn't joined
    // automatically, stands last with 0.
    EXPECT_EQ(seen, (QStringList{"Home Net|WPA2 Personal|2|-", "Work|Enterprise|1|h",
                                 QString::fromUtf8("Café Libre|Open (no password!)|3|-"),
                                 "Old Router|WEP (insecure)|0|-"}));
    EXPECT_TRUE(list[0].isCurrent);
    // The flag is true where the date comes from the system's own record and false where it comes
    // from the last-seen one, as for "Work" below.
    EXPECT_TRUE(list[0].lastJoinedByMacOS);
    EXPECT_EQ(list[0].connections.size(), 1);
    EXPECT_FALSE(list[1].lastJoinedByMacOS); // never joined by the system: the last-seen date
    EXPECT_TRUE(list[1].lastJoined.has_value());
    EXPECT_FALSE(list[3].autoJoin);
}

TEST_F(WiFiNetworkManager, ForgettingDeletesByPathOnlyWhatStillHoldsTheName) {
    // The mock stays unfilled, so the three profiles added here are the whole list.
    startMock(false);
    WiFiReader reader(options);
    QTemporaryDir dir;
    const QString marker = dir.filePath("ran");
    // The name has both kinds of quotes and a shell command in it. If it ever went through a
    // shell, the marker file would appear, which is checked after the deletion.
    const QByteArray hostile = "Tom's \"Net\" $(touch " + marker.toUtf8() + ")";
    const QString hostilePath = addConnection(hostile);
    const QString refusedPath = addConnection("Refused");
    const QString changedPath = addConnection("Changed");
    ASSERT_FALSE(hostilePath.isEmpty());
    mockCall("/org/freedesktop", "AddWiFiDevice", {"wlan0", "wlan0", 100});
    // The list is read once and used for all the removals, so the changes made later happen behind
    // its back.
    const QList<SavedNetwork> list = WiFiSavedList::read("wlan0", std::nullopt, &reader.client());
    ASSERT_EQ(list.size(), 3);

    const auto target = find(list, QString::fromUtf8(hostile));
    ASSERT_TRUE(target.has_value());
    EXPECT_EQ(removeAndWait(*target, reader), true);
    EXPECT_FALSE(connectionExists(hostilePath));
    EXPECT_FALSE(QFile::exists(marker));

    // NetworkManager denies this deletion, so the result must be false and the profile still
    // there.
    refuse(refusedPath, kConnection, "Delete", "");
    EXPECT_EQ(removeAndWait(*find(list, "Refused"), reader), false);
    EXPECT_TRUE(connectionExists(refusedPath));

    // Replaced by another network under the same path since the list was read: left alone.
    SettingsMap renamed;
    renamed["connection"] = QVariantMap{{"type", "802-11-wireless"}, {"id", "Other"}};
    renamed["802-11-wireless"] = QVariantMap{{"ssid", QByteArray("Other")}};
    // The update keeps the path and changes the name from "Changed" to "Other". The removal
    // therefore has to compare the name now stored with the one in the list before it deletes, or
    // it would remove a network the user never picked.
    ASSERT_EQ(callNM(changedPath, kConnection, "Update", {QVariant::fromValue(renamed)}).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_EQ(removeAndWait(*find(list, "Changed"), reader), false);
    EXPECT_TRUE(connectionExists(changedPath));

    EXPECT_EQ(removeAndWait(SavedNetwork{}, reader), false); // nothing to delete is no success
}

TEST_F(WiFiNetworkManager, TheDumpNamesTheLinkTheAccessPointsAndTheSavedNetworks) {
    startMock();
    useIwFixtures();
    // This has to be set before the reader is built from the options.
    options.locationStatus = [] { return 2; };
    WiFiReader reader(options);
    QTemporaryDir dir;
    Settings settings(dir.filePath("settings.json"));
    const QStringList lines = WiFiDebug::dump({.reader = &reader, .settings = &settings}).split('\n');
    ASSERT_GE(lines.size(), 20);
    EXPECT_EQ(lines.first(), "--- Rurodida Wi-Fi debug ---");
    EXPECT_EQ(lines[1], "interface: wlan0 powered: true ssid: Home Net rssi: -54 channel: 36 5 GHz 80 MHz "
                        "phy: Wi-Fi 6 (802.11ax) security: WPA2 Personal");
    EXPECT_EQ(lines[2], "location: allowed=false status=2");
    EXPECT_EQ(lines[3], "NetworkManager profiles: 4");
    EXPECT_EQ(lines[4], "  profile ssid=Home Net security=WPA2 Personal hiddenKey=false timestampKey=true");
    EXPECT_EQ(lines[8], "NetworkManager preferred: 3 (status 0)");
    // Three join automatically because "Old Router" doesn't, and three have a last join because
    // "Work" has none.
    EXPECT_EQ(lines[9], "saved networks: 4 autoJoin=3 withSecurity=4 withHiddenFlag=4 withLastJoin=3");
    EXPECT_EQ(lines[10], "  Home Net | WPA2 Personal | autoJoin=true hidden=no lastJoined=1 h ago");
    // These settings hold no last-seen record, unlike those in the saved list's test, so a dash
    // stands for the date.
    EXPECT_EQ(lines[11], "  Work | Enterprise | autoJoin=true hidden=yes lastJoined=-");
    EXPECT_EQ(lines[14], "scan: 5 networks namesVisible=true error=-");
    EXPECT_EQ(lines[15], "  Home Net ch36 5 GHz rssi=-53 WPA2 Personal");
    EXPECT_EQ(lines[18], "  Hidden network ch11 2.4 GHz rssi=-70 WPA2 Personal");
    // The joined access point is listed by the scan but is no other network on its channel.
    EXPECT_TRUE(lines[20].startsWith("advice[good]: Channel 36 is clear — No other network nearby"))
        << lines[20].toStdString();
    EXPECT_EQ(lines.last(), "--- end ---");
}

// This machine's case: no NetworkManager on the bus and no wireless interface in sysfs.
TEST_F(WiFiNetworkManager, WithoutWiFiHardwareEveryReaderGivesItsEmptyAnswer) {
    // No mock is started, so nothing on the bus owns NetworkManager's name.
    WiFiReader reader(options);
    EXPECT_EQ(reader.read(), WiFiInfo{});
    const WiFiScan::Result r = WiFiScan::run(&reader.client());
    EXPECT_EQ(r.error, "No Wi-Fi hardware was found on this computer.");
    EXPECT_TRUE(WiFiSavedList::read("en0", std::nullopt, &reader.client()).isEmpty());
    // The settings are left out here, and the dump must still run to its end.
    const QString dump = WiFiDebug::dump({.reader = &reader});
    EXPECT_TRUE(dump.contains("\nNetworkManager profiles: 0\nNetworkManager preferred: 0 (status -1)\n"));
    EXPECT_TRUE(dump.contains(
        "\nscan: 0 networks namesVisible=false error=No Wi-Fi hardware was found on this computer.\n"));
    // The QR sample doesn't depend on any hardware and so appears even on this machine.
    EXPECT_TRUE(dump.contains("\nqr sample: WIFI:T:WPA;S:Sample Network;P:green-kite-muffin-x;;\n"));
    EXPECT_TRUE(dump.contains("\nqr image: generated\n"));

    // The kernel still names a wireless interface without NetworkManager: iw alone reads it.
    sys.mkpath("class/net/wlan0/phy80211");
    // The same reader finds the new interface at its next reading, so missing hardware is not
    // remembered. Only the link command has an answer; the other iw commands fail, and the reading
    // still succeeds with what the link tells.
    iwText = {{"dev wlan0 link", fixtureText("link-vht.txt")}};
    const WiFiInfo w = reader.read();
    EXPECT_TRUE(w.available);
    EXPECT_TRUE(w.poweredOn);
    EXPECT_EQ(w.ssid, "Office");
    EXPECT_EQ(w.rssi, -61);
    EXPECT_EQ(w.channel, 149);
    EXPECT_EQ(w.phyMode, "Wi-Fi 5 (802.11ac)");
    // Without NetworkManager the security isn't known here, and the text says so instead of
    // calling the network open.
    EXPECT_EQ(w.security, "Unknown");
    sys.mkpath("class/net/wlan0/phy80211/rfkill3");
    QFile soft(sys.filePath("class/net/wlan0/phy80211/rfkill3/soft"));
    ASSERT_TRUE(soft.open(QIODevice::WriteOnly));
    // A 1 in an rfkill "soft" file means that the radio is blocked by software, so the hardware is
    // there but switched off.
    soft.write("1\n");
    soft.close();
    EXPECT_FALSE(reader.read().poweredOn);
}

// A NetworkManager that takes the question and never answers is no proof of missing hardware:
// the page and the scan say the service is not answering.
TEST_F(WiFiNetworkManager, ASilentServiceIsNotMissingHardware) {
    // The silent service has to own the name before the reader asks, or the bus would report at
    // once that there is no such service.
    SilentService silent(bus.address, kNM);
    ASSERT_TRUE(silent.registered);
    // Each unanswered call waits this long, so 200 ms keeps the test short. It is set before the
    // reader takes the options.
    options.wireless.callTimeoutMs = 200;
    WiFiReader reader(options);
    const WiFiInfo w = reader.read();
    // There is no hardware to show in this case either, so serviceSilent is what tells it apart
    // from a machine without Wi-Fi and selects the other message.
    EXPECT_FALSE(w.available);
    EXPECT_TRUE(w.serviceSilent);
    EXPECT_EQ(w.advice(), "The network service is not answering.");
    EXPECT_EQ(WiFiScan::run(&reader.client()).error,
              "The network service is not answering, so there is nothing to scan.");
}
} // namespace

// The saved list's connection paths are what the reveal asks NetworkManager about.
TEST_F(WiFiNetworkManager, TheRevealReadsTheSavedEntrysKey) {
    startMock();
    useIwFixtures();
    WiFiReader reader(options);
    const QList<SavedNetwork> list = WiFiSavedList::read("wlan0", std::nullopt, &reader.client());
    PasswordReveal::Options o;
    // The reveal uses the fixture's connection by its name and so asks the same mock that the list
    // was read from.
    o.busName = name;
    o.manualTicks = true;
    PasswordReveal reveal(o);
    struct Case {
        const char* ssid;
        QString want;
    };
    // An empty key stands for an expected failure: "Work" is an Enterprise network, and the reveal
    // ends as Failed for it.
    const Case cases[] = {{"Home Net", "green-kite-muffin-47"}, {"Old Router", "a1b2c3d4e5"}, {"Work", ""}};
    for (const Case& c : cases) {
        const std::optional<SavedNetwork> n = find(list, c.ssid);
        ASSERT_TRUE(n) << c.ssid;
        reveal.start(n->ssid, false, n->connections);
        // One object serves all three cases, so start() has to leave the earlier outcome and be
        // waiting again when it returns. Otherwise this would end at once with the key of the
        // network before.
        ASSERT_TRUE(Wait::until([&] { return reveal.phase() != PasswordReveal::Waiting; }, 10000)) << c.ssid;
        EXPECT_EQ(reveal.phase(), c.want.isEmpty() ? PasswordReveal::Failed : PasswordReveal::Shown)
            << c.ssid;
        // For "Work" this also checks that the key shown for "Old Router" is gone after a failure.
        EXPECT_EQ(reveal.password(), c.want) << c.ssid;
    }
}
