// The Network page's figures: the settings that seed it, the live and history series with their
// notes, the data-used rows and bars, the app and connection tables, the details card's picks
// and the quality card's window and texts.
#include "Core/Network/NetworkPage.h"

#include <gtest/gtest.h>

using namespace NetworkPage;

namespace {
// Checks the Network page's calculations as plain functions: each test builds small records with
// the helpers below, passes them in and compares the returned rows, series or texts. Time is an
// argument, so fixed values of now replace the clock and expected dates are exact. History and
// host names come in as callbacks, which the tests fill with lambdas, so no history file or name
// server is involved. The tests share no mutable state and can run in any order.
NetInterface iface(const QString& name, NetInterface::Kind kind, bool up = true,
                   std::optional<QString> ipv4 = QStringLiteral("192.0.2.2")) {
    NetInterface i;
    i.name = name;
    i.kind = kind;
    i.isUp = up;
    // Leaving the argument out gives an address; a test that wants an interface without one must
    // pass nullopt. pickInterface depends on that difference.
    i.ipv4 = ipv4;
    return i;
}
// down and up are amounts for a whole bucket, not rates; trafficData divides them by the bucket
// length. They default to zero for the bucketSeconds checks, where only the dates matter.
HistoryStore::Point point(double date, double down = 0, double up = 0) {
    HistoryStore::Point p;
    p.date = date;
    p.down = down;
    p.up = up;
    return p;
}
AppTraffic app(const QString& name, double down, double total = 0) {
    AppTraffic a;
    a.name = name;
    a.downRate = down;
    a.totalDown = total;
    return a;
}
ActiveConnection conn(const QString& app, const QString& host, int port, ActiveConnection::Scope scope) {
    ActiveConnection c;
    c.app = app;
    c.remoteHost = host;
    c.remotePort = port;
    c.scope = scope;
    return c;
}
QStringList names(const QList<AppTraffic>& apps) {
    QStringList out;
    for (const AppTraffic& a : apps)
        out << a.name;
    return out;
}
} // namespace

TEST(NetworkPage, SettingsSeedRangeAndTab) {
    // The seeding functions ignore case and take more than one spelling of a range, but they don't
    // trim: " hour" falls back to minute, just as the unknown "week" does.
    struct Case {
        const char* text;
        TrafficRange range;
    } ranges[] = {{"", TrafficRange::minute},     {"1H", TrafficRange::hour}, {" hour", TrafficRange::minute},
                  {"week", TrafficRange::minute}, {"24H", TrafficRange::day}, {"Day", TrafficRange::day}};
    for (const Case& c : ranges)
        EXPECT_EQ(initialRange(QString::fromUtf8(c.text)), c.range) << c.text;
    EXPECT_EQ(initialTab(QStringLiteral("Week")), AppTab::week);
    EXPECT_EQ(initialTab(QStringLiteral("TODAY")), AppTab::today);
    EXPECT_EQ(initialTab(QStringLiteral("month")), AppTab::now);
    // The FromRaw functions are strict where the initial ones are lenient: the raw text must match
    // exactly, so "1h" without its space and "DownNow" with a capital give no value.
    EXPECT_EQ(trafficRangeFromRaw(QStringLiteral("1 h")), TrafficRange::hour);
    EXPECT_FALSE(trafficRangeFromRaw(QStringLiteral("1h")));
    EXPECT_FALSE(appSortFromRaw(QStringLiteral("DownNow")));
}

