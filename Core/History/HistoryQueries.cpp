// The questions the history pages ask of the store: thinned minutes, totals, busiest apps,
// traffic by interface, day and app, and the bars and figures of a range card.
#include "Core/History/HistoryQueries.h"
#include "Core/History/HistoryStore.h"

#include <algorithm>
#include <cmath>

namespace {
// Takes seconds since the epoch. Rounding keeps a product just under a whole millisecond from
// falling to the one before.
QDateTime dateOf(double t) {
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(t * 1000.0)), Qt::UTC);
}

// The aligned bucket holding t: [start, end). Bars shorter than a day are aligned inside the
// local hour, in absolute time, so the repeated hour of a clock change gives two distinct bars;
// a day bar runs to the next local midnight, however long the day.
std::pair<double, double> bucketRange(double t, double seconds, LocalTime& local) {
    if (seconds >= 86400) {
        // A bar of 604800 seconds becomes 7 days, counted from the local midnight of the day that
        // holds t.
        const int days = std::max(1, int(std::lround(seconds / 86400)));
        return {LocalTime::dayStart(t), LocalTime::dayStartAfter(t, days)};
    }
    // The step is in whole minutes, at least 1 so the division below holds. For 900 seconds it is
    // 15: a point at 14:37 has minute 37, floor(37 / 15) is 2, and the bar runs from 14:30 to
    // 14:45.
    const double step = std::max(1.0, std::round(seconds / 60));
    const double hour = local.hourStart(t);
    const double minute = std::floor((t - hour) / 60);
    const double start = hour + std::floor(minute / step) * step * 60;
    return {start, start + seconds};
}
} // namespace

QString HistorySeriesName::rawValue(HistorySeries s) {
    switch (s) {
    case HistorySeries::cpu:
        return QStringLiteral("cpu");
    case HistorySeries::memory:
        return QStringLiteral("memory");
    case HistorySeries::gpu:
        return QStringLiteral("gpu");
    }
    return {};
}

std::optional<HistorySeries> HistorySeriesName::fromRaw(const QString& raw) {
    // A new series must be added here too, or its name will not be recognised.
    for (HistorySeries s : {HistorySeries::cpu, HistorySeries::memory, HistorySeries::gpu})
        if (rawValue(s) == raw) return s;
    return std::nullopt;
}

QDateTime HistoryBucket::startDate() const {
    return dateOf(start);
}
QDateTime HistoryBucket::endDate() const {
    return dateOf(end);
}
QDateTime HistoryBucket::peakDate() const {
    return dateOf(peakAt);
}

double HistoryStore::value(const Point& p, HistorySeries s) const {
    switch (s) {
    case HistorySeries::cpu:
        return p.cpu;
    case HistorySeries::memory:
        return p.memory;
    case HistorySeries::gpu:
        return p.gpu;
    }
    return 0;
}

// Returns the points from `since` on, untouched if they fit in `maxPoints`, otherwise merged in
// runs of equal length.
QList<HistoryStore::Point> HistoryStore::points(double since, int maxPoints) const {
    QList<Point> sel;
    for (const Point& p : m_points)
        if (p.date >= since) sel.append(p);
    const qsizetype m = std::max(1, maxPoints);
    if (sel.size() <= m) return sel;
    // Rounded up so the result never exceeds m: 1001 points for at most 300 give a step of 4 and
    // 251 merged points, the last made of a single one.
    const qsizetype step = (sel.size() + m - 1) / m;
    QList<Point> out;
    out.reserve((sel.size() + step - 1) / step);
    for (qsizetype i = 0; i < sel.size(); i += step) {
        const qsizetype k = std::min(step, sel.size() - i);
        Point merged;
        merged.date = sel[i].date;
        double charge = 0;
        int charged = 0;
        // Loads are averaged below, while traffic and disk figures stay sums, so their totals
        // survive the thinning. The temperature keeps its maximum so a short spike still shows.
        for (qsizetype j = i; j < i + k; ++j) {
            const Point& p = sel[j];
            merged.cpu += p.cpu;
            merged.memory += p.memory;
            merged.gpu += p.gpu;
            merged.down += p.down;
            merged.up += p.up;
            merged.read += p.read;
            merged.write += p.write;
            merged.cpuTemp = std::max(merged.cpuTemp, p.cpuTemp);
            // A minute without a battery (−1) is not a charge of its own.
            if (p.battery >= 0) {
                charge += p.battery;
                ++charged;
            }
        }
        merged.cpu /= double(k);
        merged.memory /= double(k);
        merged.gpu /= double(k);
        // Only minutes with a battery count: 80, −1 and 84 give 82. With none at all the −1 is
        // passed on.
        merged.battery = charged ? charge / charged : -1;
        // Merged points carry no pressure; summary() likewise treats 0 as not known.
        merged.pressure = 0;
        out.append(merged);
    }
    return out;
}

