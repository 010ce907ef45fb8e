#pragma once
// One reading of the Wi-Fi link, with its four-step quality and one sentence of advice, and
// the tables that name the wireless framework's bands, widths, PHY modes and security values.
#include <QString>
#include <optional>

struct WiFiInfo {
    bool available = false;
    // Not available because NetworkManager took the question and never answered: nothing is
    // known about the hardware.
    bool serviceSilent = false;
    bool poweredOn = false;
    std::optional<QString> ssid;
    int rssi = 0; // dBm; 0: no link
    int noise = 0;
    double txRate = 0;
    int channel = 0;
    QString band;
    QString width;
    QString security;
    QString phyMode;
    QString interface;
    QString countryCode;
    bool operator==(const WiFiInfo&) const = default;

    struct Quality {
        QString label;
        int bars = 0;
        bool operator==(const Quality&) const = default;
    };
    Quality quality() const;
    QString advice() const;
};

namespace WiFiNames {
QString band(int channelBand);
QString width(int channelWidth);
QString phyMode(int mode);
QString security(int value);
} // namespace WiFiNames
