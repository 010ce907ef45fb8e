// The Bluetooth reading: the system profiler's JSON and the registry's property list, BlueZ's
// object tree with the kernel's power supplies, and the texts derived from a device.
#include "Core/Bluetooth/BluetoothReader.h"
#include "Tests/Support/Fixtures.h"

#include <QDBusObjectPath>
#include <QFile>
#include <gtest/gtest.h>

using namespace BluetoothReader;

namespace {
// A file that can't be opened gives empty bytes. fromProfile reports those as not measured, so a
// missing profile shows up at the first assertion.
QByteArray read(const QString& rel) {
    QFile f(fixture(rel));
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
// Points into the list it was given, so the result holds only until that list changes; look
// devices up again after mergeRegistry, which can add entries. Null means there is no device of
// that name.
const BTDevice* named(const QList<BTDevice>& list, const QString& name) {
    for (const BTDevice& d : list)
        if (d.name == name) return &d;
    return nullptr;
}
} // namespace

TEST(BluetoothProfile, ControllerDevicesBatteriesAndOrder) {
    BluetoothReading r = fromProfile(read("bluetooth/profile.json"));
    ASSERT_TRUE(r.measured);
    EXPECT_FALSE(r.on); // "attrib_off" has no "on" in it
    EXPECT_TRUE(r.controller.discoverable);
    EXPECT_EQ(r.controller.chipset, "BCM_4378");
    EXPECT_EQ(r.controller.vendor, "0x004C (Apple)");
    // Called by hand, since fromProfile doesn't promise this order. The BlueZ test below gets its
    // devices sorted without this step.
    sortDevices(r.devices);
    QStringList order;
    for (const BTDevice& d : r.devices)
        order << d.name;
    // Capitals sort before small letters, which puts "Mouse" ahead of "b". "Keyboard" and "Pods"
    // still precede "A", because being connected counts before the name.
    EXPECT_EQ(order, (QStringList{"Keyboard", "Pods", "A", "Mouse", "b"}));

    const BTDevice* kb = named(r.devices, "Keyboard");
    EXPECT_EQ(kb->batteries, (QList<BTBattery>{{"Battery", 85}}));
    EXPECT_EQ(kb->rssi, -52);
    // -52 lies in the band from -46 to -60.
    EXPECT_EQ(kb->signalText(), "Nearby");
    EXPECT_EQ(kb->vendorID, "0x004C");
    const BTDevice* pods = named(r.devices, "Pods");
    // The parts are listed by label, not in the order of their levels. "Odd" stays at 0, because
    // zero is a real level and not a sign for unknown.
    EXPECT_EQ(pods->batteries, (QList<BTBattery>{{"Case", 40}, {"Left", 90}, {"Odd", 0}, {"Right", 80}}));
    EXPECT_EQ(named(r.devices, "A")->rssi, std::nullopt); // a number, not text
    // Without a signal strength there is no text at all, rather than the one for the weakest band.
    EXPECT_EQ(named(r.devices, "b")->signalText(), std::nullopt);
    EXPECT_EQ(named(r.devices, "b")->vendorID, std::nullopt);
}

TEST(BluetoothProfile, FailuresAndMissingPieces) {
    // Covers no input, text that isn't JSON, a list where an object belongs, an object where the
    // list belongs, and a list without entries.
    for (const char* text :
         {"", "not json", "[]", R"({"SPBluetoothDataType": {}})", R"({"SPBluetoothDataType": []})"}) {
        const BluetoothReading r = fromProfile(text);
        EXPECT_FALSE(r.measured) << text;
        EXPECT_FALSE(r.on) << text;
        // The controller's own flag keeps its default of true when nothing could be read, so it
        // means little unless measured is set; the reading's on is the one that turns false.
        EXPECT_TRUE(r.controller.on) << text;
        EXPECT_TRUE(r.devices.isEmpty()) << text;
    }
    // Valid data with the controller's section left out. It counts as a measurement, with
    // Bluetooth taken to be on and discoverable taken to be off.
    const BluetoothReading bare = fromProfile(
        R"({"SPBluetoothDataType": [{"device_connected": [{"X": {"device_address": "AA:BB:CC:DD:EE:FF"}}]}]})");
    EXPECT_TRUE(bare.on);
    EXPECT_FALSE(bare.controller.discoverable);
    ASSERT_EQ(bare.devices.size(), 1);
    // The id is the address in small letters, so the same device matches however a source writes
    // it.
    EXPECT_EQ(bare.devices[0].id(), "aa:bb:cc:dd:ee:ff");
    // An empty section is treated like an absent one: with no state given, Bluetooth counts as on.
    EXPECT_TRUE(fromProfile(R"({"SPBluetoothDataType": [{"controller_properties": {}}]})").on);
}

TEST(BluetoothProfile, RegistryBatteriesFillInAndAdd) {
    BluetoothReading r = fromProfile(read("bluetooth/profile.json"));
    mergeRegistry(r.devices, read("bluetooth/registry.plist"));
    // Looked up after the merge, which may have moved the list's entries.
    const BTDevice* mouse = named(r.devices, "Mouse");
    EXPECT_TRUE(mouse->connected);
    // The mouse is already in the profile, so the registry fills in its charge instead of adding a
    // second mouse.
    EXPECT_EQ(mouse->batteries, (QList<BTBattery>{{"Battery", 64}}));
    // The level that came from the profile is unchanged by the merge.
    EXPECT_EQ(named(r.devices, "Keyboard")->batteries, (QList<BTBattery>{{"Battery", 85}}));
    const BTDevice* added = named(r.devices, "Tablet");
    ASSERT_NE(added, nullptr);
    EXPECT_TRUE(added->connected);
    // With no address to go by, the id is made from the name, and the prefix keeps it apart from
    // ids that are addresses.
    EXPECT_EQ(added->id(), "name:Tablet");
    EXPECT_EQ(added->typeText(), "Tablet");
    EXPECT_EQ(named(r.devices, "Bad"), nullptr); // a percentage given as text is skipped

    const QList<BTDevice> before = r.devices;
    // A property list without entries and text that is no property list must both leave the
    // devices exactly as they were.
    mergeRegistry(r.devices, "<plist><dict/></plist>");
    mergeRegistry(r.devices, "garbage");
    EXPECT_EQ(r.devices, before);
}

TEST(BluetoothBlueZ, TreeWithClassesAppearanceIconAndPowerSupplies) {
    const QString adapter = "/org/bluez/hci0";
    // Gives each device the same paired defaults. The extras go in last and replace equal keys,
    // which is how "Stranger" below ends up with Paired set to false.
    const auto device = [&](const QString& alias, const QString& address, QVariantMap extra) {
        QVariantMap p{{"Alias", alias},
                      {"Address", address},
                      {"Paired", true},
                      {"Adapter", QVariant::fromValue(QDBusObjectPath(adapter))}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            p.insert(it.key(), it.value());
        return p;
    };
    ManagedObjects tree;
    tree[adapter]["org.bluez.Adapter1"] = {
        {"Powered", true}, {"Discoverable", false}, {"Address", "00:1A:7D:DA:71:13"}};
    // The first three devices tell their type in three different ways: this one by Class, the
    // second by Appearance and the third by Icon.
    tree[adapter + "/dev_1"]["org.bluez.Device1"] =
        device("Keys", "F4:73:35:12:AB:01",
               {{"Class", 0x0540u}, {"Connected", true}, {"Modalias", "usb:v046DpB342d0100"}});
    // A plain int here and a byte in the test below; the reader has to take both.
    tree[adapter + "/dev_1"]["org.bluez.Battery1"] = {{"Percentage", 80}};
    tree[adapter + "/dev_2"]["org.bluez.Device1"] =
        device("MX Anywhere Mouse", "F4:73:35:12:AB:02", {{"Appearance", 0x03c2u}, {"Connected", true}});
    tree[adapter + "/dev_3"]["org.bluez.Device1"] =
        device("Cans", "F4:73:35:12:AB:03", {{"Icon", "audio-headphones"}, {"RSSI", -80}});
    tree[adapter + "/dev_4"]["org.bluez.Device1"] =
        device("Stranger", "F4:73:35:12:AB:04", {{"Paired", false}});

    // The fixture folder takes the place of the kernel's device tree. The controller's vendor,
    // chipset and transport checked below aren't in the object tree, so they come from there.
    const BluetoothReading r = fromBlueZ(tree, fixture("bluetooth/sys"));
    ASSERT_TRUE(r.measured);
    EXPECT_TRUE(r.on);
    EXPECT_EQ(r.controller.vendor, "0x8087");
    EXPECT_EQ(r.controller.chipset, "Wireless Bluetooth Adapter");
    EXPECT_EQ(r.controller.transport, "usb");
    EXPECT_EQ(r.controller.firmware, "");

    QStringList order;
    for (const BTDevice& d : r.devices)
        order << d.name;
    // The gamepad is known only to the kernel; the stranger was never paired.
    EXPECT_EQ(order, (QStringList{"Gamepad Pro", "Keys", "MX Anywhere Mouse", "Cans"}));
    const BTDevice* keys = named(r.devices, "Keys");
    EXPECT_EQ(keys->typeText(), "Keyboard");
    EXPECT_EQ(keys->batteries, (QList<BTBattery>{{"Battery", 80}}));
    // Cut out of the Modalias: in usb:v046DpB342d0100 the four digits after v are the vendor and
    // the four after p the product.
    EXPECT_EQ(keys->vendorID, "0x046D");
    EXPECT_EQ(keys->productID, "0xB342");
    const BTDevice* mouse = named(r.devices, "MX Anywhere Mouse");
    EXPECT_EQ(mouse->typeText(), "Mouse");
    // dev_2 has no Battery1 interface, so the 47 can only come from the fixture's power supplies.
    EXPECT_EQ(mouse->batteries, (QList<BTBattery>{{"Battery", 47}})); // matched by address
    EXPECT_EQ(named(r.devices, "Cans")->typeText(), "Headphones");
    EXPECT_EQ(named(r.devices, "Cans")->rssi, -80);
    const BTDevice* pad = named(r.devices, "Gamepad Pro");
    EXPECT_EQ(pad->address, "0A:0B:0C:0D:0E:0F");
    // A device that the kernel lists with a power supply is taken as connected, though BlueZ says
    // nothing about it.
    EXPECT_TRUE(pad->connected);

    // The power supplies in the same folder don't make up for an adapter: an empty tree is still
    // reported as having no controller.
    ManagedObjects noAdapter;
    EXPECT_EQ(fromBlueZ(noAdapter, fixture("bluetooth/sys")).failure,
              BluetoothReading::Failure::noController);
}

TEST(BluetoothReading, LevelsOutsideZeroToHundredAreUnknown) {
    // Devices say 255 when they do not know their charge; no source shows it as a level.
    const QString adapter = "/org/bluez/hci0";
    ManagedObjects tree;
    tree[adapter]["org.bluez.Adapter1"] = {{"Powered", true}};
    // Leaves out the address, as these devices need only an alias to be found by and a level.
    const auto add = [&](const QString& path, const QString& alias, const QVariant& percentage) {
        tree[path]["org.bluez.Device1"] = {{"Alias", alias},
                                           {"Paired", true},
                                           {"Connected", true},
                                           {"Adapter", QVariant::fromValue(QDBusObjectPath(adapter))}};
        tree[path]["org.bluez.Battery1"] = {{"Percentage", percentage}};
    };
    add(adapter + "/dev_1", "Unknown", QVariant::fromValue(uchar(255)));
    // 100 is the highest value still accepted; with 255 and -1 around it the range is tried from
    // both sides.
    add(adapter + "/dev_2", "Full", QVariant::fromValue(uchar(100)));
    add(adapter + "/dev_3", "Below", -1);
    // Another folder than in the test above, so that no power supply fills in a level where the
    // Bluetooth one was dropped.
    const BluetoothReading z = fromBlueZ(tree, fixture("bluetooth/none"));
    EXPECT_TRUE(named(z.devices, "Unknown")->batteries.isEmpty());
    EXPECT_TRUE(named(z.devices, "Below")->batteries.isEmpty());
    EXPECT_EQ(named(z.devices, "Full")->batteries, (QList<BTBattery>{{"Battery", 100}}));

    BluetoothReading p = fromProfile(R"({"SPBluetoothDataType": [{"device_connected": [{"Buds": {
        "device_batteryLevelLeft": "255%", "device_batteryLevelRight": "40%"}}]}]})");
    ASSERT_NE(named(p.devices, "Buds"), nullptr);
    // The parts are judged one by one: the left bud's 255% is dropped and the right bud's 40%
    // stays.
    EXPECT_EQ(named(p.devices, "Buds")->batteries, (QList<BTBattery>{{"Right", 40}}));
    mergeRegistry(p.devices, R"(<plist version="1.0"><array><dict>
        <key>BatteryPercent</key><integer>255</integer><key>Product</key><string>Pen</string>
        </dict></array></plist>)");
    // An unknown level costs the device its battery, not its place in the list.
    ASSERT_NE(named(p.devices, "Pen"), nullptr);
    EXPECT_TRUE(named(p.devices, "Pen")->batteries.isEmpty());
}

