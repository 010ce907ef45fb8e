// The devices page's rules and its state: alert levels, tones, texts, previews, the reload
// generation, a failed reading, the banner's lifetime, the launch switches and the dump.
#include "Core/Base/Settings.h"
#include "Core/Bluetooth/BluetoothBatteryLog.h"
#include "Core/Bluetooth/BluetoothPage.h"
#include "Core/Bluetooth/BluetoothReader.h"
#include "Core/Bluetooth/DevicesPageRules.h"
#include "Core/Processes/KeyedListModel.h"
#include "Tests/Support/Wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace DevicesPageRules;

namespace {
// The last address byte is the hex of the name's second letter in upper case, or of its sole
// letter: "Old" becomes "OL", 4f4c, and ends in 4c. Two names with the same second letter
// therefore share an address, so devices in one list need names that differ there. An empty name
// gives an empty address.
BTDevice device(const QString& name, const QString& type, bool connected, QList<BTBattery> batteries = {}) {
    BTDevice d;
    d.name = name;
    d.address =
        name.isEmpty() ? QString() : "AA:BB:CC:DD:EE:" + name.left(2).toUpper().toLatin1().toHex().right(2);
    d.type = type;
    d.connected = connected;
    d.batteries = std::move(batteries);
    return d;
}
// Keeps the event loop turning for the whole time given, where Wait::until ends as soon as its
// condition holds. The banner tests need this, since they check what is still shown, or already
// gone, after a set time.
void spin(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}
} // namespace

TEST(DevicesPageRules, LevelsTonesAndTexts) {
    // An own level of 0 means none is set, so the general level applies, cut down to a whole
    // number: 15.9 gives 15, not 16. An own level above 0 wins over the general one.
    EXPECT_EQ(threshold(0, 15.9), 15);
    EXPECT_EQ(threshold(20, 15), 20);
    EXPECT_EQ(thresholdLabel(0, 15), "Alert: general (15%)");
    EXPECT_EQ(thresholdLabel(20, 15), "Alert below 20%");
    struct Tone {
        int level;
        const char* tone;
    };
    // With the alert level at 15, "bad" includes the level itself, "warn" runs up to 15 points
    // above it (30), and 31 is the first plain value. Unlike the low-battery rule below, the bar
    // tone does take 0 as a level.
    for (const Tone& t : {Tone{15, "bad"}, Tone{0, "bad"}, Tone{30, "warn"}, Tone{31, "battery"}})
        EXPECT_EQ(barTone(t.level, 15), t.tone) << t.level;

    // The 0 is skipped when the minimum is taken, so 35 is the lowest; with nothing but zeros
    // there is no lowest value at all.
    const BTDevice zeroAnd35 = device("X", "", true, {{"A", 0}, {"B", 35}});
    EXPECT_EQ(lowestBattery(zeroAnd35), 35);
    EXPECT_EQ(lowestBattery(device("X", "", true, {{"A", 0}})), std::nullopt);
    EXPECT_FALSE(batteryLow(device("X", "", true, {{"A", 0}}), 15)); // a 0 % battery is no reading
    EXPECT_TRUE(batteryLow(device("X", "", true, {{"A", 15}}), 15));

    // The text depends on the kind of device: a mouse gets a warning about pressing Connect again,
    // while headphones get the plain promise that they can be reconnected from here.
    EXPECT_TRUE(
        disconnectMessage(device("M", "Mouse", true)).endsWith("won't be able to press Connect again."));
    EXPECT_EQ(disconnectMessage(device("H", "Headphones", true)),
              "It stays paired, so you can reconnect it from this screen at any time.");
    // The type says nothing useful here, so the audio warning has to come from the name.
    BTDevice pods = device("AirPods", "None", true);
    EXPECT_TRUE(disconnectMessage(pods).contains("Audio stops until it reconnects"));

    // The second argument is the id of the device being acted on, and it takes precedence over the
    // connection state. For a device that isn't connected, a known battery level decides between
    // "Paired, not connected" and plain "Paired".
    const BTDevice off = device("Dev", "", false, {{"Battery", 40}});
    EXPECT_EQ(statusText(off, off.id()), "Working…");
    EXPECT_EQ(statusText(off, {}), "Paired, not connected");
    EXPECT_EQ(statusText(device("Dev", "", false), {}), "Paired");
    EXPECT_EQ(statusText(device("Dev", "", true), {}), "Connected");

    // A vendor ID that was not given and an empty one both leave the row out. A number without a
    // known name is still shown, marked as unknown.
    BTDevice v = device("V", "", true);
    EXPECT_EQ(vendorRow(v), std::nullopt);
    v.vendorID = "";
    EXPECT_EQ(vendorRow(v), std::nullopt);
    v.vendorID = "0x004C";
    EXPECT_EQ(vendorRow(v), "Apple (0x004C)");
    v.vendorID = "0x1234";
    EXPECT_EQ(vendorRow(v), "Unknown (0x1234)");
    EXPECT_EQ(signalRow(v), "—"); // connected, but BlueZ gives no signal
    v.rssi = -50;
    EXPECT_EQ(signalRow(v), "-50 dBm · Nearby");
}

