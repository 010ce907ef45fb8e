#pragma once
// Stand-ins for the kernel's interface list with byte counters (the routing sysctl), the
// configured-interface list and getifaddrs: /proc/net/dev and /sys/class/net under the roots.
#include <QByteArray>
#include <QList>
#include <QString>

namespace Platform {

// One entry of the kernel's interface list.
struct InterfaceRecord {
    QString name;
    quint32 flags = 0; // IFF_* (IFF_UP = 1); read only with details
    quint32 mtu = 0;   // read only with details
    quint64 inBytes = 0;
    quint64 outBytes = 0;
    // Backed by a device (a network card, a Wi-Fi radio, a USB adapter) rather than made by
    // software (loopback, bridges, veth pairs, tunnels), whose traffic is already counted on the
    // device it passes through.
    bool hasDevice = false;
    bool wireless = false;
    int arpType = 0; // ARPHRD_*; read only with details
};

// The interface list; false when it cannot be read. Without details only the counters and the
// device test are taken, which is all the per-tick callers need.
bool interfaceList(QList<InterfaceRecord>& out, bool details = false);
// /proc/net/dev's text into names and counters (no sysfs facts).
bool parseNetDev(const QByteArray& text, QList<InterfaceRecord>& out);

// The interfaces the system would show in its network settings: the device-backed ones.
struct ConfiguredInterface {
    enum class Type { IEEE80211, Ethernet, Other };
    QString bsdName;
    Type type = Type::Other;
    QString displayName; // empty when the system has none
};
QList<ConfiguredInterface> configuredInterfaces();

// One entry of the interface address list.
struct AddressEntry {
    enum class Family { None, IPv4, IPv6, Link, Other };
    QString name;
    Family family = Family::None;
    QString host;        // the numeric address text; empty when it could not be rendered
    QByteArray hardware; // link entries: the hardware address bytes
    bool linkRecordEmpty = false;
};
// False when getifaddrs fails.
bool interfaceAddresses(QList<AddressEntry>& out);

} // namespace Platform
