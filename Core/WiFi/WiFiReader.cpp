#include "Core/WiFi/WiFiReader.h"

#include "Core/WiFi/WirelessCommand.h"
#include "Platform/Tools/ToolPaths.h"

namespace {
constexpr double kIwTimeoutSeconds = 2;

Platform::WirelessClient::Options withTool(Platform::WirelessClient::Options o) {
    if (!o.iw) {
        o.iw = [](const QStringList& args) {
            const auto r = WirelessCommand::run(Platform::toolPath("/sbin/iw"), args, kIwTimeoutSeconds);
            return Platform::WirelessClient::ToolOutcome{r.status, r.out};
        };
    }
    return o;
}
} // namespace

WiFiReader& WiFiReader::shared() {
    static WiFiReader reader;
    return reader;
}

WiFiReader::WiFiReader(Options options)
    : m_client(withTool(std::move(options.wireless))), m_location(std::move(options.locationStatus)) {}

WiFiReader::ChannelTexts WiFiReader::channelTexts(const std::optional<Platform::WLANChannel>& c) {
    if (!c) return {};
    return {c->number, WiFiNames::band(c->band), WiFiNames::width(c->width)};
}

WiFiInfo WiFiReader::fromLink(const Platform::WLANLink& l) {
    WiFiInfo w;
    w.available = true;
    w.poweredOn = l.powerOn;
    w.ssid = l.ssid;
    w.rssi = l.rssi;
    w.noise = l.noise;
    w.txRate = l.transmitRate;
    w.countryCode = l.countryCode;
    w.interface = l.interfaceName;
    const ChannelTexts c = channelTexts(l.channel);
    w.channel = c.channel;
    w.band = c.band;
    w.width = c.width;
    w.phyMode = WiFiNames::phyMode(l.phyMode);
    w.security = WiFiNames::security(l.security);
    if (w.band == "6 GHz" && w.phyMode.startsWith("Wi-Fi 6"))
        w.phyMode = QStringLiteral("Wi-Fi 6E (802.11ax)");
    return w;
}

WiFiInfo WiFiReader::read() const {
    Platform::NetworkService service = Platform::NetworkService::answered;
    const auto device = m_client.defaultInterface(&service);
    if (!device) {
        WiFiInfo none;
        none.service = service;
        return none;
    }
    WiFiInfo w = fromLink(m_client.link(*device));
    w.service = service;
    return w;
}

QString WiFiReader::interfaceName(const WiFiInfo& reading) const {
    if (!reading.interface.isEmpty()) return reading.interface;
    const auto device = m_client.defaultInterface();
    return device ? device->interfaceName : QString();
}