TEST(NetworkPage, LiveSamplesAndTheirNotes) {
    const QList<double> full(90, 5.0);
    const double now = 1'000'000;
    Series s = liveSamples(full, full, 2, now, now - 60);
    // Samples are dated backwards from now, 2 s apart. The 90 values reach back 178 s, but the
    // window starts at now - 60; offsets 0, 2, ... 60 stay, which is 31 because both ends count.
    ASSERT_EQ(s.down.size(), 31);
    EXPECT_EQ(s.down.last().date.toMSecsSinceEpoch(), qint64(now * 1000));
    EXPECT_EQ(s.up.first().date.toMSecsSinceEpoch(), qint64((now - 60) * 1000));
    // Uneven series use the shorter length; an interval below 1 s counts as 1 s.
    Series half = liveSamples({1, 2, 3}, {1, 2}, 0.5, now, 0);
    ASSERT_EQ(half.down.size(), 2);
    EXPECT_EQ(half.down[1].date.toMSecsSinceEpoch() - half.down[0].date.toMSecsSinceEpoch(), 1000);

    // Both texts show whole seconds, while the gap keeps the fraction: 2.5 reads as "2 s" yet
    // gives 2.5 * 1.6 = 4. The 1 s minimum comes first, so 0.5 gives 1 * 1.6 = 1.6.
    struct Case {
        double interval;
        const char* note;
        const char* footnote;
        double gap;
    } cases[] = {
        {0.5, "every 1 s", "Straight from the network card, sampled every 1 seconds while Rurodida runs.",
         1.6},
        {2, "every 2 s", "Straight from the network card, sampled every 2 seconds while Rurodida runs.", 3.2},
        {2.5, "every 2 s", "Straight from the network card, sampled every 2 seconds while Rurodida runs.", 4},
    };
    for (const Case& c : cases) {
        // The minute range gets an empty history query, since it draws from the live samples
        // alone. With no samples the series are empty, but the notes are still filled in.
        TrafficData d = trafficData(TrafficRange::minute, now, {}, {}, c.interval, {});
        EXPECT_EQ(d.rangeNote, QString::fromUtf8(c.note));
        EXPECT_EQ(d.footnote, QString::fromUtf8(c.footnote));
        EXPECT_TRUE(d.series.down.isEmpty());
        EXPECT_DOUBLE_EQ(*trafficMaxGap(TrafficRange::minute, c.interval), c.gap);
    }
    EXPECT_FALSE(trafficMaxGap(TrafficRange::day, 2));
}

