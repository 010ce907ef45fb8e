/*
 * Scans for nearby devices and pairs with one of them through BlueZ, emitting changed() as the
 * list, status or prompt moves. startScan() reads the object tree, starts discovery and arms a
 * timer; signals fill m_known, and add() copies what is heard during the scan into m_found. pair()
 * takes an entry from m_found, and BlueZ's questions come back through the agent into
 * handleAgentCall(), to be settled there or by reply() or cancelPairing(). Two counters,
 * m_scanGeneration and m_pairGeneration, mark late replies: a callback carries on with its scan or
 * pairing only while the number it captured is current.
 */
#include "Core/Bluetooth/BluetoothDiscovery.h"
#include "Core/Base/Fmt.h"

#include "Core/Bluetooth/BTDevice.h"
#include "Core/Bluetooth/BluetoothControl.h"
#include "Core/Bluetooth/BluetoothReader.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QPointer>
#include <QTimer>
#include <QUuid>
#include <algorithm>

namespace {
const QString kService = "org.bluez";
const QString kDeviceIface = "org.bluez.Device1";

QString reason(const QString& error) {
    return BluetoothControl::describe(error);
}
} // namespace

// Our Agent1 object. BlueZ may call it from the bus thread; every call is handed to the
// discovery on the main thread, which replies when it has an answer.
class BluetoothAgent : public QDBusVirtualObject {
public:
    explicit BluetoothAgent(BluetoothDiscovery* owner) : m_owner(owner) {}
    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection&) override {
        // The call waits in the main thread's queue, so the lambda holds a guarded pointer and a
        // copy of the message, from which the reply is built later.
        QPointer<BluetoothDiscovery> owner = m_owner;
        QMetaObject::invokeMethod(
            m_owner,
            [owner, message] {
                if (owner) owner->handleAgentCall(message);
            },
            Qt::QueuedConnection);
        // True tells Qt that the call is taken care of, so it sends no error of its own; the
        // answer follows from the main thread.
        return true;
    }

private:
    BluetoothDiscovery* m_owner;
};

// Rows are tried in order, and the first word found anywhere in the lower-cased name wins. “iPad
// Keyboard” gives keyboard, because that row comes before the one for ipad.
QString BluetoothDiscovery::Found::symbol() const {
    const QString n = name.toLower();
    const QList<std::pair<QStringList, QString>> table = {{{"airpods", "headphone", "beats"}, "airpodspro"},
                                                          {{"mouse"}, "magicmouse"},
                                                          {{"keyboard"}, "keyboard"},
                                                          {{"trackpad"}, "rectangle.and.hand.point.up.left"},
                                                          {{"iphone"}, "iphone"},
                                                          {{"ipad"}, "ipad"},
                                                          {{"watch"}, "applewatch"},
                                                          {{"controller", "dualsense"}, "gamecontroller"},
                                                          {{"speaker", "homepod"}, "hifispeaker"}};
    for (const auto& [words, symbol] : table)
        for (const QString& w : words)
            if (n.contains(w)) return symbol;
    return "dot.radiowaves.left.and.right";
}

BluetoothDiscovery::BluetoothDiscovery(QObject* parent) : BluetoothDiscovery(Options{}, parent) {}

