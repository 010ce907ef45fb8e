// The reader, the controls and discovery with pairing against a BlueZ stand-in (python-dbusmock's
// bluez5 template) on a private bus that stands in for the system bus for this whole process.
#include "Core/Bluetooth/BluetoothControl.h"
#include "Core/Bluetooth/BluetoothDiscovery.h"
#include "Core/Bluetooth/BluetoothPage.h"
#include "Core/Bluetooth/BluetoothReader.h"
#include "Tests/Support/Wait.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// A null return means that no dbus-daemon was found on the search path. A daemon that failed to
// start still comes back as an object the caller hands to stop(), so success is told by a filled
// address and not by the pointer.
QProcess* startBus(QByteArray* address) {
    const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
    if (daemon.isEmpty()) return nullptr;
    auto* bus = new QProcess;
    // --nofork keeps the daemon as the direct child of this QProcess, so terminate() in stop()
    // reaches it, and --print-address=1 writes its address to standard output, where it is read
    // below.
    bus->start(daemon, {"--session", "--nofork", "--print-address=1"});
    if (!bus->waitForStarted(5000)) return bus;
    // The address can arrive in pieces, so chunks are gathered until the newline that ends the
    // line. Using it sooner could cut the address short; trimmed() then takes the newline off.
    Wait::until([&] {
        bus->waitForReadyRead(50);
        *address += bus->readAllStandardOutput();
        return address->contains('\n');
    });
    *address = address->trimmed();
    return bus;
}

// Takes the pointer by reference and nulls it, so a second call does nothing. The process is asked
// to end first and killed if it is still there after three seconds; the second wait lets a killed
// process go before its QProcess is deleted.
void stop(QProcess*& p) {
    if (!p) return;
    p->terminate();
    if (!p->waitForFinished(3000)) p->kill();
    p->waitForFinished(2000);
    delete p;
    p = nullptr;
}

const QString kKeyboard = "F4:73:35:12:AB:01";
const QString kPhones = "F4:73:35:12:AB:03";
// The tests add this one without PairDevice, so a reading leaves it out while a scan has to find
// it.
const QString kNew = "F4:73:35:12:AB:09";

// One bus and one stand-in serve every test of this process.
class MockEnvironment : public ::testing::Environment {
public:
    // Uses returns rather than assertions: GoogleTest runs no test at all after a fatal failure in
    // a global environment. With ready left false, the tests on MockBlueZ fail one by one and the
    // plain wording test, which needs no bus, still runs.
    void SetUp() override {
        bus = startBus(&address);
        if (address.isEmpty() || !QFileInfo::exists("/usr/bin/python3")) return;
        // Has to come before the first QDBusConnection::systemBus() in this process. Qt opens that
        // connection once and keeps it, so a later change of the variable would leave the tests
        // talking to the machine's own system bus.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", address);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child gets the address too: --system makes it claim org.bluez on whatever bus this
        // variable names.
        env.insert("DBUS_SYSTEM_BUS_ADDRESS", QString::fromUtf8(address));
        mock = new QProcess;
        mock->setProcessEnvironment(env);
        mock->setStandardOutputFile(QProcess::nullDevice());
        mock->start("/usr/bin/python3", {"-m", "dbusmock", "--system", "--template", "bluez5"});
        ready = static_cast<bool>(Wait::until([] {
            return QDBusConnection::systemBus().interface()->isServiceRegistered("org.bluez").value();
        }));
    }
    void TearDown() override {
        stop(mock);
        stop(bus);
    }
    // Static, because GoogleTest owns the environment object and the fixtures reach this state
    // through the class. ready turns true only once org.bluez was seen on the private bus.
    static inline QProcess* bus = nullptr;
    static inline QProcess* mock = nullptr;
    static inline QByteArray address;
    static inline bool ready = false;
};
// The variable exists to make the registration run during static initialisation, ahead of the test
// run. GoogleTest takes ownership of the environment, so it is not deleted here.
const auto* const environment = ::testing::AddGlobalTestEnvironment(new MockEnvironment);

class MockBlueZ : public ::testing::Test {
protected:
    // A reference and not a copy: the address is filled in when the environment is set up, after
    // static initialisation, and a copy made here would stay empty.
    static inline const QByteArray& address = MockEnvironment::address;
    void SetUp() override {
        const bool ready = MockEnvironment::ready;
        // scripts/install-deps puts both on the machine: a stand-in that never answers is a fault.
        ASSERT_TRUE(ready) << "the BlueZ stand-in (dbus-daemon, python3-dbusmock) never answered";
        call("/", "org.freedesktop.DBus.Mock", "Reset", {});
    }

