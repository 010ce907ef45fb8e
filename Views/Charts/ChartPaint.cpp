/*
 * Builds curve and area paths from points and paints the strokes, symbols, fills and gridlines
 * shared by the charts. Points that aren't finite are dropped before a path is built, so the curve
 * joins the neighbours on either side. An area reuses the curve and closes it along the baseline,
 * which makes its upper edge match the stroked line. Painting helpers change the painter's pen and
 * brush without saving them, so callers should set their own before drawing.
 */
#include "Views/Charts/ChartPaint.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
bool finite(const QPointF& p) {
    return std::isfinite(p.x()) && std::isfinite(p.y());
}
// A reading that is not a number has no place on the plot; the curve goes around it.
QList<QPointF> finitePoints(const QList<QPointF>& in) {
    QList<QPointF> out;
    out.reserve(in.size());
    for (const QPointF& p : in)
        if (finite(p)) out.append(p);
    return out;
}
} // namespace

QPainterPath ChartPaint::monotonePath(const QList<QPointF>& input) {
    const QList<QPointF> pts = finitePoints(input);
    QPainterPath path;
    const qsizetype n = pts.size();
    if (n == 0) return path;
    path.moveTo(pts[0]);
    // A single point leaves only a start position, which strokes to nothing.
    if (n == 1) return path;
    // Tangents after Fritsch and Carlson, as the common monotone-x curve computes them.
    QList<double> slope(n - 1), tangent(n);
    for (qsizetype i = 0; i + 1 < n; ++i) {
        double h = pts[i + 1].x() - pts[i].x();
        // Points sharing an x get slope 0 instead of a division by zero; the drawing loop joins
        // them with a straight line.
        slope[i] = h > 0 ? (pts[i + 1].y() - pts[i].y()) / h : 0;
    }
    auto sign = [](double v) { return v < 0 ? -1.0 : (v > 0 ? 1.0 : 0.0); };
    for (qsizetype i = 1; i + 1 < n; ++i) {
        double h0 = pts[i].x() - pts[i - 1].x(), h1 = pts[i + 1].x() - pts[i].x();
        double s0 = slope[i - 1], s1 = slope[i];
        // Where the slope changes sign or is flat, a zero tangent makes the point a true peak or
        // plateau, so the curve doesn't swing past the reading.
        if (h0 <= 0 || h1 <= 0 || s0 * s1 <= 0) {
            tangent[i] = 0;
            continue;
        }
        double p = (s0 * h1 + s1 * h0) / (h0 + h1);
        // The signs add to 2 or -2, which limits the tangent to twice the smaller slope. With
        // equal steps and slopes 1 and 9, p is 5 and the minimum is 1, so the tangent is 2.
        tangent[i] = (sign(s0) + sign(s1)) * std::min({std::fabs(s0), std::fabs(s1), 0.5 * std::fabs(p)});
    }
    auto endTangent = [&](qsizetype i, qsizetype inner, double s) {
        double h = std::fabs(pts[inner].x() - pts[i].x());
        // Reads the inner neighbour's tangent, so the loop above must have run. A slope of 1 with
        // an inner tangent of 2 gives 0.5.
        return h > 0 ? (3 * s - tangent[inner]) / 2 : 0;
    };
    // Two points have no inner tangent; using the slope at both ends gives a straight line.
    tangent[0] = n > 2 ? endTangent(0, 1, slope[0]) : slope[0];
    tangent[n - 1] = n > 2 ? endTangent(n - 1, n - 2, slope[n - 2]) : slope[n - 2];
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const QPointF& a = pts[i];
        const QPointF& b = pts[i + 1];
        double h = b.x() - a.x();
        if (h <= 0) {
            path.lineTo(b);
            continue;
        }
        // Copies, because each inner tangent is shared with the next segment and must not be
        // changed by this one's limits.
        double ta = tangent[i], tb = tangent[i + 1];
        // The end tangents may overshoot a short first or last step; keep them monotone.
        if (slope[i] == 0)
            ta = tb = 0;
        else {
            if (sign(ta) != sign(slope[i])) ta = 0;
            if (sign(tb) != sign(slope[i])) tb = 0;
            // Tangents of at most three times the segment's slope keep a cubic between its two end
            // values.
            ta = std::clamp(ta, -3 * std::fabs(slope[i]), 3 * std::fabs(slope[i]));
            tb = std::clamp(tb, -3 * std::fabs(slope[i]), 3 * std::fabs(slope[i]));
        }
        // Control points sit a third of the step from each end, along the tangents: from (0, 0) to
        // (30, 30) with both tangents 1 they are (10, 10) and (20, 20).
        path.cubicTo(QPointF(a.x() + h / 3, a.y() + ta * h / 3), QPointF(b.x() - h / 3, b.y() - tb * h / 3),
                     b);
    }
    return path;
}

