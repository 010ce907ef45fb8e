#pragma once
// How crowded the current link's channel is, judged from the last nearby scan, with a quieter
// channel when one clearly exists, and the per-channel counts the channel chart draws.
#include "Core/WiFi/WiFiInfo.h"
#include "Core/WiFi/WiFiScan.h"

#include <QList>
#include <optional>

struct ChannelLoad {
    int channel = 0;
    QString band;
    int count = 0;
    int strong = 0; // the strongest signal in dBm; 0 when none
    int id() const { return channel; }
    bool operator==(const ChannelLoad&) const = default;
};

namespace ChannelAdvice {
enum class Level { good, fair, poor, unknown };
QString levelName(Level level);

struct Advice {
    Level level = Level::unknown;
    QString headline;
    QString detail;
    std::optional<int> suggestion;
    bool operator==(const Advice&) const = default;
};

// `suggested` (0: none) is charted like the current channel, so the advised one is on its chart.
QList<ChannelLoad> loads(const QString& band, const QList<NearbyNetwork>& nearby, int currentChannel,
                         int suggested = 0);
// The joined network's own access points (the same name) are left out of the neighbours.
Advice analyse(const QList<NearbyNetwork>& nearby, const WiFiInfo& current);
// The channel score of `analyse`: neighbours weighted by overlap and signal.
double score(int channel, const QString& band, const QList<NearbyNetwork>& nearby);
} // namespace ChannelAdvice
