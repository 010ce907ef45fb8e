/*
 * Turns a user's request into a BlueZ D-Bus call and the outcome into a sentence. perform() and
 * setPower() first run locate(), which reads BlueZ's object tree for the adapter and device paths;
 * send() then posts the real call, and resultOf() or describe() words the answer. Paths are looked
 * up afresh for each request and never kept. Everything after the first checks runs in
 * pending-call callbacks, so the lambdas carry copies of what they need. debugDump() stands apart:
 * it formats what it is given and sends no request through these helpers.
 */
#include "Core/Bluetooth/BluetoothControl.h"

#include "Platform/Desktop/BusErrors.h"

#include "Core/Base/Fmt.h"
#include "Core/Base/Settings.h"
#include "Core/Bluetooth/BluetoothBatteryLog.h"
#include "Core/Bluetooth/BluetoothReader.h"
#include "Platform/Desktop/DesktopSettings.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QHash>
#include <QTextStream>
#include <cstdio>

namespace BluetoothControl {

const char* const kAccessMessage =
    "Rurodida needs Bluetooth access for this. The system asks the first time you use "
    "a control here — approve it, then try again.";

namespace {

QString g_busAddress;

// The adapter and the device object of an address, from one look at BlueZ's tree.
struct Located {
    // Without an address to look for, this is the first adapter in the tree; with a matching
    // device it is that device's own adapter.
    QString adapter;
    QString device;
    QString error; // the D-Bus error when BlueZ could not be asked
};

// Calls done once, either with error set and both paths empty, or with error empty and whichever
// paths were found. An empty address asks for an adapter alone, as setPower() does.
void locate(const QString& address, std::function<void(const Located&)> done) {
    QDBusMessage call = QDBusMessage::createMethodCall("org.bluez", "/", "org.freedesktop.DBus.ObjectManager",
                                                       "GetManagedObjects");
    // The watcher has no parent, so its finished handler deletes it. If BlueZ stays silent for 10
    // seconds, Qt delivers an error reply, so done still runs.
    auto* w = new QDBusPendingCallWatcher(bus().asyncCall(call, 10000));
    QObject::connect(w, &QDBusPendingCallWatcher::finished, [w, address, done] {
        w->deleteLater();
        const QDBusMessage reply = w->reply();
        Located at;
        if (reply.type() != QDBusMessage::ReplyMessage) {
            at.error = reply.errorName();
            return done(at);
        }
        const auto tree = BluetoothReader::decode(reply.arguments().value(0).value<QDBusArgument>());
        for (auto it = tree.begin(); it != tree.end(); ++it) {
            // The isEmpty() test keeps the first adapter and stops a later one from replacing that
            // of a device already matched. With hci0 and hci1 and the device under hci1, the
            // result is hci1 in whatever order the objects come.
            if (it->contains("org.bluez.Adapter1") && at.adapter.isEmpty()) at.adapter = it.key();
            const QVariantMap dev = it->value("org.bluez.Device1");
            // Objects without Device1 give an empty Address here, so an empty search address would
            // match them and overwrite the adapter with an empty path.
            if (!address.isEmpty() && at.device.isEmpty() &&
                dev.value("Address").toString().compare(address, Qt::CaseInsensitive) == 0) {
                at.device = it.key();
                at.adapter = dev.value("Adapter").value<QDBusObjectPath>().path();
            }
        }
        done(at);
    });
}

// Sends one call and hands its error name (empty on success) to `done`.
void send(const QDBusMessage& call, std::function<void(const QString& error)> done, int timeoutMs = 30000) {
    // When the time limit passes, Qt makes an error reply, and done gets its name like that of any
    // other error.
    auto* w = new QDBusPendingCallWatcher(bus().asyncCall(call, timeoutMs));
    QObject::connect(w, &QDBusPendingCallWatcher::finished, [w, done] {
        w->deleteLater();
        const QDBusMessage reply = w->reply();
        done(reply.type() == QDBusMessage::ReplyMessage ? QString() : reply.errorName());
    });
}

QString noAddress(const QString& name) {
    return "The system doesn't give Rurodida an address for " + name +
           ", so it can't be controlled here. Use the Bluetooth settings.";
}

// An empty error means BlueZ accepted the call and gives ok true. The reason is used only on the
// failure paths: for NotConnected, a refused disconnect starts “The system wouldn't disconnect
// Mouse (it isn't connected)”.
BTResult resultOf(Action action, const QString& name, const QString& error) {
    const QString reason = describe(error);
    switch (action) {
    case Action::connect:
        if (error.isEmpty())
            return {true, "Asked the system to connect to " + name + ". Connecting can take a few seconds."};
        return {false, "The system wouldn't start the connection to " + name + " (" + reason +
                           "). The Bluetooth settings can also connect it."};
    case Action::disconnect:
        if (error.isEmpty())
            return {true, "Asked the system to disconnect " + name +
                              ". If it stays connected, another app is using it."};
        return {false, "The system wouldn't disconnect " + name + " (" + reason +
                           "). The Bluetooth settings can also disconnect it."};
    case Action::forget:
        if (error.isEmpty())
            return {
                true,
                name +
                    " is no longer paired with this computer. Pair it again any time from “Add a device”."};
        return {false, "The system wouldn't forget " + name + " (" + reason + ")."};
    }
    // Each enumerator returns above; a value outside the enum ends here with ok false and an empty
    // message.
    return {};
}

QString yesNo(bool b) {
    return b ? "yes" : "no";
}
QString trueFalse(bool b) {
    return b ? "true" : "false";
}

} // namespace

void setBusAddress(const QString& address) {
    g_busAddress = address;
}

QDBusConnection bus() {
    if (g_busAddress.isEmpty()) return QDBusConnection::systemBus();
    // Qt keeps connections by name, so later calls get the one already open. The address therefore
    // has to be set before the first use; a later change doesn't move the connection.
    return QDBusConnection::connectToBus(g_busAddress, "rurodida-bt-control");
}

bool usageDescriptionPresent() {
    return true;
}

bool assumeForScreenshots() {
    static const bool assume = Settings::shared().boolean(SettingKey::btAssume);
    return assume;
}

bool openSystemSettings() {
    return Platform::openDesktopSettings("bluetooth");
}

// Tries the fixed table, then the desktop layer's test for internal bus errors, then the last part
// of the name itself. The result has no full stop, because callers put it between parentheses.
QString describe(const QString& errorName) {
    if (errorName.isEmpty()) return "no error";
    // BlueZ's own refusals, then the bus's when BlueZ is missing or silent.
    static const QHash<QString, QString> reasons = {
        {"org.bluez.Error.NotReady", "Bluetooth isn't ready — it may be switched off"},
        {"org.bluez.Error.NotConnected", "it isn't connected"},
        {"org.bluez.Error.AlreadyConnected", "it's already connected"},
        {"org.bluez.Error.AlreadyExists", "it's already paired"},
        {"org.bluez.Error.DoesNotExist", "the system no longer knows this device"},
        {"org.bluez.Error.InProgress", "another request for it is still under way"},
        {"org.bluez.Error.NotAvailable", "that isn't possible right now"},
        {"org.bluez.Error.NotSupported", "the device doesn't support that"},
        {"org.bluez.Error.NotAuthorized", "this account isn't allowed to do that"},
        {"org.bluez.Error.NotPermitted", "this account isn't allowed to do that"},
        {"org.bluez.Error.AccessDenied", "this account isn't allowed to do that"},
        {"org.bluez.Error.InvalidArguments", "the system didn't accept the request"},
        {"org.bluez.Error.Failed", "the device didn't respond — it may be out of range or switched off"},
        {"org.bluez.Error.ConnectionAttemptFailed",
         "the device didn't respond — it may be out of range or switched off"},
        {"org.bluez.Error.AuthenticationFailed", "the device refused the pairing"},
        {"org.bluez.Error.AuthenticationRejected", "the device refused the pairing"},
        {"org.bluez.Error.AuthenticationCanceled", "the pairing was cancelled"},
        {"org.bluez.Error.AuthenticationTimeout", "the device didn't answer in time"},
        {"org.bluez.Error.Rejected", "it was refused"},
        {"org.bluez.Error.Canceled", "it was cancelled"},
        {"org.freedesktop.DBus.Error.ServiceUnknown", "the Bluetooth service (BlueZ) isn't running"},
        {"org.freedesktop.DBus.Error.NameHasNoOwner", "the Bluetooth service (BlueZ) isn't running"},
        {"org.freedesktop.DBus.Error.NoReply", "the Bluetooth service didn't answer in time"},
        {"org.freedesktop.DBus.Error.Timeout", "the Bluetooth service didn't answer in time"},
        {"org.freedesktop.DBus.Error.TimedOut", "the Bluetooth service didn't answer in time"},
        {"org.freedesktop.DBus.Error.UnknownObject", "the system no longer knows this device"},
        {"org.freedesktop.DBus.Error.UnknownMethod", "this version of the Bluetooth service can't do that"},
        {"org.freedesktop.DBus.Error.AccessDenied", "this account isn't allowed to do that"},
        {"org.freedesktop.DBus.Error.Disconnected", "the connection to the system bus was lost"},
    };
    if (const auto it = reasons.constFind(errorName); it != reasons.constEnd()) return *it;
    if (Platform::isInternalBusError(errorName, {}))
        return "the Bluetooth service failed with an internal error";
    // Takes what follows the last dot, so org.example.Error.Busy gives “the system's reason:
    // Busy”; a name without dots is used whole.
    return "the system's reason: " + errorName.section('.', -1);
}

// A missing address is answered before perform() returns, so a caller must be ready for its
// completion to run inside the call. A failed lookup, an address BlueZ doesn't know and the
// action's own outcome are reported later, from callbacks.
void perform(Action action, const BTDevice& device, Completion completion) {
    if (!usageDescriptionPresent()) return completion({false, kAccessMessage});
    // Copied, since device is a reference that may be gone when the callbacks run.
    const QString name = device.name;
    if (device.address.isEmpty()) return completion({false, noAddress(name)});
    locate(device.address, [action, name, completion](const Located& at) {
        if (!at.error.isEmpty()) return completion(resultOf(action, name, at.error));
        if (at.device.isEmpty()) return completion({false, noAddress(name)});
        QDBusMessage call;
        if (action == Action::forget) {
            // RemoveDevice belongs to the adapter and takes the device's path as its argument,
            // while Connect and Disconnect are called on the device object. The adapter must be
            // the one that owns the device, which is why locate() reads the device's Adapter
            // property.
            call =
                QDBusMessage::createMethodCall("org.bluez", at.adapter, "org.bluez.Adapter1", "RemoveDevice");
            call << QVariant::fromValue(QDBusObjectPath(at.device));
        } else {
            call = QDBusMessage::createMethodCall("org.bluez", at.device, "org.bluez.Device1",
                                                  action == Action::connect ? "Connect" : "Disconnect");
        }
        send(call,
             [action, name, completion](const QString& error) { completion(resultOf(action, name, error)); });
    });
}

// Acts on the first adapter in BlueZ's tree; with two controllers the other one isn't touched.
void setPower(bool on, Completion completion) {
    if (!usageDescriptionPresent()) return completion({false, kAccessMessage});
    const QString word = on ? "on" : "off";
    locate({}, [on, word, completion](const Located& at) {
        // Left open after the parenthesis, so that each failure below adds its own clause and
        // closes it.
        const QString refused = "The system wouldn't turn Bluetooth " + word + " (";
        if (!at.error.isEmpty()) return completion({false, refused + describe(at.error) + ")."});
        if (at.adapter.isEmpty()) return completion({false, refused + "no Bluetooth controller was found)."});
        QDBusMessage call =
            QDBusMessage::createMethodCall("org.bluez", at.adapter, "org.freedesktop.DBus.Properties", "Set");
        // Properties.Set takes a variant as its third argument, so the bool is wrapped in
        // QDBusVariant. Sent bare, it would make the signature ssb, not ssv.
        call << QString("org.bluez.Adapter1") << QString("Powered") << QVariant::fromValue(QDBusVariant(on));
        send(call, [word, refused, completion](const QString& error) {
            if (error.isEmpty())
                return completion({true, "Asked the system to turn Bluetooth " + word + "."});
            completion({false, refused + describe(error) + ")."});
        });
    });
}

// Works from the devices and controller passed in and doesn't ask BlueZ again, so it shows what
// the caller last read. The battery history and the devices' own alert levels are looked up here.
QString debugDump(const QList<BTDevice>& devices, const BTController& c, bool adapterPresent) {
    QString out;
    QTextStream s(&out);
    const QString present = adapterPresent ? "present" : "MISSING";
    s << "\n── Bluetooth capability dump " << QString(31, QChar(0x2500)) << "\n";
    s << "usage description (no per-app permission here): "
      << (usageDescriptionPresent() ? "present" : "MISSING") << "\n";
    s << "Bluetooth actions available: " << yesNo(usageDescriptionPresent())
      << "  (-btAssume: " << yesNo(assumeForScreenshots()) << ")\n";
    s << "power switch (org.bluez.Adapter1 Powered): "
      << (adapterPresent ? "found on the adapter" : "MISSING") << "\n";
    s << "pairing removal (org.bluez.Adapter1.RemoveDevice): " << present << "\n";
    s << "pairing (org.bluez.Device1.Pair with our Agent1): " << present << "\n";
    s << "controller: on=" << trueFalse(c.on) << " discoverable=" << trueFalse(c.discoverable)
      << " chipset=" << c.chipset << " firmware=" << c.firmware << " transport=" << c.transport
      << " address=" << BTAddress::mask(c.address) << " vendor=" << c.vendor << "\n";
    int connected = 0;
    for (const BTDevice& d : devices)
        connected += d.connected ? 1 : 0;
    s << "devices: " << devices.size() << " (" << connected << " connected)\n";
    for (const BTDevice& d : devices) {
        QStringList bats;
        for (const BTBattery& b : d.batteries)
            bats << b.label + " " + QString::number(b.level) + "%";
        QString vendor = "—";
        // No ID leaves the dash, an empty ID prints as it is, and another ID is looked up by its
        // key and printed raw when the table has no entry.
        if (d.vendorID)
            vendor = d.vendorID->isEmpty()
                         ? *d.vendorID
                         : BTVendors::table().value(BTVendors::key(*d.vendorID), *d.vendorID);
        s << "  · " << d.name << " | " << d.typeText() << " | "
          << (d.connected ? "connected" : "not connected") << " | " << BTAddress::mask(d.address)
          << " | batteries: " << (bats.isEmpty() ? "none" : bats.join(", "))
          << " | rssi: " << (d.rssi ? QString::number(*d.rssi) + " dBm" : QString("—"))
          << " | vendor: " << vendor << " | product: " << d.productID.value_or("—")
          << " | firmware: " << d.firmware.value_or("—") << "\n";
        const int own = BluetoothThresholds::level(d.id());
        if (own >= 1) s << "      low-battery level set for this device: " << own << "%\n";
    }
    BluetoothBatteryLog& log = BluetoothBatteryLog::shared();
    QDateTime oldest;
    // Compares just the first point of each series, so it relies on points being in date order.
    // With no points at all, oldest stays invalid and prints as a dash.
    for (const auto& points : log.series())
        if (!points.isEmpty() && (!oldest.isValid() || points.first().date < oldest))
            oldest = points.first().date;
    s << "battery log: " << log.series().size() << " series in " << log.path() << ", oldest sample "
      << (oldest.isValid() ? Fmt::ago(oldest) : QString("—")) << "\n";
    for (const BTDevice& d : devices)
        s << "  · history for " << d.name << ": " << log.labels(d.id()).join(", ") << "\n";
    s << "No action was performed by this dump — it only reads.\n";
    s << QString(60, QChar(0x2500)) << "\n";
    s.flush();
    std::fputs(out.toUtf8().constData(), stdout);
    std::fputs("\n", stdout);
    // Flushed so the dump shows at once even when stdout is a pipe or file, where output is held
    // back in blocks.
    std::fflush(stdout);
    return out;
}

} // namespace BluetoothControl
