/*
 * Reads the state of the wireless card, its current link, the networks around it and the saved
 * profiles, and deletes profiles on request. NetworkManager is asked over D-Bus; iw, /proc and
 * /sys add what it does not give, or stand in for it when it cannot list its devices.
 * defaultInterface chooses the route: a WLANDevice with an empty path makes powerOn, link and scan
 * work without NetworkManager. Reads block the calling thread within time-outs, while
 * removeProfiles works through callbacks. The slowly changing iw facts sit in a cache shared
 * between threads under a lock.
 */
#include "Platform/Desktop/WirelessClient.h"

#include "Platform/Desktop/BusCall.h"
#include "Platform/Desktop/BusErrors.h"
#include "Platform/Kernel/Quitting.h"
#include "Platform/Kernel/Roots.h"
#include "Platform/Tools/IwOutput.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <cmath>

using namespace Platform;

namespace {
const QString kService = QStringLiteral("org.freedesktop.NetworkManager");
const QString kManager = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kManagerIface = QStringLiteral("org.freedesktop.NetworkManager");
const QString kSettings = QStringLiteral("/org/freedesktop/NetworkManager/Settings");
const QString kDeviceIface = QStringLiteral("org.freedesktop.NetworkManager.Device");
const QString kWirelessIface = QStringLiteral("org.freedesktop.NetworkManager.Device.Wireless");
const QString kApIface = QStringLiteral("org.freedesktop.NetworkManager.AccessPoint");
const QString kConnectionIface = QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection");
constexpr int kDeviceTypeWiFi = 2;
constexpr uint kDeviceActivated = 100;
constexpr qint64 kSlowFactsMs = 30000;
// A polkit prompt may stay up for as long as the user takes to answer it.
constexpr int kDeleteTimeoutMs = 10 * 60 * 1000;

// NetworkManager's key-management flags of an access point.
constexpr unsigned kPrivacy = 0x1, kPsk = 0x100, k8021x = 0x200, kSae = 0x400, kOwe = 0x800, kOweTm = 0x1000,
                   kSuiteB = 0x2000;

using SettingsMap = QMap<QString, QVariantMap>;
// org.freedesktop.DBus.ObjectManager's answer: every object with each interface's properties.
using ManagedObjects = QMap<QDBusObjectPath, SettingsMap>;
// The object manager sits at this path, above NetworkManager's own object.
const QString kRoot = QStringLiteral("/org/freedesktop");
const QString kObjectManagerIface = QStringLiteral("org.freedesktop.DBus.ObjectManager");

// Bytes that are not valid UTF-8 become replacement characters, so the result is for showing. Two
// different SSIDs can end up as the same text; comparisons need the raw bytes.
QString lossy(const QByteArray& bytes) {
    return QString::fromUtf8(bytes);
}

int estimateFromStrength(int percent) {
    // NetworkManager's percentage, spread over −100 dBm (0 %) to −40 dBm (100 %).
    percent = std::clamp(percent, 0, 100);
    // 75 % gives -100 + 45 = -55 dBm.
    return int(std::lround(-100 + percent * 0.6));
}

// Translates iw's key-management bits into NetworkManager's, so that WLANSecurity::offered can
// judge networks from either source. A bit without a counterpart here is dropped.
unsigned authOfIw(unsigned iwBits) {
    unsigned nm = 0;
    if (iwBits & Iw::psk) nm |= kPsk;
    if (iwBits & Iw::sae) nm |= kSae;
    if (iwBits & Iw::eap) nm |= k8021x;
    if (iwBits & Iw::suiteB) nm |= kSuiteB;
    if (iwBits & Iw::owe) nm |= kOwe;
    return nm;
}
} // namespace

bool Platform::isInterfaceName(const QString& name) {
    // The name becomes an argument of iw, so a leading dash, which would read as an option, is
    // refused. The limit of 15 characters is what Linux's interface name buffer of 16 leaves
    // beside the terminating zero.
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9._][A-Za-z0-9._-]{0,14}")));
    return re.match(name).hasMatch();
}

