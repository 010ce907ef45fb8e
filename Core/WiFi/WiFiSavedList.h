#pragma once
// The Wi-Fi networks this computer remembers, merged from the saved profiles, the preferred
// (joined-by-themselves) list in its order and the application's own last-seen record.
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class Settings;
namespace Platform {
class WirelessClient;
struct WLANProfile;
} // namespace Platform

struct SavedNetwork {
    QString ssid;
    QString security;
    bool autoJoin = false;
    int order = 0;
    std::optional<bool> hidden;
    std::optional<QDateTime> lastJoined;
    bool lastJoinedByMacOS = false; // the date is the system's own, not the last-seen record's
    bool isCurrent = false;
    // The saved connections behind the entry and the name's bytes, for removing it.
    QStringList connections;
    QByteArray ssidBytes;
    QString id() const { return ssid; }
    bool operator==(const SavedNetwork&) const = default;
};

namespace WiFiSavedList {
// Off the main thread. Without a client, the shared reader's; without settings, the shared ones.
QList<SavedNetwork> read(const QString& interface, const std::optional<QString>& currentSSID,
                         const Platform::WirelessClient* client = nullptr,
                         const Settings* settings = nullptr);
// The names of a preferred-networks listing: indented lines, trimmed, in the listing's order.
QStringList preferred(const QString& listing);
QList<SavedNetwork> merge(const QList<Platform::WLANProfile>& profiles, const QStringList& preferred,
                          const std::optional<QString>& currentSSID,
                          const std::function<std::optional<QDateTime>(const QString&)>& lastSeen);
// Forgets the network: deletes its saved connections, each one only if it still holds the same
// name. Asynchronous; `done` runs on the main thread, true only when every deletion succeeded.
void remove(const SavedNetwork& network, std::function<void(bool)> done,
            const Platform::WirelessClient* client = nullptr);

namespace LastSeen {
void record(const QString& ssid, Settings* settings = nullptr,
            const QDateTime& now = QDateTime::currentDateTime());
std::optional<QDateTime> date(const QString& ssid, const Settings* settings = nullptr);
} // namespace LastSeen
} // namespace WiFiSavedList