TEST(DevicesPageRules, PreviewsChangeOnlyTheFirstDeviceNotConnected) {
    // A is connected already, so B is the one the preview changes, and C must stay as read
    // although it isn't connected either.
    const QList<BTDevice> read = {device("A", "", true), device("B", "", false), device("C", "", false)};
    const QList<BTDevice> low = applyPreview(read, "low");
    EXPECT_TRUE(low[1].connected);
    EXPECT_EQ(low[1].batteries, (QList<BTBattery>{{"Battery", 12}}));
    EXPECT_EQ(low[1].rssi, -54);
    EXPECT_FALSE(low[2].connected);
    EXPECT_EQ(applyPreview(read, "connected")[1].batteries, (QList<BTBattery>{{"Battery", 82}}));
    // The "off" preview leaves the device list as it was.
    EXPECT_EQ(applyPreview(read, "off"), read);
    EXPECT_TRUE(debugBannerText("off").startsWith(
        "Debug preview (-btPreview off): Bluetooth is drawn as switched off"));
    EXPECT_TRUE(debugBannerText("low").startsWith("Debug preview (-btPreview low): the first paired device"));
}

namespace {
// Hands out the readings in order and then repeats the last one: with three readings, the fourth
// call gets the third again. With an empty list the index is -1, for which value() returns a
// default reading.
struct Fake {
    QList<BluetoothReading> readings;
    int served = 0;
    BluetoothReading next() { return readings.value(std::min(served++, int(readings.size()) - 1)); }
};
BluetoothReading reading(QList<BTDevice> devices) {
    BluetoothReading r;
    r.measured = true;
    r.on = true;
    r.devices = std::move(devices);
    return r;
}
// The reader holds a reference to the fake, so the fake must outlive the page; each test declares
// it first. The banner and reload times are short so that the tests can wait them out.
BluetoothPage::Options options(Fake& fake) {
    BluetoothPage::Options o;
    o.read = [&fake] { return fake.next(); };
    o.useArguments = false;
    o.generalLevel = [] { return 15.0; };
    o.toastMs = 150;
    o.actionReloadMs = 50;
    return o;
}
} // namespace

TEST(BluetoothPage, NewestReloadWinsAndAFailedReadingKeepsTheDevices) {
    Fake fake;
    // One reading for each reload, in order: the first to be dropped, the second to be shown, the
    // third a failure.
    fake.readings = {reading({device("Old", "", true)}),
                     reading({device("New", "", true, {{"Battery", 50}})}),
                     BluetoothReader::fallback(BluetoothReading::Failure::noService)};
    BluetoothPage page(options(fake));
    EXPECT_TRUE(page.loading());
    page.reload();
    page.reload(); // the first one is dropped even though it was read
    spin(30);
    ASSERT_EQ(page.deviceRecords().size(), 1);
    EXPECT_EQ(page.deviceRecords()[0].name, "New");
    EXPECT_FALSE(page.loading());
    // The log is shared by all tests in the process, so its size is compared with this earlier
    // count and not with a fixed number.
    const int logged = int(BluetoothBatteryLog::shared().series().size());

    page.reload();
    spin(30);
    // A failed reading leaves the device list alone but still sets the failure text and reports no
    // adapter.
    EXPECT_EQ(page.deviceRecords()[0].name, "New");
    EXPECT_EQ(page.failure(), "Bluetooth couldn't be read: the Bluetooth service isn't running.");
    EXPECT_FALSE(page.adapterPresent());
    EXPECT_EQ(int(BluetoothBatteryLog::shared().series().size()), logged);
}

