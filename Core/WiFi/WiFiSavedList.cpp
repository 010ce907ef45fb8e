#include "Core/WiFi/WiFiSavedList.h"

#include "Core/Base/Settings.h"
#include "Core/WiFi/WiFiInfo.h"
#include "Core/WiFi/WiFiReader.h"

#include <QHash>
#include <algorithm>

namespace {
constexpr int kLastSeenLimit = 300;
constexpr qint64 kLastSeenRefreshSeconds = 600;

const Platform::WirelessClient& clientOr(const Platform::WirelessClient* c) {
    return c ? *c : WiFiReader::shared().client();
}

// The record's entries that hold a number; anything else is passed over.
QHash<QString, double> lastSeenEntries(const Settings& s) {
    QHash<QString, double> out;
    const QVariantMap m = s.dictionary(SettingKey::wifiLastSeen);
    for (auto it = m.constBegin(); it != m.constEnd(); ++it) {
        const QMetaType t = it.value().metaType();
        const bool number = t.id() == QMetaType::Double || t.id() == QMetaType::Int ||
                            t.id() == QMetaType::LongLong || t.id() == QMetaType::UInt ||
                            t.id() == QMetaType::ULongLong || t.id() == QMetaType::Float;
        if (number) out.insert(it.key(), it.value().toDouble());
    }
    return out;
}
std::optional<QDateTime> entryDate(const QHash<QString, double>& entries, const QString& ssid) {
    const auto it = entries.constFind(ssid);
    if (it == entries.constEnd()) return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(*it * 1000));
}
} // namespace

QStringList WiFiSavedList::preferred(const QString& listing) {
    QStringList out;
    for (const QString& line : listing.split('\n', Qt::SkipEmptyParts)) {
        if (!line.startsWith('\t') && !line.startsWith(' ')) continue;
        const QString name = line.trimmed();
        if (!name.isEmpty()) out << name;
    }
    return out;
}

QList<SavedNetwork>
WiFiSavedList::merge(const QList<Platform::WLANProfile>& profiles, const QStringList& preferred,
                     const std::optional<QString>& currentSSID,
                     const std::function<std::optional<QDateTime>(const QString&)>& lastSeen) {
    QList<SavedNetwork> entries;
    QHash<QString, qsizetype> byName;
    for (const Platform::WLANProfile& p : profiles) {
        if (!p.ssid || p.ssid->isEmpty()) continue;
        SavedNetwork n;
        n.ssid = *p.ssid;
        n.security = WiFiNames::security(p.security);
        n.hidden = p.hidden;
        n.lastJoined = p.lastJoined;
        n.lastJoinedByMacOS = p.lastJoined.has_value();
        n.ssidBytes = p.ssidBytes;
        n.connections = {p.path};
        const auto at = byName.constFind(n.ssid);
        if (at == byName.constEnd()) {
            byName.insert(n.ssid, entries.size());
            entries << n;
            continue;
        }
        // A later profile of the same name describes the entry; every connection with the same
        // bytes goes when it is forgotten.
        SavedNetwork& old = entries[*at];
        if (old.ssidBytes == n.ssidBytes) n.connections = old.connections + n.connections;
        old = n;
    }
    for (qsizetype k = 0; k < preferred.size(); ++k) {
        const QString& name = preferred[k];
        const auto at = byName.constFind(name);
        if (at != byName.constEnd()) {
            entries[*at].autoJoin = true;
            entries[*at].order = int(k + 1);
            continue;
        }
        SavedNetwork n;
        n.ssid = name;
        n.autoJoin = true;
        n.order = int(k + 1);
        byName.insert(name, entries.size());
        entries << n;
    }
    for (SavedNetwork& n : entries) {
        if (!n.lastJoined && lastSeen) n.lastJoined = lastSeen(n.ssid);
        n.isCurrent = currentSSID && *currentSSID == n.ssid;
    }
    std::stable_sort(entries.begin(), entries.end(), [](const SavedNetwork& a, const SavedNetwork& b) {
        if (a.isCurrent != b.isCurrent) return a.isCurrent;
        const int oa = a.order == 0 ? 9999 : a.order, ob = b.order == 0 ? 9999 : b.order;
        if (oa != ob) return oa < ob;
        return a.ssid.toLower() < b.ssid.toLower();
    });
    return entries;
}

QList<SavedNetwork> WiFiSavedList::read(const QString& interface, const std::optional<QString>& currentSSID,
                                        const Platform::WirelessClient* client, const Settings* settings) {
    const Platform::WirelessClient& c = clientOr(client);
    QList<Platform::WLANProfile> profiles;
    if (c.defaultInterface()) profiles = c.profiles().value_or(QList<Platform::WLANProfile>());
    int status = -1;
    const QStringList names = preferred(c.preferredListing(interface, &status));
    const auto seen = lastSeenEntries(settings ? *settings : Settings::shared());
    return merge(profiles, names, currentSSID, [&](const QString& ssid) { return entryDate(seen, ssid); });
}

void WiFiSavedList::remove(const SavedNetwork& network, std::function<void(bool)> done,
                           const Platform::WirelessClient* client) {
    clientOr(client).removeProfiles(network.connections, network.ssidBytes, std::move(done));
}

void WiFiSavedList::LastSeen::record(const QString& ssid, Settings* settings, const QDateTime& now) {
    if (ssid.isEmpty()) return;
    Settings& s = settings ? *settings : Settings::shared();
    if (const auto last = date(ssid, &s); last && last->secsTo(now) < kLastSeenRefreshSeconds) return;
    const QHash<QString, double> entries = lastSeenEntries(s);
    QList<std::pair<double, QString>> byDate;
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
        if (it.key() != ssid) byDate.append({it.value(), it.key()});
    byDate.append({now.toMSecsSinceEpoch() / 1000.0, ssid});
    std::sort(byDate.begin(), byDate.end());
    if (byDate.size() > kLastSeenLimit) byDate.remove(0, byDate.size() - kLastSeenLimit);
    QVariantMap m;
    for (const auto& [when, name] : byDate)
        m.insert(name, when);
    s.set(SettingKey::wifiLastSeen, m);
}

std::optional<QDateTime> WiFiSavedList::LastSeen::date(const QString& ssid, const Settings* settings) {
    return entryDate(lastSeenEntries(settings ? *settings : Settings::shared()), ssid);
}
