/*
 * Builds network interface lists from three sources: the kernel's net/dev table for byte counters,
 * sysfs for an interface's attributes, and getifaddrs for addresses. Parsing the table is separate
 * from reading it, and `interfaceList` adds the sysfs details to the parsed records afterwards.
 * The lists are independent of each other but all carry the interface name. A call that returns
 * false leaves the caller's list as it was.
 */
#include "Platform/LinuxNet.h"

#include "Platform/Roots.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Platform {

namespace {
bool pathExists(const QString& path) {
    return ::access(QFile::encodeName(path).constData(), F_OK) == 0;
}

// Zero stands both for a real zero and for a value that is missing or cannot be parsed, so callers
// cannot tell these apart.
quint32 readNumber(const QString& path, int base) {
    bool ok = false;
    const quint32 v = readLine(path).toUInt(&ok, base);
    return ok ? v : 0;
}
} // namespace

bool parseNetDev(const QByteArray& text, QList<InterfaceRecord>& out) {
    QList<InterfaceRecord> result;
    const QList<QByteArray> lines = text.split('\n');
    // Two header lines name the columns; without them this is not the table we know.
    if (lines.size() < 2 || !lines[0].contains('|')) return false;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype colon = line.indexOf(':');
        if (colon < 0) continue;
        const QByteArray name = line.left(colon).trimmed();
        if (name.isEmpty()) continue;
        // Wide counters run into the colon ("eth0:95970174"), so split after it.
        const QList<QByteArray> f = line.mid(colon + 1).simplified().split(' ');
        // Eight receive columns come before eight transmit ones, each group led by its byte count,
        // hence the indexes 0 and 8. A shorter line or an unparsable byte count drops that
        // interface only.
        if (f.size() < 16) continue;
        bool okIn = false, okOut = false;
        InterfaceRecord r;
        r.name = QString::fromUtf8(name);
        r.inBytes = f[0].toULongLong(&okIn);
        r.outBytes = f[8].toULongLong(&okOut);
        if (!okIn || !okOut) continue;
        result.append(r);
    }
    out = std::move(result);
    return true;
}

bool interfaceList(QList<InterfaceRecord>& out, bool details) {
    const QByteArray text = readFile(procPath("net/dev"), 1 << 20);
    if (text.isEmpty() || !parseNetDev(text, out)) return false;
    for (InterfaceRecord& r : out) {
        // Names come from the kernel table, but a name with a slash must never walk the tree.
        if (r.name.contains('/') || r.name.startsWith('.')) continue;
        // A record skipped above stays in the list with just its name and counters.
        const QString base = sysPath("class/net/" + r.name);
        r.hasDevice = pathExists(base + "/device");
        if (!details) continue;
        // sysfs writes the flags in hexadecimal, but the MTU and the type in decimal.
        r.flags = readNumber(base + "/flags", 16);
        r.mtu = readNumber(base + "/mtu", 10);
        r.arpType = int(readNumber(base + "/type", 10));
        r.wireless = pathExists(base + "/wireless") || pathExists(base + "/phy80211");
    }
    return true;
}

QList<ConfiguredInterface> configuredInterfaces() {
    QList<ConfiguredInterface> result;
    QStringList names =
        QDir(sysPath("class/net")).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    std::sort(names.begin(), names.end());
    for (const QString& name : names) {
        const QString base = sysPath("class/net/" + name);
        // Leaves out interfaces with no device behind them, such as the loopback `lo`.
        if (!pathExists(base + "/device")) continue;
        ConfiguredInterface c;
        c.bsdName = name;
        // Wireless has to be tested first, because Wi-Fi interfaces commonly report the Ethernet
        // type 1 as well. An interface that fits neither test is still listed, without a type or
        // display name set here.
        if (pathExists(base + "/wireless") || pathExists(base + "/phy80211")) {
            c.type = ConfiguredInterface::Type::IEEE80211;
            c.displayName = QStringLiteral("Wi-Fi");
        } else if (readNumber(base + "/type", 10) == 1) { // ARPHRD_ETHER
            c.type = ConfiguredInterface::Type::Ethernet;
            c.displayName = QStringLiteral("Ethernet");
        }
        result.append(c);
    }
    return result;
}

bool interfaceAddresses(QList<AddressEntry>& out) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    out.clear();
    // There is one entry per address, so the same interface name can come up several times.
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        AddressEntry e;
        e.name = QString::fromUtf8(a->ifa_name ? a->ifa_name : "");
        if (e.name.isEmpty()) continue;
        const sockaddr* sa = a->ifa_addr;
        if (!sa) {
            e.family = AddressEntry::Family::None;
        } else if (sa->sa_family == AF_INET || sa->sa_family == AF_INET6) {
            e.family = sa->sa_family == AF_INET ? AddressEntry::Family::IPv4 : AddressEntry::Family::IPv6;
            char host[1025] = {};
            const socklen_t len = sa->sa_family == AF_INET ? sizeof(sockaddr_in) : sizeof(sockaddr_in6);
            // NI_NUMERICHOST gives the address in digits without a name lookup, so this does not
            // wait on DNS. If it fails, the entry is still added, without a host.
            if (getnameinfo(sa, len, host, sizeof host, nullptr, 0, NI_NUMERICHOST) == 0)
                e.host = QString::fromLatin1(host);
        } else if (sa->sa_family == AF_PACKET) {
            e.family = AddressEntry::Family::Link;
            const auto* ll = reinterpret_cast<const sockaddr_ll*>(sa);
            // The reported length is held to the size of the address array so that the copy cannot
            // run past it. An Ethernet address uses 6 bytes; a length of 0 marks the record as
            // empty.
            const int n = qMin<int>(ll->sll_halen, int(sizeof ll->sll_addr));
            e.linkRecordEmpty = n == 0;
            e.hardware = QByteArray(reinterpret_cast<const char*>(ll->sll_addr), n);
        } else {
            e.family = AddressEntry::Family::Other;
        }
        out.append(e);
    }
    // The entries hold copies of the names and addresses, so they outlive the list.
    freeifaddrs(list);
    return true;
}

} // namespace Platform
