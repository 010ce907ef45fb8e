/*
 * Turns the platform layer's interface tables into two views. The frequent one, counters(),
 * filters a raw table down to the names and byte counts that count as the machine's traffic. The
 * full one, read(), gathers configured interfaces, counters and addresses, and assemble() joins
 * them by interface name into sorted rows. Failed platform reads become empty results or nullopt.
 * The sole mutable state kept between calls is an atomic diagnostic count.
 */
#include "Core/Network/NetInterfaces.h"

#include "Core/Base/Settings.h"

#include <QSet>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace {
std::atomic<int> g_probeSamples{0};
}

QString NetInterface::rawValue(Kind k) {
    switch (k) {
    case Kind::wifi:
        return QStringLiteral("Wi-Fi");
    case Kind::ethernet:
        return QStringLiteral("Ethernet");
    case Kind::other:
        break;
    }
    return QStringLiteral("Other");
}

// Tries each kind against rawValue(), so the spellings live in one place. The match is exact and
// case-sensitive: "wi-fi" gives nullopt. A new kind must also join this list to be found.
std::optional<NetInterface::Kind> NetInterface::kindFromRaw(const QString& raw) {
    for (Kind k : {Kind::wifi, Kind::ethernet, Kind::other})
        if (rawValue(k) == raw) return k;
    return std::nullopt;
}