    static QDBusMessage call(const QString& path, const QString& iface, const QString& member,
                             const QVariantList& args) {
        QDBusMessage m = QDBusMessage::createMethodCall("org.bluez", path, iface, member);
        m.setArguments(args);
        return QDBusConnection::systemBus().call(m, QDBus::Block, 10000);
    }
    // Everything sent to the stand-in so far was answered and what the answers started has run: it
    // takes one message at a time, so its reply to a ping comes after all the others.
    static ::testing::AssertionResult answered() {
        if (call("/", "org.freedesktop.DBus.Peer", "Ping", {}).type() != QDBusMessage::ReplyMessage)
            return ::testing::AssertionFailure() << "the BlueZ stand-in did not answer a ping";
        return Wait::idle();
    }
    static QString devicePath(const QString& address) {
        // Follows BlueZ's naming: F4:73:35:12:AB:09 becomes /org/bluez/hci0/dev_F4_73_35_12_AB_09.
        // The copy is needed because replace() changes the string in place.
        return "/org/bluez/hci0/dev_" + QString(address).replace(':', '_');
    }
    void adapter() { call("/", "org.bluez.Mock", "AddAdapter", {"hci0", "rurodida-test"}); }
    // Adds a paired device and returns its object path. A battery of -1 leaves the Battery1
    // interface out altogether, while 0 would add it with an empty charge.
    QString device(const QString& address, const QString& alias, int cls, bool connected, int battery = -1) {
        call("/", "org.bluez.Mock", "AddDevice", {"hci0", address, alias});
        call("/", "org.bluez.Mock", "PairDevice", {"hci0", address, cls});
        const QString path = devicePath(address);
        // Connected is written explicitly, so the test decides it whatever PairDevice left there.
        // Class goes out as uint, since a plain int would travel as D-Bus's signed type.
        call(path, "org.freedesktop.DBus.Mock", "UpdateProperties",
             {"org.bluez.Device1",
              QVariantMap{{"Connected", connected}, {"Class", QVariant::fromValue(uint(cls))}}});
        // uchar makes the percentage a D-Bus byte, the type BlueZ uses for it.
        if (battery >= 0)
            call(path, "org.freedesktop.DBus.Mock", "AddProperties",
                 {"org.bluez.Battery1", QVariantMap{{"Percentage", QVariant::fromValue(uchar(battery))}}});
        return path;
    }
    void replaceMethod(const QString& path, const QString& iface, const QString& name, const QString& in,
                       const QString& code) {
        call(path, "org.freedesktop.DBus.Mock", "AddMethod", {iface, name, in, "", code});
    }
    // Turns the callback into a return value by waiting until it has run. If the wait ends first,
    // a failed result reading "no answer" is returned, so the caller's expectations fail instead
    // of reading an empty optional.
    BluetoothControl::BTResult perform(BluetoothControl::Action action, const BTDevice& d) {
        std::optional<BluetoothControl::BTResult> result;
        BluetoothControl::perform(action, d, [&](const BluetoothControl::BTResult& r) { result = r; });
        Wait::until([&] { return result.has_value(); });
        return result.value_or(BluetoothControl::BTResult{false, "no answer"});
    }
    BluetoothControl::BTResult power(bool on) {
        std::optional<BluetoothControl::BTResult> result;
        BluetoothControl::setPower(on, [&](const BluetoothControl::BTResult& r) { result = r; });
        Wait::until([&] { return result.has_value(); });
        return result.value_or(BluetoothControl::BTResult{false, "no answer"});
    }
};

BTDevice named(const QString& name, const QString& address) {
    BTDevice d;
    d.name = name;
    d.address = address;
    return d;
}

} // namespace

