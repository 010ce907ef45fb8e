/*
 * Turns history figures that are already computed into the texts, colour roles and axis positions
 * a history card shows. The functions keep no state: they work from the range, series, buckets or
 * summary handed to them, and only the starting range is read from the settings. Percentages in
 * the strip and tips go through percent() and displayed dates through local(), so rounding and
 * time zone are settled in one place each. Buckets are expected in time order, because the axis
 * ticks are found by watching the date change from one bucket to the next.
 */
#include "Core/History/HistoryRange.h"

#include "Core/Base/Fmt.h"
#include "Core/Base/Settings.h"

#include <QLocale>
#include <cmath>

namespace {
// Shows seconds since 1970 in the computer's time zone, with day and month names from the default
// QLocale. Rounding to the nearest millisecond matters: a plain cast would cut a double lying just
// under a full minute down to the millisecond before, and the text would name the previous minute.
QString local(double t, const QString& pattern) {
    const QDateTime d = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(t * 1000.0)), Qt::LocalTime);
    return QLocale().toString(d, pattern);
}
const QString kTimeOnly = QStringLiteral("HH:mm");
const QString kDayMonth = QStringLiteral("d MMM");
const QString kDayFull = QStringLiteral("ddd d MMM");

QString percent(double v) {
    return Fmt::percent(v, 0);
}
} // namespace

QString HistoryRanges::rawValue(HistoryRange r) {
    switch (r) {
    case HistoryRange::day:
        return QStringLiteral("24 hours");
    case HistoryRange::week:
        return QStringLiteral("7 days");
    case HistoryRange::month:
        return QStringLiteral("30 days");
    }
    // Reached only by a value outside the enumeration. As the switch has no default, a compiler
    // can warn when a new range is not handled.
    return {};
}

// Searches through rawValue(), so both directions share one set of strings. The match is exact,
// case included: "7 days" gives week, "7 Days" gives nothing.
std::optional<HistoryRange> HistoryRanges::fromRaw(const QString& raw) {
    for (HistoryRange r : all())
        if (rawValue(r) == raw) return r;
    return std::nullopt;
}

const QList<HistoryRange>& HistoryRanges::all() {
    static const QList<HistoryRange> list{HistoryRange::day, HistoryRange::week, HistoryRange::month};
    return list;
}

double HistoryRanges::length(HistoryRange r) {
    switch (r) {
    case HistoryRange::day:
        return 86400;
    case HistoryRange::week:
        return 604800;
    case HistoryRange::month:
        return 2592000;
    }
    return 86400;
}

// Seconds per bar: a day makes 86400 / 900 = 96 bars, a week 168 and a month 720. headerText()
// spells these widths out in words, so the two must change together.
double HistoryRanges::bucketWidth(HistoryRange r) {
    return r == HistoryRange::day ? 900 : 3600;
}

int HistoryRanges::daysFigure(HistoryRange r) {
    return int(std::lround(length(r) / 86400));
}

HistoryRange HistoryRanges::debugDefault(const Settings& settings) {
    const QVariant v = settings.object(QLatin1String(SettingKey::historyRange));
    // Only a value stored as a string counts. A number or a missing value becomes the empty text
    // and ends at week, as does any unlisted text such as "7d".
    const QString text = v.typeId() == QMetaType::QString ? v.toString() : QString();
    if (text == QLatin1String("24h") || text == QLatin1String("day")) return HistoryRange::day;
    if (text == QLatin1String("30d") || text == QLatin1String("month")) return HistoryRange::month;
    return HistoryRange::week;
}

HistoryRange HistoryRanges::debugDefault() {
    return debugDefault(Settings::shared());
}

QString HistoryRanges::daysText(HistoryRange r) {
    const int d = daysFigure(r);
    // The day range has the figure 1 and is written in hours; the others give "(7 days)" and "(30
    // days)".
    return d < 2 ? QStringLiteral("(24 h)") : QStringLiteral("(%1 days)").arg(d);
}

