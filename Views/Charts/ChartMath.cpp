/*
 * Computes the numbers and texts charts need without painting anything: axis tops and ticks, the
 * sample under the pointer, tooltip placement and labels, and gauge sizes. Axis tops pass through
 * one floor, so scaling never divides by zero or by NaN. Hit testing prefers dates, then a numeric
 * scale, and finally even spacing. The functions keep no state, so their results depend only on
 * their arguments.
 */
#include "Views/Charts/ChartMath.h"

#include "Core/Base/Fmt.h"

#include <algorithm>
#include <cmath>

QString Hover::title(int index, int count, const QList<QDateTime>& times) {
    if (index >= 0 && index < times.size()) return Fmt::clock(times[index]);
    // Without a time the label counts back from the newest sample: of 60 samples, index 59 is
    // "Now" and index 57 is "2 samples ago".
    const int back = count - index - 1;
    if (back <= 0) return QStringLiteral("Now");
    if (back == 1) return QStringLiteral("1 sample ago");
    return QString::number(back) + QStringLiteral(" samples ago");
}

QString Hover::scaled(double value, const QString& unit, std::optional<int> decimals) {
    QString number;
    // Handled apart so that zero never shows decimals or a minus sign.
    if (value == 0) {
        number = QStringLiteral("0");
    } else {
        const double m = std::fabs(value);
        // Without `decimals`, 123.4 becomes "123", 12.34 "12.3" and 1.234 "1.23". A given count
        // applies only from 10 upwards, so small readings keep their digits.
        int d;
        if (!decimals)
            d = m >= 100 ? 0 : (m >= 10 ? 1 : 2);
        else
            d = m >= 10 ? std::max(0, *decimals) : (m >= 1 ? 1 : 2);
        number = QString::asprintf("%.*f", d, value);
    }
    if (unit.isEmpty()) return number;
    if (unit == QLatin1String("%") || unit == QStringLiteral("°C") || unit == QStringLiteral("°F"))
        return number + unit;
    return number + QLatin1Char(' ') + unit;
}

double ChartScale::floorTop(double top) {
    // A top that is not a number cannot form an axis; treat it like an empty one.
    if (std::isnan(top)) return 1;
    // All-zero readings would otherwise give a top of 0, which the scales divide by.
    return top <= 0.0001 ? 0.0001 : top;
}

namespace {
// The largest reading that is a number; none when there is none.
std::optional<double> largestNumber(const QList<double>& values) {
    std::optional<double> m;
    for (double v : values)
        if (!std::isnan(v)) m = m ? std::max(*m, v) : v;
    return m;
}
} // namespace

double ChartScale::sparkline(const QList<double>& values, std::optional<double> maxValue) {
    double top = 1;
    if (maxValue)
        top = *maxValue;
    else if (!values.isEmpty())
        top = largestNumber(values).value_or(std::nan(""));
    return floorTop(top);
}

double ChartScale::dualSparkline(const QList<double>& a, const QList<double>& b) {
    // The top starts at 1, so readings of 0.2 and 0.4 still get a top of 1. With `top` as the
    // first argument, std::max ignores a NaN reading.
    double top = 1;
    for (double v : a)
        top = std::max(top, v);
    for (double v : b)
        top = std::max(top, v);
    return floorTop(top);
}

namespace {
double largest(const QList<LineSample>& s) {
    double m = 0;
    bool any = false;
    for (const LineSample& x : s) {
        if (std::isnan(x.value)) continue;
        // The first number seeds the maximum, so a list of negative readings reports its real
        // largest value rather than 0.
        m = any ? std::max(m, x.value) : x.value;
        any = true;
    }
    return any ? m : 0;
}
} // namespace

double ChartScale::timeSeries(const QList<LineSample>& samples, std::optional<double> yMax) {
    if (yMax) return floorTop(*yMax);
    if (samples.isEmpty()) return 1;
    return floorTop(largest(samples));
}

double ChartScale::dualTimeSeries(const QList<LineSample>& a, const QList<LineSample>& b) {
    return floorTop(std::max(largest(a), largest(b)));
}

