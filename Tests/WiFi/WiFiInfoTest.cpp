// The link reading's tables, quality and advice, and the signal history.
#include "Core/WiFi/WiFiInfo.h"
#include "Core/WiFi/WiFiReader.h"
#include "Core/WiFi/WiFiSignalHistory.h"

#include "Tests/Support/QtPrint.h"
#include <QSignalSpy>

#include <gtest/gtest.h>

// The levels are tested on both sides of each bound: -50, -60 and -70 still belong to the better
// label. A level of 0 or above is no reading and gives a dash and no bars.
TEST(WiFiInfo, QualityByRssi) {
    struct Case {
        int rssi;
        const char* label;
        int bars;
    };
    // The first element names its type so that the list's type can be deduced; the bare braces
    // after it are converted to that type.
    for (const Case& c : {Case{-30, "Excellent", 4},
                          {-50, "Excellent", 4},
                          {-51, "Good", 3},
                          {-60, "Good", 3},
                          {-61, "Fair", 2},
                          {-70, "Fair", 2},
                          {-71, "Weak", 1},
                          {-100, "Weak", 1},
                          {0, "—", 0},
                          {1, "—", 0}}) {
        WiFiInfo w;
        w.rssi = c.rssi;
        EXPECT_EQ(w.quality(), (WiFiInfo::Quality{QString::fromUtf8(c.label), c.bars})) << c.rssi;
    }
}

TEST(WiFiInfo, AdviceTakesTheFirstRuleThatApplies) {
    // This fills in what the first rules ask for, hardware and power, so each case reaches the
    // rule it is meant for. An rssi of 0 stands for no link.
    auto joined = [](int rssi, int noise, const char* band) {
        WiFiInfo w;
        w.available = w.poweredOn = true;
        w.rssi = rssi;
        w.noise = noise;
        w.band = band;
        return w;
    };
    WiFiInfo off = joined(-50, -90, "5 GHz");
    off.poweredOn = false;
    struct Case {
        WiFiInfo info;
        const char* advice;
    };
    const char* healthy = "Your Wi-Fi connection looks healthy.";
    const char* noisy = "There's a lot of interference. Try a 5 GHz network or a less crowded channel.";
    // The order of the rules shows where two apply. At -71 over a noise of -60 the interference
    // rule would fit too, but the weak signal is named first. Interference begins below a gap of
    // 20 dB: -70 over -89 is 19 and noisy, -70 over -90 is 20 and healthy.
    for (const Case& c : {
             Case{WiFiInfo{}, "No Wi-Fi hardware was found on this computer."},
             {off, "Wi-Fi is turned off."},
             {joined(0, 0, ""), "Not connected to a Wi-Fi network."},
             {joined(-71, -60, "5 GHz"),
              "The signal is weak. Move closer to the router or remove obstacles between you."},
             {joined(-70, -89, "5 GHz"), noisy},
             {joined(-70, -90, "5 GHz"), healthy},
             {joined(-55, 0, "5 GHz"), healthy}, // no noise measured is no interference
             {joined(-55, -95, "2.4 GHz"),
              "You're on 2.4 GHz. If your router offers 5 GHz or 6 GHz, it is usually much faster."},
             {joined(-55, -95, ""), healthy},
         }) {
        EXPECT_EQ(c.info.advice(), QString::fromUtf8(c.advice)) << c.advice;
    }
}

TEST(WiFiInfo, LinkValuesBecomeTexts) {
    Platform::WLANLink l;
    l.powerOn = true;
    l.rssi = -48;
    // The three numbers are the channel, the band code and the width code: 3 reads as 6 GHz and 4
    // as 160 MHz. The band also decides the mode's name, as mode 6 is "Wi-Fi 6E" here and plain
    // "Wi-Fi 6" on the 5 GHz channel below.
    l.channel = Platform::WLANChannel{37, 3, 4};
    l.phyMode = 6;
    l.security = 11;
    WiFiInfo w = WiFiReader::fromLink(l);
    EXPECT_TRUE(w.available);
    EXPECT_EQ(w.band, "6 GHz");
    EXPECT_EQ(w.width, "160 MHz");
    EXPECT_EQ(w.phyMode, "Wi-Fi 6E (802.11ax)");
    EXPECT_EQ(w.security, "WPA3 Personal");
    l.channel = Platform::WLANChannel{36, 2, 3};
    EXPECT_EQ(WiFiReader::fromLink(l).phyMode, "Wi-Fi 6 (802.11ax)");
    // A link without a channel must give 0 and empty texts, not values left from the reading
    // before.
    l.channel.reset();
    l.phyMode = 7;
    w = WiFiReader::fromLink(l);
    EXPECT_EQ(w.channel, 0);
    EXPECT_EQ(w.band, "");
    EXPECT_EQ(w.width, "");
    EXPECT_EQ(w.phyMode, "");

    using namespace WiFiNames;
    for (int v : {2, 3})
        EXPECT_EQ(security(v), "WPA Personal");
    for (int v : {7, 8, 9, 12})
        EXPECT_EQ(security(v), "Enterprise");
    // An unlisted security code, even a negative one, reads "Unknown", while an unlisted mode,
    // band or width gives an empty text.
    for (int v : {5, 6, 10, 14, 99, -1})
        EXPECT_EQ(security(v), "Unknown");
    for (int v : {1, 2, 3})
        EXPECT_EQ(phyMode(v), "Legacy (802.11a/b/g)");
    EXPECT_EQ(phyMode(0), "");
    EXPECT_EQ(band(4), "");
    EXPECT_EQ(width(5), "");
}

TEST(WiFiSignalHistory, KeepsTheNewest900AndSkipsNoLink) {
    WiFiSignalHistory h;
    QSignalSpy changed(&h, &WiFiSignalHistory::samplesChanged);
    // A level of 0 means no link, so nothing is stored and no signal is sent.
    h.append(0, -90);
    EXPECT_TRUE(h.samples().isEmpty());
    EXPECT_EQ(changed.count(), 0);
    // The levels run from -40 to -89 and start again every 50 samples. The first is -40 and the
    // second -41, so finding -41 in front shows that just one was dropped; the last, at k = 900,
    // is -40 again.
    for (int k = 0; k < 901; ++k)
        h.append(-40 - k % 50, -90);
    ASSERT_EQ(h.samples().size(), 900);
    EXPECT_EQ(h.samples().first().rssi, -41); // the first sample is gone
    EXPECT_EQ(h.samples().last().rssi, -40 - 900 % 50);
    // Each stored sample sends one signal, also the 901st, which pushes out the oldest while the
    // size stays at 900.
    EXPECT_EQ(changed.count(), 901);
}