TEST(NetworkPage, HistoryBucketsAndRates) {
    // Turns n gaps into n + 1 points, the first at date 0.
    auto spaced = [](std::initializer_list<double> gaps) {
        QList<HistoryStore::Point> pts{point(0)};
        for (double g : gaps)
            pts << point(pts.last().date + g);
        return pts;
    };
    // Fewer than two points leave no gap to measure, so the bucket falls back to one minute.
    EXPECT_EQ(bucketSeconds({}), 60);
    EXPECT_EQ(bucketSeconds({point(0)}), 60);
    // The bucket comes from the middle gap, not the average: sorted, the gaps are 60, 60, 60, 3000
    // and the middle one is 60. An average would be 795, so one long pause would distort every
    // rate.
    EXPECT_EQ(bucketSeconds(spaced({60, 60, 3000, 60})), 60);
    EXPECT_EQ(bucketSeconds(spaced({120, 120, 60, 120})), 120);
    // The middle gap is rounded to whole minutes: 150 / 60 = 2.5 goes up to 3, so 180, while 89 /
    // 60 is about 1.48 and goes down to 1, so 60.
    EXPECT_EQ(bucketSeconds(spaced({150, 150, 150})), 180);
    EXPECT_EQ(bucketSeconds(spaced({89, 89})), 60);
    // Even count: the upper of the two middle gaps.
    EXPECT_EQ(bucketSeconds(spaced({60, 120})), 120);

    const double now = 100'000;
    double asked = 0;
    // Stands in for the history store: it records the start time it was asked for and checks the
    // limit on the number of points.
    auto query = [&](double since, int max) {
        asked = since;
        EXPECT_EQ(max, 720);
        return QList<HistoryStore::Point>{point(now - 120, 6'000'000, 60), point(now - 60, 0, 0)};
    };
    TrafficData d = trafficData(TrafficRange::hour, now, {}, {}, 2, query);
    EXPECT_EQ(asked, now - 3600);
    ASSERT_EQ(d.series.down.size(), 2);
    // The points lie 60 s apart, so the bucket is 60 and 6,000,000 / 60 = 100,000 per second. The
    // upload amount of 60 becomes 1 in the same way.
    EXPECT_DOUBLE_EQ(d.series.down[0].value, 100'000);
    EXPECT_DOUBLE_EQ(d.series.up[0].value, 1);
    EXPECT_EQ(d.rangeNote, "one line per minute");
    EXPECT_EQ(
        d.footnote,
        "From the history file (one line per minute, kept 30 days). A gap means Rurodida wasn't running.");

    // Gaps of 120 s give a two-minute bucket, and the note changes its wording to match.
    auto pairs = [&](double, int) { return QList<HistoryStore::Point>{point(0), point(120), point(240)}; };
    d = trafficData(TrafficRange::day, now, {}, {}, 2, pairs);
    EXPECT_EQ(d.rangeNote, "one line every 2 min");
    // A single point isn't enough for a line, so the footnote explains that history is still
    // building up.
    d = trafficData(TrafficRange::day, now, {}, {}, 2,
                    [](double, int) { return QList<HistoryStore::Point>{point(0)}; });
    EXPECT_EQ(d.footnote, "History builds up while Rurodida runs — it keeps counting in the menu bar.");
}

TEST(NetworkPage, UsageRowsByKind) {
    using K = NetInterface::Kind;
    // Keyed by interface name, with two amounts per interface that a row adds together.
    const Usage recorded{{"eth0", {100, 50}}, {"usb0", {10, 0}}};
    QStringList labels;
    auto labelsOf = [](const QList<UsageRow>& rows) {
        QStringList out;
        for (const UsageRow& r : rows)
            out << r.label;
        return out;
    };
    // No interface list yet: everything recorded counts as Other.
    QList<UsageRow> rows = usageRows({}, recorded, recorded, recorded);
    EXPECT_EQ(labelsOf(rows), QStringList{"Other"});
    // 100 + 50 from eth0 and 10 + 0 from usb0.
    EXPECT_EQ(rows[0].today, 160);
    EXPECT_EQ(rows[0].color, "memory");
    EXPECT_TRUE(usageRows({}, {}, {}, {}).isEmpty());

    // Wi-Fi with zeros still shows; one row has no total.
    rows = usageRows({iface("wlan0", K::wifi)}, {}, {}, {});
    ASSERT_EQ(labelsOf(rows), QStringList{"Wi-Fi"});
    EXPECT_EQ(rows[0].today + rows[0].week + rows[0].month, 0);

    // A quiet Ethernet is dropped; an unplugged adapter joins Other; the total sums the rows.
    const Usage week{{"wlan0", {1000, 0}}, {"usb0", {10, 0}}};
    // Nothing is recorded for today, and the same figures serve as week and month. The total is
    // formed per column, so it shows 1000 + 10 for the week and still 0 for today.
    rows = usageRows({iface("wlan0", K::wifi), iface("eth0", K::ethernet)}, {}, week, week);
    ASSERT_EQ(labelsOf(rows), (QStringList{"Wi-Fi", "Other", "All connections"}));
    EXPECT_EQ(rows[1].week, 10);
    EXPECT_EQ(rows[2].week, 1010);
    EXPECT_EQ(rows[2].today, 0);
    EXPECT_EQ(rows[2].note, "everything together");

    // A name listed twice takes the later kind.
    rows = usageRows({iface("eth0", K::wifi), iface("eth0", K::ethernet)}, recorded, {}, {});
    // No Wi-Fi row appears, because after the second entry no interface of that kind is left. usb0
    // isn't in the list, so its 10 goes to Other.
    EXPECT_EQ(labelsOf(rows), (QStringList{"Ethernet", "Other", "All connections"}));

    EXPECT_DOUBLE_EQ(barHeight(500, 500), 36);
    // In proportion this would be 36 * 1 / 500 = 0.072, too small to see, so any use gets at least
    // 3. Zero use gets 1.5 and stays distinguishable from a little use.
    EXPECT_DOUBLE_EQ(barHeight(1, 500), 3);
    EXPECT_DOUBLE_EQ(barHeight(0, 1), 1.5);
}

TEST(NetworkPage, AppSortingIsStableBothWays) {
    const QList<AppTraffic> apps{app("b", 5), app("a", 5), app("C", 1), app("c", 9)};
    EXPECT_EQ(names(sortedApps(apps, AppSort::downNow, true)), (QStringList{"C", "b", "a", "c"}));
    // Descending is the exact reverse of the stable ascending order, so ties flip as well: b comes
    // before a above and after it here.
    EXPECT_EQ(names(sortedApps(apps, AppSort::downNow, false)), (QStringList{"c", "a", "b", "C"}));
    // Names differing only in case are equal: they keep (or reverse) the monitor's order.
    EXPECT_EQ(names(sortedApps(apps, AppSort::name, true)), (QStringList{"a", "b", "C", "c"}));
    EXPECT_EQ(names(sortedApps(apps, AppSort::name, false)), (QStringList{"c", "C", "b", "a"}));

    QList<AppTraffic> many;
    for (int i = 0; i < 40; ++i)
        many << app(QString::number(i), i);
    // The list is cut to 25 rows, however many apps there are.
    EXPECT_EQ(sortedApps(many, AppSort::downNow, false).size(), 25);
    // The scale never falls below 1, whether the list is empty or its first app is idle.
    EXPECT_EQ(barTop({}), 1);
    EXPECT_EQ(barTop({app("idle", 0)}), 1);
    AppTraffic both = app("x", 3);
    both.upRate = 2;
    // Only the first app sets the scale, as download plus upload: 3 + 2 = 5. The 100 behind it is
    // ignored, so callers must pass a list whose busiest app is already in front.
    EXPECT_EQ(barTop({both, app("y", 100)}), 5);
}

TEST(NetworkPage, ConnectionFilter) {
    using S = ActiveConnection::Scope;
    // Each entry can be reached in a different way: Editor by its port, Mail by its looked-up
    // name, Notes443 by digits in the app name, and Agent only when this machine's own connections
    // are included.
    const QList<ActiveConnection> all{
        conn("Editor", "203.0.113.7", 443, S::internet), conn("Mail", "198.51.100.4", 993, S::internet),
        conn("Notes443", "10.0.0.2", 80, S::localNetwork), conn("Agent", "127.0.0.1", 8080, S::thisMac)};
    // Stands in for the reverse-name lookup. Only one address has a name, in mixed case, so the
    // "EXAMPLE" filter also shows that case is ignored.
    auto lookup = [](const QString& host) -> std::optional<QString> {
        if (host == "198.51.100.4") return QStringLiteral("mail.Example.com");
        return std::nullopt;
    };
    auto apps = [&](bool local, const char* filter) {
        QStringList out;
        for (const ActiveConnection& c : filteredConnections(all, local, QString::fromUtf8(filter), lookup))
            out << c.app;
        return out;
    };
    EXPECT_EQ(apps(false, ""), (QStringList{"Editor", "Mail", "Notes443"}));
    EXPECT_EQ(apps(true, ""), (QStringList{"Editor", "Mail", "Notes443", "Agent"}));
    EXPECT_EQ(apps(false, "443"), (QStringList{"Editor", "Notes443"}));
    EXPECT_EQ(apps(false, "EXAMPLE"), QStringList{"Mail"});
    // The filter isn't trimmed: with its trailing space it matches neither the app name nor the
    // host name.
    EXPECT_EQ(apps(false, "mail "), QStringList{});
    EXPECT_EQ(apps(true, "8080"), QStringList{"Agent"});
    // The scope applies as well as the text: the port matches Agent, but its connection stays
    // hidden without the local flag.
    EXPECT_EQ(apps(false, "8080"), QStringList{});

    // Each row adds 30 to a base of 4: one row gives 34 and nine give 274. Ten would give 304, so
    // the cap of 280 takes over.
    EXPECT_EQ(listHeight(1), 34);
    EXPECT_EQ(listHeight(9), 274);
    EXPECT_EQ(listHeight(10), 280);
    EXPECT_EQ(listHeight(40), 280);
}

TEST(NetworkPage, DetailsPicksAndTexts) {
    using K = NetInterface::Kind;
    const QList<NetInterface> list{iface("br0", K::other), iface("eth0", K::ethernet, false),
                                   iface("wlan0", K::wifi, true, std::nullopt)};
    EXPECT_EQ(pickInterface(list, QStringLiteral("eth0")), 1); // down, but named
    EXPECT_EQ(pickInterface(list, std::nullopt), 0);           // the bridge is the only one up
    // A chosen name that no longer exists falls back to the automatic pick instead of giving
    // nothing.
    EXPECT_EQ(pickInterface(list, QStringLiteral("wg0")), 0);
    EXPECT_FALSE(pickInterface({iface("eth0", K::ethernet, false)}, std::nullopt));
    NetInterface v6 = iface("wlan0", K::wifi, true, std::nullopt);
    v6.ipv6 = QStringLiteral("fd00::2");
    // An IPv6 address alone is enough: eth0 is up but has no address, so the pick moves on to
    // wlan0.
    EXPECT_EQ(pickInterface({iface("eth0", K::ethernet, true, std::nullopt), v6}, std::nullopt), 1);

    // Hiding keeps the first three groups and needs six in all; five groups are masked completely.
    // Empty groups are dropped before counting, so "aa::bb" still passes. A missing address shows
    // a dash even when revealed.
    struct Case {
        std::optional<QString> mac;
        bool revealed;
        const char* shown;
    } macs[] = {
        {QStringLiteral("aa:bb:cc:dd:ee:ff"), false, "aa:bb:cc:••:••:••"},
        {QStringLiteral("aa:bb:cc:dd:ee:ff"), true, "aa:bb:cc:dd:ee:ff"},
        {QStringLiteral("aa:bb:cc:dd:ee"), false, "••:••:••:••:••:••"},
        {QStringLiteral("aa::bb:cc:dd:ee:ff"), false, "aa:bb:cc:••:••:••"},
        {std::nullopt, true, "—"},
    };
    for (const Case& c : macs)
        EXPECT_EQ(maskedMAC(c.mac, c.revealed), QString::fromUtf8(c.shown));

    EXPECT_EQ(dnsText({}), "Automatic");
    // Only the first three servers are listed; the fourth is dropped without a mark.
    EXPECT_EQ(dnsText({"1.1.1.1", "8.8.8.8", "9.9.9.9", "10.0.0.1"}), "1.1.1.1, 8.8.8.8, 9.9.9.9");
}

TEST(NetworkPage, QualityWindowAndTexts) {
    const double now = 50'000;
    // The window covers at least 60 s, so a sample only 10 s old doesn't shrink it.
    Window w = qualityWindow({PingSample{now - 10, 20}}, {}, now);
    EXPECT_EQ(w.start, now - 60);
    EXPECT_EQ(w.end, now);
    w = qualityWindow({PingSample{now - 240, 20}}, {PingSample{now - 400, 3}}, now);
    // The first list decides as soon as it has a sample; the older one in the second list doesn't
    // widen the window. The second list counts only when the first is empty, as in the next case.
    EXPECT_EQ(w.start, now - 240);
    w = qualityWindow({}, {PingSample{now - 400, 3}}, now);
    EXPECT_EQ(w.start, now - 400);
    EXPECT_EQ(qualityWindow({}, {}, now).start, now - 60);

    EXPECT_EQ(millisecondText(23.5), "24 ms");
    EXPECT_EQ(millisecondText(23.4), "23 ms");
    EXPECT_EQ(millisecondText(std::nullopt), "—");
    // The axis cuts the fraction off where the text rounds it, so 23.5 reads 23 here and 24 there.
    EXPECT_EQ(millisecondAxis(23.5), "23 ms");
    EXPECT_EQ(millisecondAxis(23.9), "23 ms");

    // Makes 100 pings of which the first lost ones have no reply, and returns the lost share. The
    // cast to double matters: as integers, 2 / 100 would be 0. A loss of 0.01 stays quiet and 0.02
    // warns.
    auto loss = [](int lost) {
        QList<PingSample> s;
        for (int i = 0; i < 100; ++i)
            s << PingSample{double(i), i < lost ? std::nullopt : std::optional<double>(10)};
        LinkStats st(QStringLiteral("1.1.1.1"), s);
        return double(st.sent - st.received) / st.sent;
    };
    EXPECT_FALSE(lossWarns(loss(1)));
    EXPECT_TRUE(lossWarns(loss(2)));
    // A ping without a reply is left out of the line, not drawn as zero.
    EXPECT_EQ(pingLine({PingSample{1, 5}, PingSample{2, std::nullopt}, PingSample{3, 7}}).size(), 2);
}