TEST_F(MockBlueZ, ReadsTheControllerAndPairedDevices) {
    // BlueZ answers here but has no adapter yet. That is a different failure from a bus without
    // BlueZ, which is checked at the end.
    EXPECT_EQ(BluetoothReader::read().failure, BluetoothReading::Failure::noController);
    adapter();
    device(kKeyboard, "Keyboard K380", 0x0540, true, 80);
    device(kPhones, "Studio Headphones", 0x0418, false);
    // Added but not paired, which is why two devices are expected below and not three.
    call("/", "org.bluez.Mock", "AddDevice", {"hci0", kNew, "Not paired"});

    const BluetoothReading r = BluetoothReader::read();
    ASSERT_TRUE(r.measured);
    EXPECT_TRUE(r.on);
    // An assertion, so that a shorter list ends the test before it is indexed.
    ASSERT_EQ(r.devices.size(), 2);
    EXPECT_EQ(r.devices[0].name, "Keyboard K380");
    EXPECT_TRUE(r.devices[0].connected);
    EXPECT_EQ(r.devices[0].typeText(), "Keyboard");
    EXPECT_EQ(r.devices[0].batteries, (QList<BTBattery>{{"Battery", 80}}));
    EXPECT_EQ(r.devices[1].typeText(), "Headphones");
    EXPECT_FALSE(r.devices[1].connected);

    // A bus where nothing answers for BlueZ.
    QByteArray other;
    QProcess* empty = startBus(&other);
    const BluetoothReading none = BluetoothReader::read({QString::fromUtf8(other), {}, 3000});
    stop(empty);
    EXPECT_FALSE(none.measured);
    EXPECT_EQ(none.failure, BluetoothReading::Failure::noService);
}

TEST_F(MockBlueZ, ActionsAnswerWithTheirReplies) {
    using BluetoothControl::Action;
    adapter();
    device(kPhones, "Studio Headphones", 0x0418, false);
    const BTDevice phones = named("Studio Headphones", kPhones);

    // The next three steps build on each other: this connect succeeds and leaves the device
    // connected, the second is refused for that reason, and the disconnect then has a connection
    // to end.
    auto r = perform(Action::connect, phones);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.message,
              "Asked the system to connect to Studio Headphones. Connecting can take a few seconds.");
    r = perform(Action::connect, phones);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message,
              "The system wouldn't start the connection to Studio Headphones (it's already connected). "
              "The Bluetooth settings can also connect it.");
    EXPECT_TRUE(perform(Action::disconnect, phones).ok);

    // From here on the adapter refuses to remove a device. The message expected below is built
    // from the error's name, InProgress; the text 'busy' doesn't appear in it.
    replaceMethod("/org/bluez/hci0", "org.bluez.Adapter1", "RemoveDevice", "o",
                  "raise dbus.exceptions.DBusException('busy', name='org.bluez.Error.InProgress')");
    r = perform(Action::forget, phones);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message,
              "The system wouldn't forget Studio Headphones (another request for it is still under way).");

    for (const BTDevice& d : {named("Ghost", ""), named("Ghost", "00:11:22:33:44:55")}) {
        r = perform(Action::connect, d);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message,
                  "The system doesn't give Rurodida an address for Ghost, so it can't be controlled "
                  "here. Use the Bluetooth settings.");
    }

    // Comes last, since it leaves the adapter switched off.
    r = power(false);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.message, "Asked the system to turn Bluetooth off.");
    // The message says only that the system was asked; a fresh reading shows that the adapter
    // really changed.
    EXPECT_FALSE(BluetoothReader::read().controller.on);
}

TEST_F(MockBlueZ, ForgetAndPowerWithoutAnAdapter) {
    adapter();
    device(kPhones, "Studio Headphones", 0x0418, false);
    // RemoveDevice is the template's own here, not the refusing one of the test above, so the
    // device really goes and the reading below finds none.
    const auto r = perform(BluetoothControl::Action::forget, named("Studio Headphones", kPhones));
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.message,
              "Studio Headphones is no longer paired with this computer. Pair it again any time from "
              "“Add a device”.");
    EXPECT_TRUE(BluetoothReader::read().devices.isEmpty());

    // Takes the adapter away while the service keeps running, so the reason must be the absent
    // controller and not a stopped Bluetooth service.
    call("/", "org.freedesktop.DBus.Mock", "Reset", {});
    const auto p = power(true);
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.message, "The system wouldn't turn Bluetooth on (no Bluetooth controller was found).");
}

