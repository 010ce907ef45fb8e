#pragma once
// The developers' report of what the Wi-Fi readers see right now, printed by the Wi-Fi page
// when `wifiDebug` is set. Blocks for as long as the readers and the scan take.
#include <QString>
#include <functional>

class WiFiReader;
class Settings;

namespace WiFiDebug {
struct Sources {
    const WiFiReader* reader = nullptr; // empty: the shared reader
    const Settings* settings = nullptr; // empty: the shared settings
    // The join-code text and whether it renders as an image; empty: WiFiQR's.
    std::function<QString(const QString& ssid, const QString& password, const QString& security, bool hidden)>
        qrPayload = {};
    std::function<bool(const QString& payload)> qrImage = {};
};
QString dump(const Sources& sources = {});
} // namespace WiFiDebug