namespace NetInterfaces {

const QStringList& excludedPrefixes() {
    static const QStringList p = {"lo", "utun", "gif", "stf"};
    return p;
}

bool isExcluded(const QString& name) {
    // Matches by prefix, so "lo" excludes "lo0" and equally any longer name that begins with those
    // letters.
    for (const QString& p : excludedPrefixes())
        if (name.startsWith(p)) return true;
    return false;
}

bool countsTraffic(const QString& name, bool hasDevice) {
    return hasDevice && !isExcluded(name);
}

QMap<QString, Counters> rawCounters() {
    QMap<QString, Counters> map;
    QList<Platform::InterfaceRecord> list;
    // A failed read gives an empty map; assemble() then still lists the configured interfaces,
    // down and with zero counters.
    if (!Platform::interfaceList(list, true)) return map;
    for (const auto& r : list) {
        if (r.name.isEmpty()) continue;
        Counters c;
        c.inBytes = r.inBytes;
        c.outBytes = r.outBytes;
        c.mtu = int(r.mtu);
        // Bit 0 is IFF_UP, meaning the interface is enabled; it does not say that a link is
        // present.
        c.up = (r.flags & 1u) != 0;
        c.hasDevice = r.hasDevice;
        map.insert(r.name, c);
    }
    return map;
}

std::optional<QList<Platform::InterfaceRecord>> counterTable() {
    // The per-tick path reads only the counter table and the device test, not the flags and
    // addresses that read() wants.
    QList<Platform::InterfaceRecord> list;
    // nullopt keeps a failed read apart from a table that was read and is empty.
    if (!Platform::interfaceList(list, false)) return std::nullopt;
    return list;
}

QList<InterfaceCounter> counters(const std::optional<QList<Platform::InterfaceRecord>>& table) {
    if (Settings::shared().boolean(QLatin1String(SettingKey::netDebug))) {
        // Counted before the table is checked, so a call with an unreadable table counts too.
        const int n = ++g_probeSamples;
        // Prints on samples 1, 6, 11 and so on, to keep the output short.
        if (n % 5 == 1) {
            std::printf("netDebug: monitor sample #%d\n", n);
            std::fflush(stdout);
        }
    }
    QList<InterfaceCounter> out;
    if (!table) return out;
    for (const auto& r : *table) {
        if (r.name.isEmpty() || !countsTraffic(r.name, r.hasDevice)) continue;
        out.append({r.name, r.inBytes, r.outBytes});
    }
    return out;
}

QList<InterfaceCounter> counters() {
    return counters(counterTable());
}

QMap<QString, Addresses> addressesFrom(const QList<Platform::AddressEntry>& entries) {
    using Family = Platform::AddressEntry::Family;
    QMap<QString, Addresses> map;
    for (const auto& e : entries) {
        // An interface's addresses come as separate entries, so each one starts from what earlier
        // entries gathered and is written back merged.
        Addresses a = map.value(e.name);
        if (e.family == Family::IPv4 || e.family == Family::IPv6) {
            QString text = e.host;
            // Cuts a scope suffix such as "%eth0" off the address text.
            const qsizetype pct = text.indexOf('%');
            if (pct >= 0) text.truncate(pct);
            if (!text.isEmpty()) {
                if (e.family == Family::IPv4)
                    a.ipv4 = text; // the last IPv4 address of an interface wins
                else if (!text.startsWith(QLatin1String("fe80"), Qt::CaseInsensitive) && !a.ipv6)
                    a.ipv6 = text; // the first address that is not link-local wins
            }
        } else if (e.family == Family::Link && !e.linkRecordEmpty && e.hardware.size() == 6) {
            QStringList bytes;
            // The uchar cast stops a negative char from widening to eight hex digits; byte 10
            // becomes "0a".
            for (char b : e.hardware)
                bytes.append(QStringLiteral("%1").arg(uint(uchar(b)), 2, 16, QLatin1Char('0')));
            a.mac = bytes.join(':');
        }
        map.insert(e.name, a);
    }
    return map;
}

QMap<QString, Addresses> rawAddresses() {
    QList<Platform::AddressEntry> entries;
    if (!Platform::interfaceAddresses(entries)) return {};
    return addressesFrom(entries);
}

QList<NetInterface> assemble(const QList<Platform::ConfiguredInterface>& configured,
                             const QMap<QString, Counters>& counters,
                             const QMap<QString, Addresses>& addresses) {
    QList<NetInterface> rows;
    QSet<QString> seen;
    // Joins by name. A name missing from either map leaves the row's defaults: down, zero bytes,
    // no addresses.
    auto fill = [&](NetInterface& row) {
        if (auto c = counters.constFind(row.name); c != counters.constEnd()) {
            row.isUp = c->up;
            row.mtu = c->mtu;
            row.inBytes = c->inBytes;
            row.outBytes = c->outBytes;
        }
        if (auto a = addresses.constFind(row.name); a != addresses.constEnd()) {
            row.ipv4 = a->ipv4;
            row.ipv6 = a->ipv6;
            row.mac = a->mac;
        }
    };
    for (const auto& ci : configured) {
        if (ci.bsdName.isEmpty()) continue;
        NetInterface row;
        row.name = ci.bsdName;
        row.kind = ci.type == Platform::ConfiguredInterface::Type::IEEE80211  ? NetInterface::Kind::wifi
                   : ci.type == Platform::ConfiguredInterface::Type::Ethernet ? NetInterface::Kind::ethernet
                                                                              : NetInterface::Kind::other;
        row.displayName = ci.displayName.isEmpty() ? ci.bsdName : ci.displayName;
        // Remembered so that the counter pass below adds no second row for it.
        seen.insert(row.name);
        fill(row);
        rows.append(row);
    }
    for (auto it = counters.begin(); it != counters.end(); ++it) {
        if (seen.contains(it.key()) || isExcluded(it.key())) continue;
        // A kernel-only interface is listed once it has carried traffic.
        if (it->inBytes == 0 && it->outBytes == 0) continue;
        NetInterface row;
        row.name = it.key();
        row.displayName = it.key();
        row.kind = NetInterface::Kind::other;
        fill(row);
        rows.append(row);
    }
    // Names compare as plain text, so "eth10" comes before "eth2".
    std::stable_sort(rows.begin(), rows.end(), [](const NetInterface& a, const NetInterface& b) {
        if (a.kind != b.kind) return int(a.kind) < int(b.kind);
        return a.name < b.name;
    });
    return rows;
}

QList<NetInterface> read() {
    // The three tables are read separately, so an interface that appears between reads can lack
    // some of its fields.
    return assemble(Platform::configuredInterfaces(), rawCounters(), rawAddresses());
}

int probeSamples() {
    return g_probeSamples.load();
}

} // namespace NetInterfaces
