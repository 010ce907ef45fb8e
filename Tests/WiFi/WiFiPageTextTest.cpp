// What the Wi-Fi page writes and draws for each reading: headlines, the saved-list search,
// the speed figures, the band charts' domains and colours, and the signal chart's floor and runs.
#include "Core/WiFi/WiFiPageText.h"
#include "Platform/Desktop/LocationManager.h"
#include "Tests/Support/QtPrint.h"

#include <gtest/gtest.h>

using namespace WiFiPageText;
using Platform::LocationManager;

namespace {
// A link as one reading reports it. An rssi of 0 stands for no signal reading, so the noise is
// forced to 0 as well and no distance between the two can be worked out. With the default noise of
// -91, an rssi of -57 gives 34 dB.
WiFiInfo link(bool available, bool on, std::optional<QString> ssid, int rssi, int noise = -91) {
    WiFiInfo w;
    w.available = available;
    w.poweredOn = on;
    w.ssid = ssid;
    w.rssi = rssi;
    w.noise = rssi == 0 ? 0 : noise;
    return w;
}
SavedNetwork saved(const char* ssid) {
    SavedNetwork n;
    n.ssid = ssid;
    return n;
}
NearbyNetwork net(int channel, const char* band, int rssi = -60) {
    NearbyNetwork n;
    n.channel = channel;
    n.band = band;
    n.rssi = rssi;
    return n;
}
// The band is the same for every load, also for channels 36 and 149 below, because the domain is
// worked out from channel numbers. `strong` is the strongest network's dBm.
ChannelLoad load(int channel, int count, int strong = 0) {
    return {channel, "2.4 GHz", count, strong};
}
// Counts from a fixed moment, so the gap between two samples is exactly the difference of their
// `secs`, whatever the clock says.
WiFiSignalHistory::Sample sample(int secs, int rssi, int noise) {
    return {QDateTime::fromSecsSinceEpoch(1'700'000'000 + secs), rssi, noise};
}
} // namespace

TEST(WiFiPageText, Headlines) {
    const int always = LocationManager::kAuthorizedAlways, denied = LocationManager::kDenied;
    // The rows show which fact wins: missing hardware, then the power switch (a known "Home" still
    // reads as switched off), then the name. Without a name, an rssi of 0 means no connection,
    // while -50 means a connection whose name is withheld, and there the location status picks the
    // wording.
    struct Case {
        WiFiInfo wifi;
        int status;
        QString name;
        bool button;
    } cases[] = {
        {link(false, false, std::nullopt, 0), always, "No Wi-Fi hardware", false},
        {link(true, false, QString("Home"), -50), always, "Wi-Fi is switched off", false},
        {link(true, true, QString("Home"), -50), always, "Home", false},
        {link(true, true, std::nullopt, 0), always, "Not connected", true},
        {link(true, true, std::nullopt, -50), always, "Network name hidden", false},
        {link(true, true, std::nullopt, -50), denied, "Connected, name hidden by the system", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(connectionName(c.wifi, c.status), c.name);
        EXPECT_EQ(showsSettingsButton(c.wifi), c.button) << c.name.toStdString();
    }
}

TEST(WiFiPageText, SavedSearchAndTexts) {
    const QList<SavedNetwork> list = {saved("Home Wi-Fi"), saved("Work"), saved("Café")};
    // The query is trimmed before matching, so blanks alone filter nothing out. Matching ignores
    // case and finds text inside a name: "WI-F" hits the middle of "Home Wi-Fi".
    EXPECT_EQ(filteredSaved(list, "   \t").size(), 3);
    EXPECT_EQ(filteredSaved(list, " home "), QList<SavedNetwork>{list[0]});
    EXPECT_EQ(filteredSaved(list, "WI-F"), QList<SavedNetwork>{list[0]});
    EXPECT_TRUE(filteredSaved(list, "zz").isEmpty());
    // The title counts every network, whatever the search hides.
    EXPECT_EQ(savedTitle(int(list.size())), "Saved networks (3)");
    EXPECT_EQ(savedEmptyText(true, "x"), "Asking the system for the list it keeps…");
    // Unlike the filter, this text takes the query untrimmed: two spaces count as a search and are
    // quoted as typed.
    EXPECT_EQ(savedEmptyText(false, "  "), "No saved network matches “  ”.");
    EXPECT_EQ(savedEmptyText(false, ""), "This computer has no saved Wi-Fi networks.");
    EXPECT_EQ(forgottenNotice("Home"), "“Home” is no longer a saved network on this computer.");
    EXPECT_TRUE(refusedNotice("Home").startsWith("The system didn't remove “Home” — nothing was changed."));
}

TEST(WiFiPageText, DetailsAndMetrics) {
    WiFiInfo w = link(true, true, QString("Home"), -57, -91);
    w.band = "2.4 GHz";
    w.channel = 6;
    w.txRate = 0.5;
    w.security = "WEP (insecure)";
    w.interface = "wlan0";
    // -57 - (-91) = 34 dB, the figure that the details and the metrics repeat below.
    EXPECT_EQ(signalLine(w), "Good signal · -57 dBm · 34 dB above the noise");
    const QList<Row> rows = detailRows(w);
    ASSERT_EQ(rows.size(), 7);
    EXPECT_EQ(rows[0], (Row{"Band", "2.4 GHz · channel 6", "primary"}));
    EXPECT_EQ(rows[1].value, "—");
    // The fraction is dropped, so 0.5 reads "0 Mbps". It still counts as a measured speed and
    // keeps its colour; a rate of exactly 0 turns into a dash further down.
    EXPECT_EQ(rows[3], (Row{"Link speed", "0 Mbps", "network"}));
    EXPECT_EQ(rows[4].color, "bad");
    EXPECT_EQ(rows[5].value, "-91 dBm (SNR 34 dB)");
    EXPECT_EQ(rows[6].value, "wlan0");
    const QList<Row> metrics = signalMetrics(w);
    EXPECT_EQ(metrics[2], (Row{"Signal-to-noise", "34 dB", "good"}));

    // Noise 0 was not measured: no distance to it anywhere.
    w.noise = 0;
    w.txRate = 0;
    w.security = "open network"; // the test is case-sensitive
    EXPECT_EQ(signalLine(w), "Good signal · -57 dBm");
    EXPECT_EQ(detailRows(w)[5].value, "—");
    EXPECT_EQ(detailRows(w)[3], (Row{"Link speed", "—", "primary"}));
    EXPECT_EQ(detailRows(w)[4].color, "primary");
    EXPECT_EQ(signalMetrics(w)[1].value, "—");
    EXPECT_EQ(signalMetrics(w)[2], (Row{"Signal-to-noise", "—", "warn"}));
    // No name and an rssi of 0: there is nothing to describe, so the line is empty rather than a
    // row of dashes.
    EXPECT_EQ(signalLine(link(true, true, std::nullopt, 0)), "");
}

TEST(WiFiPageText, SpeedFigures) {
    // The grade is chosen from the exact value and the figure is cut, not rounded. 999.9 is
    // therefore "Medium (999 RPM)"; rounding it up would print 1000 beside the wrong grade. The
    // limits 1000 and 200 belong to the higher grade.
    EXPECT_EQ(responsiveness(1000), "High (1000 RPM)");
    EXPECT_EQ(responsiveness(999.9), "Medium (999 RPM)");
    EXPECT_EQ(responsiveness(200), "Medium (200 RPM)");
    EXPECT_EQ(responsiveness(199.9), "Low (199 RPM)");
    EXPECT_EQ(latency(0), "");
    EXPECT_EQ(latency(18.5), "18 ms");
}

TEST(WiFiPageText, BandCharts) {
    WiFiInfo six = link(true, true, QString("x"), -50);
    six.channel = 37;
    six.band = "6 GHz";
    // The link's own band comes first, even when the scan found nobody on it; the scanned bands
    // follow.
    EXPECT_EQ(bandsToChart({net(1, "2.4 GHz"), net(36, "5 GHz")}, six),
              (QStringList{"6 GHz", "2.4 GHz", "5 GHz"}));
    WiFiInfo two = six;
    two.channel = 6;
    two.band = "2.4 GHz";
    EXPECT_EQ(bandsToChart({}, two), QStringList{"2.4 GHz"});
    // Channel 0 means the channel is unknown, so the link adds no band although its `band` is
    // still set.
    two.channel = 0;
    EXPECT_TRUE(bandsToChart({}, two).isEmpty());

    QList<ChannelLoad> low;
    for (int c = 1; c <= 13; ++c)
        low.append(load(c, 0));
    // The four numbers are the first and last channel, then the axis ends. The margin grows with
    // the span: 1 on each side for channels 1 to 13, 8 for 36 to 149. No loads at all fall back to
    // 1 to 13.
    EXPECT_EQ(bandDomain(low), (BandDomain{1, 13, 0, 14}));
    EXPECT_EQ(bandDomain({load(36, 1), load(149, 1)}), (BandDomain{36, 149, 28, 157}));
    EXPECT_EQ(bandDomain({}), (BandDomain{1, 13, 0, 14}));
    EXPECT_EQ(bandCaption({36, 149, 28, 157}, true),
              "Channels 36–149 · your channel is teal · green marks the quietest one");
    EXPECT_EQ(bandCaption({1, 13, 0, 14}, false), "Channels 1–13 · your channel is teal");
    EXPECT_EQ(bandCaption({36, 36, 35, 37}, false), "Channel 36 · your channel is teal");
}

TEST(WiFiPageText, CongestionBars) {
    // The arguments are the plot's width and the axis ends. A bar takes 70% of one channel's slot,
    // held between 2 and 14: 390 / 15 * 0.7 = 18.2 is cut to 14, and 390 / 146 * 0.7 = 1.87 is
    // raised to 2. A plot with no width yet gets 4.
    EXPECT_DOUBLE_EQ(barWidth(390, 0, 14), 14);
    EXPECT_DOUBLE_EQ(barWidth(390, 28, 173), 2);
    EXPECT_DOUBLE_EQ(barWidth(0, 0, 14), 4);
    EXPECT_DOUBLE_EQ(barWidth(100, 0, 14), 100.0 / 15 * 0.7);

    // The first match decides: the current channel, then the suggested one, then whether anyone is
    // on it. Channel 6 keeps "network" though it is also the suggestion, and 11 is "good" though
    // empty.
    struct Case {
        ChannelLoad load;
        int current;
        std::optional<int> suggestion;
        const char* color;
    } cases[] = {
        {load(6, 2), 6, 6, "network"},
        {load(11, 0), 6, 11, "good"},
        {load(1, 3), 6, 11, "busy"},
        {load(3, 0), 6, std::nullopt, "empty"},
        {load(0, 0), 0, std::nullopt, "network"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(barColor(c.load, c.current, c.suggestion), c.color) << c.load.channel;

    EXPECT_EQ(congestionTipTitle(load(6, 1)), "Channel 6 · 2.4 GHz");
    EXPECT_EQ(congestionTipValue(load(6, 0)), "Empty");
    EXPECT_EQ(congestionTipSecondary(load(6, 0)), "");
    EXPECT_EQ(congestionTipValue(load(6, 1)), "1 network");
    EXPECT_EQ(congestionTipValue(load(6, 3)), "3 networks");
    // -70 dBm still counts as strong enough to be quoted; one dBm less and the tip says "All
    // weak".
    EXPECT_EQ(congestionTipSecondary(load(6, 1, -70)), "Strongest -70 dBm");
    EXPECT_EQ(congestionTipSecondary(load(6, 1, -71)), "All weak");
}

TEST(WiFiPageText, StrengthBar) {
    // The fraction is (rssi + 100) / 60, held between 0.04 and 1: -60 gives 40 / 60, -30 would
    // give 70 / 60 and is cut to 1, and -100 would give 0 but keeps a sliver. The colour changes
    // just below -60 and just below -70.
    struct Case {
        int rssi;
        double fraction;
        const char* color;
    } cases[] = {
        {-40, 1, "good"},   {-30, 1, "good"},        {-60, 40.0 / 60, "good"}, {-61, 39.0 / 60, "warn"},
        {-70, 0.5, "warn"}, {-71, 29.0 / 60, "bad"}, {-100, 0.04, "bad"},      {-110, 0.04, "bad"},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(strengthFraction(c.rssi), c.fraction) << c.rssi;
        EXPECT_EQ(strengthColor(c.rssi), c.color) << c.rssi;
    }
}

TEST(WiFiPageText, SignalHistory) {
    EXPECT_EQ(historyFloor({}), -105);
    // The floor lies 5 below the lowest value but no higher than -95: -89 - 5 = -94 becomes -95,
    // while -98 gives -103.
    EXPECT_EQ(historyFloor({sample(0, -60, -88), sample(2, -55, -89)}), -95);
    EXPECT_EQ(historyFloor({sample(0, -60, -98)}), -103);
    // An unmeasured noise of 0 takes no part in the floor.
    EXPECT_EQ(historyFloor({sample(0, -96, 0)}), -101);

    // 20 s apart is one line; a 31 s pause starts run 1; a lone sample is its own run.
    const QList<WiFiSignalHistory::Sample> s = {sample(0, -60, -90), sample(20, -61, -90),
                                                sample(51, -62, -91), sample(53, -63, 0),
                                                sample(55, -64, -92)};
    const auto runs = signalRuns(s);
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].size(), 2);
    EXPECT_EQ(runs[1].size(), 3);
    // The sample at 53 s has no measured noise and splits the noise line, though its neighbours at
    // 51 s and 55 s are only 4 s apart. That leaves runs of 2, 1 and 1, while the signal line runs
    // on through it.
    const auto noise = noiseRuns(s);
    ASSERT_EQ(noise.size(), 3);
    EXPECT_EQ(noise[1].size(), 1);
    EXPECT_EQ(noise[2].first().value, -92);

    EXPECT_EQ(historyTipValue(sample(0, -57, -91)), "-57 dBm signal");
    EXPECT_EQ(historyTipSecondary(sample(0, -57, -91)), "Noise -91 dBm · 34 dB above the noise");
    EXPECT_EQ(historyTipSecondary(sample(0, -57, 0)), "Noise —");
}

TEST(WiFiPageText, NearbyTexts) {
    WiFiScan::Result r;
    // A default result carries no date, so no scan has been made and there is no header.
    EXPECT_EQ(scanHeader(r), "");
    const QDateTime now = QDateTime::currentDateTime();
    // The header's age is taken from the `now` passed in, so it is exactly 5 s however slowly the
    // test runs.
    r.date = now.addSecs(-5);
    r.networks = {net(1, "2.4 GHz")};
    EXPECT_EQ(scanHeader(r, now), "Scanned just now · 1 network found");
    r.networks.append(net(6, "2.4 GHz"));
    EXPECT_EQ(scanHeader(r, now), "Scanned just now · 2 networks found");
    // Without a channel the band is left out too, and a single dash stands for both.
    EXPECT_EQ(nearbyChannel(net(0, "5 GHz")), "—");
    EXPECT_EQ(nearbyChannel(net(36, "5 GHz")), "ch 36 · 5 GHz");
    EXPECT_EQ(levelColor(ChannelAdvice::Level::poor), "bad");
    EXPECT_EQ(levelColor(ChannelAdvice::Level::unknown), "secondary");
}
