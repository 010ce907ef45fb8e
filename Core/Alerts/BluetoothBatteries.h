#pragma once
// The Bluetooth devices with their battery levels, as the alert engine's battery check reads
// them: BlueZ's object tree on the system bus (Device1 names, addresses and connection, Battery1
// percentages as "Battery"). No BlueZ, no devices. Blocking (up to 5 s); off the main thread.
#include "Core/Alerts/AlertEngine.h"

#include <QDBusConnection>

namespace BluetoothBatteries {
QList<AlertBTDevice> read();
QList<AlertBTDevice> read(const QDBusConnection& bus);
} // namespace BluetoothBatteries
