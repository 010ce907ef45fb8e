/*
 * Turns a device snapshot and the alert settings into the captions, tones and yes/no answers of
 * the devices page. The functions keep nothing between calls; apart from the vendor table they
 * work from their arguments alone. `threshold` reduces two settings to one percentage, the form
 * that `batteryLow` and `barTone` compare against, and `lowestBattery` gives `batteryLow` the
 * other side of its comparison.
 */
#include "Core/Bluetooth/DevicesPageRules.h"

#include <algorithm>
#include <cmath>

namespace DevicesPageRules {

// A level of 0 or less counts as no reading: 0, 40 and 25 give 25, and a device with only zeros
// gives none.
std::optional<int> lowestBattery(const BTDevice& device) {
    std::optional<int> lowest;
    for (const BTBattery& b : device.batteries)
        if (b.level > 0 && (!lowest || b.level < *lowest)) lowest = b.level;
    return lowest;
}

// An own level of 0 or less hands over to the general one: 0 with 20.9 gives 20, 0 with 250 gives
// 100. NaN is caught first because `clamp` would let it through and its conversion to int is
// undefined.
int threshold(int ownLevel, double generalLevel) {
    if (ownLevel > 0) return ownLevel;
    // The general level is stored as it was set, however large; as a level it is a percentage.
    return std::isnan(generalLevel) ? 0 : int(std::clamp(generalLevel, 0.0, 100.0));
}

QString thresholdLabel(int ownLevel, double generalLevel) {
    if (ownLevel < 1) return "Alert: general (" + QString::number(threshold(ownLevel, generalLevel)) + "%)";
    return "Alert below " + QString::number(ownLevel) + "%";
}

bool batteryLow(const BTDevice& device, int threshold) {
    // No reading means not low. A threshold of 0 never fires, since `lowestBattery` returns at
    // least 1.
    const auto lowest = lowestBattery(device);
    return lowest && threshold >= *lowest;
}

QString barTone(int level, int threshold) {
    // With a threshold of 20, level 20 is "bad", 21 to 35 "warn" and 36 "battery".
    if (level <= threshold) return "bad";
    if (level <= threshold + 15) return "warn";
    return "battery";
}

QString disconnectMessage(const BTDevice& device) {
    QString text = "It stays paired, so you can reconnect it from this screen at any time.";
    // These comparisons need the exact wording of `typeText`; a type renamed there would lose its
    // warning here.
    const QString type = device.typeText();
    if (type == "Keyboard" || type == "Mouse" || type == "Trackpad")
        text += " Careful: this is an input device — without a second keyboard or mouse you won't be able to "
                "press Connect again.";
    else if (type == "Wireless headphones")
        text += " Audio stops until it reconnects — play something in any app and the system usually brings "
                "them back by itself.";
    return text;
}

QString statusText(const BTDevice& device, const QString& busy) {
    // Checked before the connection, so a device being worked on shows neither state. The empty
    // test keeps a device with an empty id from matching an idle page.
    if (!busy.isEmpty() && busy == device.id()) return "Working…";
    if (device.connected) return "Connected";
    return device.batteries.isEmpty() ? "Paired" : "Paired, not connected";
}

std::optional<QString> vendorRow(const BTDevice& device) {
    if (!device.vendorID || device.vendorID->isEmpty()) return std::nullopt;
    const QString id = *device.vendorID;
    const auto name = BTVendors::table().constFind(BTVendors::key(id));
    if (name != BTVendors::table().constEnd()) return *name + " (" + id + ")";
    return "Unknown (" + id + ")";
}

QString signalRow(const BTDevice& device) {
    if (!device.connected || !device.rssi) return "—";
    return QString::number(*device.rssi) + " dBm · " + device.signalText().value_or(QString());
}

QString debugBannerText(const QString& preview) {
    if (preview == "off")
        return "Debug preview (-btPreview off): Bluetooth is drawn as switched off so this layout can be "
               "checked. "
               "The radio itself was not touched.";
    return "Debug preview (-btPreview " + preview +
           "): the first paired device is drawn as connected with a made-up battery level so this layout can "
           "be "
           "checked. Nothing on this computer was touched.";
}

QList<BTDevice> applyPreview(QList<BTDevice> devices, const QString& preview) {
    if (preview != "connected" && preview != "low") return devices;
    for (BTDevice& d : devices) {
        // Only the first unconnected device changes; if all are connected, the list returns as it
        // came.
        if (d.connected) continue;
        d.connected = true;
        // Readings already present are kept; 12 or 82 only fills an empty list.
        if (d.batteries.isEmpty()) d.batteries = {{"Battery", preview == "low" ? 12 : 82}};
        if (!d.rssi) d.rssi = -54;
        break;
    }
    return devices;
}

QString failureText(BluetoothReading::Failure failure) {
    switch (failure) {
    case BluetoothReading::Failure::noService:
        return "Bluetooth couldn't be read: the Bluetooth service isn't running.";
    case BluetoothReading::Failure::noController:
        return "Bluetooth couldn't be read: no Bluetooth controller was found.";
    case BluetoothReading::Failure::none:
        break;
    }
    return {};
}

} // namespace DevicesPageRules