// Gives the channel number, the band (1 for 2.4 GHz, 2 for 5 GHz, 3 for 6 GHz) and a width of 0,
// which callers fill in when they know it. 2437 MHz gives (2437 - 2407) / 5 = 6, 5180 gives 36 and
// 5955 gives channel 1 of the 6 GHz band. A frequency of 0 or one off the 5 MHz grid gives
// nullopt.
std::optional<WLANChannel> Platform::channelForFrequency(int f) {
    // Channel 14 lies 12 MHz above channel 13, off the grid the next line uses.
    if (f == 2484) return WLANChannel{14, 1, 0};
    if (f >= 2412 && f <= 2472 && (f - 2407) % 5 == 0) return WLANChannel{(f - 2407) / 5, 1, 0};
    // Channel 2 of the 6 GHz band lies below channel 1, so the formula of the next line does not
    // fit it.
    if (f == 5935) return WLANChannel{2, 3, 0};
    if (f >= 5955 && f <= 7115 && (f - 5950) % 5 == 0) return WLANChannel{(f - 5950) / 5, 3, 0};
    if (f >= 5160 && f <= 5925 && f % 5 == 0) return WLANChannel{(f - 5000) / 5, 2, 0};
    // These channels count from 4000 MHz: 4920 gives 184.
    if (f >= 4910 && f <= 4980 && f % 5 == 0) return WLANChannel{(f - 4000) / 5, 2, 0};
    return std::nullopt;
}

// Lists what an access point accepts. The order is part of the result, because ofAccessPoint
// reports the first entry. With rsn = 0x500 (PSK and SAE) the list is wpa3Transition,
// wpa3Personal, wpa2Personal, and the access point is shown as wpa3Transition.
QList<int> WLANSecurity::offered(unsigned flags, unsigned wpa, unsigned rsn) {
    QList<int> out;
    if (rsn & kSuiteB) out << wpa3Enterprise;
    if ((rsn & kSae) && (rsn & kPsk)) out << wpa3Transition;
    if (rsn & kSae) out << wpa3Personal;
    if (rsn & k8021x) out << wpa2Enterprise;
    if (wpa & k8021x) out << wpaEnterprise;
    if (rsn & kPsk) out << wpa2Personal;
    if (wpa & kPsk) out << wpaPersonal;
    if ((rsn | wpa) & (kOwe | kOweTm)) out << owe;
    // The privacy flag decides only when neither WPA nor RSN is announced: set, it means WEP,
    // otherwise an open network. If wpa or rsn holds nothing but bits not tested here, the list
    // stays empty and ofAccessPoint answers unknown.
    if (!wpa && !rsn) out << ((flags & kPrivacy) ? wep : none);
    return out;
}

int WLANSecurity::ofAccessPoint(unsigned flags, unsigned wpa, unsigned rsn) {
    const QList<int> all = offered(flags, wpa, rsn);
    return all.isEmpty() ? unknown : all.first();
}

int WLANSecurity::ofProfile(const QString& keyMgmt, const QStringList& protocols, bool hasSecuritySection) {
    if (!hasSecuritySection) return none;
    // An empty protocol list restricts nothing, so it counts as WPA2. With key management
    // "wpa-psk", {"wpa"} gives wpaPersonal, while {"wpa", "rsn"} or an empty list gives
    // wpa2Personal.
    const bool wpaOnly = !protocols.isEmpty() && !protocols.contains("rsn");
    // Inside a security section "none" means static WEP keys; an open network has no such section
    // and has returned above.
    if (keyMgmt == "none") return wep;
    if (keyMgmt == "ieee8021x") return dynamicWEP;
    if (keyMgmt == "wpa-psk") return wpaOnly ? wpaPersonal : wpa2Personal;
    if (keyMgmt == "sae") return wpa3Personal;
    if (keyMgmt == "wpa-eap") return wpaOnly ? wpaEnterprise : wpa2Enterprise;
    if (keyMgmt == "wpa-eap-suite-b-192") return wpa3Enterprise;
    if (keyMgmt == "owe") return owe;
    return unknown;
}

struct WirelessClient::Private {
    Options o;
    // The facts iw is asked for only on a new frequency or every 30 s; the checkup reads
    // from a thread of its own, so they are kept under a lock.
    struct Slow {
        bool valid = false;
        QString interface;
        int frequency = 0;
        qint64 at = 0;
        // 0 means the width is not known, and link then keeps the width it already has.
        int width = 0;
        std::optional<int> noise;
        QString country;
    };
    mutable QMutex lock;
    mutable Slow slow;
    // Whether the last single call went unanswered or found no bus; read by the thread that
    // made it.
    static thread_local bool silent;
    // Both flags describe the latest call() on this thread. all, property and pathsOf go through
    // call() and overwrite them, so they must be read straight after the call they are about.
    // callAll and managedAccessPoints leave them alone.
    static thread_local bool unreachable;

    QDBusConnection bus() const {
        // A name in the options refers to a connection already opened under that name; an unknown
        // name yields one that is not connected.
        return o.busName.isEmpty() ? QDBusConnection::systemBus() : QDBusConnection(o.busName);
    }
    qint64 now() const {
        if (o.nowMs) return o.nowMs();
        // The timer starts at the first call and is shared by all clients. It is monotonic, so a
        // change of the wall clock cannot stretch or cut the age of the cached facts.
        static QElapsedTimer t = [] {
            QElapsedTimer e;
            e.start();
            return e;
        }();
        return t.elapsed();
    }
    QString proc(const QString& rel) const {
        return (o.procRoot.isEmpty() ? procRoot() : o.procRoot) + "/" + rel;
    }
    QString sys(const QString& rel) const {
        return (o.sysRoot.isEmpty() ? sysRoot() : o.sysRoot) + "/" + rel;
    }