TEST(BluetoothDevice, DerivedTexts) {
    struct Case {
        QString type, name, typeText, symbol;
    };
    // A given type decides the text whatever the name is. An empty type and the word "None" both
    // count as no type; the name is then searched for hints, as in "My Beats Solo" and "Logi
    // mouse", and "Gizmo", which holds none, ends as a plain accessory.
    for (const Case& c : {Case{"Headset", "x", "Headphones", "airpodspro"},
                          Case{"None", "My Beats Solo", "Wireless headphones", "airpodspro"},
                          Case{"", "Gizmo", "Accessory", "dot.radiowaves.left.and.right"},
                          Case{"Tablet", "x", "Tablet", "ipad"}, Case{"Phone", "Pixel", "Phone", "iphone"},
                          Case{"", "Logi mouse", "Mouse", "magicmouse"},
                          Case{"Gamepad", "x", "Game controller", "gamecontroller"}}) {
        BTDevice d;
        d.type = c.type;
        d.name = c.name;
        EXPECT_EQ(d.typeText(), c.typeText) << c.name.toStdString();
        EXPECT_EQ(d.symbol(), c.symbol) << c.name.toStdString();
    }
    struct Signal {
        int rssi;
        const char* text;
    };
    // The values sit on both sides of each limit: -45, -60 and -75 are the last ones of their
    // bands, and one less already gives the next text.
    for (const Signal& s : {Signal{-45, "Very close"}, Signal{-46, "Nearby"}, Signal{-60, "Nearby"},
                            Signal{-61, "A few metres away"}, Signal{-75, "A few metres away"},
                            Signal{-76, "Far away or behind something"}}) {
        BTDevice d;
        d.rssi = s.rssi;
        EXPECT_EQ(d.signalText(), s.text) << s.rssi;
    }
    EXPECT_EQ(BTAddress::mask("AA:BB:CC:DD:EE:FF"), "AA:BB:••:••:EE:FF");
    // The first two and last two groups are kept and two dotted groups are always put between
    // them, so four groups come out as six.
    EXPECT_EQ(BTAddress::mask("A:B:C:D"), "A:B:••:••:C:D");
    EXPECT_EQ(BTAddress::mask(""), "—");
    // Only colons separate groups. A string without them can't be split and comes back unmasked.
    EXPECT_EQ(BTAddress::mask("AA-BB-CC-DD-EE-FF"), "AA-BB-CC-DD-EE-FF");
    // The key drops the 0x and what follows the digits and uses small letters, so 0x004C finds the
    // vendor with or without a name behind it.
    EXPECT_EQ(BTVendors::key("0x004C (Apple)"), "004c");
    EXPECT_EQ(BTVendors::table().value(BTVendors::key("0x004C")), "Apple");
}