HistoryStore::TrafficTotals HistoryStore::totals(double since) const {
    TrafficTotals t;
    for (const Point& p : m_points) {
        if (p.date < since) continue;
        t.down += p.down;
        t.up += p.up;
        t.written += p.write;
        t.read += p.read;
    }
    return t;
}

QList<HistoryStore::AppTotal> HistoryStore::topApps(double since) const {
    QMap<QString, AppTotal> byName;
    // App usage is kept by day, so a `since` of 15:00 counts that whole day. lowerBound relies on
    // day keys sorting in date order.
    for (auto day = m_appUsage.lowerBound(m_local.dayKey(since)); day != m_appUsage.end(); ++day)
        for (auto app = day->begin(); app != day->end(); ++app) {
            AppTotal& t = byName[app.key()];
            t.name = app.key();
            t.cpuSeconds += app->cpuSeconds;
            t.peakMemory = std::max(t.peakMemory, app->peakMemory);
        }
    QList<AppTotal> out = byName.values();
    // The map yields names in order and the sort is stable, so apps with equal time stay
    // alphabetical by key.
    std::stable_sort(out.begin(), out.end(),
                     [](const AppTotal& a, const AppTotal& b) { return a.cpuSeconds > b.cpuSeconds; });
    return out;
}

QMap<QString, HistoryStore::NetTotals> HistoryStore::netUsage(int days) const {
    // Today counts as one of the days: 7 reaches back six days, and 1, 0 or a negative number
    // means today alone.
    const QString cutoff = m_local.dayKey(nowSeconds() - std::max(0, days - 1) * 86400.0);
    QMap<QString, NetTotals> out;
    for (auto day = m_netUsage.days.lowerBound(cutoff); day != m_netUsage.days.end(); ++day)
        for (auto it = day->begin(); it != day->end(); ++it) {
            NetTotals& t = out[it.key()];
            t.down += it->down;
            t.up += it->up;
        }
    return out;
}

QList<HistoryStore::DayTraffic> HistoryStore::netUsagePerDay(int days) const {
    QList<DayTraffic> out;
    const double now = nowSeconds();
    // Counts down so the oldest day comes first and today last; zero or fewer days give an empty
    // list.
    for (int i = days - 1; i >= 0; --i) {
        const double date = LocalTime::dayStart(now - i * 86400.0);
        DayTraffic d{date, 0, 0};
        // value() yields an empty map for a day with no record, so that day still gets an entry,
        // with zeros.
        for (const NetTotals& t : m_netUsage.days.value(m_local.dayKey(date))) {
            d.down += t.down;
            d.up += t.up;
        }
        out.append(d);
    }
    return out;
}

QList<HistoryStore::AppTrafficTotal> HistoryStore::topNetApps(int days, int limit) const {
    const QString cutoff = m_local.dayKey(nowSeconds() - std::max(0, days - 1) * 86400.0);
    QMap<QString, AppTrafficTotal> byName;
    for (auto day = m_netAppUsage.lowerBound(cutoff); day != m_netAppUsage.end(); ++day)
        for (auto it = day->begin(); it != day->end(); ++it) {
            AppTrafficTotal& t = byName[it.key()];
            t.name = it.key();
            t.down += it->down;
            t.up += it->up;
        }
    QList<AppTrafficTotal> out = byName.values();
    std::stable_sort(out.begin(), out.end(), [](const AppTrafficTotal& a, const AppTrafficTotal& b) {
        return a.down + a.up > b.down + b.up;
    });
    // A limit of zero or less returns nothing; without the clamp, mid() would read a negative
    // length as "to the end".
    return out.mid(0, std::max(0, limit));
}

// Uses the same alignment as buckets(), so a date maps to the start of the bar that would hold it.
double HistoryStore::bucketStart(double date, double seconds) {
    LocalTime local;
    return bucketRange(date, seconds, local).first;
}