QList<double> ChartScale::valueTicks(double top, int count) {
    QList<double> out;
    // Written as a negation so that NaN is refused along with zero and negatives.
    if (!(top > 0) || std::isinf(top) || count < 1) return out;
    // For a top of 87 and 4 ticks, raw is 21.75 and mag is 10; the steps 10 and 20 are too small,
    // so 25 is taken and the ticks are 0, 25, 50 and 75.
    const double raw = top / count;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    double step = mag;
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        step = m * mag;
        if (step >= raw) break;
    }
    for (int i = 0; i <= count + 1; ++i) {
        double v = i * step;
        // The small tolerance keeps a tick that should equal the top but rounds just above it, as
        // 3 * 0.1 does against 0.3.
        if (v > top * (1 + 1e-9)) break;
        out.append(v);
    }
    return out;
}

int ChartHover::nearest(const QDateTime& date, const QList<QDateTime>& dates) {
    const qsizetype n = dates.size();
    // Returns 0 even for an empty list, so callers must check for samples first, as hit does.
    if (n < 2) return 0;
    qsizetype lo = 0, hi = n - 1;
    // First index whose date is not earlier than `date`; the last index when all are earlier.
    while (lo < hi) {
        qsizetype mid = (lo + hi) / 2;
        if (dates[mid] < date)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == 0) return 0;
    const qint64 before = std::llabs(dates[lo - 1].msecsTo(date));
    const qint64 after = std::llabs(date.msecsTo(dates[lo]));
    // With dates at 10:00 and 10:10, 10:04 is 4 minutes from the first and 6 from the second, so
    // index 0 wins.
    return int(before < after ? lo - 1 : lo);
}

namespace {
int clampIndex(double v, int count) {
    // Clamped as a double before the cast, since a huge value would overflow int. `count` must be
    // at least 1.
    return int(std::clamp<double>(std::round(v), 0, count - 1));
}
} // namespace

std::optional<int> ChartHover::hit(double x, const QRectF& plot, int count, const QList<QDateTime>* dates,
                                   const Scale& scale) {
    if (count <= 0 || plot.width() <= 0) return std::nullopt;
    const double f = (x - plot.left()) / plot.width();
    // One percent of slack at each side: a 200 pixel plot still answers 2 pixels outside its
    // edges.
    if (f < -0.01 || f > 1.01) return std::nullopt;
    // Dates are used only when there is one per sample; otherwise the index found would not belong
    // to the samples.
    if (dates && dates->size() == count && scale.dateAt) {
        std::optional<QDateTime> d = scale.dateAt(x - plot.left());
        if (!d) return std::nullopt;
        return nearest(*d, *dates);
    }
    if (count == 1) return 0;
    if (scale.numberAt)
        if (std::optional<double> v = scale.numberAt(x - plot.left()); v && std::isfinite(*v))
            return clampIndex(*v, count);
    // Samples are taken as evenly spaced: with 5 samples, 0.6 of the width gives 2.4, so index 2.
    return clampIndex(f * (count - 1), count);
}

QPointF ChartHover::tipPosition(double anchorX, const QRectF& plot, double tipWidth) {
    // On a plot from 40 to 240 the switch is at 160: an anchor at 100 puts the tooltip at 112,
    // while one at 200 with a width of 80 puts it at 108.
    const bool flip = anchorX > plot.left() + 0.6 * plot.width();
    return {flip ? anchorX - 12 - tipWidth : anchorX + 12, plot.top() + 2};
}

QList<double> Gauge::usageWidths(const QList<double>& values, double total, double width) {
    QList<double> out;
    const double divisor = std::max(1.0, total);
    for (double v : values)
        out.append(std::max(0.0, v / divisor * width));
    return out;
}

double Gauge::ringFraction(double value) {
    // Tested first because std::min and std::max, in this argument order, would let a NaN through.
    if (std::isnan(value)) return 0.001;
    return std::max(std::min(value, 1.0), 0.001);
}