    std::optional<QDBusMessage> call(const QString& path, const QString& iface, const QString& method,
                                     const QVariantList& args = {}, int timeoutMs = -1) const {
        QDBusConnection c = bus();
        unreachable = !c.isConnected();
        silent = false;
        if (unreachable) return std::nullopt;
        QDBusMessage m = QDBusMessage::createMethodCall(kService, path, iface, method);
        // Merely asking must not make the bus start a NetworkManager that is not running.
        m.setAutoStartService(false);
        m.setArguments(args);
        QDBusMessage r = callUntilQuit(c, m, timeoutMs > 0 ? timeoutMs : o.callTimeoutMs);
        // Only a call that waited out its time says the service is there but not answering;
        // a refusal or an absent service is an answer.
        silent = r.type() == QDBusMessage::ErrorMessage &&
                 (r.errorName() == QLatin1String("org.freedesktop.DBus.Error.NoReply") ||
                  r.errorName() == QLatin1String("org.freedesktop.DBus.Error.Timeout"));
        if (r.type() != QDBusMessage::ReplyMessage) return std::nullopt;
        return r;
    }
    // Sends the calls together and waits for the answers together, `budgetMs` in all, so a
    // NetworkManager that answers slowly or not at all costs one time-out, not one per object.
    // An unanswered call gives nothing. At most kInFlight are out at once: the system bus
    // refuses a connection more replies than that outstanding.
    QList<std::optional<QDBusMessage>> callAll(const QList<QDBusMessage>& calls, int budgetMs) const {
        constexpr qsizetype kInFlight = 64;
        // One slot per call, in the order of the calls: callers match answers to objects by index,
        // so an unanswered call keeps its empty slot.
        QList<std::optional<QDBusMessage>> out(calls.size());
        QDBusConnection c = bus();
        if (!c.isConnected() || calls.isEmpty()) return out;
        const QDeadlineTimer deadline(budgetMs);
        QList<QDBusPendingCall> pending;
        pending.reserve(calls.size());
        auto send = [&](qsizetype i) {
            QDBusMessage m = calls[i];
            m.setAutoStartService(false);
            // A call sent later gets what is left of the budget: after 400 ms of 3000 it may take
            // 2600. The floor of 1 ms keeps the time-out positive once the budget is spent.
            pending << c.asyncCall(m, int(std::max<qint64>(deadline.remainingTime(), 1)));
        };
        for (qsizetype i = 0; i < std::min(kInFlight, calls.size()); ++i)
            send(i);
        for (qsizetype i = 0; i < calls.size(); ++i) {
            // Each call's own time-out ends with the budget, so this wait does too.
            if (!finishedUnlessQuitting(pending[i])) break;
            const QDBusMessage r = pending[i].reply();
            if (r.type() == QDBusMessage::ReplyMessage) out[i] = r;
            // Each finished call makes room for the one 64 places further on, so pending[i] exists
            // by the time the loop reaches it. With 100 calls, 0 to 63 go out at first, call 64
            // follows the answer to call 0, and call 99 the answer to call 35.
            if (i + kInFlight < calls.size()) send(i + kInFlight);
        }
        return out;
    }
    // Returns one map per object in the same order; an object that gave no answer has an empty
    // map, which callers skip.
    QList<QVariantMap> allOfEach(const QList<QDBusObjectPath>& objects, const QString& iface) const {
        QList<QDBusMessage> calls;
        for (const QDBusObjectPath& p : objects) {
            QDBusMessage m = QDBusMessage::createMethodCall(kService, p.path(),
                                                            "org.freedesktop.DBus.Properties", "GetAll");
            m.setArguments({iface});
            calls << m;
        }
        QList<QVariantMap> out;
        for (const std::optional<QDBusMessage>& r : callAll(calls, o.callTimeoutMs))
            out << ((r && !r->arguments().isEmpty()) ? qdbus_cast<QVariantMap>(r->arguments().first())
                                                     : QVariantMap());
        return out;
    }
    // The access points of a device with their properties in one call, from NetworkManager's
    // object manager. Nothing when it has none to offer; `error` set when it did not answer.
    std::optional<QList<QVariantMap>> managedAccessPoints(const QString& device, QString* error) const {
        QDBusConnection c = bus();
        if (!c.isConnected()) return std::nullopt;
        QDBusMessage m =
            QDBusMessage::createMethodCall(kService, kRoot, kObjectManagerIface, "GetManagedObjects");
        m.setAutoStartService(false);
        const QDBusMessage r = callUntilQuit(c, m, o.callTimeoutMs);
        if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) {
            // These three errors mean there is no object manager to ask. `error` then stays empty,
            // which tells scan to try the older list call; with any text in it scan gives up, so a
            // service that does not answer is not waited for a second time.
            const QString name = r.errorName();
            if (name != QLatin1String("org.freedesktop.DBus.Error.UnknownMethod") &&
                name != QLatin1String("org.freedesktop.DBus.Error.UnknownObject") &&
                name != QLatin1String("org.freedesktop.DBus.Error.UnknownInterface"))
                *error = busErrorText(name, r.errorMessage(), QStringLiteral("NetworkManager"));
            return std::nullopt;
        }
        const ManagedObjects objects = qdbus_cast<ManagedObjects>(r.arguments().first());
        const auto dev = objects.constFind(QDBusObjectPath(device));
        // A device missing from the answer is no error either, and leads to the same second
        // attempt in scan.
        if (dev == objects.constEnd() || !dev->contains(kWirelessIface)) return std::nullopt;
        QList<QVariantMap> out;
        for (const QDBusObjectPath& p : paths(dev->value(kWirelessIface).value("AccessPoints"))) {
            const auto ap = objects.constFind(p);
            // One that vanished since the list was made is no longer there to show.
            if (ap != objects.constEnd() && ap->contains(kApIface)) out << ap->value(kApIface);
        }
        return out;
    }
    QVariantMap all(const QString& path, const QString& iface) const {
        auto r = call(path, "org.freedesktop.DBus.Properties", "GetAll", {iface});
        // A failed call and an object without properties look the same to the caller: an empty
        // map, whose values read as false, 0 or empty.
        if (!r || r->arguments().isEmpty()) return {};
        return qdbus_cast<QVariantMap>(r->arguments().first());
    }
    QVariant property(const QString& path, const QString& iface, const QString& name) const {
        auto r = call(path, "org.freedesktop.DBus.Properties", "Get", {iface, name});
        if (!r || r->arguments().isEmpty()) return {};
        // Get returns its value inside a D-Bus variant. The invalid QVariant returned on failure
        // matters to scan, which uses it to tell that there is no scan time to compare.
        return r->arguments().first().value<QDBusVariant>().variant();
    }
    static QList<QDBusObjectPath> paths(const QVariant& v) {
        // A list nested in a property map can still be in marshalled form, while one that is a
        // direct answer may already be converted; both are accepted.
        if (v.canConvert<QDBusArgument>()) return qdbus_cast<QList<QDBusObjectPath>>(v);
        return v.value<QList<QDBusObjectPath>>();
    }
    std::optional<QList<QDBusObjectPath>> pathsOf(const QString& path, const QString& iface,
                                                  const QString& method) const {
        auto r = call(path, iface, method);
        // nullopt means the question failed; an empty list means there is nothing of that kind.
        // defaultInterface and profiles depend on the difference.
        if (!r || r->arguments().isEmpty()) return std::nullopt;
        return paths(r->arguments().first());
    }

    std::optional<QString> iw(const QStringList& args) const {
        // Without a runner in the options, or when iw exits with a status other than 0, its facts
        // are simply missing.
        if (!o.iw) return std::nullopt;
        const ToolOutcome t = o.iw(args);
        if (t.status != 0) return std::nullopt;
        return t.out;
    }
    std::optional<QString> iwDev(const QString& interface, const QStringList& args) const {
        // Checked before the name reaches a command line. Callers treat a refused name like iw
        // giving no output.
        if (!isInterfaceName(interface)) return std::nullopt;
        return iw(QStringList{"dev", interface} + args);
    }

    Slow slowFacts(const QString& interface, int frequency) const {
        {
            QMutexLocker g(&lock);
            // Another interface or frequency makes the cache stale at once: moving from 5180 to
            // 2437 MHz asks iw again even after one second.
            if (slow.valid && slow.interface == interface && slow.frequency == frequency &&
                now() - slow.at < kSlowFactsMs)
                return slow;
        }
        // iw runs without the lock, so a second thread is not held up by it. Two threads may then
        // both ask, and the later one's facts stay in the cache.
        Slow s;
        s.valid = true;
        s.interface = interface;
        s.frequency = frequency;
        s.width = Iw::parseInfoWidth(iwDev(interface, {"info"}).value_or(QString()));
        s.noise = Iw::parseSurveyNoise(iwDev(interface, {"survey", "dump"}).value_or(QString()), frequency);
        s.country = Iw::parseCountry(iw({"reg", "get"}).value_or(QString()));
        // Failed reads are kept as well, so a missing iw is tried again after 30 s and not at each
        // call. The age counts from the end of the reads.
        s.at = now();
        QMutexLocker g(&lock);
        slow = s;
        return s;
    }

    bool sysfsPowerOn(const QString& interface) const {
        // Any rfkill switch of the radio, soft or hard, turns it off.
        QDir phy(sys("class/net/" + interface + "/phy80211"));
        // If the radio has no rfkill entry, or the folder does not exist, the loop finds nothing
        // and the radio counts as on.
        for (const QString& e : phy.entryList({"rfkill*"}, QDir::Dirs | QDir::NoDotAndDotDot)) {
            for (const char* which : {"/soft", "/hard"})
                if (readLine(phy.filePath(e) + which).trimmed() == "1") return false;
        }
        return true;
    }
};

