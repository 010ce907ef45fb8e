/*
 * Gathers the Bluetooth controller and its devices into one BluetoothReading. On a live system,
 * read asks BlueZ for its managed objects over D-Bus, decode unpacks the reply, and fromBlueZ
 * picks one adapter with its devices. mergePowerSupplies then fills in charge levels from sysfs
 * before the list is sorted. fromProfile and mergeRegistry build the same types from a JSON report
 * and an XML property list passed in as bytes. When no adapter or service can be read, the result
 * comes from fallback and carries the reason.
 */
#include "Core/Bluetooth/BluetoothReader.h"

#include "Platform/Desktop/BusCall.h"
#include "Platform/Kernel/Roots.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>

namespace BluetoothReader {
namespace {

const QString kAdapter = "org.bluez.Adapter1";
const QString kDevice = "org.bluez.Device1";
const QString kBattery = "org.bluez.Battery1";

// An empty root means the platform's own sysfs; a caller can name another folder tree to read
// instead.
QString sysRootOr(const QString& root) {
    return root.isEmpty() ? Platform::sysRoot() : root;
}

// The words of the minor device classes, from the Class of Device bits.
QString typeFromClass(uint cls) {
    // The major class sits in bits 8 to 12 and the minor class in bits 2 to 7. For 0x240404 that
    // gives major 4 and minor 1, a "Headset". An empty result lets fromBlueZ try its next source.
    const uint major = (cls >> 8) & 0x1f;
    const uint minor = (cls >> 2) & 0x3f;
    switch (major) {
    case 0x01:
        return minor == 3 ? "Laptop" : QString();
    case 0x02:
        return "Phone";
    case 0x04:
        switch (minor) {
        case 1:
        case 2:
            return "Headset";
        case 5:
            return "Speaker";
        case 6:
            return "Headphones";
        default:
            return {};
        }
    case 0x05: {
        // Peripherals split the minor class again: the low four bits name joysticks and gamepads
        // and are checked first, the upper two tell keyboard from mouse. For 0x002580 the minor
        // class is 0x20, so low is 0 and kind is 2, a "Mouse". Kind 3 has both bits set and counts
        // as a keyboard.
        const uint low = minor & 0x0f;
        if (low == 1) return "Joystick";
        if (low == 2) return "Gamepad";
        const uint kind = (minor >> 4) & 0x3;
        if (kind == 1 || kind == 3) return "Keyboard";
        if (kind == 2) return "Mouse";
        return {};
    }
    case 0x07:
        return minor == 1 ? "Watch" : QString();
    default:
        return {};
    }
}

// Only exact values are known. 0x03c0, for one, gives an empty text, and fromBlueZ goes on to the
// icon.
QString typeFromAppearance(uint a) {
    switch (a) {
    case 0x0040:
        return "Phone";
    case 0x0083:
        return "Laptop";
    case 0x00c0:
    case 0x00c1:
    case 0x00c2:
        return "Watch";
    case 0x03c1:
        return "Keyboard";
    case 0x03c2:
        return "Mouse";
    case 0x03c3:
        return "Joystick";
    case 0x03c4:
        return "Gamepad";
    case 0x0841:
        return "Speaker";
    case 0x0941:
    case 0x0943:
        return "Headphones";
    case 0x0942:
        return "Headset";
    default:
        return {};
    }
}

QString typeFromIcon(const QString& icon) {
    static const QMap<QString, QString> m = {{"audio-headphones", "Headphones"}, {"audio-headset", "Headset"},
                                             {"input-keyboard", "Keyboard"},     {"input-mouse", "Mouse"},
                                             {"input-gaming", "Gamepad"},        {"phone", "Phone"}};
    return m.value(icon);
}

// "usb:v05ACp0265d0100" → vendor "0x05AC", product "0x0265", version "0x0100".
void applyModalias(BTDevice& d, const QString& modalias) {
    static const QRegularExpression re("v([0-9A-Fa-f]{4})p([0-9A-Fa-f]{4})d([0-9A-Fa-f]{4})");
    const auto m = re.match(modalias);
    // Without a match the three fields stay unset, so the page leaves out their rows. The pattern
    // is not tied to the start of the text, so the bus prefix doesn't matter.
    if (!m.hasMatch()) return;
    d.vendorID = "0x" + m.captured(1).toUpper();
    d.productID = "0x" + m.captured(2).toUpper();
    d.firmware = "0x" + m.captured(3).toUpper();
}

// The controller's hardware as the kernel names it: vendor and product of the USB device it
// sits on, the bus, and the driver when there is no product name.
void applySysfs(BTController& c, const QString& hci, const QString& root) {
    const QString dev = root + "/class/bluetooth/" + hci + "/device";
    if (!QFileInfo::exists(dev)) return;
    // The sysfs entry is a link; resolving it gives the real folder, whose parent can then be
    // searched too.
    const QString real = QFileInfo(dev).canonicalFilePath();
    // The bus name is the last part of the link's target: a subsystem link to /sys/bus/usb gives
    // "usb". A missing link resolves to an empty path and leaves the transport empty.
    c.transport = QFileInfo(QFileInfo(dev + "/subsystem").canonicalFilePath()).fileName();
    // A USB interface keeps its device's identity one folder up.
    for (const QString& at : {real, QFileInfo(real).path()}) {
        const QString vendor = Platform::readLine(at + "/idVendor");
        // The first folder with a value wins, so the device's own entry goes before that of its
        // parent.
        if (!vendor.isEmpty() && c.vendor.isEmpty()) c.vendor = "0x" + vendor;
        const QString product = Platform::readLine(at + "/product");
        if (!product.isEmpty() && c.chipset.isEmpty()) c.chipset = product;
    }
    if (c.chipset.isEmpty()) c.chipset = QFileInfo(QFileInfo(dev + "/driver").canonicalFilePath()).fileName();
}

} // namespace

// Unpacks a map from object path to a map from interface name to properties. The argument is a
// stream read strictly in order: each begin needs its matching end, and within an entry the key
// comes before the value.
ManagedObjects decode(const QDBusArgument& arg) {
    ManagedObjects out;
    arg.beginMap();
    while (!arg.atEnd()) {
        QDBusObjectPath path;
        QMap<QString, QVariantMap> ifaces;
        arg.beginMapEntry();
        arg >> path;
        arg.beginMap();
        while (!arg.atEnd()) {
            QString name;
            QVariantMap props;
            arg.beginMapEntry();
            arg >> name >> props;
            arg.endMapEntry();
            ifaces.insert(name, props);
        }
        arg.endMap();
        arg.endMapEntry();
        out.insert(path.path(), ifaces);
    }
    arg.endMap();
    return out;
}

namespace {

// A missing key and a value that is not text both give an empty string; optionalText keeps them
// apart from a text that is present but empty.
QString text(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}
std::optional<QString> optionalText(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isString()) return std::nullopt;
    return v.toString();
}

// The property list's array of dictionaries, with integers and texts; anything else unread.
std::optional<QList<QVariantMap>> plistDictionaries(const QByteArray& bytes) {
    // Reads the XML as a stream, with depth telling where it stands: 0 between dictionaries, 1
    // directly inside one, and higher inside a value of another kind, which is skipped whole. A
    // list nested in a dictionary raises depth to 2, its numbers go to 3 and back, and nothing is
    // stored until depth is 1 again.
    QXmlStreamReader x(bytes);
    QList<QVariantMap> out;
    bool inArray = false;
    int depth = 0; // nesting below the top array
    QVariantMap current;
    QString key;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const auto n = x.name();
            if (!inArray) {
                if (n == QLatin1String("plist")) continue;
                // Anything but an array at the top, or anything but dictionaries in it, rejects
                // the whole input.
                if (n != QLatin1String("array")) return std::nullopt;
                inArray = true;
                continue;
            }
            if (depth == 0) {
                if (n != QLatin1String("dict")) return std::nullopt;
                current.clear();
                depth = 1;
                continue;
            }
            if (depth == 1 && n == QLatin1String("key")) {
                // readElementText also consumes the closing tag, so keys, integers and strings
                // leave depth untouched. The key is kept for the value element that follows it.
                key = x.readElementText();
                continue;
            }
            if (depth == 1 && n == QLatin1String("integer")) {
                bool ok = false;
                const qlonglong v = x.readElementText().trimmed().toLongLong(&ok);
                // A number that doesn't parse is left out, and the rest of its dictionary is still
                // read.
                if (ok) current.insert(key, v);
                continue;
            }
            if (depth == 1 && n == QLatin1String("string")) {
                current.insert(key, x.readElementText());
                continue;
            }
            ++depth;
        } else if (x.isEndElement()) {
            if (!inArray) continue;
            if (depth == 1) {
                out.append(current);
                depth = 0;
            } else if (depth > 1) {
                --depth;
            }
        }
    }
    // A parse error, such as input cut off halfway, discards even the dictionaries already
    // collected, so callers never work with a partial list.
    if (x.hasError() || !inArray) return std::nullopt;
    return out;
}

