// The channel verdict and the channel chart's bars, on made-up neighbourhoods.
#include "Core/WiFi/ChannelAdvice.h"
#include "Tests/Support/QtPrint.h"

#include <gtest/gtest.h>

using ChannelAdvice::Level;

namespace {
// A neighbour reduced to channel, strength and band. The name stays at its default, and such a
// network counts as somebody else's even when the link has a name.
NearbyNetwork net(int channel, int rssi, const char* band) {
    NearbyNetwork n;
    n.channel = channel;
    n.rssi = rssi;
    n.band = band;
    return n;
}
// The link under test, switched on and joined. Its name is left unset, so a case that needs the
// joined network told apart from its neighbours has to set ssid itself.
WiFiInfo link(int channel, const char* band, const char* width = "20 MHz") {
    WiFiInfo w;
    w.available = w.poweredOn = true;
    w.rssi = -50;
    w.channel = channel;
    w.band = band;
    w.width = width;
    return w;
}
} // namespace

// Each row pairs a neighbourhood with the verdict expected of ChannelAdvice::analyse. The rows
// probe the limits between the levels, the rule for suggesting another channel and the sentences
// that depend on band and width.
TEST(ChannelAdvice, VerdictsOfTheNeighbourhood) {
    const QString clearFirst = "No other network nearby is using your channel.";
    const QString twoFour = "2.4 GHz only has three channels that don't overlap (1, 6 and 11), so it is "
                            "almost always busier than 5 GHz.";
    // Expected where the channel is crowded and no other is suggested. The "160 busy" row has no
    // suggestion either, but its level is fair and its detail goes without this text.
    const QString everyBusy =
        QString::fromUtf8("Every standard channel around here is busy, which usually means flats or offices "
                          "close by — moving the "
                          "router a little and using 5 GHz if you can helps more than changing channel.");
    // The same link with one flag cleared, so the unknown verdict must come from poweredOn
    // although channel and band are still filled in.
    WiFiInfo off = link(36, "5 GHz");
    off.poweredOn = false;
    struct Case {
        const char* name;
        QList<NearbyNetwork> nearby;
        WiFiInfo current;
        // The level follows the score: one network at -40 on the same channel scores 1 and is
        // fair, two score 2 and are poor, while one at -71 scores 24 / 55, about 0.44, and leaves
        // the channel clear.
        Level level;
        QString headline;
        QString detail; // empty: not checked
        // Set when another channel scores better by more than 0.7. In "crowded 1" channel 1 scores
        // 2, channel 6 scores 0.6 and channel 11 scores 1, so 6 is the answer. In the tie,
        // channels 1 and 11 both score 0.4 against 2, and the first one wins.
        std::optional<int> suggestion;
    };
    // In "0.7 is not enough" the level is fair while the detail says nobody uses the channel: the
    // sentence counts networks on exactly that channel, the score also takes in those beside it.
    // In "empty band is 5 GHz" the 2.4 GHz network with the same channel number must be left out,
    // since two strong ones would make the level poor.
    const QList<Case> cases = {
        {"off",
         {net(36, -40, "5 GHz")},
         off,
         Level::unknown,
         "Wi-Fi is switched off",
         "Turn Wi-Fi on to see which channels your neighbours are using.",
         std::nullopt},
        {"not joined", {}, link(0, ""), Level::unknown, "Not connected right now", "", std::nullopt},
        {"nobody", {}, link(36, "5 GHz"), Level::good, "Channel 36 is clear", clearFirst, std::nullopt},
        {"one strong",
         {net(36, -40, "5 GHz")},
         link(36, "5 GHz"),
         Level::fair,
         "Channel 36 is a little busy",
         QString::fromUtf8(
             "1 other network nearby is on your channel, 1 of them strong enough to slow you down. "
             "Channel 40 is much quieter — that's the one to pick in your router's settings (usually "
             "at 192.168.1.1)."),
         40},
        {"one weak",
         {net(36, -71, "5 GHz")},
         link(36, "5 GHz"),
         Level::good,
         "Channel 36 is clear",
         "1 other network nearby is on your channel.",
         std::nullopt},
        {"one silent",
         {net(36, -95, "5 GHz"), net(36, -99, "5 GHz")},
         link(36, "5 GHz"),
         Level::good,
         "Channel 36 is clear",
         "2 other networks nearby are on your channel.",
         std::nullopt},
        {"crowded 1, go to 6",
         {net(1, -40, "2.4 GHz"), net(1, -40, "2.4 GHz"), net(11, -40, "2.4 GHz")},
         link(1, "2.4 GHz"),
         Level::poor,
         "Channel 1 is crowded",
         "2 other networks nearby are on your channel, 2 of them strong enough to slow you down. Channel 6 "
         "is much "
         "quieter — that's the one to pick in your router's settings (usually at 192.168.1.1). " +
             twoFour,
         6},
        {"tie goes to the first",
         {net(6, -40, "2.4 GHz"), net(6, -40, "2.4 GHz")},
         link(6, "2.4 GHz"),
         Level::poor,
         "Channel 6 is crowded",
         "",
         1},
        // 0.3 + 4 × 0.1 = 0.7 against a clear candidate: not more than 0.7 better.
        {"0.7 is not enough",
         {net(37, -40, "5 GHz"), net(38, -40, "5 GHz"), net(38, -40, "5 GHz"), net(39, -40, "5 GHz"),
          net(39, -40, "5 GHz")},
         link(36, "5 GHz"),
         Level::fair,
         "Channel 36 is a little busy",
         clearFirst,
         std::nullopt},
        {"empty band is 5 GHz",
         {net(36, -40, "5 GHz"), net(36, -40, "2.4 GHz")},
         link(36, ""),
         Level::fair,
         "Channel 36 is a little busy",
         "",
         40},
        {"6 GHz crowded",
         {net(37, -40, "6 GHz"), net(37, -40, "6 GHz")},
         link(37, "6 GHz"),
         Level::poor,
         "Channel 37 is crowded",
         "2 other networks nearby are on your channel, 2 of them strong enough to slow you down. " +
             everyBusy + " 6 GHz has plenty of room, so interference is rarely the problem there.",
         std::nullopt},
        {"wide 2.4",
         {},
         link(6, "2.4 GHz", "40 MHz"),
         Level::good,
         "Channel 6 is clear",
         clearFirst +
             " Set the channel width back to 20 MHz: on 2.4 GHz a wide channel overlaps more of your "
             "neighbours and "
             "is often slower. " +
             twoFour,
         std::nullopt},
        {"160 clear",
         {},
         link(36, "5 GHz", "160 MHz"),
         Level::good,
         "Channel 36 is clear",
         clearFirst,
         std::nullopt},
        {"160 busy",
         {net(36, -40, "5 GHz"), net(40, -40, "5 GHz"), net(44, -40, "5 GHz"), net(48, -40, "5 GHz"),
          net(149, -40, "5 GHz"), net(153, -40, "5 GHz"), net(157, -40, "5 GHz"), net(161, -40, "5 GHz"),
          net(165, -40, "5 GHz")},
         link(36, "5 GHz", "160 MHz"),
         Level::fair,
         "",
         "1 other network nearby is on your channel, 1 of them strong enough to slow you down. " +
             QString::fromUtf8(
                 "160 MHz is very wide — dropping to 80 MHz is usually more reliable when the airwaves "
                 "are busy."),
         std::nullopt},
        {"40 on 5 GHz", {}, link(36, "5 GHz", "40 MHz"), Level::good, "", clearFirst, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ChannelAdvice::Advice a = ChannelAdvice::analyse(c.nearby, c.current);
        EXPECT_EQ(a.level, c.level);
        // An empty headline, like an empty detail, means the row does not check it; level and
        // suggestion are compared in each row.
        if (!c.headline.isEmpty()) {
            EXPECT_EQ(a.headline, c.headline);
        }
        if (!c.detail.isEmpty()) {
            EXPECT_EQ(a.detail, c.detail);
        }
        EXPECT_EQ(a.suggestion, c.suggestion);
    }
}

// A scan where the joined network answers from two access points, a mesh of one name, beside one
// neighbour: only the neighbour is another network, whichever of the points the link is on.
TEST(ChannelAdvice, TheJoinedNetworksOwnAccessPointsAreNotOthers) {
    const auto ap = [](const char* ssid, const char* bssid, int channel, int rssi) {
        NearbyNetwork n = net(channel, rssi, "5 GHz");
        n.ssid = QString(ssid);
        n.bssid = bssid;
        return n;
    };
    // Corp at -75 and the unnamed network at -80 score 20 / 55 + 15 / 55, about 0.64, which is
    // fair. Counting both Home Net points adds 50 / 55 + 33 / 55 and brings the sum to about 2.15,
    // which is poor, so the level shows as well as the sentence whether they were left out.
    const QList<NearbyNetwork> scan = {ap("Home Net", "a4:2b:b0:11:22:33", 36, -45),
                                       ap("Home Net", "a4:2b:b0:11:22:34", 36, -62),
                                       ap("Corp", "00:aa:bb:cc:dd:03", 36, -75), net(36, -80, "5 GHz")};
    const struct {
        // Absent and empty are separate rows. Neither may match the scan entry that has no name,
        // or the count would fall from 4 to 3.
        std::optional<QString> ssid;
        QString first;
        Level level;
    } cases[] = {
        {QString("Home Net"), "2 other networks nearby are on your channel.", Level::fair},
        // A name the link does not give, or a hidden one, leaves every point in the count.
        {std::nullopt,
         "4 other networks nearby are on your channel, 2 of them strong enough to slow you down.",
         Level::poor},
        {QString(""),
         "4 other networks nearby are on your channel, 2 of them strong enough to slow you down.",
         Level::poor},
    };
    for (const auto& c : cases) {
        WiFiInfo w = link(36, "5 GHz", "80 MHz");
        w.ssid = c.ssid;
        const ChannelAdvice::Advice a = ChannelAdvice::analyse(scan, w);
        // Only the opening is compared, since advice on what to do about the channel can follow
        // it.
        EXPECT_TRUE(a.detail.startsWith(c.first)) << a.detail.toStdString();
        EXPECT_EQ(a.level, c.level) << a.detail.toStdString();
    }
}

// Pins the arithmetic behind the levels: each network adds its signal weight times the share by
// which its channel overlaps the one asked about.
TEST(ChannelAdvice, ScoresFollowOverlapAndSignal) {
    const QList<NearbyNetwork> n = {net(1, -40, "2.4 GHz"), net(1, -40, "2.4 GHz"), net(11, -40, "2.4 GHz")};
    EXPECT_DOUBLE_EQ(ChannelAdvice::score(1, "2.4 GHz", n), 2);
    // Three networks at full weight, each five channels away, add 0.2 apiece.
    EXPECT_DOUBLE_EQ(ChannelAdvice::score(6, "2.4 GHz", n), 0.6);
    // The network on 11 itself counts in full; the two on channel 1, ten channels off, add
    // nothing.
    EXPECT_DOUBLE_EQ(ChannelAdvice::score(11, "2.4 GHz", n), 1);
    // The expected value fits a weight that rises evenly from 0 at -95 to 1 at -40: (-67 + 95) /
    // 55 = 28 / 55.
    EXPECT_NEAR(ChannelAdvice::score(36, "5 GHz", {net(36, -67, "5 GHz")}), 28.0 / 55, 1e-8);
}

TEST(ChannelAdvice, LoadsPerBand) {
    const QList<NearbyNetwork> n = {net(14, -40, "2.4 GHz"), net(6, -60, "2.4 GHz"), net(6, -50, "2.4 GHz"),
                                    net(0, -40, "2.4 GHz")};
    // The 2.4 GHz chart has a bar for each of the channels 1 to 13, whether or not a network uses
    // it.
    const QList<ChannelLoad> twoFour = ChannelAdvice::loads("2.4 GHz", n, 6);
    ASSERT_EQ(twoFour.size(), 13);
    EXPECT_EQ(twoFour.first().channel, 1);
    EXPECT_EQ(twoFour.last().channel, 13);
    // Index 5 is channel 6: two networks, shown with the stronger of their signals, -50 rather
    // than -60.
    EXPECT_EQ(twoFour[5], (ChannelLoad{6, "2.4 GHz", 2, -50}));
    int counted = 0;
    for (const ChannelLoad& l : twoFour)
        counted += l.count;
    EXPECT_EQ(counted, 2); // channel 14 and the channel-less one are in no bar

    // On 5 GHz there are bars just for channels with a network and for the link's own. Channel 0
    // stands for no link, so an empty scan gives no bars.
    EXPECT_TRUE(ChannelAdvice::loads("5 GHz", {}, 0).isEmpty());
    EXPECT_EQ(ChannelAdvice::loads("5 GHz", {}, 44), (QList<ChannelLoad>{{44, "5 GHz", 0, 0}}));
    const QList<ChannelLoad> five =
        ChannelAdvice::loads("5 GHz", {net(149, -70, "5 GHz"), net(36, -80, "5 GHz")}, 44);
    ASSERT_EQ(five.size(), 3);
    // Bars come in channel order although the scan lists 149 before 36, and the link's own channel
    // 44 is sorted in between.
    EXPECT_EQ(five[0].channel, 36);
    EXPECT_EQ(five[1].channel, 44);
    EXPECT_EQ(five[2].channel, 149);
}
