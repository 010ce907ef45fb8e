#pragma once
// The machine's network interfaces: the cumulative byte counters of the interfaces that carry
// the user's traffic (read every monitor tick) and the full list for the Network page.
#include "Platform/Kernel/LinuxNet.h"

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <optional>

struct NetInterface {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString displayName MEMBER displayName)
    Q_PROPERTY(QString kind READ kindText)
    Q_PROPERTY(bool isUp MEMBER isUp)
    Q_PROPERTY(QString ipv4 READ ipv4Text)
    Q_PROPERTY(QString ipv6 READ ipv6Text)
    Q_PROPERTY(QString mac READ macText)
    Q_PROPERTY(int mtu MEMBER mtu)
    Q_PROPERTY(double inBytes READ inBytesNumber)
    Q_PROPERTY(double outBytes READ outBytesNumber)
public:
    // Declaration order is the sort order of the list.
    enum class Kind { wifi, ethernet, other };
    static QString rawValue(Kind k);
    static std::optional<Kind> kindFromRaw(const QString& raw);

    QString name;
    QString displayName;
    Kind kind = Kind::other;
    bool isUp = false;
    std::optional<QString> ipv4;
    std::optional<QString> ipv6;
    std::optional<QString> mac;
    int mtu = 0;
    quint64 inBytes = 0;
    quint64 outBytes = 0;

    QString id() const { return name; }
    QString kindText() const { return rawValue(kind); }
    QString ipv4Text() const { return ipv4.value_or(QString()); }
    QString ipv6Text() const { return ipv6.value_or(QString()); }
    QString macText() const { return mac.value_or(QString()); }
    double inBytesNumber() const { return double(inBytes); }
    double outBytesNumber() const { return double(outBytes); }
    bool operator==(const NetInterface&) const = default;
};

// One interface's cumulative counters as counters() hands them to the history.
struct InterfaceCounter {
    QString name;
    quint64 inBytes = 0;
    quint64 outBytes = 0;
    bool operator==(const InterfaceCounter&) const = default;
};

namespace NetInterfaces {

struct Counters {
    quint64 inBytes = 0;
    quint64 outBytes = 0;
    int mtu = 0;
    bool up = false;
    bool hasDevice = false;
};
struct Addresses {
    std::optional<QString> ipv4;
    std::optional<QString> ipv6;
    std::optional<QString> mac;
};

// Loopback, VPN tunnels, generic and 6to4 tunnels.
const QStringList& excludedPrefixes();
bool isExcluded(const QString& name);
// The interfaces whose traffic counts as the machine's: not an excluded name, and backed by a
// device, so traffic passing through a bridge, a veth pair or a tunnel is not counted twice.
bool countsTraffic(const QString& name, bool hasDevice);

// Per-interface counters of the counted interfaces; empty when the table cannot be read.
QList<InterfaceCounter> counters();
// The same over a table the caller read (nothing when it could not be read); the monitor's tick
// reads the table once for its rates and these counters.
QList<InterfaceCounter> counters(const std::optional<QList<Platform::InterfaceRecord>>& table);
std::optional<QList<Platform::InterfaceRecord>> counterTable();
// Every interface, Wi-Fi first, then Ethernet, then the rest, each by name.
QList<NetInterface> read();

QMap<QString, Counters> rawCounters();
QMap<QString, Addresses> rawAddresses();
// The parts of read() that work on what the system gave.
QMap<QString, Addresses> addressesFrom(const QList<Platform::AddressEntry>& entries);
QList<NetInterface> assemble(const QList<Platform::ConfiguredInterface>& configured,
                             const QMap<QString, Counters>& counters,
                             const QMap<QString, Addresses>& addresses);

// Diagnostic calls of counters() while netDebug is on.
int probeSamples();

} // namespace NetInterfaces

Q_DECLARE_METATYPE(NetInterface)