// A charge level as a device reports it, or none when it lies outside 0 … 100: devices report
// 255 (and other bytes) for "not known".
std::optional<int> chargeLevel(double reported) {
    // Written as a negation so that NaN, which fails both comparisons, is refused as well.
    // Fractions are cut off: 87.9 becomes 87.
    if (!(reported >= 0 && reported <= 100)) return std::nullopt;
    return int(reported);
}
QList<BTBattery> mainBattery(std::optional<int> level) {
    if (!level) return {};
    return {{"Battery", *level}};
}

// Merges one charge report into the list. The address is tried first, ignoring case, when the
// caller asks for it; if that finds nothing, an equal name counts as the same device. Without
// either match a new connected device is appended.
void addOrUpdate(QList<BTDevice>& devices, const QString& name, const QString& address,
                 std::optional<int> level, bool matchAddress) {
    auto it = devices.end();
    if (matchAddress && !address.isEmpty())
        it = std::find_if(devices.begin(), devices.end(), [&](const BTDevice& d) {
            return d.address.compare(address, Qt::CaseInsensitive) == 0;
        });
    if (it == devices.end())
        it = std::find_if(devices.begin(), devices.end(), [&](const BTDevice& d) { return d.name == name; });
    if (it != devices.end()) {
        // A level already known is kept: a device read at 80% stays there when a power supply
        // reports 78%. A report without a usable level still marks the device connected.
        if (it->batteries.isEmpty()) it->batteries = mainBattery(level);
        it->connected = true;
        return;
    }
    BTDevice d;
    d.name = name;
    d.address = address;
    // The name stands in for the type, as these sources report no device class.
    d.type = name;
    d.connected = true;
    d.batteries = mainBattery(level);
    devices.append(d);
}

} // namespace

