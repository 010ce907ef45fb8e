#pragma once
// The arithmetic of the analysis charts, apart from drawing: the value axis unit of the bar
// charts, their hit tests and fades, the donut's slices and its ring hit test.
#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <optional>

namespace BarChartMath {
struct Unit {
    double factor = 1;
    QString label;
    bool operator==(const Unit&) const = default;
};
// "GB" picks GB, MB or KB by the largest value (decimal steps); any other label plots unscaled.
Unit unit(const QList<double>& values, const QString& label);
// The bar under x in a plot of `count` equal slots; 2 points of slack beside the plot.
std::optional<int> barIndex(double x, const QRectF& plot, int count);
// Dated bars: the bar whose date is nearest to `at` (the lower index of equally near ones).
std::optional<int> nearestDate(const QDateTime& at, const QList<QDateTime>& dates);
// The same for rows, along y.
std::optional<int> rowIndex(double y, const QRectF& plot, int count);
double hbarHeight(int rows, double rowHeight);
// Every bar beside a hovered one is faded.
double opacity(int index, int hover);
// Where a calendar month's bar stands on a time axis of [lo, hi] ms over `plot`: its whole month.
QRectF monthSpan(const QDateTime& monthStart, double lo, double hi, const QRectF& plot);
// The months of a time axis of [lo, hi] ms that get a label: every one on a short axis (up to
// six months, so a single month is named too), otherwise the first of each quarter.
QList<QDateTime> monthMarks(double lo, double hi);
} // namespace BarChartMath

namespace DonutMath {
struct Slice {
    double start = 0; // radians clockwise from 12 o'clock
    double span = 0;
};
struct Ring {
    QPointF centre;
    double r = 0;
    double hole = 0;
};
// Spans over a total of at least 1.
QList<Slice> slices(const QList<double>& values);
Ring ring(const QSizeF& size);
// The slice under the point: strictly inside the ring (out to r, also for slices drawn short),
// the first slice with start ≤ angle < start + span.
std::optional<int> hit(const QPointF& p, const Ring& ring, const QList<Slice>& slices);
constexpr double kMinSpan = 0.001;
constexpr double kStandOut = 6;
} // namespace DonutMath
