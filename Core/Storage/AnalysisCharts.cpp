/*
 * Computes the numbers behind the analysis charts. The bar chart part picks an axis unit, finds
 * the bar or row under a position and places months on a time axis; the donut part turns values
 * into slices and finds the one under a point. slices() and ring() supply what hit() tests
 * against, and no state is kept between calls.
 */
#include "Core/Storage/AnalysisCharts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace BarChartMath {

// The factor multiplies values in GB: a largest value of 0.25 gives factor 1000 and plots as 250
// MB.
Unit unit(const QList<double>& values, const QString& label) {
    if (label != QLatin1String("GB")) return {1, label};
    const double m = values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
    if (m >= 1) return {1, QStringLiteral("GB")};
    if (m >= 0.001) return {1000, QStringLiteral("MB")};
    return {1000000, QStringLiteral("KB")};
}

namespace {
// Positions in the slack are clamped to the end slot: with lo 0, extent 100 and 4 slots, 101 gives
// floor(4.04) = 4, clamped to 3. NaN would pass the range test below, so it is refused first.
std::optional<int> slot(double at, double lo, double extent, int count) {
    if (count <= 0 || !(extent > 0) || !std::isfinite(at)) return std::nullopt;
    if (at < lo - 2 || at > lo + extent + 2) return std::nullopt;
    const double i = std::floor((at - lo) / (extent / count));
    return int(std::clamp(i, 0.0, double(count - 1)));
}
} // namespace

std::optional<int> barIndex(double x, const QRectF& plot, int count) {
    return slot(x, plot.left(), plot.width(), count);
}

std::optional<int> rowIndex(double y, const QRectF& plot, int count) {
    return slot(y, plot.top(), plot.height(), count);
}

std::optional<int> nearestDate(const QDateTime& at, const QList<QDateTime>& dates) {
    std::optional<int> best;
    qint64 bestGap = 0;
    for (int i = 0; i < dates.size(); ++i) {
        const qint64 gap = std::abs(at.msecsTo(dates[i]));
        if (!best || gap < bestGap) {
            best = i;
            bestGap = gap;
        }
    }
    return best;
}

double hbarHeight(int rows, double rowHeight) {
    return std::max(0, rows) * rowHeight + 40;
}

double opacity(int index, int hover) {
    return hover < 0 || hover == index ? 1.0 : 0.45;
}

QRectF monthSpan(const QDateTime& monthStart, double lo, double hi, const QRectF& plot) {
    if (!(hi > lo)) return {};
    const auto xAt = [&](const QDateTime& d) {
        return plot.left() + (double(d.toMSecsSinceEpoch()) - lo) / (hi - lo) * plot.width();
    };
    const double a = xAt(monthStart), b = xAt(monthStart.addMonths(1));
    return QRectF(a, plot.top(), std::max(0.0, b - a), plot.height());
}

QList<QDateTime> monthMarks(double lo, double hi) {
    QList<QDateTime> all;
    if (!(hi > lo)) return all;
    const QDate first = QDateTime::fromMSecsSinceEpoch(qint64(lo)).date();
    // Starts at the first of lo's month, so the first mark can lie before lo.
    for (QDateTime m(QDate(first.year(), first.month(), 1), QTime(0, 0)); double(m.toMSecsSinceEpoch()) < hi;
         m = m.addMonths(1))
        all.append(m);
    if (all.size() <= 6) return all;
    // Quarters begin in months 1, 4, 7 and 10: an axis from February to September has eight months
    // and keeps April and July.
    QList<QDateTime> quarters;
    for (const QDateTime& m : all)
        if ((m.date().month() - 1) % 3 == 0) quarters.append(m);
    return quarters;
}

} // namespace BarChartMath

namespace DonutMath {

QList<Slice> slices(const QList<double>& values) {
    double total = 0;
    for (double v : values)
        total += std::max(0.0, v);
    // With a total below 1 the circle stays partly open: {0.2, 0.3} fills half of it.
    total = std::max(total, 1.0);
    QList<Slice> out;
    out.reserve(values.size());
    double start = 0;
    for (double v : values) {
        const double span = std::max(0.0, v) / total * 2 * std::numbers::pi;
        out.append({start, span});
        start += span;
    }
    return out;
}

Ring ring(const QSizeF& size) {
    const double r = std::max(0.0, std::min(size.width(), size.height()) / 2);
    return {QPointF(size.width() / 2, size.height() / 2), r, 0.6 * r};
}

std::optional<int> hit(const QPointF& p, const Ring& ring, const QList<Slice>& slices) {
    const double dx = p.x() - ring.centre.x(), dy = p.y() - ring.centre.y();
    const double d = std::hypot(dx, dy);
    if (!(d > ring.hole && d < ring.r)) return std::nullopt;
    // Clockwise from 12 o'clock with y growing down the screen.
    double angle = std::atan2(dx, -dy);
    // atan2 yields -π to π while slices run from 0 to 2π: a point straight left of the centre
    // comes out as -π/2 and becomes 3π/2.
    if (angle < 0) angle += 2 * std::numbers::pi;
    for (int i = 0; i < slices.size(); ++i)
        if (slices[i].start <= angle && angle < slices[i].start + slices[i].span) return i;
    return std::nullopt;
}

} // namespace DonutMath