// Only the reason is filled in; the other fields keep their defaults.
BluetoothReading fallback(BluetoothReading::Failure why) {
    BluetoothReading r;
    r.failure = why;
    return r;
}

void sortDevices(QList<BTDevice>& devices) {
    // Connected devices come first, then names in plain character order, so capitals go before
    // small letters: "Zeta" precedes "alpha". Devices equal in both keep their order.
    std::stable_sort(devices.begin(), devices.end(), [](const BTDevice& a, const BTDevice& b) {
        if (a.connected != b.connected) return a.connected;
        return a.name < b.name;
    });
}

BluetoothReading fromBlueZ(const ManagedObjects& objects, const QString& sysfsRoot) {
    QString adapterPath;
    // With several controllers the first one in the map's order is used, and the devices of the
    // others are left out below.
    for (auto it = objects.begin(); it != objects.end(); ++it)
        if (it->contains(kAdapter)) {
            adapterPath = it.key();
            break;
        }
    if (adapterPath.isEmpty()) return fallback(BluetoothReading::Failure::noController);

    BluetoothReading r;
    r.measured = true;
    const QVariantMap a = objects[adapterPath][kAdapter];
    r.controller.on = a.value("Powered").toBool();
    r.controller.discoverable = a.value("Discoverable").toBool();
    r.controller.address = a.value("Address").toString();
    const QString root = sysRootOr(sysfsRoot);
    // The last part of the object path is the kernel's name for the controller: /org/bluez/hci0
    // gives "hci0", which is also its folder under class/bluetooth.
    applySysfs(r.controller, adapterPath.section('/', -1), root);
    r.on = r.controller.on;

    for (auto it = objects.begin(); it != objects.end(); ++it) {
        const QVariantMap p = it->value(kDevice);
        // Objects without the device interface give an empty map and are skipped here, the adapter
        // itself among them.
        if (p.isEmpty() || p.value("Adapter").value<QDBusObjectPath>().path() != adapterPath) continue;
        // BlueZ also lists devices it has merely seen during a scan; one that is neither paired
        // nor connected doesn't belong on the page.
        if (!p.value("Paired").toBool() && !p.value("Connected").toBool()) continue;
        BTDevice d;
        d.name = p.value("Alias").toString();
        if (d.name.isEmpty()) d.name = p.value("Name").toString();
        d.address = p.value("Address").toString();
        d.connected = p.value("Connected").toBool();
        // A missing signal strength stays unset, because converting the absent value would give 0,
        // which looks like a real reading.
        if (p.contains("RSSI")) d.rssi = p.value("RSSI").toInt();
        // Three sources are tried in turn, each only if the one before gave nothing. A missing
        // property converts to 0 or an empty text, which none of the three functions recognises,
        // so the next is tried.
        d.type = typeFromClass(p.value("Class").toUInt());
        if (d.type.isEmpty()) d.type = typeFromAppearance(p.value("Appearance").toUInt());
        if (d.type.isEmpty()) d.type = typeFromIcon(p.value("Icon").toString());
        applyModalias(d, p.value("Modalias").toString());
        const QVariantMap bat = it->value(kBattery);
        if (bat.contains("Percentage"))
            d.batteries = mainBattery(chargeLevel(bat.value("Percentage").toDouble()));
        r.devices.append(d);
    }
    // Merging may append devices or mark them connected, so the sort has to come after it.
    mergePowerSupplies(r.devices, root);
    sortDevices(r.devices);
    return r;
}