WirelessClient::WirelessClient(Options options) : d(std::make_unique<Private>()) {
    d->o = std::move(options);
    qDBusRegisterMetaType<SettingsMap>();
    qDBusRegisterMetaType<ManagedObjects>();
}
WirelessClient::~WirelessClient() = default;

thread_local bool WirelessClient::Private::silent = false;
thread_local bool WirelessClient::Private::unreachable = false;

std::optional<WLANDevice> WirelessClient::defaultInterface(NetworkService* service) const {
    auto devices = d->pathsOf(kManager, kManagerIface, "GetDevices");
    // The flags are read while they still belong to GetDevices. A refusal counts as answered,
    // since the service did reply, even though the list is then missing and the search goes on in
    // sysfs.
    if (service)
        *service = devices                ? NetworkService::answered
                   : Private::unreachable ? NetworkService::unreachable
                   : Private::silent      ? NetworkService::silent
                                          : NetworkService::answered;
    if (devices) {
        std::optional<WLANDevice> first;
        const QList<QVariantMap> all = d->allOfEach(*devices, kDeviceIface);
        // The maps line up with the devices by index. A device that gave no answer has type 0 and
        // is passed over.
        for (qsizetype i = 0; i < devices->size(); ++i) {
            const QDBusObjectPath& p = devices->at(i);
            const QVariantMap& props = all.at(i);
            if (props.value("DeviceType").toUInt() != kDeviceTypeWiFi) continue;
            WLANDevice dev{p.path(), props.value("Interface").toString()};
            // An activated wireless device wins over those listed before it; otherwise the first
            // one found is used.
            if (props.value("State").toUInt() == kDeviceActivated) return dev;
            if (!first) first = dev;
        }
        // NetworkManager's answer is final: if it lists no wireless device, sysfs is not searched.
        return first;
    }
    // Without NetworkManager the kernel still names its wireless interfaces.
    QDir net(d->sys("class/net"));
    QStringList names = net.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    names.sort();
    // In name order wlan0 is preferred to wlan1. The empty path in the result marks a device to be
    // read without NetworkManager.
    for (const QString& n : names)
        if (QFileInfo(net.filePath(n) + "/phy80211").exists()) return WLANDevice{QString(), n};
    return std::nullopt;
}