BluetoothDiscovery::BluetoothDiscovery(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_timer(new QTimer(this)),
      m_agent(std::make_unique<BluetoothAgent>(this)) {
    m_timer->setSingleShot(true);
    // The time limit ends the scan through scanEnded(), which reports how many devices were found;
    // stopScan() would say “Scan stopped.” instead.
    connect(m_timer, &QTimer::timeout, this, [this] {
        if (!m_scanning) return;
        QDBusMessage stop =
            QDBusMessage::createMethodCall(kService, m_adapter, "org.bluez.Adapter1", "StopDiscovery");
        connection().asyncCall(stop);
        scanEnded();
    });
}

BluetoothDiscovery::~BluetoothDiscovery() {
    // The scan and the pairing are ended first, then the agent object is taken off the bus before
    // m_agent is freed.
    stopScan();
    cancelPairing();
    unregisterAgent();
}

QDBusConnection BluetoothDiscovery::connection() const {
    if (m_options.busAddress.isEmpty()) return QDBusConnection::systemBus();
    return QDBusConnection::connectToBus(m_options.busAddress, "rurodida-bt-discovery");
}

bool BluetoothDiscovery::permitted() const {
    return m_options.permitted ? m_options.permitted() : BluetoothControl::usageDescriptionPresent();
}

void BluetoothDiscovery::setStatus(const QString& status) {
    m_status = status;
    emit changed();
}

// The id is the full address, the value pair() searches by; the detail text uses the masked form.
QVariantList BluetoothDiscovery::foundList() const {
    QVariantList out;
    for (const Found& f : m_found) {
        QString detail = BTAddress::mask(f.address);
        if (f.rssi) detail += " · " + QString::number(*f.rssi) + " dBm";
        out.append(QVariantMap{{"id", f.address},
                               {"name", f.name},
                               {"address", f.address},
                               {"paired", f.paired},
                               {"symbol", f.symbol()},
                               {"detail", detail}});
    }
    return out;
}

QVariantMap BluetoothDiscovery::promptMap() const {
    if (!m_prompt) return {};
    // The digits are padded with zeros to six places, so 1234 becomes 001234 and can be compared
    // with the number on the other screen.
    return {{"id", m_prompt->id},
            {"value", m_prompt->value},
            {"digits", QString("%1").arg(m_prompt->value, 6, 10, QChar('0'))},
            {"deviceName", m_prompt->deviceName}};
}

void BluetoothDiscovery::registerAgent() {
    if (m_agentRegistered) return;
    QDBusConnection bus = connection();
    // The object goes on the bus before BlueZ is told of it, so a call can't arrive at an empty
    // path. If the path can't be taken, the flag stays false and a later call tries again.
    if (!bus.registerVirtualObject(kAgentPath, m_agent.get())) return;
    m_agentRegistered = true;
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, "/org/bluez", "org.bluez.AgentManager1", "RegisterAgent");
    // DisplayYesNo tells BlueZ that this side can show a number and take a yes or no, which is
    // what RequestConfirmation needs.
    call << QVariant::fromValue(QDBusObjectPath(kAgentPath)) << QString("DisplayYesNo");
    bus.asyncCall(call);
}

void BluetoothDiscovery::unregisterAgent() {
    if (!m_agentRegistered) return;
    QDBusConnection bus = connection();
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, "/org/bluez", "org.bluez.AgentManager1", "UnregisterAgent");
    call << QVariant::fromValue(QDBusObjectPath(kAgentPath));
    bus.asyncCall(call);
    bus.unregisterObject(kAgentPath);
    m_agentRegistered = false;
}

void BluetoothDiscovery::startScan() {
    if (!permitted()) return setStatus(BluetoothControl::kAccessMessage);
    if (m_scanning) return;
    m_found.clear();
    m_scanning = true;
    // Both callbacks below compare this number. m_scanning alone wouldn't do: start, stop and
    // start again give 1, 2 and 3 with the flag true once more, and a late reply for scan 1 would
    // act in scan 3.
    const quint64 generation = ++m_scanGeneration;
    setStatus("Looking for nearby devices…");

    QDBusConnection bus = connection();
    // Subscribed before the tree is asked for, so a device that appears in between isn't missed.
    // The subscription outlasts the scan; add() ignores what arrives afterwards.
    if (!m_subscribed) {
        bus.connect(kService, "/", "org.freedesktop.DBus.ObjectManager", "InterfacesAdded", this,
                    SLOT(onInterfacesAdded(QDBusMessage)));
        bus.connect(kService, {}, "org.freedesktop.DBus.Properties", "PropertiesChanged", this,
                    SLOT(onPropertiesChanged(QDBusMessage)));
        m_subscribed = true;
    }
    QDBusMessage tree = QDBusMessage::createMethodCall(kService, "/", "org.freedesktop.DBus.ObjectManager",
                                                       "GetManagedObjects");
    auto* w = new QDBusPendingCallWatcher(bus.asyncCall(tree, 10000), this);
    connect(w, &QDBusPendingCallWatcher::finished, this, [this, w, generation] {
        w->deleteLater();
        if (generation != m_scanGeneration || !m_scanning) return;
        const QDBusMessage reply = w->reply();
        m_adapter.clear();
        if (reply.type() == QDBusMessage::ReplyMessage) {
            const auto tree = BluetoothReader::decode(reply.arguments().value(0).value<QDBusArgument>());
            for (auto it = tree.begin(); it != tree.end(); ++it) {
                if (it->contains("org.bluez.Adapter1") && m_adapter.isEmpty()) m_adapter = it.key();
                // Devices BlueZ already knew are stored but not listed yet. They join the list
                // when a signal shows them again, and the stored Address and Name complete a
                // signal that carries only RSSI.
                if (it->contains(kDeviceIface)) m_known.insert(it.key(), it->value(kDeviceIface));
            }
        }
        // An error reply and a tree without an adapter both end here, since m_adapter was cleared
        // above.
        if (m_adapter.isEmpty()) {
            m_scanning = false;
            return setStatus("The system wouldn't start a Bluetooth scan.");
        }
        QDBusMessage start =
            QDBusMessage::createMethodCall(kService, m_adapter, "org.bluez.Adapter1", "StartDiscovery");
        auto* s = new QDBusPendingCallWatcher(connection().asyncCall(start, 10000), this);
        connect(s, &QDBusPendingCallWatcher::finished, this, [this, s, generation] {
            s->deleteLater();
            if (generation != m_scanGeneration || !m_scanning) return;
            const QDBusMessage r = s->reply();
            if (r.type() != QDBusMessage::ReplyMessage) {
                m_scanning = false;
                return setStatus("The system wouldn't start a Bluetooth scan (" + reason(r.errorName()) +
                                 ").");
            }
            // The limit counts from BlueZ's acceptance of StartDiscovery, so waiting for the two
            // replies doesn't shorten the scan.
            m_timer->start(m_options.scanMs);
        });
    });
}