QString HistoryRanges::headerText(HistoryRange r) {
    QString range, bar;
    switch (r) {
    case HistoryRange::day:
        range = QStringLiteral("in the last 24 hours");
        bar = QStringLiteral("each bar is 15 minutes");
        break;
    case HistoryRange::week:
        range = QStringLiteral("over the last 7 days");
        bar = QStringLiteral("each bar is one hour");
        break;
    case HistoryRange::month:
        range = QStringLiteral("over the last 30 days");
        bar = QStringLiteral("each bar is one hour");
        break;
    }
    return QStringLiteral("Average, peak and busiest app %1 · %2").arg(range, bar);
}

QString HistoryCard::seriesLabel(HistorySeries s) {
    switch (s) {
    case HistorySeries::cpu:
        return QStringLiteral("CPU");
    case HistorySeries::memory:
        return QStringLiteral("Memory");
    case HistorySeries::gpu:
        return QStringLiteral("GPU");
    }
    return {};
}

QString HistoryCard::title(HistorySeries s) {
    return seriesLabel(s) + QStringLiteral(" history");
}

QString HistoryCard::symbol(HistorySeries s) {
    switch (s) {
    case HistorySeries::cpu:
        return QStringLiteral("cpu");
    case HistorySeries::memory:
        return QStringLiteral("memorychip");
    case HistorySeries::gpu:
        return QStringLiteral("rectangle.3.group");
    }
    return {};
}

QString HistoryCard::footnote(const QList<HistoryBucket>& buckets, HistorySeries s) {
    const QString head = QStringLiteral(
        "One line a minute while Rurodida is running — hours it wasn't running have no bar. The dashed line "
        "is the busiest minute in each hour. ");
    // Memory leaves before the app names are looked at, so its note explains pressure instead of
    // the sampler.
    if (s == HistorySeries::memory)
        return head + QStringLiteral("Memory pressure is the system struggling to fit everything in RAM; "
                                     "“used” can be high and still fine.");
    const qsizetype named = std::count_if(buckets.begin(), buckets.end(),
                                          [](const HistoryBucket& b) { return b.topApp.has_value(); });
    // The empty check comes first and keeps the division from 0 / 0. Of 168 buckets, 8 named ones
    // are 4.8% and still get the hint on how to make names appear; 9 are 5.4% and get the shorter
    // note.
    if (buckets.isEmpty() || double(named) / double(buckets.size()) < 0.05)
        return head +
               QStringLiteral("App names appear once the app sampler has run (open Processes, or leave "
                              "alerts on).");
    return head +
           QStringLiteral("App names come from the sampler that runs while Processes is open or alerts "
                          "are on.");
}

QList<HistoryCard::StripItem> HistoryCard::stripItems(const HistorySummary& s, HistorySeries series,
                                                      HistoryRange range) {
    QList<StripItem> out;
    out.append(
        {QStringLiteral("Average ") + HistoryRanges::daysText(range), percent(s.average), Tone::series});
    // Figures the summary could not give are left out rather than shown as zero, so the number of
    // items varies and a view cannot rely on fixed positions.
    if (s.busiestDay) {
        out.append({QStringLiteral("Busiest day"), local(s.busiestDay->start, kDayFull), Tone::primary});
        out.append({QStringLiteral("Peak on that day"), percent(s.busiestDay->peak), Tone::series});
    }
    // The modulo closes the last hour of the day: 23 becomes "23:00–00:00".
    if (s.busiestHour)
        out.append({QStringLiteral("Busiest hour of day"),
                    QString::asprintf("%02d:00–%02d:00", *s.busiestHour, (*s.busiestHour + 1) % 24),
                    Tone::primary});
    // The label states 80% as fixed text, so it holds only for a summary counted with a threshold
    // of 0.8. The warning tone needs more than a quarter; exactly 25% stays primary.
    out.append({QStringLiteral("Time above 80%"), percent(s.fractionAbove),
                s.fractionAbove > 0.25 ? Tone::warn : Tone::primary});
    if (s.pressureFraction && series == HistorySeries::memory)
        out.append({QStringLiteral("Time under memory pressure"), percent(*s.pressureFraction),
                    *s.pressureFraction > 0.2 ? Tone::warn : Tone::primary});
    return out;
}

