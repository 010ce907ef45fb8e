#pragma once
// The drawing helpers every painted chart shares: monotone curves and the areas under them, dashed
// rules, point marks, grid lines with their labels, fading fills and the series pen.
#include <QBrush>
#include <QColor>
#include <QList>
#include <QPainterPath>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace ChartPaint {
// A monotone cubic through every point, never overshooting between neighbours; steps that do
// not advance in x are drawn straight.
QPainterPath monotonePath(const QList<QPointF>& points);
// The same curve closed down to `baseline`, for the area under a line.
QPainterPath areaPath(const QList<QPointF>& points, double baseline);
void dashedRule(QPainter& p, double x, double top, double bottom, const QColor& color, double dash = 3,
                double gap = 3);
// A point mark of Charts' "symbol size" (its area in square points).
void point(QPainter& p, const QPointF& at, double symbolSize, const QColor& color, const QColor& ring = {});
QColor faded(const QColor& c, double opacity);
// A faint grid line across the plot at y, its label (if any) right-aligned left of the plot;
// and one down the plot at x, its label centred below it and kept inside the chart's width.
void valueGridLine(QPainter& p, const QRectF& plot, double y, const QString& label, const QColor& grid,
                   const QColor& text);
void timeGridLine(QPainter& p, const QRectF& plot, double x, const QString& label, const QColor& grid,
                  const QColor& text, double chartWidth);
// The area fill that fades from `topOpacity` of the colour at the plot's top to almost nothing
// at its bottom.
QBrush fadingFill(const QColor& c, const QRectF& plot, double topOpacity);
// The pen of every series line: round caps and joins.
QPen linePen(const QColor& c, double width);
// One stretch of a series: the area down to `baseline` in `fill` (nothing for Qt::NoBrush),
// then the line over it.
void run(QPainter& p, const QList<QPointF>& points, double baseline, const QBrush& fill, const QColor& line,
         double width);
} // namespace ChartPaint