void BluetoothDiscovery::stopScan() {
    m_timer->stop();
    ++m_scanGeneration;
    if (!m_scanning) return;
    m_scanning = false;
    if (!m_adapter.isEmpty()) {
        QDBusMessage stop =
            QDBusMessage::createMethodCall(kService, m_adapter, "org.bluez.Adapter1", "StopDiscovery");
        connection().asyncCall(stop);
    }
    setStatus("Scan stopped.");
}

void BluetoothDiscovery::scanEnded() {
    m_scanning = false;
    ++m_scanGeneration;
    if (m_found.isEmpty())
        return setStatus("No discoverable devices found. Put your device in pairing mode and scan again.");
    const int n = int(m_found.size());
    setStatus("Found " + Fmt::count(n, "device") + ".");
}

void BluetoothDiscovery::onInterfacesAdded(const QDBusMessage& m) {
    // A signal's sender is a unique bus name such as :1.12, so it is compared with the current
    // owner of org.bluez, not with that string itself.
    if (m.service() != connection().interface()->serviceOwner(kService).value()) return;
    const QString path = m.arguments().value(0).value<QDBusObjectPath>().path();
    QMap<QString, QVariantMap> ifaces;
    m.arguments().value(1).value<QDBusArgument>() >> ifaces;
    if (!ifaces.contains(kDeviceIface)) return;
    m_known.insert(path, ifaces.value(kDeviceIface));
    add(path, m_known.value(path));
}

void BluetoothDiscovery::onPropertiesChanged(const QDBusMessage& m) {
    if (m.arguments().value(0).toString() != kDeviceIface) return;
    QVariantMap changedProps;
    m.arguments().value(1).value<QDBusArgument>() >> changedProps;
    // The signal carries only the changed properties, so they are merged into the earlier ones. An
    // unseen path gets an entry with just these, and add() drops it if they hold no Address.
    QVariantMap& known = m_known[m.path()];
    for (auto it = changedProps.begin(); it != changedProps.end(); ++it)
        known.insert(it.key(), it.value());
    // Only a signal strength counts as a sighting; other changes update m_known and leave the list
    // alone.
    if (changedProps.contains("RSSI")) add(m.path(), known);
}

