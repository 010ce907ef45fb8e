/*
 * Computes what the Network page shows from values passed in, keeping no state between calls. Text
 * settings seed the range and tab; the range then decides whether trafficData() dates the live
 * values or asks the supplied query for history and converts amounts to rates. Other functions
 * group usage by connection kind, order and cut the app list, filter connections, and choose or
 * format the details and quality figures. Times are seconds since 1970 as doubles until sample()
 * turns them into dates for the chart.
 */
#include "Core/Network/NetworkPage.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace NetworkPage {

namespace {
// Shared reverse lookup: the enum type selects the rawValue() overload, and the array supplies the
// candidates. A new enum case must be added to its array as well, or its text will not be found.
template <class E, std::size_t N> std::optional<E> fromRaw(const QString& raw, const E (&cases)[N]) {
    for (E e : cases)
        if (rawValue(e) == raw) return e;
    return std::nullopt;
}
LineSample sample(double date, double value) {
    LineSample s;
    s.date = dateOf(date);
    s.value = value;
    return s;
}
} // namespace

QDateTime dateOf(double seconds) {
    // Rounds to the nearest millisecond instead of cutting off, so 1.0006 s becomes 1001 ms.
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(seconds * 1000)));
}

QString rawValue(TrafficRange r) {
    switch (r) {
    case TrafficRange::minute:
        return QStringLiteral("1 min");
    case TrafficRange::hour:
        return QStringLiteral("1 h");
    case TrafficRange::day:
        return QStringLiteral("24 h");
    }
    return {};
}
std::optional<TrafficRange> trafficRangeFromRaw(const QString& raw) {
    return fromRaw(raw, allRanges);
}
double seconds(TrafficRange r) {
    switch (r) {
    case TrafficRange::minute:
        return 60;
    case TrafficRange::hour:
        return 3600;
    case TrafficRange::day:
        return 86400;
    }
    // Reached only by a value outside the enum; a minute keeps the window from having zero length.
    return 60;
}
TrafficRange initialRange(const QString& setting) {
    // These spellings belong to the setting and differ from rawValue(): "1H" matches after
    // lowering, while the label "1 h" does not. Anything unmatched, empty text included, gives the
    // minute range.
    const QString s = setting.toLower();
    if (s == QLatin1String("hour") || s == QLatin1String("1h")) return TrafficRange::hour;
    if (s == QLatin1String("day") || s == QLatin1String("24h")) return TrafficRange::day;
    return TrafficRange::minute;
}

QString rawValue(AppTab t) {
    switch (t) {
    case AppTab::now:
        return QStringLiteral("Right now");
    case AppTab::today:
        return QStringLiteral("Today");
    case AppTab::week:
        return QStringLiteral("This week");
    }
    return {};
}
std::optional<AppTab> appTabFromRaw(const QString& raw) {
    return fromRaw(raw, allTabs);
}
AppTab initialTab(const QString& setting) {
    const QString s = setting.toLower();
    if (s == QLatin1String("today")) return AppTab::today;
    if (s == QLatin1String("week")) return AppTab::week;
    // Covers "now", empty text and unknown words alike.
    return AppTab::now;
}

QString rawValue(AppSort s) {
    switch (s) {
    case AppSort::name:
        return QStringLiteral("name");
    case AppSort::downNow:
        return QStringLiteral("downNow");
    case AppSort::upNow:
        return QStringLiteral("upNow");
    case AppSort::downTotal:
        return QStringLiteral("downTotal");
    case AppSort::upTotal:
        return QStringLiteral("upTotal");
    }
    return {};
}
std::optional<AppSort> appSortFromRaw(const QString& raw) {
    return fromRaw(raw, allSorts);
}

// --- traffic -----------------------------------------------------------------------------------

Series liveSamples(const QList<double>& downHistory, const QList<double>& upHistory, double interval,
                   double now, double since) {
    Series out;
    // Stops at the shorter list, so both series have the same dates and no index runs past an end.
    const qsizetype n = std::min(downHistory.size(), upHistory.size());
    // Without the floor, an interval of 0 would put every sample at the same instant.
    const double step = std::max(interval, 1.0);
    for (qsizetype i = 0; i < n; ++i) {
        // The last used entry falls on now and earlier ones count back: three values, a step of 2
        // and now = 100 give 96, 98 and 100.
        const double date = now - step * double(n - 1 - i);
        if (date < since) continue;
        out.down.append(sample(date, downHistory[i]));
        out.up.append(sample(date, upHistory[i]));
    }
    return out;
}

