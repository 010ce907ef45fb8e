/*
 * Reads the devices BlueZ knows with one blocking D-Bus call and turns the reply's nested maps
 * into a flat list. Objects without the Device1 interface, such as adapters, are passed over. A
 * missing bus, an error, a timeout and an empty reply all give an empty list, so a caller cannot
 * tell them from having no devices.
 */
#include "Core/Alerts/BluetoothBatteries.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusReply>

namespace {
using Interfaces = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, Interfaces>;
constexpr int kTimeoutMs = 5000;
} // namespace
Q_DECLARE_METATYPE(Interfaces)
Q_DECLARE_METATYPE(ManagedObjects)

namespace BluetoothBatteries {

QList<AlertBTDevice> read() {
    return read(QDBusConnection::systemBus());
}

QList<AlertBTDevice> read(const QDBusConnection& bus) {
    if (!bus.isConnected()) return {};
    // Qt must know both map types before `qdbus_cast` can unpack the reply. The static makes this
    // happen once, even when two threads call at the same time.
    static const bool registered = [] {
        qDBusRegisterMetaType<Interfaces>();
        qDBusRegisterMetaType<ManagedObjects>();
        return true;
    }();
    (void)registered;
    QDBusMessage call = QDBusMessage::createMethodCall("org.bluez", "/", "org.freedesktop.DBus.ObjectManager",
                                                       "GetManagedObjects");
    const QDBusMessage reply = bus.call(call, QDBus::Block, kTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    const ManagedObjects objects = qdbus_cast<ManagedObjects>(reply.arguments().first());
    QList<AlertBTDevice> out;
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        const Interfaces& ifaces = it.value();
        auto device = ifaces.constFind("org.bluez.Device1");
        if (device == ifaces.cend()) continue;
        AlertBTDevice d;
        d.name = device->value("Name").toString();
        if (d.name.isEmpty()) d.name = device->value("Alias").toString();
        d.address = device->value("Address").toString();
        d.connected = device->value("Connected").toBool();
        auto battery = ifaces.constFind("org.bluez.Battery1");
        // Battery1 sits on the same object as the device. Without it the device is still listed,
        // with no batteries, so a battery check finds nothing to compare.
        if (battery != ifaces.cend())
            d.batteries.append({QStringLiteral("Battery"), battery->value("Percentage").toInt()});
        out.append(d);
    }
    return out;
}

} // namespace BluetoothBatteries