TEST(BluetoothPage, EachDeviceKeepsItsRowAndOnlyItsOwnChangesRedrawIt) {
    // A page that rebuilt every card on each reading grew by megabytes per device. The names
    // give addresses of their own, apart from the other tests' in the shared battery log.
    Fake fake;
    fake.readings = {
        reading({device("Kx", "Keyboard", true, {{"Battery", 50}}), device("Mz", "Mouse", false)}),
        reading({device("Kx", "Keyboard", true, {{"Battery", 40}}), device("Mz", "Mouse", false)}),
        reading({device("Kx", "Keyboard", false, {{"Battery", 40}}), device("Mz", "Mouse", false)})};
    BluetoothPage page(options(fake));
    KeyedListModel& connected = *page.connectedDevices();
    KeyedListModel& paired = *page.pairedDevices();
    page.reload();
    ASSERT_TRUE(Wait::until([&] { return connected.rowCount() == 1 && paired.rowCount() == 1; }));
    EXPECT_EQ(connected.get(0).value("name").toString(), "Kx");

    // The spies start after the first reading has filled both lists, so those first insertions
    // aren't counted.
    QSignalSpy connectedData(&connected, &QAbstractItemModel::dataChanged),
        pairedData(&paired, &QAbstractItemModel::dataChanged),
        reset(&connected, &QAbstractItemModel::modelReset),
        removed(&connected, &QAbstractItemModel::rowsRemoved),
        inserted(&paired, &QAbstractItemModel::rowsInserted);
    page.reload(); // the keyboard's battery moved
    ASSERT_TRUE(Wait::until([&] { return connectedData.count() == 1; }));
    EXPECT_EQ(pairedData.count(), 0);
    EXPECT_EQ(reset.count() + removed.count() + inserted.count(), 0);
    // The change arrives within the call, so the counts are checked without waiting. The connected
    // list stays at the one change from the battery.
    page.toggle("expanded", page.deviceRecords()[1].id()); // the mouse's card unfolds
    EXPECT_EQ(pairedData.count(), 1);
    EXPECT_EQ(connectedData.count(), 1);

    // The move is one removal and one insertion. A reset of the connected list would also end with
    // the right rows, which is why it is counted separately.
    page.reload(); // the keyboard went away: its row moves to the other list
    ASSERT_TRUE(Wait::until([&] { return paired.rowCount() == 2; }));
    EXPECT_EQ(connected.rowCount(), 0);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(reset.count(), 0);
}

TEST(BluetoothPage, BannersReplaceAndExpireByThemselves) {
    Fake fake;
    fake.readings = {reading({})};
    BluetoothPage page(options(fake));
    // With banners lasting 150 ms, the first would end at 150 and the second, shown at 100, at
    // 250. The checks fall at about 180 and 300.
    page.show({true, "first"});
    spin(100);
    page.show({false, "second"});
    spin(80); // the first banner's timer has run out; it leaves the second alone
    EXPECT_EQ(page.toast().value("message"), "second");
    spin(120);
    EXPECT_TRUE(page.toast().isEmpty());

    // A timer clears the banner if it equals the one the timer was started for. The timer from 0
    // ms fires at 150 and finds an equal banner, so this one is gone by 180 and doesn't last until
    // 250.
    page.show({true, "same"});
    spin(100);
    page.show({true, "same"});
    spin(80); // equal banners: the first timer clears it
    EXPECT_TRUE(page.toast().isEmpty());
}

