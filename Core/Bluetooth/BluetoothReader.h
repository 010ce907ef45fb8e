#pragma once
// One snapshot of the Bluetooth controller and its paired devices, read from BlueZ on the system
// bus with battery levels from the kernel's power supplies. Blocking; any thread may call it.
#include "Core/Bluetooth/BTDevice.h"

#include <QByteArray>
#include <QMap>
#include <QVariantMap>

class QDBusArgument;

namespace BluetoothReader {

struct Options {
    QString busAddress; // empty: the system bus
    QString sysfsRoot;  // empty: Platform::sysRoot()
    int timeoutMs = 20000;
};

BluetoothReading read();
BluetoothReading read(const Options& options);

// BlueZ's object tree as GetManagedObjects gives it: path → interface → properties.
using ManagedObjects = QMap<QString, QMap<QString, QVariantMap>>;
ManagedObjects decode(const QDBusArgument& reply);
BluetoothReading fromBlueZ(const ManagedObjects& objects, const QString& sysfsRoot);
// Batteries that the kernel reports for input devices (HID), matched by address, else by name;
// unmatched ones are added as connected devices.
void mergePowerSupplies(QList<BTDevice>& devices, const QString& sysfsRoot);

// The system profiler's JSON and the I/O registry's property list, for readings taken where
// those tools exist; `fromProfile` gives the unmeasured fallback for anything it cannot use.
BluetoothReading fromProfile(const QByteArray& json);
void mergeRegistry(QList<BTDevice>& devices, const QByteArray& plist);

// Connected first, then by name; equal names keep their order.
void sortDevices(QList<BTDevice>& devices);
BluetoothReading fallback(BluetoothReading::Failure why);

} // namespace BluetoothReader
