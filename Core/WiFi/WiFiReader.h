#pragma once
// Takes one snapshot of the current Wi-Fi link. It also holds the location permission that
// the Wi-Fi page and the first-run guide ask about; the reader itself never uses it.
#include "Core/WiFi/WiFiInfo.h"
#include "Platform/Desktop/LocationManager.h"
#include "Platform/Desktop/WirelessClient.h"

class WiFiReader {
public:
    struct Options {
        // Empty `wireless.iw`: the wireless tool runs through WirelessCommand.
        Platform::WirelessClient::Options wireless;
        std::function<int()> locationStatus;
    };
    static WiFiReader& shared();
    explicit WiFiReader(Options options = {});

    // Never fails; any thread.
    WiFiInfo read() const;
    // The reading's interface, else the first Wi-Fi interface there is (where the other system
    // assumes "en0"); empty without one.
    QString interfaceName(const WiFiInfo& reading) const;
    Platform::LocationManager& location() { return m_location; }
    const Platform::LocationManager& location() const { return m_location; }
    const Platform::WirelessClient& client() const { return m_client; }

    // The framework's link values as the reading names them.
    static WiFiInfo fromLink(const Platform::WLANLink& link);
    struct ChannelTexts {
        int channel = 0;
        QString band;
        QString width;
    };
    // A missing channel is channel 0 with empty band and width.
    static ChannelTexts channelTexts(const std::optional<Platform::WLANChannel>& channel);

private:
    Platform::WirelessClient m_client;
    Platform::LocationManager m_location;
};
