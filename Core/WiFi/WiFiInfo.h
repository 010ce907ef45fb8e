#pragma once
// One reading of the Wi-Fi link, with its four-step quality and one sentence of advice, and
// the tables that name the wireless framework's bands, widths, PHY modes and security values.
#include "Platform/Desktop/WirelessClient.h"

#include <QString>
#include <optional>

struct WiFiInfo {
    bool available = false;
    // Whether NetworkManager answered the reading. While it did not (silent, or its bus out of
    // reach), nothing is known about the hardware or the saved networks; the kernel's own facts
    // may still give the link.
    Platform::NetworkService service = Platform::NetworkService::answered;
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
// Why there is no Wi-Fi to show: the service that did not answer, followed by `consequence`
// (", so …") when given, else that there is no hardware.
QString unavailable(Platform::NetworkService service, const QString& consequence = {});
} // namespace WiFiNames
