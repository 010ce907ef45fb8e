#pragma once
// A Wi-Fi page on stand-in engines: a fixed link, a saved list that counts its loads, an empty
// scan, its own signal history, and nothing printed.
#include "Core/WiFi/WiFiPage.h"
#include "Core/WiFi/WiFiReader.h"
#include "Core/WiFi/WiFiSignalHistory.h"

#include <atomic>

inline SavedNetwork savedNetwork(const QString& ssid, QStringList paths = {}, const QString& security = {}) {
    SavedNetwork n;
    n.ssid = ssid;
    n.connections = std::move(paths);
    n.security = security;
    return n;
}

// A reader that asks NetworkManager on the named bus connection and finds no Wi-Fi hardware of
// its own to fall back on: an empty kernel tree under `emptyRoot`, no iw.
inline WiFiReader::Options readerWithoutHardware(const QString& busName, const QString& emptyRoot) {
    WiFiReader::Options ro;
    ro.wireless.busName = busName;
    ro.wireless.procRoot = ro.wireless.sysRoot = emptyRoot;
    ro.wireless.iw = [](const QStringList&) { return Platform::WirelessClient::ToolOutcome{}; };
    return ro;
}

struct WiFiPageStand {
    WiFiSignalHistory history;
    std::atomic<int> loads{0};
    QList<std::pair<SavedNetwork, bool>> reveals;
    QList<SavedNetwork> list = {savedNetwork("Home", {"/c/1", "/c/2"}, "WPA2 Personal"),
                                savedNetwork("Work")};
    WiFiPage::Options options() {
        WiFiPage::Options o;
        o.read = [] {
            WiFiInfo w;
            w.available = w.poweredOn = true;
            w.interface = "wlan0";
            return w;
        };
        o.interfaceName = [](const WiFiInfo& w) { return w.interface; };
        o.readSaved = [this](const QString&, const std::optional<QString>&) {
            ++loads;
            return list;
        };
        o.scan = [] { return WiFiScan::Result{}; };
        o.recordLastSeen = [](const QString&) {};
        o.locationStatus = [] { return 3; };
        o.dump = [] {};
        o.reveal = [this](const SavedNetwork& n, bool showQR) { reveals.append({n, showQR}); };
        o.history = &history;
        return o;
    }
};
