/*
 * Scores a Wi-Fi channel by adding up, for each neighbour on the same band, how near its channel
 * is times how strong its signal is. `analyse` applies that score to the current channel and to a
 * fixed list of candidates, then turns the numbers into a level, a text and perhaps a suggested
 * channel. `loads` is separate: it counts networks per channel for a chart and uses no score.
 * Nothing is kept between calls, so each result depends only on the arguments.
 */
#include "Core/WiFi/ChannelAdvice.h"
#include "Core/Base/Fmt.h"

#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

namespace {
// Maps the signal linearly to 0..1: -95 dBm or weaker gives 0, -40 or stronger gives 1, and -62
// gives 33 / 55 = 0.6.
double weight(int rssi) {
    return (std::clamp(rssi, -95, -40) + 95) / 55.0;
}

// `d` is a difference of channel numbers, not of MHz. On 2.4 GHz neighbours still count up to 9
// numbers away; on the other bands a distance of 4, such as 36 to 40, already gives 0.
double overlap(int d, const QString& band) {
    if (band == "2.4 GHz") {
        if (d == 0) return 1;
        if (d <= 4) return 0.6;
        if (d <= 9) return 0.2;
        return 0;
    }
    if (d == 0) return 1;
    if (d == 1) return 0.3;
    if (d <= 3) return 0.1;
    return 0;
}

bool counts(const NearbyNetwork& n, const QString& band) {
    return n.channel > 0 && n.band == band;
}

// `score` includes neighbours on nearby channels, while `count` and `strong` cover only those on
// exactly this channel.
struct Load {
    double score = 0;
    int count = 0;
    int strong = 0;
};

// For channel 6 on 2.4 GHz, a neighbour on 6 at -40 dBm adds 1 × 1 and one on 8 at -62 adds 0.6 ×
// 0.6, so the score is 1.36 with `count` 1 and `strong` 1.
Load load(int c, const QString& band, const QList<NearbyNetwork>& nearby) {
    Load l;
    for (const NearbyNetwork& n : nearby) {
        if (!counts(n, band)) continue;
        const int d = std::abs(n.channel - c);
        l.score += overlap(d, band) * weight(n.rssi);
        if (d == 0) {
            ++l.count;
            if (n.rssi >= -70) ++l.strong;
        }
    }
    // The weights are decimal fractions: round away the binary noise so that a score of 0.7
    // compares as 0.7 against the thresholds.
    l.score = std::round(l.score * 1e9) / 1e9;
    return l;
}
} // namespace

QString ChannelAdvice::levelName(Level level) {
    switch (level) {
    case Level::good:
        return QStringLiteral("good");
    case Level::fair:
        return QStringLiteral("fair");
    case Level::poor:
        return QStringLiteral("poor");
    case Level::unknown:
        break;
    }
    return QStringLiteral("unknown");
}

double ChannelAdvice::score(int channel, const QString& band, const QList<NearbyNetwork>& nearby) {
    return load(channel, band, nearby).score;
}

QList<ChannelLoad> ChannelAdvice::loads(const QString& band, const QList<NearbyNetwork>& nearby, int current,
                                        int suggested) {
    QList<NearbyNetwork> kept;
    for (const NearbyNetwork& n : nearby)
        if (counts(n, band)) kept << n;
    // The set removes duplicates and keeps the channels in rising order, which becomes the order
    // of the result.
    std::set<int> channels;
    if (band == "2.4 GHz") {
        // All 13 channels are listed here even when empty; on other bands only channels in use,
        // the current one and the suggested one appear.
        for (int c = 1; c <= 13; ++c)
            channels.insert(c);
    } else {
        for (const NearbyNetwork& n : kept)
            channels.insert(n.channel);
        if (current > 0) channels.insert(current);
        if (suggested > 0) channels.insert(suggested);
    }
    QList<ChannelLoad> out;
    for (int c : channels) {
        ChannelLoad l{c, band, 0, 0};
        for (const NearbyNetwork& n : kept) {
            if (n.channel != c) continue;
            // The first network must replace the initial 0: signals are negative, so a plain
            // maximum would stay at 0.
            l.strong = l.count == 0 ? n.rssi : std::max(l.strong, n.rssi);
            ++l.count;
        }
        out << l;
    }
    return out;
}

