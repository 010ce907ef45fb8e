#include "Core/WiFi/WiFiScan.h"

#include "Core/WiFi/WiFiInfo.h"
#include "Core/WiFi/WiFiReader.h"

#include <algorithm>

QString NearbyNetwork::id() const {
    if (!bssid.isEmpty()) return bssid;
    return ssid.value_or(QStringLiteral("hidden")) + "-" + QString::number(channel) + "-" +
           QString::number(rssi);
}

namespace {
QString securityOf(const Platform::WLANScannedNetwork& n) {
    for (int v : {11, 9, 4, 2, 1, 0})
        if (n.supportsSecurity(v)) return WiFiNames::security(v);
    return QStringLiteral("Unknown");
}
} // namespace

WiFiScan::Result WiFiScan::run(const Platform::WirelessClient* client) {
    if (!client) client = &WiFiReader::shared().client();
    Result r;
    r.date = QDateTime::currentDateTime();
    Platform::NetworkService service = Platform::NetworkService::answered;
    const auto device = client->defaultInterface(&service);
    if (!device) {
        r.error = WiFiNames::unavailable(service, QStringLiteral("so there is nothing to scan"));
        return r;
    }
    if (!client->powerOn(*device)) {
        r.error = QStringLiteral("Wi-Fi is switched off, so there is nothing to scan.");
        return r;
    }
    const Platform::WLANScan scan = client->scan(*device);
    if (!scan.ran) {
        r.error = "The scan didn't finish: " + scan.error;
        return r;
    }
    QList<NearbyNetwork> list;
    for (const Platform::WLANScannedNetwork& s : scan.networks) {
        NearbyNetwork n;
        n.ssid = s.ssid;
        n.bssid = s.bssid.value_or(QString());
        n.rssi = s.rssi;
        n.noise = s.noise;
        const WiFiReader::ChannelTexts c = WiFiReader::channelTexts(s.channel);
        n.channel = c.channel;
        n.band = c.band;
        n.width = c.width;
        n.security = securityOf(s);
        list << n;
    }
    std::stable_sort(list.begin(), list.end(),
                     [](const NearbyNetwork& a, const NearbyNetwork& b) { return a.rssi > b.rssi; });
    r.networks = list;
    r.namesVisible = std::any_of(list.begin(), list.end(),
                                 [](const NearbyNetwork& n) { return n.ssid && !n.ssid->isEmpty(); });
    return r;
}