void BluetoothDiscovery::add(const QString& path, const QVariantMap& device) {
    if (!m_scanning) return;
    // With two controllers the same device can exist under each, so only the scanning adapter's
    // object is taken. While m_adapter is still empty, nothing is filtered.
    if (!m_adapter.isEmpty() && device.value("Adapter").value<QDBusObjectPath>().path() != m_adapter) return;
    const QString address = device.value("Address").toString();
    if (address.isEmpty()) return;
    Found f;
    f.address = address;
    f.name = device.value("Name").toString();
    if (f.name.isEmpty()) f.name = device.value("Alias").toString();
    if (f.name.isEmpty()) f.name = "Unnamed device";
    if (device.contains("RSSI")) f.rssi = device.value("RSSI").toInt();
    f.paired = device.value("Paired").toBool();
    f.path = path;
    // The address is the key: a device heard again replaces its row and isn't listed twice.
    auto it =
        std::find_if(m_found.begin(), m_found.end(), [&](const Found& e) { return e.address == address; });
    if (it != m_found.end())
        *it = f;
    else
        m_found.append(f);
    // Strongest signal first, a missing reading counting as -127: readings of -50, none and -70
    // come out as -50, -70, none. The stable sort keeps equal devices from swapping places at each
    // update.
    std::stable_sort(m_found.begin(), m_found.end(), [](const Found& a, const Found& b) {
        return a.rssi.value_or(-127) > b.rssi.value_or(-127);
    });
    emit changed();
}

QString BluetoothDiscovery::nameOr(const QString& fallback) const {
    return m_pairingName.isEmpty() ? fallback : m_pairingName;
}

void BluetoothDiscovery::pair(const QString& address) {
    if (!permitted()) return setStatus(BluetoothControl::kAccessMessage);
    auto it =
        std::find_if(m_found.begin(), m_found.end(), [&](const Found& e) { return e.address == address; });
    if (it == m_found.end()) return;
    // A copy, since stopScan() can emit changed(), and a listener that alters m_found would leave
    // the iterator dangling.
    const Found entry = *it;
    if (entry.path.isEmpty() || !m_known.contains(entry.path))
        return setStatus("The system didn't return " + entry.name +
                         ", so pairing can't start. Use the Bluetooth settings.");
    stopScan();
    m_pairingAddress = entry.address;
    m_pairingName = entry.name;
    m_pairingPath = entry.path;
    const quint64 generation = ++m_pairGeneration;
    setStatus("Pairing with " + entry.name + "…");
    QDBusMessage call = QDBusMessage::createMethodCall(kService, entry.path, kDeviceIface, "Pair");
    // Two minutes, where the scan calls get ten seconds, because Pair replies only once pairing
    // has ended, including the time the user takes to compare the numbers.
    auto* w = new QDBusPendingCallWatcher(connection().asyncCall(call, 120000), this);
    connect(w, &QDBusPendingCallWatcher::finished, this, [this, w, generation, path = entry.path] {
        w->deleteLater();
        const QDBusMessage r = w->reply();
        const bool ok = r.type() == QDBusMessage::ReplyMessage;
        if (generation != m_pairGeneration) {
            // Abandoned here (the panel closed), yet BlueZ finished it first: the user walked
            // away from it, so it is cancelled once more and never made trusted; the page still
            // lists whatever BlueZ now reports.
            if (ok) {
                connection().asyncCall(
                    QDBusMessage::createMethodCall(kService, path, kDeviceIface, "CancelPairing"));
                emit paired();
            }
            return;
        }
        finishPairing(ok ? QString() : r.errorName());
    });
}

void BluetoothDiscovery::trust(const QString& path) {
    // A trusted device may reconnect by itself, which input devices need after a restart.
    QDBusMessage trust =
        QDBusMessage::createMethodCall(kService, path, "org.freedesktop.DBus.Properties", "Set");
    trust << kDeviceIface << QString("Trusted") << QVariant::fromValue(QDBusVariant(true));
    connection().asyncCall(trust);
}

void BluetoothDiscovery::finishPairing(const QString& error) {
    // Path and name are copied before the members are cleared, as the status texts and trust()
    // need them. Clearing comes before setStatus(), so listeners don't see a prompt for a pairing
    // that is over.
    const QString path = m_pairingPath;
    const QString name = nameOr("the device");
    ++m_pairGeneration;
    m_prompt.reset();
    m_promptCall = {};
    m_pairingAddress.clear();
    m_pairingName.clear();
    m_pairingPath.clear();
    if (!error.isEmpty())
        return setStatus("Pairing with " + name + " didn't finish (" + reason(error) +
                         "). Make sure it's in pairing mode, or use the Bluetooth settings.");
    trust(path);
    // The list's row becomes "Paired" at once, without waiting for the next scan to see it.
    for (Found& f : m_found)
        if (f.path == path) f.paired = true;
    m_finishedName = name;
    setStatus(name + " is paired.");
    emit paired();
}