double bucketSeconds(const QList<HistoryStore::Point>& points) {
    // One point has no gap to measure, so the smallest bucket is assumed.
    if (points.size() < 2) return 60;
    QList<double> gaps;
    gaps.reserve(points.size() - 1);
    for (qsizetype i = 1; i < points.size(); ++i)
        gaps.append(points[i].date - points[i - 1].date);
    std::sort(gaps.begin(), gaps.end());
    // The median ignores a few long pauses: gaps of 120, 120 and 4000 give 120, where a mean would
    // be far larger. With an even count it takes the upper middle one.
    const double median = gaps[gaps.size() / 2];
    // A median of 130 gives round(2.17) * 60 = 120. The floor also keeps repeated dates, whose gap
    // is 0, from producing a zero divisor in trafficData().
    return std::max(60.0, std::round(median / 60) * 60);
}

std::optional<double> trafficMaxGap(TrafficRange r, double interval) {
    if (r != TrafficRange::minute) return std::nullopt;
    // At an interval of 2 s the threshold is 3.2 s: a slightly late sample stays under it, while a
    // missed one leaves 4 s and exceeds it.
    return std::max(interval, 1.0) * 1.6;
}

TrafficData trafficData(TrafficRange r, double now, const QList<double>& downHistory,
                        const QList<double>& upHistory, double interval, const PointsQuery& points) {
    TrafficData d;
    d.windowEnd = now;
    d.windowStart = now - seconds(r);
    if (r == TrafficRange::minute) {
        d.series = liveSamples(downHistory, upHistory, interval, now, d.windowStart);
        // Shown in whole seconds, cut off, with the same floor of 1 that liveSamples() uses for
        // its step.
        const QString s = QString::number(qint64(std::max(interval, 1.0)));
        d.rangeNote = QStringLiteral("every %1 s").arg(s);
        d.footnote =
            QStringLiteral("Straight from the network card, sampled every %1 seconds while Rurodida runs.")
                .arg(s);
        return d;
    }
    // An empty query function is allowed and behaves like a history without points.
    const QList<HistoryStore::Point> pts = points ? points(d.windowStart, 720) : QList<HistoryStore::Point>{};
    const double bucket = bucketSeconds(pts);
    for (const HistoryStore::Point& p : pts) {
        // A history point holds the amount moved in its bucket, so dividing gives a rate per
        // second like the live values: 6000 over a 120 s bucket is 50.
        d.series.down.append(sample(p.date, p.down / bucket));
        d.series.up.append(sample(p.date, p.up / bucket));
    }
    // The bucket is a multiple of 60, so above 90 means at least two minutes and the division
    // leaves no remainder.
    d.rangeNote = bucket > 90 ? QStringLiteral("one line every %1 min").arg(qint64(bucket / 60))
                              : QStringLiteral("one line per minute");
    d.footnote =
        pts.size() >= 2
            ? QStringLiteral("From the history file (%1, kept 30 days). A gap means Rurodida wasn't running.")
                  .arg(d.rangeNote)
            : QStringLiteral("History builds up while Rurodida runs — it keeps counting in the menu bar.");
    return d;
}

// --- data used -------------------------------------------------------------------------------