bool WirelessClient::powerOn(const WLANDevice& device) const {
    if (device.path.isEmpty()) return d->sysfsPowerOn(device.interfaceName);
    const QVariantMap m = d->all(kManager, kManagerIface);
    // The software and the hardware switch must both be on. If the properties cannot be read, the
    // map is empty and the answer is off.
    return m.value("WirelessEnabled").toBool() && m.value("WirelessHardwareEnabled").toBool();
}

WLANLink WirelessClient::link(const WLANDevice& device) const {
    WLANLink l;
    l.interfaceName = device.interfaceName;
    l.powerOn = powerOn(device);
    // Needed on both routes: the PHY mode comes from iw alone, and its signal is the second choice
    // for the level.
    const Iw::Link iwLink = Iw::parseLink(d->iwDev(device.interfaceName, {"link"}).value_or(QString()));
    const Iw::ProcLevels proc =
        Iw::parseProcWireless(readFile(d->proc("net/wireless")), device.interfaceName);

    int frequency = 0;
    std::optional<int> strength;
    if (!device.path.isEmpty()) {
        const QVariantMap w = d->all(device.path, kWirelessIface);
        const QString ap = w.value("ActiveAccessPoint").value<QDBusObjectPath>().path();
        // "/" is how D-Bus writes "no object": the card is not joined to a network. The link then
        // goes back with just its interface name and power state, as it does if the access point
        // vanishes before its properties are read.
        if (ap.isEmpty() || ap == "/") return l;
        const QVariantMap a = d->all(ap, kApIface);
        if (a.isEmpty()) return l;
        l.ssid = lossy(a.value("Ssid").toByteArray());
        l.bssid = a.value("HwAddress").toString().toLower();
        frequency = int(a.value("Frequency").toUInt());
        strength = int(a.value("Strength").toUInt());
        l.security = WLANSecurity::ofAccessPoint(a.value("Flags").toUInt(), a.value("WpaFlags").toUInt(),
                                                 a.value("RsnFlags").toUInt());
        // NetworkManager counts in kbit/s: 866700 becomes 866.7 Mbit/s.
        l.transmitRate = w.value("Bitrate").toUInt() / 1000.0;
        // The channel is set here only if NetworkManager reports a bandwidth, so the next line
        // cannot write a width of 0 from a missing property. Otherwise the channel is worked out
        // after both routes meet.
        if (a.contains("Bandwidth")) l.channel = channelForFrequency(frequency);
        if (l.channel) l.channel->width = Iw::widthCodeOfMHz(int(a.value("Bandwidth").toUInt()));
    } else {
        if (!iwLink.connected) return l;
        l.ssid = iwLink.ssid;
        l.bssid = iwLink.bssid;
        frequency = iwLink.frequency;
        l.transmitRate = iwLink.txRate;
    }
    if (!l.channel) l.channel = channelForFrequency(frequency);
    l.phyMode = iwLink.phyMode;
    // Measured levels come first: the kernel's table, then iw's signal if it is negative, as a
    // real dBm reading is. Last comes the estimate from NetworkManager's percentage; without one
    // it is taken as 0 %, which gives -100 dBm.
    if (proc.level)
        l.rssi = *proc.level;
    else if (iwLink.signal && *iwLink.signal < 0)
        l.rssi = *iwLink.signal;
    else
        l.rssi = estimateFromStrength(strength.value_or(0));

    const Private::Slow s = d->slowFacts(device.interfaceName, frequency);
    // iw's width, when known, replaces the one taken from NetworkManager's bandwidth.
    if (l.channel && s.width) l.channel->width = s.width;
    // iw's survey is preferred to the kernel's table; 0 means that neither knows the noise.
    l.noise = s.noise ? *s.noise : proc.noise.value_or(0);
    l.countryCode = s.country;
    return l;
}