void mergePowerSupplies(QList<BTDevice>& devices, const QString& sysfsRoot) {
    static const QRegularExpression addressRe("([0-9a-fA-F]{2}(:[0-9a-fA-F]{2}){5})");
    const QString base = sysRootOr(sysfsRoot) + "/class/power_supply";
    // The fixed name order matters when two supplies match one device: the first with a usable
    // level sets the battery, and the later one doesn't replace it.
    const QStringList names = QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& n : names) {
        const QString dir = base + "/" + n;
        // This scope marks the battery of an attached device; supplies that power the computer
        // itself are passed over.
        if (Platform::readLine(dir + "/scope") != "Device") continue;
        double capacity = 0;
        if (!Platform::readNumber(dir + "/capacity", &capacity)) continue;
        const QString model = Platform::readLine(dir + "/model_name");
        // The address is taken from the folder name when six hex pairs joined by colons appear in
        // it, and turned to capitals. Without a match it is empty, and the model name alone has to
        // identify the device.
        const QString address = addressRe.match(n).captured(1).toUpper();
        if (model.isEmpty() && address.isEmpty()) continue;
        // A supply without a model name is listed under its address, so an appended device always
        // has a name.
        addOrUpdate(devices, model.isEmpty() ? address : model, address, chargeLevel(capacity), true);
    }
}

