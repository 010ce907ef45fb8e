#pragma once
// The arithmetic behind the charts and gauges, kept apart from drawing so it can be checked on
// its own: scale tops, nearest-sample search, pointer-to-sample mapping, tooltip placement,
// tooltip texts, usage-bar widths and the ring gauge's arc.
#include "Core/Base/ChartRecords.h"

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <optional>

namespace Hover {
// The time label of a sample whose time may be missing: its clock time, or how far back it is.
QString title(int index, int count, const QList<QDateTime>& times);
// A number for axes and tooltips, its precision following its magnitude, with its unit.
QString scaled(double value, const QString& unit, std::optional<int> decimals = std::nullopt);
} // namespace Hover

namespace ChartScale {
// Tops of the value axis; every axis starts at 0 and never ends at or below 0.0001.
double floorTop(double top);
double sparkline(const QList<double>& values, std::optional<double> maxValue);
double dualSparkline(const QList<double>& a, const QList<double>& b);
double timeSeries(const QList<LineSample>& samples, std::optional<double> yMax);
double dualTimeSeries(const QList<LineSample>& a, const QList<LineSample>& b);
// Round value-axis positions from 0 to the top, about `count` of them.
QList<double> valueTicks(double top, int count = 4);
} // namespace ChartScale

namespace ChartHover {
// Index of the date nearest to `date` in ascending `dates`; a tie goes to the later one.
int nearest(const QDateTime& date, const QList<QDateTime>& dates);

// What the plot can answer about its horizontal scale: the date or the number at a position
// measured from the plot's leading edge. A chart without a time axis leaves `dateAt` empty.
struct Scale {
    std::function<std::optional<QDateTime>(double)> dateAt;
    std::function<std::optional<double>(double)> numberAt;
};
// The sample under the pointer at x (in the chart's coordinates), or none.
std::optional<int> hit(double x, const QRectF& plot, int count, const QList<QDateTime>* dates,
                       const Scale& scale);
// Top-left corner of a tooltip of `tipWidth` anchored at x: right of the anchor, or left of it
// once the anchor lies beyond 60 % of the plot; always just below the plot's top.
QPointF tipPosition(double anchorX, const QRectF& plot, double tipWidth);
} // namespace ChartHover

namespace Gauge {
// Segment widths of a usage bar of width w; the divisor is never below 1 and no width negative.
QList<double> usageWidths(const QList<double>& values, double total, double width);
// The fraction of the ring drawn: at most a full turn, at least a dot.
double ringFraction(double value);
} // namespace Gauge