// Leaves 8% of air above the highest peak, within 0.05 and 1: a peak of 0.5 gives 0.54, 0.95 is
// capped at 1, and 0.02 is lifted to 0.05 so that a nearly idle chart is not blown up to full
// height.
double HistoryCard::yTop(const QList<HistoryBucket>& buckets) {
    if (buckets.isEmpty()) return 1;
    double peak = 0;
    for (const HistoryBucket& b : buckets)
        peak = std::max(peak, b.peak);
    return std::max(0.05, std::min(1.0, 1.08 * peak));
}

QList<int> HistoryCard::tickIndices(const QList<HistoryBucket>& buckets, HistoryRange range) {
    const int n = int(buckets.size());
    if (n == 0) return {};
    if (n == 1) return {0};
    QList<int> out;
    if (range == HistoryRange::day) {
        // The divisor never exceeds n, so the step is at least 1 and the loop advances. For 96
        // bars the step is 19 and the ticks are 0, 19, 38, 57, 76 and 95; for 9 bars it is 1 and
        // all nine get a label.
        const int step = n / std::min(n, 5);
        for (int i = 0; i < n; i += step)
            out.append(i);
        return out;
    }
    QList<int> starts;
    QDate previous;
    for (int i = 0; i < n; ++i) {
        const QDate d =
            QDateTime::fromMSecsSinceEpoch(qint64(std::llround(buckets[i].start * 1000.0)), Qt::LocalTime)
                .date();
        // Collects the first bucket of each local date. Comparing dates rather than adding 24 bars
        // keeps this right across missing hours and clock changes.
        if (i == 0 || d != previous) starts.append(i);
        previous = d;
    }
    const int k = int(starts.size());
    // Rounds k / 6 up, which keeps at most six candidates: 31 dates give a stride of 6, 8 dates a
    // stride of 2.
    const int stride = std::max(1, (k + 5) / 6);
    const int gap = n >= 12 ? n / 12 : 1;
    for (int j = 0; j < k; j += stride) {
        const int index = starts[j];
        // A tick too close to the one before replaces it, so labels do not overlap. With 60 bars
        // the gap is 5: day starts at 0, 3 and 27 become ticks 3 and 27, dropping the partial
        // first day.
        if (!out.isEmpty() && index - out.last() < gap)
            out.last() = index;
        else
            out.append(index);
    }
    return out;
}

QString HistoryCard::axisLabel(const HistoryBucket& b, HistoryRange range) {
    return local(b.start, range == HistoryRange::day ? kTimeOnly : kDayMonth);
}

QString HistoryCard::percentAxisLabel(double fraction) {
    const double v = fraction * 100;
    if (v == 0) return QStringLiteral("0%");
    // Small scales need decimals to keep neighbouring labels apart: 0.54 gives "54%", 0.054 gives
    // "5.4%" and 0.005 gives "0.50%". Zero is handled before this, as it would otherwise read
    // "0.00%".
    const int decimals = v >= 10 ? 0 : (v >= 1 ? 1 : 2);
    return QString::number(v, 'f', decimals) + QLatin1Char('%');
}

// The date comes from the start alone, so a bar that ends at midnight keeps its own day and shows
// 00:00 as its end.
QString HistoryCard::bucketTitle(const HistoryBucket& b) {
    return local(b.start, kDayFull) + QLatin1Char(' ') + local(b.start, kTimeOnly) + QStringLiteral("–") +
           local(b.end, kTimeOnly);
}

QString HistoryCard::tipValue(const HistoryBucket& b) {
    return QStringLiteral("Average ") + percent(b.avg);
}

QString HistoryCard::annotation(const HistoryBucket& b) {
    QStringList parts{QStringLiteral("Peak %1 at %2").arg(percent(b.peak), local(b.peakAt, kTimeOnly))};
    // Pressure below 2 is not mentioned; from 2 up to but not including 4 it reads as elevated,
    // from 4 on as critical.
    if (b.pressure >= 2)
        parts << (b.pressure < 4 ? QStringLiteral("memory pressure elevated")
                                 : QStringLiteral("memory pressure critical"));
    if (b.topApp) parts << QStringLiteral("Busiest app: ") + *b.topApp;
    return parts.join(QStringLiteral(" · "));
}