QList<UsageRow> usageRows(const QList<NetInterface>& interfaces, const Usage& today, const Usage& week,
                          const Usage& month) {
    QMap<QString, NetInterface::Kind> kinds;
    for (const NetInterface& i : interfaces)
        kinds.insert(i.name, i.kind);
    // Names come from the current interfaces and from all three usage maps, so traffic of an
    // interface that is no longer listed is still counted.
    QSet<QString> names;
    for (const NetInterface& i : interfaces)
        names.insert(i.name);
    for (const Usage* u : {&today, &week, &month})
        for (auto it = u->begin(); it != u->end(); ++it)
            names.insert(it.key());

    struct Sums {
        double today = 0, week = 0, month = 0;
    };
    QMap<NetInterface::Kind, Sums> acc;
    auto total = [](const Usage& u, const QString& name) {
        auto it = u.find(name);
        return it == u.end() ? 0.0 : it->down + it->up;
    };
    for (const QString& name : names) {
        // A name known only from usage has no recorded kind and is summed under Other, whatever
        // kind of connection it once was.
        Sums& s = acc[kinds.value(name, NetInterface::Kind::other)];
        s.today += total(today, name);
        s.week += total(week, name);
        s.month += total(month, name);
    }

    struct Look {
        NetInterface::Kind kind;
        const char* label;
        const char* note;
        const char* color;
    };
    // The order here is the order of the rows, and the colour is a name rather than a colour
    // value.
    static const Look looks[] = {
        {NetInterface::Kind::wifi, "Wi-Fi", "over the air", "network"},
        {NetInterface::Kind::ethernet, "Ethernet", "cable or adapter", "cpu"},
        {NetInterface::Kind::other, "Other", "bridges, virtual links", "memory"},
    };
    QList<UsageRow> rows;
    for (const Look& look : looks) {
        auto it = acc.find(look.kind);
        if (it == acc.end()) continue;
        // Wi-Fi keeps its row at zero usage as long as a Wi-Fi interface is listed; the other
        // kinds need some traffic in one of the periods.
        if (look.kind != NetInterface::Kind::wifi && it->today + it->week + it->month == 0) continue;
        rows.append({QString::fromUtf8(look.label), QString::fromUtf8(look.note), it->today, it->week,
                     it->month, QString::fromUtf8(look.color)});
    }
    // With a single row, a total would only repeat it.
    if (rows.size() >= 2) {
        UsageRow all{QStringLiteral("All connections"), QStringLiteral("everything together"), 0, 0, 0,
                     QStringLiteral("secondary")};
        for (const UsageRow& r : rows) {
            all.today += r.today;
            all.week += r.week;
            all.month += r.month;
        }
        rows.append(all);
    }
    return rows;
}

double barHeight(double total, double scale) {
    // An empty day still gets a thin stub, lower than the 3 that any day with traffic has at
    // least.
    if (total <= 0) return 1.5;
    // A total equal to the scale is 36 high, so 500 against 1000 gives 18. The floor on the scale
    // prevents division by zero.
    return std::max(3.0, total / std::max(scale, 1.0) * 36);
}

// --- apps --------------------------------------------------------------------------------------

QList<AppTraffic> sortedApps(const QList<AppTraffic>& apps, AppSort sort, bool ascending) {
    auto key = [sort](const AppTraffic& a) {
        switch (sort) {
        case AppSort::downNow:
            return a.downRate;
        case AppSort::upNow:
            return a.upRate;
        case AppSort::downTotal:
            return a.totalDown;
        case AppSort::upTotal:
            return a.totalUp;
        case AppSort::name:
            break;
        }
        // Only the name sort gets here, and it uses its own comparison below instead of this key.
        return 0.0;
    };
    QList<AppTraffic> out = apps;
    if (sort == AppSort::name) {
        std::stable_sort(out.begin(), out.end(), [](const AppTraffic& x, const AppTraffic& y) {
            return QString::localeAwareCompare(x.name.toCaseFolded(), y.name.toCaseFolded()) < 0;
        });
    } else {
        std::stable_sort(out.begin(), out.end(),
                         [&key](const AppTraffic& x, const AppTraffic& y) { return key(x) < key(y); });
    }
    // Reversing the ascending result also reverses ties, so apps with equal values swap their
    // input order when the direction changes.
    if (!ascending) std::reverse(out.begin(), out.end());
    // Cut only after ordering, so the 25 kept are the first ones in the chosen order and
    // direction.
    if (out.size() > 25) out.resize(25);
    return out;
}

double barTop(const QList<AppTraffic>& shown) {
    if (shown.isEmpty()) return 1;
    // The floor keeps an idle first row from giving a scale of zero.
    return std::max(1.0, shown.first().downRate + shown.first().upRate);
}

// --- connections -------------------------------------------------------------------------------

