#pragma once
// The devices page's small rules: alert levels and their captions, the lowest battery, the bar
// tones, the disconnect warning, status and detail rows, the preview switches' made-up states.
#include "Core/Bluetooth/BTDevice.h"

#include <QStringList>
#include <optional>

namespace DevicesPageRules {

std::optional<int> lowestBattery(const BTDevice& device);
// The device's own level when above 0, else the general level without its fraction.
int threshold(int ownLevel, double generalLevel);
QString thresholdLabel(int ownLevel, double generalLevel);
bool batteryLow(const BTDevice& device, int threshold);
// "bad" at or below the level, "warn" up to 15 above it, "battery" beyond.
QString barTone(int level, int threshold);
QString disconnectMessage(const BTDevice& device);
QString statusText(const BTDevice& device, const QString& busy);
// The Vendor row's value; none when the device gives no vendor.
std::optional<QString> vendorRow(const BTDevice& device);
QString signalRow(const BTDevice& device);
QString debugBannerText(const QString& preview);
// The "connected" and "low" previews: the first device not connected drawn as connected.
QList<BTDevice> applyPreview(QList<BTDevice> devices, const QString& preview);
// What shows in place of the no-devices card after a reading that failed.
QString failureText(BluetoothReading::Failure failure);

} // namespace DevicesPageRules