WLANScan WirelessClient::scan(const WLANDevice& device) const {
    WLANScan out;
    // Keyed by BSSID to complete NetworkManager's entries further down. The lookup there uses a
    // lower-case address, so the keys have to be lower-case too.
    QHash<QString, Iw::Bss> seen;
    const QList<Iw::Bss> dump =
        Iw::parseScanDump(d->iwDev(device.interfaceName, {"scan", "dump"}).value_or(QString()));
    for (const Iw::Bss& b : dump)
        seen.insert(b.bssid, b);

    if (device.path.isEmpty()) {
        // iw's cache of the last scan is all there is without NetworkManager.
        out.ran = true;
        for (const Iw::Bss& b : dump) {
            WLANScannedNetwork n;
            n.ssid = b.ssid;
            n.bssid = b.bssid;
            n.rssi = b.signal.value_or(0);
            n.channel = channelForFrequency(b.frequency);
            if (n.channel) n.channel->width = b.width;
            // iw's privacy flag and key-management bits are put into NetworkManager's form first,
            // so both routes classify networks by the same rules.
            n.securities = WLANSecurity::offered(b.privacy ? kPrivacy : 0, authOfIw(b.wpa), authOfIw(b.rsn));
            out.networks << n;
        }
        return out;
    }

    // Has to be read before the scan is requested. Read afterwards, it could already hold the new
    // time, and the loop below would wait for a change that has happened.
    const QVariant before = d->property(device.path, kWirelessIface, "LastScan");
    // A scan NetworkManager declines (too soon after the last, or not allowed) leaves its list
    // as the answer.
    const bool requested = d->call(device.path, kWirelessIface, "RequestScan", {QVariantMap()}).has_value();
    // Without an earlier time there is nothing to compare, so the list is read without waiting.
    if (requested && before.isValid()) {
        QElapsedTimer t;
        t.start();
        // Looks every 100 ms until the scan time changes, the property can no longer be read, the
        // wait runs out or the program quits. In each case the list is read as it then stands.
        while (t.elapsed() < d->o.scanWaitMs && !Quitting::begun()) {
            QThread::msleep(100);
            const QVariant last = d->property(device.path, kWirelessIface, "LastScan");
            if (!last.isValid() || last != before) break;
        }
    }

    QString error;
    std::optional<QList<QVariantMap>> points = d->managedAccessPoints(device.path, &error);
    if (!points && error.isEmpty()) {
        // Without an object manager: the list, then every point's properties asked for at once.
        QDBusConnection c = d->bus();
        QDBusMessage m =
            QDBusMessage::createMethodCall(kService, device.path, kWirelessIface, "GetAllAccessPoints");
        m.setAutoStartService(false);
        const QDBusMessage r = callUntilQuit(c, m, d->o.callTimeoutMs);
        if (r.type() == QDBusMessage::ReplyMessage && !r.arguments().isEmpty())
            points = d->allOfEach(Private::paths(r.arguments().first()), kApIface);
        else
            error = busErrorText(r.errorName(), r.errorMessage(), QStringLiteral("NetworkManager"));
    }
    if (!points) {
        out.error = error.isEmpty() ? QStringLiteral("NetworkManager did not answer.") : error;
        return out;
    }
    out.ran = true;
    for (const QVariantMap& a : *points) {
        // An empty map belongs to an access point that vanished or did not answer within the
        // budget.
        if (a.isEmpty()) continue;
        WLANScannedNetwork n;
        const QByteArray ssid = a.value("Ssid").toByteArray();
        // A hidden network announces an empty SSID; the field then keeps its default.
        if (!ssid.isEmpty()) n.ssid = lossy(ssid);
        const QString bssid = a.value("HwAddress").toString().toLower();
        if (!bssid.isEmpty()) n.bssid = bssid;
        n.channel = channelForFrequency(int(a.value("Frequency").toUInt()));
        const auto known = seen.constFind(bssid);
        if (n.channel) {
            // NetworkManager's own bandwidth is used if it gives one, else the width iw saw for
            // the same BSSID, else the width stays 0.
            if (a.contains("Bandwidth"))
                n.channel->width = Iw::widthCodeOfMHz(int(a.value("Bandwidth").toUInt()));
            else if (known != seen.constEnd())
                n.channel->width = known->width;
        }
        // iw's level is in dBm and beats the estimate, which would turn a strength of 60 % into
        // -64 dBm.
        n.rssi = (known != seen.constEnd() && known->signal)
                     ? *known->signal
                     : estimateFromStrength(int(a.value("Strength").toUInt()));
        n.securities = WLANSecurity::offered(a.value("Flags").toUInt(), a.value("WpaFlags").toUInt(),
                                             a.value("RsnFlags").toUInt());
        out.networks << n;
    }
    return out;
}