BluetoothReading fromProfile(const QByteArray& json) {
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    const QJsonArray top = doc.object().value("SPBluetoothDataType").toArray();
    // Input that isn't a JSON object, or lacks a filled array with an object in front, counts as
    // no service rather than as a computer without devices.
    if (!doc.isObject() || top.isEmpty() || !top.first().isObject())
        return fallback(BluetoothReading::Failure::noService);
    const QJsonObject bt = top.first().toObject();

    BluetoothReading r;
    r.measured = true;
    const QJsonValue cpv = bt.value("controller_properties");
    if (cpv.isObject()) {
        const QJsonObject cp = cpv.toObject();
        const QJsonValue state = cp.value("controller_state");
        // A controller section without a state text counts as switched on; otherwise the text has
        // to contain "on".
        r.controller.on = state.isString() ? state.toString().contains("on") : true;
        r.controller.discoverable = text(cp, "controller_discoverable").contains("on");
        r.controller.address = text(cp, "controller_address");
        r.controller.chipset = text(cp, "controller_chipset");
        r.controller.firmware = text(cp, "controller_firmwareVersion");
        r.controller.transport = text(cp, "controller_transport");
        r.controller.vendor = text(cp, "controller_vendorID");
    }
    r.on = r.controller.on;

    // The report keeps connected and other devices in two lists, so the connected flag comes from
    // the list's name. Connected ones are added first, and sortDevices isn't called here.
    for (const auto& [list, connected] :
         {std::pair{"device_connected", true}, {"device_not_connected", false}}) {
        for (const QJsonValue& element : bt.value(QLatin1String(list)).toArray()) {
            const QJsonObject entries = element.toObject();
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                if (!it->isObject()) continue;
                const QJsonObject p = it->toObject();
                BTDevice d;
                // Within each entry the device's name is the key and its properties are the value.
                d.name = it.key();
                d.address = text(p, "device_address");
                d.type = text(p, "device_minorType");
                d.connected = connected;
                for (auto m = p.begin(); m != p.end(); ++m) {
                    if (!m.key().contains("batteryLevel")) continue;
                    QString value = m->isString() ? m->toString() : QString();
                    value.remove('%');
                    QString label = m.key();
                    // What remains of the key is the label: "device_batteryLevelLeft" becomes
                    // "Left", while an empty rest or "Main" becomes "Battery". A value of "85%"
                    // has lost its sign above and is read as 85.
                    label.remove("device_batteryLevel");
                    if (label.isEmpty() || label == "Main") label = "Battery";
                    if (const auto level = chargeLevel(value.toInt())) d.batteries.append({label, *level});
                }
                std::stable_sort(d.batteries.begin(), d.batteries.end(),
                                 [](const BTBattery& a, const BTBattery& b) { return a.label < b.label; });
                bool ok = false;
                const int rssi = text(p, "device_rssi").toInt(&ok);
                // Set only when the text is a whole number, so a missing signal isn't mistaken for
                // 0.
                if (ok) d.rssi = rssi;
                d.vendorID = optionalText(p, "device_vendorID");
                d.productID = optionalText(p, "device_productID");
                d.firmware = optionalText(p, "device_firmwareVersion");
                r.devices.append(d);
            }
        }
    }
    return r;
}

void mergeRegistry(QList<BTDevice>& devices, const QByteArray& plist) {
    const auto dicts = plistDictionaries(plist);
    // An unreadable list leaves the devices as they were.
    if (!dicts) return;
    for (const QVariantMap& d : *dicts) {
        const QVariant percent = d.value("BatteryPercent");
        const QVariant product = d.value("Product");
        // The types are checked strictly: plistDictionaries stores integers as long long, so a
        // percentage written as text is skipped, as is an entry without a product name.
        if (d.isEmpty() || percent.typeId() != QMetaType::LongLong || product.typeId() != QMetaType::QString)
            continue;
        const QVariant address = d.value("DeviceAddress");
        // Matching goes by name alone here; the address is only used when the device is new to the
        // list.
        addOrUpdate(devices, product.toString(),
                    address.typeId() == QMetaType::QString ? address.toString() : QString(),
                    chargeLevel(double(percent.toLongLong())), false);
    }
}

BluetoothReading read() {
    return read(Options{});
}

// Waits for the bus to answer, for as long as timeoutMs allows, so it belongs off the main thread.
// No bus, an error, a timeout and a reply without content all come back as the same failure,
// noService.
BluetoothReading read(const Options& o) {
    QDBusConnection bus = o.busAddress.isEmpty()
                              ? QDBusConnection::systemBus()
                              : QDBusConnection::connectToBus(o.busAddress, "rurodida-bt-reader");
    if (!bus.isConnected()) return fallback(BluetoothReading::Failure::noService);
    // A single call returns the adapters, devices and batteries together, so they all describe the
    // same moment.
    QDBusMessage call = QDBusMessage::createMethodCall("org.bluez", "/", "org.freedesktop.DBus.ObjectManager",
                                                       "GetManagedObjects");
    const QDBusMessage reply = Platform::callUntilQuit(bus, call, o.timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return fallback(BluetoothReading::Failure::noService);
    const ManagedObjects objects = decode(reply.arguments().first().value<QDBusArgument>());
    return fromBlueZ(objects, o.sysfsRoot);
}

} // namespace BluetoothReader
