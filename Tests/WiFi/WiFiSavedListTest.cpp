// The saved list's merge and order, the preferred listing, and the last-seen record.
#include "Core/WiFi/WiFiSavedList.h"
#include "Core/Base/Settings.h"
#include "Platform/Desktop/WirelessClient.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/QtPrint.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The path is built from the name, so two profiles of one name share a path unless the test
// changes it. A timestamp of 0 leaves lastJoined unset, which is how a case gets a network with no
// date from the system.
Platform::WLANProfile profile(const QString& ssid, int security = 4, qint64 timestamp = 0) {
    Platform::WLANProfile p;
    p.path = "/settings/" + ssid;
    p.ssid = ssid;
    p.ssidBytes = ssid.toUtf8();
    p.security = security;
    p.timestamp = timestamp;
    if (timestamp > 0) p.lastJoined = QDateTime::fromSecsSinceEpoch(timestamp);
    return p;
}
QStringList names(const QList<SavedNetwork>& list) {
    QStringList out;
    for (const SavedNetwork& n : list)
        out << n.ssid;
    return out;
}
} // namespace

TEST(WiFiSavedList, PreferredListingKeepsIndentedNamesTrimmed) {
    QFile f(fixture("wifi/preferred-listing.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The listing's order is kept, and a semicolon or an accented letter inside a name survives
    // the parsing.
    EXPECT_EQ(WiFiSavedList::preferred(QString::fromUtf8(f.readAll())),
              (QStringList{"Home Net", "Office", QString::fromUtf8("Café;Wi-Fi")}));
    // Error text in place of a listing has to give no names, not one network called after the
    // message.
    EXPECT_TRUE(WiFiSavedList::preferred("** Error: not a Wi-Fi interface\n").isEmpty());
}

TEST(WiFiSavedList, MergeOrdersCurrentThenPreferredThenByName) {
    // The last profile has an empty name and has to vanish: the five names expected below are the
    // four named profiles and OnlyListed, which comes from the preferred names alone.
    const QList<Platform::WLANProfile> profiles = {profile("Beta"), profile("alpha", 0),
                                                   profile("Home", 11, 1700000000), profile("Work", 9),
                                                   profile("")};
    const QDateTime seen = QDateTime::fromSecsSinceEpoch(1710000000);
    // Preferred places count from 1, so OnlyListed gets 2, Home 3 and Work 4. The callback stands
    // in for the last-seen record and knows a date for just alpha and Home.
    const auto list = WiFiSavedList::merge(profiles, {"Work", "OnlyListed", "Home", "Work"}, QString("Beta"),
                                           [&](const QString& s) -> std::optional<QDateTime> {
                                               if (s == "alpha" || s == "Home") return seen;
                                               return std::nullopt;
                                           });
    // Beta leads because it is the current network, though it is not preferred. Places 2, 3 and 4
    // follow, and alpha, which has no place, comes last.
    EXPECT_EQ(names(list), (QStringList{"Beta", "OnlyListed", "Home", "Work", "alpha"}));
    const SavedNetwork& beta = list[0];
    EXPECT_TRUE(beta.isCurrent);
    // A network missing from the preferred names does not join by itself and carries order 0.
    EXPECT_FALSE(beta.autoJoin);
    EXPECT_EQ(beta.order, 0);
    EXPECT_EQ(beta.connections, QStringList{"/settings/Beta"});
    const SavedNetwork& home = list[2];
    EXPECT_EQ(home.order, 3);
    EXPECT_EQ(home.security, "WPA3 Personal");
    EXPECT_EQ(home.lastJoined, QDateTime::fromSecsSinceEpoch(1700000000)); // the system's date wins
    EXPECT_TRUE(home.lastJoinedByMacOS);
    const SavedNetwork& listed = list[1];
    // With no profile behind it, a listed name has empty security and an unknown hidden state,
    // while alpha below has a profile and gets a definite false.
    EXPECT_EQ(listed.security, "");
    EXPECT_TRUE(listed.autoJoin);
    EXPECT_EQ(listed.hidden, std::nullopt);
    EXPECT_TRUE(listed.connections.isEmpty());
    EXPECT_EQ(list[3].order, 4); // listed twice: the later position
    const SavedNetwork& alpha = list[4];
    // The profile's timestamp is 0, so the date comes from the callback, and lastJoinedByMacOS is
    // false to tell the two sources apart.
    EXPECT_EQ(alpha.lastJoined, seen);
    EXPECT_FALSE(alpha.lastJoinedByMacOS);
    EXPECT_EQ(alpha.hidden, false);
    EXPECT_EQ(alpha.security, "Open (no password!)");

    // Two connections for one name: the later describes it, both go when it is forgotten.
    Platform::WLANProfile again = profile("Beta", 11);
    again.path = "/settings/Beta2";
    // No last-seen lookup is passed here, and merge has to manage without one.
    const auto twice = WiFiSavedList::merge({profile("Beta"), again}, {}, std::nullopt, {});
    ASSERT_EQ(twice.size(), 1);
    EXPECT_EQ(twice[0].security, "WPA3 Personal");
    EXPECT_EQ(twice[0].connections, (QStringList{"/settings/Beta", "/settings/Beta2"}));
    EXPECT_TRUE(WiFiSavedList::merge({}, {}, std::nullopt, {}).isEmpty());
}

TEST(WiFiSavedList, LastSeenWritesAtMostEveryTenMinutesAndKeeps300) {
    QTemporaryDir dir;
    Settings s(dir.filePath("settings.json"));
    namespace L = WiFiSavedList::LastSeen;
    const QDateTime t0 = QDateTime::fromSecsSinceEpoch(1700000000);
    L::record("Home", &s, t0);
    // At 599 seconds the stored date must stay at t0. At exactly 600 the next call replaces it, so
    // the limit itself counts as long enough.
    L::record("Home", &s, t0.addSecs(599));
    EXPECT_EQ(L::date("Home", &s), t0);
    L::record("Home", &s, t0.addSecs(600));
    EXPECT_EQ(L::date("Home", &s), t0.addSecs(600));
    // An empty name is not recorded, which leaves Home as the one entry.
    L::record("", &s, t0);
    EXPECT_EQ(s.dictionary("wifi.lastSeen").size(), 1);

    // A value that is not a number is passed over, the rest of the record stays.
    QVariantMap m = s.dictionary("wifi.lastSeen");
    m.insert("Odd", "yesterday");
    s.set("wifi.lastSeen", m);
    EXPECT_EQ(L::date("Odd", &s), std::nullopt);
    EXPECT_EQ(L::date("Home", &s), t0.addSecs(600));

    // The interval applies to each name by itself, so these are all written though they are one
    // second apart. Their dates run from t0 + 1000 to t0 + 1299, which makes Home, at t0 + 600,
    // older than each of them.
    for (int k = 0; k < 300; ++k)
        L::record(QString("net-%1").arg(k), &s, t0.addSecs(1000 + k));
    const QVariantMap kept = s.dictionary("wifi.lastSeen");
    EXPECT_EQ(kept.size(), 300);
    EXPECT_FALSE(kept.contains("Home")); // the oldest went
    EXPECT_TRUE(kept.contains("net-0") && kept.contains("net-299"));
}