std::optional<QList<WLANProfile>> WirelessClient::profiles() const {
    const auto list = d->pathsOf(kSettings, "org.freedesktop.NetworkManager.Settings", "ListConnections");
    // nullopt means the list could not be read, while an empty list means no profile is saved.
    if (!list) return std::nullopt;
    QList<WLANProfile> out;
    QList<QDBusMessage> calls;
    for (const QDBusObjectPath& p : *list)
        calls << QDBusMessage::createMethodCall(kService, p.path(), kConnectionIface, "GetSettings");
    const QList<std::optional<QDBusMessage>> replies = d->callAll(calls, d->o.callTimeoutMs);
    for (qsizetype i = 0; i < list->size(); ++i) {
        const QDBusObjectPath& p = list->at(i);
        const std::optional<QDBusMessage>& r = replies.at(i);
        // A profile whose settings did not arrive in time is left out, so the result can be
        // shorter than NetworkManager's list.
        if (!r || r->arguments().isEmpty()) continue;
        const SettingsMap s = qdbus_cast<SettingsMap>(r->arguments().first());
        const QVariantMap conn = s.value("connection");
        if (conn.value("type").toString() != "802-11-wireless") continue;
        const QVariantMap wifi = s.value("802-11-wireless");
        WLANProfile pr;
        pr.path = p.path();
        // The raw bytes are kept beside the text because removeProfiles compares bytes.
        pr.ssidBytes = wifi.value("ssid").toByteArray();
        if (!pr.ssidBytes.isEmpty()) pr.ssid = lossy(pr.ssidBytes);
        // Tells a profile that says "not hidden" from one that says nothing; `hidden` is false for
        // both.
        pr.hasHiddenKey = wifi.contains("hidden");
        pr.hidden = wifi.value("hidden", false).toBool();
        const bool secured = s.contains("802-11-wireless-security");
        const QVariantMap sec = s.value("802-11-wireless-security");
        // The list may arrive converted or still marshalled. In the second case toStringList finds
        // nothing and the cast below fills it.
        QStringList proto = sec.value("proto").toStringList();
        if (sec.value("proto").canConvert<QDBusArgument>())
            proto = qdbus_cast<QStringList>(sec.value("proto"));
        pr.security = WLANSecurity::ofProfile(sec.value("key-mgmt").toString(), proto, secured);
        // NetworkManager leaves out settings that have their default value, so a missing key must
        // be read as that default: autoconnect on, priority 0.
        pr.autoconnect = conn.value("autoconnect", true).toBool();
        pr.priority = conn.value("autoconnect-priority", 0).toInt();
        pr.timestamp = conn.value("timestamp", 0).toLongLong();
        // A timestamp of 0 means the profile has not been used; converted, it would show as a date
        // in 1970.
        if (pr.timestamp > 0) pr.lastJoined = QDateTime::fromSecsSinceEpoch(pr.timestamp);
        out << pr;
    }
    return out;
}

