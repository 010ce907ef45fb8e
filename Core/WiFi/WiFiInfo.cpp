#include "Core/WiFi/WiFiInfo.h"

QString WiFiNames::band(int b) {
    switch (b) {
    case 1:
        return QStringLiteral("2.4 GHz");
    case 2:
        return QStringLiteral("5 GHz");
    case 3:
        return QStringLiteral("6 GHz");
    default:
        return {};
    }
}

QString WiFiNames::width(int w) {
    switch (w) {
    case 1:
        return QStringLiteral("20 MHz");
    case 2:
        return QStringLiteral("40 MHz");
    case 3:
        return QStringLiteral("80 MHz");
    case 4:
        return QStringLiteral("160 MHz");
    default:
        return {};
    }
}

QString WiFiNames::phyMode(int m) {
    switch (m) {
    case 1:
    case 2:
    case 3:
        return QStringLiteral("Legacy (802.11a/b/g)");
    case 4:
        return QStringLiteral("Wi-Fi 4 (802.11n)");
    case 5:
        return QStringLiteral("Wi-Fi 5 (802.11ac)");
    case 6:
        return QStringLiteral("Wi-Fi 6 (802.11ax)");
    default:
        return {};
    }
}

QString WiFiNames::security(int v) {
    switch (v) {
    case 0:
        return QStringLiteral("Open (no password!)");
    case 1:
        return QStringLiteral("WEP (insecure)");
    case 2:
    case 3:
        return QStringLiteral("WPA Personal");
    case 4:
        return QStringLiteral("WPA2 Personal");
    case 7:
    case 8:
    case 9:
    case 12:
        return QStringLiteral("Enterprise");
    case 11:
    case 13:
        return QStringLiteral("WPA3 Personal");
    default:
        return QStringLiteral("Unknown");
    }
}

WiFiInfo::Quality WiFiInfo::quality() const {
    // 0 is no link at all, so it earns no bars.
    if (rssi >= 0) return {QStringLiteral("—"), 0};
    if (rssi >= -50) return {QStringLiteral("Excellent"), 4};
    if (rssi >= -60) return {QStringLiteral("Good"), 3};
    if (rssi >= -70) return {QStringLiteral("Fair"), 2};
    return {QStringLiteral("Weak"), 1};
}

QString WiFiNames::unavailable(Platform::NetworkService service, const QString& consequence) {
    const QString tail = consequence.isEmpty() ? QStringLiteral(".") : ", " + consequence + ".";
    switch (service) {
    case Platform::NetworkService::silent:
        return "The network service is not answering" + tail;
    case Platform::NetworkService::unreachable:
        return "The network service cannot be reached" + tail;
    case Platform::NetworkService::answered:
        break;
    }
    return QStringLiteral("No Wi-Fi hardware was found on this computer.");
}

QString WiFiInfo::advice() const {
    if (!available) return WiFiNames::unavailable(service);
    if (!poweredOn) return QStringLiteral("Wi-Fi is turned off.");
    if (rssi == 0) return QStringLiteral("Not connected to a Wi-Fi network.");
    if (rssi < -70)
        return QStringLiteral(
            "The signal is weak. Move closer to the router or remove obstacles between you.");
    // Most drivers report no noise (0); a margin against nothing says nothing.
    if (noise < 0 && rssi - noise < 20)
        return QStringLiteral(
            "There's a lot of interference. Try a 5 GHz network or a less crowded channel.");
    if (band == "2.4 GHz")
        return QStringLiteral(
            "You're on 2.4 GHz. If your router offers 5 GHz or 6 GHz, it is usually much faster.");
    return QStringLiteral("Your Wi-Fi connection looks healthy.");
}