QList<ActiveConnection> filteredConnections(const QList<ActiveConnection>& all, bool showLocal,
                                            const QString& filter, const NameLookup& name) {
    const QString needle = filter.toLower();
    QList<ActiveConnection> out;
    for (const ActiveConnection& c : all) {
        // Tested before the text filter, so a matching filter does not bring hidden local
        // connections back.
        if (!showLocal && c.scope == ActiveConnection::Scope::thisMac) continue;
        bool shown =
            needle.isEmpty() || c.app.toLower().contains(needle) || c.remoteHost.toLower().contains(needle);
        // The name lookup is asked only when app and host did not match. It may be unset or have
        // no name for the host.
        if (!shown && name)
            if (std::optional<QString> n = name(c.remoteHost)) shown = n->toLower().contains(needle);
        // Matches part of the port number too: "44" finds both 443 and 8443.
        if (!shown) shown = QString::number(c.remotePort).contains(needle);
        if (shown) out.append(c);
    }
    return out;
}

double listHeight(int rows) {
    // Nine rows need 274 and fit; ten would need 304 and are held at 280.
    return std::min(30.0 * rows + 4, 280.0);
}

// --- details -----------------------------------------------------------------------------------

std::optional<int> pickInterface(const QList<NetInterface>& interfaces,
                                 const std::optional<QString>& primary) {
    // The primary is taken even when it is down or has no address. If its name is not in the list,
    // the search below decides.
    if (primary)
        for (int i = 0; i < interfaces.size(); ++i)
            if (interfaces[i].name == *primary) return i;
    // List order decides here, so with the order of NetInterfaces::read() a usable Wi-Fi interface
    // goes before Ethernet.
    for (int i = 0; i < interfaces.size(); ++i)
        if (interfaces[i].isUp && (interfaces[i].ipv4 || interfaces[i].ipv6)) return i;
    return std::nullopt;
}

QString maskedMAC(const std::optional<QString>& mac, bool revealed) {
    if (!mac) return QStringLiteral("—");
    if (revealed) return *mac;
    const QStringList parts = mac->split(QLatin1Char(':'), Qt::SkipEmptyParts);
    const QString hidden = QStringLiteral("••");
    // Text without exactly six parts is masked completely, since its first three parts could not
    // be told from the rest. A normal "aa:bb:cc:dd:ee:ff" keeps "aa:bb:cc".
    if (parts.size() != 6) return QStringList(6, hidden).join(QLatin1Char(':'));
    return (parts.mid(0, 3) + QStringList(3, hidden)).join(QLatin1Char(':'));
}

QString dnsText(const QStringList& dns) {
    if (dns.isEmpty()) return QStringLiteral("Automatic");
    // Shows at most three servers; mid() accepts shorter lists.
    return dns.mid(0, 3).join(QStringLiteral(", "));
}

// --- quality -----------------------------------------------------------------------------------

Window qualityWindow(const QList<PingSample>& internet, const QList<PingSample>& gateway, double now) {
    // Relies on the samples being in time order, oldest first. The gateway's start counts only
    // when there are no internet samples.
    double first = now;
    if (!internet.isEmpty())
        first = internet.first().date;
    else if (!gateway.isEmpty())
        first = gateway.first().date;
    // The window spans at least 60 s: with now = 1000, a first sample at 970 gives a start of 940,
    // and one at 700 gives 700.
    return {std::min(first, now - 60), now};
}

QString millisecondText(const std::optional<double>& ms) {
    if (!ms) return QStringLiteral("—");
    return QStringLiteral("%1 ms").arg(qint64(std::round(*ms)));
}

QString millisecondAxis(double ms) {
    return QStringLiteral("%1 ms").arg(qint64(std::trunc(ms)));
}

bool lossWarns(double loss) {
    // Loss is a fraction, so 0.01 is 1 %, and exactly that much does not warn yet.
    return loss > 0.01;
}

QList<LineSample> pingLine(const QList<PingSample>& samples) {
    QList<LineSample> out;
    // A ping without a time is left out instead of drawn as zero, which leaves a wider gap between
    // its neighbours.
    for (const PingSample& p : samples)
        if (p.ms) out.append(sample(p.date, *p.ms));
    return out;
}

} // namespace NetworkPage