// Refusals read as plain clauses, never as the bus's names.
TEST(BluetoothControl, RefusalsInPlainWords) {
    // Known names map to fixed clauses. An unknown name under org.bluez.Error falls back to its
    // last part, so org.bluez.Error.SomethingNew gives "the system's reason: SomethingNew".
    const std::pair<const char*, const char*> cases[] = {
        {"org.bluez.Error.NotConnected", "it isn't connected"},
        {"org.bluez.Error.NotReady", "Bluetooth isn't ready — it may be switched off"},
        {"org.bluez.Error.DoesNotExist", "the system no longer knows this device"},
        {"org.bluez.Error.AccessDenied", "this account isn't allowed to do that"},
        {"org.bluez.Error.AuthenticationFailed", "the device refused the pairing"},
        {"org.freedesktop.DBus.Error.ServiceUnknown", "the Bluetooth service (BlueZ) isn't running"},
        {"org.freedesktop.DBus.Error.NoReply", "the Bluetooth service didn't answer in time"},
        {"org.bluez.Error.SomethingNew", "the system's reason: SomethingNew"},
        // An exception the service's implementation let escape is no reason to show.
        {"org.freedesktop.DBus.Python.KeyError", "the Bluetooth service failed with an internal error"},
    };
    for (const auto& [name, text] : cases)
        EXPECT_EQ(BluetoothControl::describe(name), text) << name;
}

namespace {
// A Pair that asks our agent the way BlueZ does, from the name that owns org.bluez.
QString pairAsking(const QString& agentCall) {
    return "import dbus\n"
           "agent = dbus.Interface(self.connection.get_object('" +
           QDBusConnection::systemBus().baseService() + "', '" + BluetoothDiscovery::kAgentPath +
           "'), 'org.bluez.Agent1')\n"
           "agent." +
           agentCall + "\n";
}
} // namespace

class MockDiscovery : public MockBlueZ {
protected:
    // A member, so each test has a new object and no scan, prompt or pairing carries over.
    BluetoothDiscovery discovery{BluetoothDiscovery::Options{{}, 1500, [] { return true; }}};

    // Brings the test to the point where one unpaired device has been found. The order matters:
    // the agent is registered before anything can pair, and the device is added once the scan is
    // under way, as devices added outside a scan are not listed.
    void findNewDevice(const QString& pairCode = {}) {
        adapter();
        // The template's own StartDiscovery needs a discovery filter set first.
        replaceMethod("/org/bluez/hci0", "org.bluez.Adapter1", "StartDiscovery", "",
                      "self.props['org.bluez.Adapter1']['Discovering'] = True");
        discovery.registerAgent();
        discovery.startScan();
        ASSERT_EQ(discovery.status(), "Looking for nearby devices…");
        ASSERT_TRUE(discovery.scanning());
        ASSERT_TRUE(answered()); // StartDiscovery answered
        call("/", "org.bluez.Mock", "AddDevice", {"hci0", kNew, "Pairing Pal"});
        ASSERT_TRUE(Wait::until([&] { return discovery.found().size() == 1; }));
        // Waits until here because the method is replaced on the device's own object, which
        // AddDevice has just created. With no code given, the template's Pair stays.
        if (!pairCode.isEmpty()) replaceMethod(devicePath(kNew), "org.bluez.Device1", "Pair", "", pairCode);
    }
};

TEST_F(MockDiscovery, ScanFindsStopsAndIgnoresLateDevices) {
    findNewDevice();
    EXPECT_EQ(discovery.found()[0].name, "Pairing Pal");
    // The test sets no signal strength; -79 is what the template gives a device it adds.
    EXPECT_EQ(discovery.found()[0].rssi, -79);
    // No stopScan here: the scan has to end by itself and then count what it found.
    ASSERT_TRUE(Wait::until([&] { return !discovery.scanning(); }));
    EXPECT_EQ(discovery.status(), "Found 1 device.");

    // A new scan forgets the earlier find, so found() must be empty below even though a device was
    // listed a moment ago.
    discovery.startScan();
    discovery.stopScan();
    EXPECT_EQ(discovery.status(), "Scan stopped.");
    call("/", "org.bluez.Mock", "AddDevice", {"hci0", "F4:73:35:12:AB:0A", "Too late"});
    // Without this the check that nothing was found could pass merely because news of the device
    // had not arrived yet.
    ASSERT_TRUE(answered());
    EXPECT_TRUE(discovery.found().isEmpty());
    discovery.stopScan();
    EXPECT_EQ(discovery.status(), "Scan stopped."); // unchanged when not scanning

    // Nothing is added during this scan. Devices added in the earlier steps don't count, so it
    // ends with the text for an empty result.
    discovery.startScan();
    ASSERT_TRUE(Wait::until([&] { return !discovery.scanning(); }));
    EXPECT_EQ(discovery.status(),
              "No discoverable devices found. Put your device in pairing mode and scan again.");
}