ChannelAdvice::Advice ChannelAdvice::analyse(const QList<NearbyNetwork>& scanned, const WiFiInfo& current) {
    if (!current.poweredOn)
        return {Level::unknown, QStringLiteral("Wi-Fi is switched off"),
                QStringLiteral("Turn Wi-Fi on to see which channels your neighbours are using."),
                std::nullopt};
    if (current.channel < 1)
        return {Level::unknown, QStringLiteral("Not connected right now"),
                QStringLiteral(
                    "Join a Wi-Fi network and Rurodida will tell you whether its channel is crowded and "
                    "which one would be quieter."),
                std::nullopt};
    // The joined network's own access points (a mesh, a repeater) move channel with it and share
    // its air by agreement: they are not other networks.
    QList<NearbyNetwork> nearby = scanned;
    // An empty name is not used for matching, as it could remove unrelated networks that also
    // report an empty name.
    if (current.ssid && !current.ssid->isEmpty())
        nearby.removeIf([&](const NearbyNetwork& n) { return n.ssid == current.ssid; });
    const QString band = current.band.isEmpty() ? QStringLiteral("5 GHz") : current.band;
    QList<int> candidates;
    // On 6 GHz the current channel is the only candidate, so `best` equals it and no suggestion
    // can follow.
    if (band == "2.4 GHz")
        candidates = {1, 6, 11};
    else if (band == "6 GHz")
        candidates = {current.channel};
    else
        candidates = {36, 40, 44, 48, 149, 153, 157, 161, 165};

    const Load here = load(current.channel, band, nearby);
    const double x = here.score;
    int best = candidates.first();
    double bestScore = score(best, band, nearby);
    for (int c : candidates) {
        const double s = score(c, band, nearby);
        // The strict comparison leaves a tie with the earlier candidate, even if the current
        // channel scores the same; the margin required further down keeps such a tie from becoming
        // a suggestion.
        if (s < bestScore) {
            best = c;
            bestScore = s;
        }
    }

    Advice a;
    const QString n = QString::number(current.channel);
    if (x < 0.5) {
        a.level = Level::good;
        a.headline = "Channel " + n + " is clear";
    } else if (x < 1.5) {
        a.level = Level::fair;
        a.headline = "Channel " + n + " is a little busy";
    } else {
        a.level = Level::poor;
        a.headline = "Channel " + n + " is crowded";
    }

    QStringList s;
    if (here.count == 0) {
        s << QStringLiteral("No other network nearby is using your channel.");
    } else {
        QString t = Fmt::count(here.count, "other network") + " nearby " + (here.count == 1 ? "is" : "are") +
                    " on your channel";
        if (here.strong > 0)
            t += ", " + QString::number(here.strong) + " of them strong enough to slow you down";
        s << t + ".";
    }
    // A move must pay off both in proportion and in absolute terms. Going from 1.0 to 0.2 passes
    // (0.2 < 0.6, gain 0.8); from 0.6 to 0 the gain is too small, and from 3 to 2 the ratio fails,
    // since 2 is not below 1.8.
    if (best != current.channel && bestScore < 0.6 * x && x - bestScore > 0.7) {
        s << "Channel " + QString::number(best) +
                 " is much quieter — that's the one to pick in your router's settings (usually at "
                 "192.168.1.1).";
        a.suggestion = best;
    } else if (a.level == Level::poor) {
        s << QStringLiteral(
            "Every standard channel around here is busy, which usually means flats or offices close "
            "by — moving the router a little and using 5 GHz if you can helps more than changing "
            "channel.");
    }
    if (band == "2.4 GHz") {
        if (current.width == "40 MHz")
            s << QStringLiteral(
                "Set the channel width back to 20 MHz: on 2.4 GHz a wide channel overlaps more of "
                "your neighbours and is often slower.");
        s << QStringLiteral(
            "2.4 GHz only has three channels that don't overlap (1, 6 and 11), so it is almost "
            "always busier than 5 GHz.");
    } else if (band == "6 GHz") {
        s << QStringLiteral("6 GHz has plenty of room, so interference is rarely the problem there.");
    }
    if (current.width == "160 MHz" && x >= 0.5)
        s << QStringLiteral(
            "160 MHz is very wide — dropping to 80 MHz is usually more reliable when the airwaves "
            "are busy.");
    a.detail = s.join(' ');
    return a;
}