TEST(BluetoothPage, ActionsHoldBusyAndPanelsFollowTheLaunchSwitch) {
    Fake fake;
    fake.readings = {reading({device("Aa", "Keyboard", true), device("Bb", "Mouse", false)})};
    BluetoothPage::Options o = options(fake);
    // Completions are kept here instead of being called, so the page stays busy until the test
    // finishes the action itself.
    std::vector<BluetoothControl::Completion> waiting;
    o.perform = [&](BluetoothControl::Action, const BTDevice&, BluetoothControl::Completion c) {
        waiting.push_back(std::move(c));
    };
    o.panel = "forget";
    o.preview = "low";
    BluetoothPage page(o);
    page.reload();
    spin(30);
    // The switch sees the list after the preview, which drew every device connected.
    EXPECT_EQ(page.pending().value("kind"), "forget");
    // With every device drawn as connected, there is none for the panel to prefer and it falls
    // back to the first in the list.
    EXPECT_EQ(page.pending().value("name"), "Aa");
    // The preview draws Bb connected at 12 %, while the log keeps what was read.
    EXPECT_TRUE(page.deviceRecords()[1].connected);
    EXPECT_TRUE(BluetoothBatteryLog::shared().labels(fake.readings[0].devices[1].id()).isEmpty());

    page.connectDevice(page.deviceRecords()[0].id());
    EXPECT_EQ(page.busy(), page.deviceRecords()[0].id());
    page.confirmPending(); // refused while another action runs
    EXPECT_FALSE(page.pending().isEmpty());
    // One stored completion shows that the refused confirmation started no action of its own.
    ASSERT_EQ(waiting.size(), 1u);
    // Answering clears the busy device and shows the result as a banner before the call returns.
    waiting[0]({true, "done"});
    EXPECT_TRUE(page.busy().isEmpty());
    EXPECT_EQ(page.toast().value("message"), "done");
}

TEST(BluetoothPage, ForgetPanelOpensForTheFirstDeviceNotConnected) {
    Fake fake;
    fake.readings = {reading({device("Aa", "", true), device("Bb", "", false)})};
    BluetoothPage::Options o = options(fake);
    o.panel = "forget";
    BluetoothPage page(o);
    page.reload();
    spin(30);
    EXPECT_EQ(page.pending().value("name"), "Bb");
    // The panel stays open through this reload and is then cancelled. A switch applied on each
    // reading would open it again at the next one.
    page.reload();
    spin(30);
    page.cancelPending();
    page.reload();
    spin(30);
    EXPECT_TRUE(page.pending().isEmpty()); // applied once per page
}

TEST(BluetoothControlDump, LinesForDevicesLevelsAndTheLog) {
    BTDevice bare = device("Bare", "", false);
    BTDevice apple = device("Apple Kb", "Keyboard", true, {{"Battery", 80}});
    apple.vendorID = "0x004C";
    apple.rssi = -40;
    // The level is kept by device id outside the test, so it has to be taken back at the end.
    BluetoothThresholds::setOverride(apple.id(), 20);
    const QString dump = BluetoothControl::debugDump({bare, apple}, BTController{}, true);
    const QStringList lines = dump.split('\n');
    EXPECT_TRUE(lines.value(1).startsWith("── Bluetooth capability dump ─"));
    EXPECT_TRUE(dump.contains("devices: 2 (1 connected)"));
    // The third and fourth address bytes are masked, an empty type prints as "Accessory", and each
    // value that wasn't read prints as a dash.
    EXPECT_TRUE(
        dump.contains("  · Bare | Accessory | not connected | AA:BB:••:••:EE:" + bare.address.right(2) +
                      " | batteries: none | rssi: — | vendor: — | product: — | firmware: —"));
    EXPECT_TRUE(dump.contains("| batteries: Battery 80% | rssi: -40 dBm | vendor: Apple |"));
    EXPECT_TRUE(dump.contains("      low-battery level set for this device: 20%"));
    // The bare device has no level of its own, and the dump leaves the line out instead of
    // printing 0.
    EXPECT_FALSE(dump.contains("low-battery level set for this device: 0"));
    EXPECT_TRUE(dump.contains("bluetooth-battery.json"));
    EXPECT_TRUE(dump.contains("No action was performed by this dump — it only reads."));
    // Setting 0 removes the level. The checks above are all EXPECT, which don't end the test on
    // failure, so this line is still reached.
    BluetoothThresholds::setOverride(apple.id(), 0);
}
