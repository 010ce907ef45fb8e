#pragma once
// One scan of the Wi-Fi networks in range, strongest first. Blocks while the radio scans.
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace Platform {
class WirelessClient;
}

struct NearbyNetwork {
    std::optional<QString> ssid;
    QString bssid;
    int rssi = 0;
    int noise = 0;
    int channel = 0;
    QString band;
    QString width;
    QString security;
    QString id() const;
    bool operator==(const NearbyNetwork&) const = default;
};

namespace WiFiScan {
struct Result {
    QList<NearbyNetwork> networks;
    std::optional<QString> error;
    std::optional<QDateTime> date;
    bool namesVisible = false;
};
// Off the main thread. Without a client, the shared reader's.
Result run(const Platform::WirelessClient* client = nullptr);
} // namespace WiFiScan