QPainterPath ChartPaint::areaPath(const QList<QPointF>& input, double baseline) {
    // Filtered here as well because the first and last points place the baseline corners, and a
    // NaN there would spoil the outline.
    const QList<QPointF> pts = finitePoints(input);
    QPainterPath path;
    if (pts.size() < 2) return path;
    path = monotonePath(pts);
    path.lineTo(pts.last().x(), baseline);
    path.lineTo(pts.first().x(), baseline);
    path.closeSubpath();
    return path;
}

void ChartPaint::dashedRule(QPainter& p, double x, double top, double bottom, const QColor& color,
                            double dash, double gap) {
    QPen pen(color, 1);
    // Qt counts dash lengths in pen widths; with a width of 1 they equal the lengths given.
    pen.setDashPattern({dash, gap});
    // Other cap styles would lengthen each dash and eat into the gaps.
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.drawLine(QPointF(x, top), QPointF(x, bottom));
}

void ChartPaint::point(QPainter& p, const QPointF& at, double symbolSize, const QColor& color,
                       const QColor& ring) {
    if (!finite(at)) return;
    // The size acts like an area, so the diameter is its square root: 16 gives a radius of 2.
    const double r = std::sqrt(symbolSize) / 2;
    p.setPen(ring.isValid() ? QPen(ring, 1.5) : Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(at, r, r);
    // Cleared so that a path stroked next isn't filled with the symbol's colour.
    p.setBrush(Qt::NoBrush);
}

QBrush ChartPaint::fadingFill(const QColor& c, const QRectF& plot, double topOpacity) {
    // The gradient spans the plot and not the curve, so equal heights have equal strength in every
    // run.
    QLinearGradient g(0, plot.top(), 0, plot.bottom());
    g.setColorAt(0, faded(c, topOpacity));
    g.setColorAt(1, faded(c, 0.02));
    return g;
}

QPen ChartPaint::linePen(const QColor& c, double width) {
    QPen pen(c, width);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void ChartPaint::run(QPainter& p, const QList<QPointF>& points, double baseline, const QBrush& fill,
                     const QColor& line, double width) {
    if (fill.style() != Qt::NoBrush) {
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawPath(areaPath(points, baseline));
        // drawPath fills with the current brush, so it must be cleared before the line is stroked.
        // The line comes second to lie on top of the fill.
        p.setBrush(Qt::NoBrush);
    }
    p.setPen(linePen(line, width));
    p.drawPath(monotonePath(points));
}

void ChartPaint::valueGridLine(QPainter& p, const QRectF& plot, double y, const QString& label,
                               const QColor& grid, const QColor& text) {
    p.setPen(QPen(grid, 1));
    p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    // An empty label still leaves its gridline.
    if (label.isEmpty()) return;
    p.setPen(text);
    p.drawText(QRectF(0, y - 8, plot.left() - 6, 16), Qt::AlignRight | Qt::AlignVCenter, label);
}

void ChartPaint::timeGridLine(QPainter& p, const QRectF& plot, double x, const QString& label,
                              const QColor& grid, const QColor& text, double chartWidth) {
    p.setPen(QPen(grid, 1));
    p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    const double w = QFontMetricsF(p.font()).horizontalAdvance(label);
    // Kept inside the chart; a label wider than the chart starts at its leading edge.
    const double lx = std::max(0.0, std::min(x - w / 2, chartWidth - w));
    p.setPen(text);
    p.drawText(QRectF(lx, plot.bottom() + 4, w + 1, 14), Qt::AlignLeft | Qt::AlignVCenter, label);
}

QColor ChartPaint::faded(const QColor& c, double opacity) {
    QColor out = c;
    // Scales the colour's own alpha instead of replacing it: 0.5 faded by 0.06 gives 0.03.
    out.setAlphaF(float(std::clamp(c.alphaF() * opacity, 0.0, 1.0)));
    return out;
}