// Walks the points once, keeping one open bucket and closing it when a point falls outside its
// range. This relies on points being in time order. Stretches without points produce no bucket, so
// neighbours in the result may have a gap between them.
QList<HistoryBucket> HistoryStore::buckets(HistorySeries series, double since, double seconds,
                                           double threshold) const {
    QList<HistoryBucket> out;
    HistoryBucket run;
    bool any = false;
    double sum = 0;
    // Finishes the open bucket and clears the sum with it; the average and top app can be worked
    // out only once its range and sample count are final.
    const auto close = [&] {
        if (run.samples >= 1) {
            run.avg = sum / run.samples;
            run.topApp = topApp(run.start, run.end);
            out.append(run);
        }
        sum = 0;
        run = HistoryBucket{};
    };
    for (const Point& p : m_points) {
        if (p.date < since) continue;
        if (!any || p.date < run.start || p.date >= run.end) {
            if (any) close();
            any = true;
            std::tie(run.start, run.end) = bucketRange(p.date, seconds, m_local);
            // Set from the first point so that a bucket whose values never rise above the initial
            // peak still has a time.
            run.peakAt = p.date;
        }
        const double v = value(p, series);
        sum += v;
        // Strictly greater, so among equal peaks the earliest minute is kept.
        if (v > run.peak) {
            run.peak = v;
            run.peakAt = p.date;
        }
        // Adds one per point, which is a minute count because the store holds one point per
        // minute.
        if (v >= threshold) run.minutesAbove += 1;
        run.pressure = std::max(run.pressure, p.pressure);
        ++run.samples;
    }
    if (any) close();
    return out;
}

std::optional<QString> HistoryStore::topApp(double start, double end) const {
    std::optional<QString> best;
    double most = 0;
    // Up to an hour, with a second's slack, the hourly table answers: a bar from 14:30 to 14:45
    // gets the top app of the whole 14:00 hour. Longer bars use the daily table, for the day of
    // `start`.
    if (end - start <= 3601) {
        const auto hour = m_hourlyAppUsage.constFind(m_local.hourKey(start));
        if (hour == m_hourlyAppUsage.constEnd()) return std::nullopt;
        // `most` begins at 0, so an app with no processor time is never named, and a tie keeps the
        // first key.
        for (auto it = hour->begin(); it != hour->end(); ++it)
            if (*it > most) {
                most = *it;
                best = it.key();
            }
    } else {
        const auto day = m_appUsage.constFind(m_local.dayKey(start));
        if (day == m_appUsage.constEnd()) return std::nullopt;
        for (auto it = day->begin(); it != day->end(); ++it)
            if (it->cpuSeconds > most) {
                most = it->cpuSeconds;
                best = it.key();
            }
    }
    return best;
}

// The unnamed argument has no effect: the busiest day is always found with day-long buckets.
HistorySummary HistoryStore::summary(HistorySeries series, double since, double, double threshold) const {
    HistorySummary s;
    std::array<double, 24> hourSum{};
    std::array<int, 24> hourCount{};
    int above = 0, known = 0, pressured = 0;
    double total = 0;
    for (const Point& p : m_points) {
        if (p.date < since) continue;
        const double v = value(p, series);
        if (v >= threshold) ++above;
        // Pressure 0 means not known and stays out of the fraction: with 60 points, 40 known and
        // 10 of those at 2 or more, the result is 0.25.
        if (p.pressure > 0) {
            ++known;
            if (p.pressure >= 2) ++pressured;
        }
        // The same clock hour of different days shares a slot, so the busiest hour describes a
        // typical day in the range.
        const int h = m_local.hourOfDay(p.date);
        hourSum[h] += v;
        ++hourCount[h];
        total += v;
        s.peak = std::max(s.peak, v);
        ++s.samples;
    }
    // Leaves the summary at its defaults and keeps the divisions below from dividing by zero.
    if (s.samples == 0) return s;
    s.average = total / s.samples;
    s.fractionAbove = double(above) / s.samples;
    if (known > 0) s.pressureFraction = double(pressured) / known;
    double best = -1;
    for (int h = 0; h < 24; ++h) {
        if (hourCount[h] == 0) continue;
        const double avg = hourSum[h] / hourCount[h];
        // Averages are compared, not sums, so an hour with more recorded minutes gains nothing by
        // it. The earliest hour wins a tie.
        if (!s.busiestHour || avg > best) {
            best = avg;
            s.busiestHour = h;
        }
    }
    const QList<HistoryBucket> days = buckets(series, since, 86400, threshold);
    // Once some day has an hour of samples, shorter ones are passed over: five busy minutes cannot
    // beat a full day. If all are short, they all compete.
    const bool anyFull =
        std::any_of(days.begin(), days.end(), [](const HistoryBucket& b) { return b.samples >= 60; });
    for (const HistoryBucket& d : days) {
        if (anyFull && d.samples < 60) continue;
        if (!s.busiestDay || d.avg > s.busiestDay->avg) s.busiestDay = d;
    }
    return s;
}