TEST_F(MockDiscovery, NumericComparisonShowsSixDigitsAndPairs) {
    findNewDevice(
        pairAsking("RequestConfirmation(dbus.ObjectPath(self.path), dbus.UInt32(12345), timeout=30)"));
    // The replaced Pair only asks for the confirmation and returns; that ordinary return is what
    // completes the pairing further down.
    discovery.pair(kNew);
    EXPECT_EQ(discovery.pairingAddress(), kNew);
    ASSERT_TRUE(Wait::until([&] { return discovery.prompt().has_value(); }));
    EXPECT_EQ(discovery.status(), "Check the number on both screens.");
    // The number travels as an integer, so 12345 has lost its leading zero and must be padded to
    // six digits to match the other screen.
    EXPECT_EQ(discovery.promptMap().value("digits").toString(), "012345");
    EXPECT_EQ(discovery.prompt()->deviceName, "Pairing Pal");

    // Anyone else calling the agent is refused.
    QDBusConnection intruder = QDBusConnection::connectToBus(QString::fromUtf8(address), "intruder");
    QDBusMessage m = QDBusMessage::createMethodCall(QDBusConnection::systemBus().baseService(),
                                                    BluetoothDiscovery::kAgentPath, "org.bluez.Agent1",
                                                    "RequestConfirmation");
    m << QVariant::fromValue(QDBusObjectPath(devicePath(kNew))) << QVariant::fromValue(uint(1));
    // Sent without blocking, since the agent that has to answer runs on this very thread and needs
    // its event loop.
    QDBusPendingCallWatcher w(intruder.asyncCall(m, 5000));
    ASSERT_TRUE(Wait::until([&] { return w.isFinished(); }));
    EXPECT_EQ(w.reply().errorName(), "org.bluez.Error.Rejected");
    // The refused call carried the number 1; the open prompt must still show the digits from the
    // real request.
    EXPECT_EQ(discovery.promptMap().value("digits").toString(), "012345");
    // Connection names are shared by the whole process, so this one is given back.
    QDBusConnection::disconnectFromBus("intruder");

    int paired = 0;
    QObject::connect(&discovery, &BluetoothDiscovery::paired, [&] { ++paired; });
    // The answer names the prompt it belongs to; the next test shows that an id whose prompt is
    // gone has no effect.
    discovery.reply(discovery.prompt()->id, true);
    ASSERT_TRUE(Wait::until([&] { return paired == 1; }));
    EXPECT_EQ(discovery.status(), "Pairing Pal is paired.");
    EXPECT_EQ(discovery.finishedName(), "Pairing Pal");
    EXPECT_TRUE(discovery.pairingAddress().isEmpty());
}

TEST_F(MockDiscovery, CancelThenALateReplyChangesNothing) {
    findNewDevice(pairAsking("RequestConfirmation(dbus.ObjectPath(self.path), dbus.UInt32(7), timeout=30)"));
    discovery.pair(kNew);
    ASSERT_TRUE(Wait::until([&] { return discovery.prompt().has_value(); }));
    // Copied now, because cancelPairing() empties the prompt.
    const QString stale = discovery.prompt()->id;
    discovery.cancelPairing();
    EXPECT_FALSE(discovery.prompt().has_value());
    EXPECT_TRUE(discovery.pairingAddress().isEmpty());
    ASSERT_TRUE(answered()); // Pair's refused reply comes back, late
    discovery.reply(stale, true);
    // The status is still the one the prompt had set: neither the late error from Pair nor the
    // stale yes may turn it into a failure or a success.
    EXPECT_EQ(discovery.status(), "Check the number on both screens.");
    EXPECT_TRUE(discovery.finishedName().isEmpty());
}