void BluetoothDiscovery::reply(const QString& promptId, bool accepted) {
    // The id must match the open prompt, so an answer to an earlier question or a second click
    // does nothing.
    if (!m_prompt || m_prompt->id != promptId) return;
    const QDBusMessage call = m_promptCall;
    m_prompt.reset();
    m_promptCall = {};
    QDBusConnection bus = connection();
    // Answers the RequestConfirmation call that handleAgentCall() left open.
    bus.send(accepted ? call.createReply()
                      : call.createErrorReply("org.bluez.Error.Rejected", "Refused by the user"));
    setStatus(accepted ? "Pairing…" : "Pairing cancelled.");
    // The prompt is already cleared, so cancelPairing() sends no second reply. It also makes the
    // pending Pair reply stale, so “Pairing cancelled.” isn't replaced by an error text.
    if (!accepted) cancelPairing();
}

void BluetoothDiscovery::dropPairing() {
    // Makes a Pair reply still on its way skip finishPairing(). Nothing is emitted here; the
    // callers do that.
    ++m_pairGeneration;
    m_pairingAddress.clear();
    m_pairingName.clear();
    m_pairingPath.clear();
}

void BluetoothDiscovery::cancelPairing() {
    // Has to come before dropPairing(), which clears the path.
    if (!m_pairingPath.isEmpty()) {
        QDBusMessage cancel =
            QDBusMessage::createMethodCall(kService, m_pairingPath, kDeviceIface, "CancelPairing");
        connection().asyncCall(cancel);
    }
    // BlueZ is still waiting for the answer to this call, so it gets one before the message is
    // dropped.
    if (m_prompt)
        connection().send(m_promptCall.createErrorReply("org.bluez.Error.Canceled", "Pairing abandoned"));
    m_prompt.reset();
    m_promptCall = {};
    dropPairing();
    emit changed();
}

// Each path answers the caller at once except RequestConfirmation, whose reply waits for the user.
// The result is false when the call is refused as foreign, not for the current pairing, or
// unknown.
bool BluetoothDiscovery::handleAgentCall(const QDBusMessage& m) {
    QDBusConnection bus = connection();
    const QString member = m.member();
    const bool fromBlueZ = m.service() == bus.interface()->serviceOwner(kService).value();
    const QString device = m.arguments().value(0).value<QDBusObjectPath>().path();
    const bool forOurs = !m_pairingPath.isEmpty() && device == m_pairingPath;
    const auto reject = [&] { bus.send(m.createErrorReply("org.bluez.Error.Rejected", "Not asked for")); };

    if (!fromBlueZ) return reject(), false;
    // Release and Cancel carry no device, so they are handled before the forOurs check, which
    // would refuse them.
    if (member == "Release") return bus.send(m.createReply()), true;
    if (member == "Cancel") {
        // Only the question is withdrawn; the pairing itself ends when Pair replies.
        if (m_prompt) {
            m_prompt.reset();
            m_promptCall = {};
            emit changed();
        }
        return bus.send(m.createReply()), true;
    }
    if (!forOurs) return reject(), false;
    if (member == "RequestConfirmation") {
        // Kept unanswered, because the reply must be built from this message later. The fresh id
        // below ties the user's answer to this question.
        m_promptCall = m;
        m_prompt = NumericPrompt{QUuid::createUuid().toString(QUuid::WithoutBraces),
                                 qint64(m.arguments().value(1).toUInt()), nameOr("your device")};
        setStatus("Check the number on both screens.");
        return true;
    }
    if (member == "RequestPinCode" || member == "RequestPasskey" || member == "DisplayPinCode" ||
        member == "DisplayPasskey") {
        // Read first, because dropPairing() clears the name. Dropping the pairing also keeps
        // Pair's error reply from overwriting the status set here.
        const QString name = nameOr("This device");
        reject();
        dropPairing();
        setStatus(name + " asks for a PIN code, which Rurodida doesn't handle. Pair it in the Bluetooth "
                         "settings instead.");
        return true;
    }
    // Granted without a prompt, but only for the device given to pair(), since other devices were
    // refused above.
    if (member == "RequestAuthorization" || member == "AuthorizeService")
        return bus.send(m.createReply()), true;
    // An unknown method still gets an answer, so BlueZ isn't left waiting for a timeout.
    reject();
    return false;
}