QString WirelessClient::preferredListing(const QString& interface, int* status) const {
    const auto all = profiles();
    if (status) *status = all ? 0 : -1;
    if (!all) return {};
    // Keeps profiles that join by themselves and have a name. A name with a line break would look
    // like two networks in a listing of one per line, so it is left out.
    QList<WLANProfile> auto_;
    for (const WLANProfile& p : *all)
        if (p.autoconnect && p.ssid && !p.ssid->contains('\n')) auto_ << p;
    // NetworkManager tries the higher priority first, then the one used most recently.
    std::stable_sort(auto_.begin(), auto_.end(), [](const WLANProfile& a, const WLANProfile& b) {
        // A profile of priority 10 used last year comes before one of priority 0 used today. Full
        // ties keep NetworkManager's order, as the sort is stable.
        if (a.priority != b.priority) return a.priority > b.priority;
        return a.timestamp > b.timestamp;
    });
    // The heading is written even if no network follows; a failed read gives an empty text
    // instead, and status -1.
    QString text = "Preferred networks on " + interface + ":\n";
    for (const WLANProfile& p : auto_)
        text += "\t" + *p.ssid + "\n";
    return text;
}

// Returns at once and later calls `done` one time, with true only if every profile was deleted.
// The answers arrive through the calling thread's event loop, which has to keep running. The
// callbacks hold copies of what they need and do not touch the client, so it may be destroyed
// meanwhile.
void WirelessClient::removeProfiles(const QStringList& paths, const QByteArray& ssid,
                                    std::function<void(bool)> done) const {
    struct Run {
        int pending = 0;
        bool ok = true;
        std::function<void(bool)> done;
        void finishOne(bool success) {
            // One failure makes the whole result false, but the other profiles are still handled
            // and deletions already made stand.
            ok = ok && success;
            if (--pending == 0) done(ok);
        }
    };
    QDBusConnection c = d->bus();
    if (paths.isEmpty() || !c.isConnected()) {
        // Queued, so that `done` does not run before this method has returned, as on the normal
        // path.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [done] { done(false); }, Qt::QueuedConnection);
        return;
    }
    auto run = std::make_shared<Run>();
    // Set to the full number before the first call goes out. Each path must end in exactly one
    // finishOne, or `done` would come too early or not at all.
    run->pending = int(paths.size());
    run->done = std::move(done);
    const int timeout = d->o.callTimeoutMs;
    for (const QString& path : paths) {
        QDBusMessage read = QDBusMessage::createMethodCall(kService, path, kConnectionIface, "GetSettings");
        read.setAutoStartService(false);
        auto* w = new QDBusPendingCallWatcher(c.asyncCall(read, timeout));
        QObject::connect(
            w, &QDBusPendingCallWatcher::finished, w, [c, path, ssid, run](QDBusPendingCallWatcher* w) {
                w->deleteLater();
                const QDBusMessage reply = w->reply();
                if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
                    return run->finishOne(false);
                // The profile may have been changed or replaced since the list was read.
                const SettingsMap s = qdbus_cast<SettingsMap>(reply.arguments().first());
                // Raw bytes are compared, since different SSIDs can decode to the same text. A
                // profile that now belongs to another network or type is left in place and counts
                // as a failure.
                if (s.value("connection").value("type").toString() != "802-11-wireless" ||
                    s.value("802-11-wireless").value("ssid").toByteArray() != ssid)
                    return run->finishOne(false);
                QDBusMessage del = QDBusMessage::createMethodCall(kService, path, kConnectionIface, "Delete");
                del.setAutoStartService(false);
                // Lets polkit ask the user for a password; without it a deletion that needs
                // authorization would be refused outright.
                del.setInteractiveAuthorizationAllowed(true);
                auto* dw = new QDBusPendingCallWatcher(c.asyncCall(del, kDeleteTimeoutMs));
                QObject::connect(dw, &QDBusPendingCallWatcher::finished, dw,
                                 [run](QDBusPendingCallWatcher* dw) {
                                     dw->deleteLater();
                                     run->finishOne(!dw->isError());
                                 });
            });
    }
}
