// The wireless tool's output and the kernel's wireless table, read from captured text, and the
// stand-in's frequency and security tables.
#include "Platform/Tools/IwOutput.h"
#include "Platform/Desktop/WirelessClient.h"
#include "Tests/Support/Fixtures.h"

#include "Tests/Support/QtPrint.h"
#include <QFile>

#include <gtest/gtest.h>

using namespace Platform;

namespace {
QString text(const QString& name) {
    QFile f(fixture("wifi/" + name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

TEST(IwOutput, LinkGivesNameFrequencySignalRateAndPhyMode) {
    struct Case {
        const char* file;
        const char* ssid;
        int frequency, signal;
        double rate;
        int phy;
    };
    // The last number is the mode code: 6 for the HE capture, 5 for VHT, 4 for HT, 3 for the
    // legacy one, and 0 for EHT, which gets no code of its own.
    for (const Case& c : {Case{"link-he.txt", "Home Net", 5180, -54, 960.7, 6},
                          Case{"link-vht.txt", "Office", 5745, -61, 866.7, 5},
                          Case{"link-ht.txt", "Café", 2437, -72, 144.4, 4},
                          Case{"link-legacy.txt", "Old", 2412, -80, 54.0, 3},
                          Case{"link-eht.txt", "Seven", 6115, -48, 2882.4, 0}}) {
        SCOPED_TRACE(c.file);
        const Iw::Link l = Iw::parseLink(text(c.file));
        EXPECT_TRUE(l.connected);
        EXPECT_EQ(l.ssid, QString::fromUtf8(c.ssid));
        EXPECT_EQ(l.frequency, c.frequency);
        EXPECT_EQ(l.signal, c.signal);
        EXPECT_DOUBLE_EQ(l.txRate, c.rate);
        EXPECT_EQ(l.phyMode, c.phy);
    }
    EXPECT_EQ(Iw::parseLink(text("link-he.txt")).bssid, "a4:2b:b0:11:22:33");
    const Iw::Link none = Iw::parseLink(text("link-none.txt"));
    EXPECT_FALSE(none.connected);
    // No link leaves the signal unset; a 0 would read as a very strong one.
    EXPECT_FALSE(none.signal.has_value());
    // Control bytes and a signal that is no number must not pass for a link.
    EXPECT_FALSE(Iw::parseLink("garbage\n\x01\x02 signal: loud").connected);
}

TEST(IwOutput, InfoGivesTheWidthCode) {
    // 160 and 80+80 MHz share code 4. The last row feeds link output instead of interface info, so
    // no width is found and the code is 0.
    for (auto [file, code] : {std::pair{"info-20-noht.txt", 1},
                              {"info-40.txt", 2},
                              {"info-80.txt", 3},
                              {"info-160.txt", 4},
                              {"info-80p80.txt", 4},
                              {"link-none.txt", 0}}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(Iw::parseInfoWidth(text(file)), code);
    }
}

TEST(IwOutput, SurveyNoiseIsTheChannelInUse) {
    EXPECT_EQ(Iw::parseSurveyNoise(text("survey-noise.txt"), 5180), -92);
    // The block marked in use wins over the frequency asked for.
    EXPECT_EQ(Iw::parseSurveyNoise(text("survey-noise.txt"), 5200), -92);
    // A survey without a noise figure gives nothing, as empty text does, not a level of 0.
    EXPECT_EQ(Iw::parseSurveyNoise(text("survey-nonoise.txt"), 5180), std::nullopt);
    EXPECT_EQ(Iw::parseSurveyNoise("", 5180), std::nullopt);
}

TEST(IwOutput, ScanDumpGivesEachAccessPoint) {
    const QList<Iw::Bss> all = Iw::parseScanDump(text("scan-dump.txt"));
    // Stops the test on a wrong count, as the indexes below would run past the list.
    ASSERT_EQ(all.size(), 4);
    EXPECT_EQ(all[0].bssid, "a4:2b:b0:11:22:33");
    EXPECT_EQ(all[0].ssid, "Home Net");
    EXPECT_EQ(all[0].signal, -53);
    EXPECT_EQ(all[0].frequency, 5180);
    EXPECT_EQ(all[0].width, 3);
    // Key managements are bits, so an access point offering both PSK and SAE carries both.
    EXPECT_EQ(all[0].rsn, unsigned(Iw::psk | Iw::sae));
    // The older WPA block and the RSN block are kept apart: this access point has PSK in the first
    // and nothing in the second.
    EXPECT_EQ(all[1].wpa, unsigned(Iw::psk));
    EXPECT_EQ(all[1].rsn, 0u);
    // An access point that gives no name has no ssid at all, which differs from an empty one.
    EXPECT_FALSE(all[2].ssid.has_value());
    EXPECT_FALSE(all[2].privacy);
    EXPECT_EQ(all[3].rsn, unsigned(Iw::eap));
}

TEST(IwOutput, CountryAndProcLevels) {
    EXPECT_EQ(Iw::parseCountry(text("reg.txt")), "DE");
    EXPECT_EQ(Iw::parseCountry(text("reg-world.txt")), "");
    const QByteArray proc = text("proc-wireless").toUtf8();
    const Iw::ProcLevels p = Iw::parseProcWireless(proc, "wlp2s0");
    EXPECT_EQ(p.level, -54);
    EXPECT_EQ(p.noise, std::nullopt); // −256: the driver measures none
    // An interface that is not in the table has no level, rather than another row's.
    EXPECT_EQ(Iw::parseProcWireless(proc, "wlan0").level, std::nullopt);
}

TEST(WirelessStandIn, FrequencyGivesChannelAndBand) {
    struct Case {
        int mhz, channel, band;
    };
    // Channels step by 5 MHz from a base for each band: (2437 - 2407) / 5 = 6, (5180 - 5000) / 5 =
    // 36, (6115 - 5950) / 5 = 33. Two rows break the rule and need their own handling: 2484 is
    // channel 14, and 5935 is channel 2 of band 3, below that band's channel 1.
    for (const Case& c : {Case{2412, 1, 1},
                          {2437, 6, 1},
                          {2472, 13, 1},
                          {2484, 14, 1},
                          {5180, 36, 2},
                          {5825, 165, 2},
                          {5935, 2, 3},
                          {5955, 1, 3},
                          {6115, 33, 3},
                          {7115, 233, 3}}) {
        SCOPED_TRACE(c.mhz);
        const auto ch = channelForFrequency(c.mhz);
        ASSERT_TRUE(ch.has_value());
        EXPECT_EQ(ch->number, c.channel);
        EXPECT_EQ(ch->band, c.band);
    }
    // Frequencies outside the bands, between them or off the 5 MHz grid give nothing: 2413 is not
    // rounded to channel 1, and 5000 does not become channel 0.
    for (int odd : {0, 2400, 2413, 3000, 5000, 8000})
        EXPECT_FALSE(channelForFrequency(odd).has_value()) << odd;
}

TEST(WirelessStandIn, AccessPointAndProfileSecurity) {
    namespace S = WLANSecurity;
    // Each is a single bit, so sae | psk is 0x500 and stands for both.
    const unsigned psk = 0x100, eap = 0x200, sae = 0x400, owe = 0x800, suiteB = 0x2000;
    struct Case {
        unsigned flags, wpa, rsn;
        int value;
    };
    // The RSN bits win over the WPA ones: PSK in both gives WPA2, and PSK in WPA alone gives WPA.
    // A flag of 1 with neither block means WEP, while 0 with neither means open.
    for (const Case& c : {Case{0, 0, 0, S::none},
                          {1, 0, 0, S::wep},
                          {1, psk, 0, S::wpaPersonal},
                          {1, psk, psk, S::wpa2Personal},
                          {1, 0, sae, S::wpa3Personal},
                          {1, 0, sae | psk, S::wpa3Transition},
                          {1, eap, 0, S::wpaEnterprise},
                          {1, 0, eap, S::wpa2Enterprise},
                          {1, 0, suiteB, S::wpa3Enterprise},
                          {0, 0, owe, S::owe}}) {
        SCOPED_TRACE(testing::Message() << c.flags << "/" << c.wpa << "/" << c.rsn);
        EXPECT_EQ(S::ofAccessPoint(c.flags, c.wpa, c.rsn), c.value);
    }
    // A transition network offers both, so it answers for either.
    const QList<int> both = S::offered(1, 0, sae | psk);
    EXPECT_TRUE(both.contains(S::wpa3Personal) && both.contains(S::wpa2Personal));

    EXPECT_EQ(S::ofProfile("", {}, false), S::none);
    // The word "none" does not mean an open network here: with the last argument true it is WEP.
    EXPECT_EQ(S::ofProfile("none", {}, true), S::wep);
    EXPECT_EQ(S::ofProfile("wpa-psk", {}, true), S::wpa2Personal);
    // A protocol list naming only "wpa" lowers the result to WPA; the empty list above gives WPA2.
    EXPECT_EQ(S::ofProfile("wpa-psk", {"wpa"}, true), S::wpaPersonal);
    EXPECT_EQ(S::ofProfile("sae", {}, true), S::wpa3Personal);
    EXPECT_EQ(S::ofProfile("wpa-eap", {}, true), S::wpa2Enterprise);
    EXPECT_EQ(S::ofProfile("wpa-eap-suite-b-192", {}, true), S::wpa3Enterprise);
    EXPECT_EQ(S::ofProfile("owe", {}, true), S::owe);
    // A key management the table does not know must come out as unknown, not as open.
    EXPECT_EQ(S::ofProfile("something-new", {}, true), S::unknown);
}

TEST(WirelessStandIn, OnlyAKernelInterfaceNameBecomesAnArgument) {
    // The last name has 15 characters, the longest the kernel takes, as its 16-byte field includes
    // the closing null.
    for (const char* good : {"wlan0", "wlp2s0", "w", "wl.a_b-c", "abcdefghijklmno"})
        EXPECT_TRUE(isInterfaceName(good)) << good;
    // A leading dash would be read as an option by the tool given the name. The fourth name is one
    // character too long, and the last guards against a pattern whose end anchor lets a final
    // newline through.
    for (const char* bad : {"", "-h", "--help", "abcdefghijklmnop", "wlan0;id", "wl an", "wl$(x)", "wlan0\n"})
        EXPECT_FALSE(isInterfaceName(bad)) << bad;
}
