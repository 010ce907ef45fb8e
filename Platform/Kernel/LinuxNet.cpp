#include "Platform/Kernel/LinuxNet.h"

#include "Platform/Kernel/Roots.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <dirent.h>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <netdb.h>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace Platform {

namespace {
bool pathExists(const QString& path) {
    return ::access(QFile::encodeName(path).constData(), F_OK) == 0;
}

// The interfaces made by software (loopback, bridges, veth pairs, tunnels) live under one folder
// of their own: one directory read tells them all apart, where a test per interface costs a
// system call each. Nothing when the folder cannot be listed.
std::optional<QSet<QString>> virtualInterfaces() {
    DIR* dir = opendir(QFile::encodeName(sysPath("devices/virtual/net")).constData());
    if (!dir) return std::nullopt;
    QSet<QString> names;
    while (dirent* e = readdir(dir))
        if (e->d_name[0] != '.') names.insert(QFile::decodeName(e->d_name));
    closedir(dir);
    return names;
}

bool deviceBacked(const QString& name, const std::optional<QSet<QString>>& virtuals) {
    if (name.contains('/') || name.startsWith('.')) return false;
    if (virtuals) return !virtuals->contains(name);
    return pathExists(sysPath("class/net/" + name + "/device"));
}

// The per-tick path asks the same question of the same names every tick. Keep the answers and
// list the folder again when a name is new, when the roots move, and on every 30th call, so an
// interface re-created under an old name is told apart again within a minute.
void classify(QList<InterfaceRecord>& list, bool fresh) {
    static QMutex lock;
    static QString root;
    static QHash<QString, bool> backed;
    static int calls = 0;
    QMutexLocker locked(&lock);
    const QString currentRoot = sysRoot();
    bool relist = fresh || currentRoot != root || ++calls % 30 == 0;
    for (qsizetype i = 0; !relist && i < list.size(); ++i)
        relist = !backed.contains(list[i].name);
    if (relist) {
        const auto virtuals = virtualInterfaces();
        backed.clear();
        root = currentRoot;
        for (const InterfaceRecord& r : list)
            backed.insert(r.name, deviceBacked(r.name, virtuals));
    }
    for (InterfaceRecord& r : list)
        r.hasDevice = backed.value(r.name);
}

quint32 readNumber(const QString& path, int base) {
    bool ok = false;
    const quint32 v = readLine(path).toUInt(&ok, base);
    return ok ? v : 0;
}
} // namespace

bool parseNetDev(const QByteArray& text, QList<InterfaceRecord>& out) {
    // Read on every tick: a plain scan of the table.
    QList<InterfaceRecord> result;
    const char* p = text.constData();
    const char* end = p + text.size();
    int line = 0;
    while (p < end) {
        const char* eol = static_cast<const char*>(memchr(p, '\n', size_t(end - p)));
        if (!eol) eol = end;
        const char* begin = p;
        p = eol + 1;
        // Two header lines name the columns; without them this is not the table we know.
        if (line++ < 2) {
            if (line == 1 && !memchr(begin, '|', size_t(eol - begin))) return false;
            continue;
        }
        const char* colon = static_cast<const char*>(memchr(begin, ':', size_t(eol - begin)));
        if (!colon) continue;
        const char* nb = begin;
        while (nb < colon && *nb == ' ')
            ++nb;
        if (nb == colon) continue;
        // Wide counters run into the colon ("eth0:95970174"): the fields start right after it.
        quint64 f[16];
        int n = 0;
        const char* q = colon + 1;
        while (n < 16) {
            while (q < eol && *q == ' ')
                ++q;
            if (q >= eol || *q < '0' || *q > '9') break;
            quint64 v = 0;
            while (q < eol && *q >= '0' && *q <= '9')
                v = v * 10 + quint64(*q++ - '0');
            f[n++] = v;
        }
        if (n < 16) continue;
        InterfaceRecord r;
        r.name = QString::fromUtf8(nb, colon - nb);
        r.inBytes = f[0];
        r.outBytes = f[8];
        result.append(r);
    }
    if (line < 2) return false;
    out = std::move(result);
    return true;
}

bool interfaceList(QList<InterfaceRecord>& out, bool details) {
    const QByteArray text = readTickFile(procPath("net/dev"), 1 << 20);
    if (text.isEmpty() || !parseNetDev(text, out)) return false;
    classify(out, details);
    for (InterfaceRecord& r : out) {
        // Names come from the kernel table, but a name with a slash must never walk the tree.
        if (!details || r.name.contains('/') || r.name.startsWith('.')) continue;
        const QString base = sysPath("class/net/" + r.name);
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
    const auto virtuals = virtualInterfaces();
    for (const QString& name : names) {
        const QString base = sysPath("class/net/" + name);
        if (!deviceBacked(name, virtuals)) continue;
        ConfiguredInterface c;
        c.bsdName = name;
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
            if (getnameinfo(sa, len, host, sizeof host, nullptr, 0, NI_NUMERICHOST) == 0)
                e.host = QString::fromLatin1(host);
        } else if (sa->sa_family == AF_PACKET) {
            e.family = AddressEntry::Family::Link;
            const auto* ll = reinterpret_cast<const sockaddr_ll*>(sa);
            const int n = qMin<int>(ll->sll_halen, int(sizeof ll->sll_addr));
            e.linkRecordEmpty = n == 0;
            e.hardware = QByteArray(reinterpret_cast<const char*>(ll->sll_addr), n);
        } else {
            e.family = AddressEntry::Family::Other;
        }
        out.append(e);
    }
    freeifaddrs(list);
    return true;
}

} // namespace Platform