// The user said yes and closed the panel before BlueZ answered: closing abandoned it, so the
// device BlueZ paired anyway is not made trusted; the page still hears of it to list what is there.
TEST_F(MockDiscovery, APairingFinishedAfterThePanelClosedStillCounts) {
    findNewDevice(pairAsking("RequestConfirmation(dbus.ObjectPath(self.path), dbus.UInt32(7), timeout=30)") +
                  "import time\ntime.sleep(0.3)\n"
                  "self.UpdateProperties('org.bluez.Device1', {'Paired': dbus.Boolean(True)})\n");
    int paired = 0;
    QObject::connect(&discovery, &BluetoothDiscovery::paired, [&] { ++paired; });
    discovery.pair(kNew);
    ASSERT_TRUE(Wait::until([&] { return discovery.prompt().has_value(); }));
    // The yes has to go out before the two closing calls; after cancelPairing() the prompt would
    // be gone and there would be nothing to answer.
    discovery.reply(discovery.prompt()->id, true);
    discovery.stopScan();
    discovery.cancelPairing();
    ASSERT_TRUE(Wait::until([&] { return paired == 1; })) << "the finished pairing was dropped";
    EXPECT_TRUE(discovery.pairingAddress().isEmpty());
    EXPECT_FALSE(discovery.prompt().has_value());
    const QDBusMessage trusted =
        call(devicePath(kNew), "org.freedesktop.DBus.Properties", "Get", {"org.bluez.Device1", "Trusted"});
    // Get returns its value wrapped in a D-Bus variant, hence the two steps to reach the bool.
    EXPECT_FALSE(trusted.arguments().value(0).value<QDBusVariant>().variant().toBool());
}

TEST_F(MockBlueZ, ThePageListsADevicePairedInThePanel) {
    adapter();
    replaceMethod("/org/bluez/hci0", "org.bluez.Adapter1", "StartDiscovery", "",
                  "self.props['org.bluez.Adapter1']['Discovering'] = True");
    BluetoothPage::Options o;
    o.useArguments = false;
    BluetoothPage page(o);
    // Opening the panel gives the page its discovery object and starts the scan, so StartDiscovery
    // had to be replaced beforehand and the test neither registers an agent nor starts a scan
    // itself.
    page.openAddPanel();
    BluetoothDiscovery& discovery = *page.discovery();
    // As in findNewDevice, the device may appear only once the scan request has been answered.
    ASSERT_TRUE(answered());
    call("/", "org.bluez.Mock", "AddDevice", {"hci0", kNew, "Pairing Pal"});
    ASSERT_TRUE(Wait::until([&] { return discovery.found().size() == 1; }));
    // Besides asking, this Pair sets the Paired property, because a reading lists paired devices
    // only and the page could not show the new one otherwise.
    replaceMethod(devicePath(kNew), "org.bluez.Device1", "Pair", "",
                  pairAsking("RequestConfirmation(dbus.ObjectPath(self.path), dbus.UInt32(7), timeout=30)") +
                      "self.UpdateProperties('org.bluez.Device1', {'Paired': dbus.Boolean(True)})\n");
    discovery.pair(kNew);
    ASSERT_TRUE(Wait::until([&] { return discovery.prompt().has_value(); }));
    discovery.reply(discovery.prompt()->id, true);
    // Closed right after the yes, with no wait for Pair's reply in between, so the page has to
    // learn of the device after its panel is gone.
    page.closeAddPanel();
    // The test asks for no reload; the page must read the devices again of its own accord.
    EXPECT_TRUE(Wait::until([&] {
        return std::any_of(page.deviceRecords().begin(), page.deviceRecords().end(),
                           [](const BTDevice& d) { return d.address == kNew; });
    })) << "the new device needs a manual reload";
}

TEST_F(MockDiscovery, RefusedNumberAndPinRequests) {
    findNewDevice(pairAsking("RequestConfirmation(dbus.ObjectPath(self.path), dbus.UInt32(7), timeout=30)"));
    discovery.pair(kNew);
    ASSERT_TRUE(Wait::until([&] { return discovery.prompt().has_value(); }));
    discovery.reply(discovery.prompt()->id, false);
    ASSERT_TRUE(answered());
    EXPECT_EQ(discovery.status(), "Pairing cancelled.");

    // The same device now asks in a way the agent doesn't support. Pairing it again also shows
    // that the refusal before left nothing pending.
    replaceMethod(devicePath(kNew), "org.bluez.Device1", "Pair", "",
                  pairAsking("RequestPinCode(dbus.ObjectPath(self.path), timeout=30)"));
    discovery.pair(kNew);
    // No prompt is answered here: the pairing address empties by itself once the request has been
    // turned down.
    ASSERT_TRUE(Wait::until([&] { return discovery.pairingAddress().isEmpty(); }));
    // Pair's error reply is let in before the check, because it must not overwrite the explanation
    // about the PIN code.
    ASSERT_TRUE(answered());
    EXPECT_EQ(discovery.status(),
              "Pairing Pal asks for a PIN code, which Rurodida doesn't handle. Pair it in the "
              "Bluetooth settings instead.");
}
