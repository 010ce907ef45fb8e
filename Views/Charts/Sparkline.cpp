/*
 * Draws small charts without axes, spacing values evenly by index and not by time. The helpers at
 * the top map indexes to x and values to y, and both chart classes use them for lines and
 * hovering, so a mark stays on its sample. Setters pass parsed input through store() and call
 * inputsUpdated() only when that returns true. The times serve the hover title alone.
 */
#include "Views/Charts/Sparkline.h"
#include "Views/Style/ModuleFiles.h"

#include "Views/Style/Theme.h"

#include <QPainter>

namespace {
// Positions 0 … n − 1 spread over the plot's width.
double positionX(const QRectF& plot, int i, int n) {
    // A lone value sits in the middle, which also avoids dividing by zero below. With five values
    // on a plot 100 wide, the offsets are 0, 25, 50, 75 and 100.
    if (n <= 1) return plot.left() + plot.width() / 2;
    return plot.left() + plot.width() * double(i) / double(n - 1);
}

// The inverse of positionX(), with px measured from the plot's left edge: on a width of 100 with
// five values, px 50 gives 2. The result is fractional and not clamped. Plot and count are
// captured by value, so the function keeps the geometry it was made with.
ChartHover::Scale indexScale(const QRectF& plot, int n) {
    ChartHover::Scale s;
    s.numberAt = [plot, n](double px) -> std::optional<double> {
        if (plot.width() <= 0 || n < 1) return std::nullopt;
        return px / plot.width() * double(n - 1);
    };
    return s;
}

// The count n may exceed the number of values: three values with n = 5 end at the middle of the
// plot. Heights are fractions of top, so 25 with a top of 50 is halfway up; top must not be 0.
// With clipAtTop, larger values flatten at the top edge instead of rising out of the plot.
QList<QPointF> linePoints(const QList<double>& values, const QRectF& plot, int n, double top,
                          bool clipAtTop) {
    QList<QPointF> pts;
    pts.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        double v = clipAtTop ? std::min(values[i], top) : values[i];
        pts.append(QPointF(positionX(plot, int(i), n), plot.bottom() - v / top * plot.height()));
    }
    return pts;
}

QRectF insetPlot(const QRectF& b) {
    // Room for half the line's width at the top, so a value at the top is not cut.
    return b.adjusted(1, 1, -1, -1);
}
} // namespace

Sparkline::Sparkline(QQuickItem* parent) : ChartItem(parent) {
    setImplicitHeight(36);
}

void Sparkline::setValues(const QVariant& v) {
    if (store(m_values, ChartInputs::numbers(v))) inputsUpdated();
}
void Sparkline::setColor(const QColor& c) {
    if (store(m_color, c)) inputsUpdated();
}
void Sparkline::setMaxValue(const QVariant& v) {
    if (store(m_max, ChartInputs::optionalNumber(v))) inputsUpdated();
}
void Sparkline::setTimes(const QVariant& v) {
    if (store(m_times, ChartInputs::dates(v))) inputsUpdated();
}

ChartHover::Scale Sparkline::hoverScale() const {
    return indexScale(plot(), hoverCount());
}
std::optional<double> Sparkline::sampleX(int i) const {
    if (i < 0 || i >= m_values.size()) return std::nullopt;
    return positionX(plot(), i, int(m_values.size()));
}
QRectF Sparkline::computePlot(const QRectF& b) const {
    return insetPlot(b);
}

// Indexes the values directly, so the caller must pass an index below hoverCount().
void Sparkline::fillTip(QObject* tip, int i) const {
    tip->setProperty("title", Hover::title(i, int(m_values.size()), m_times));
    tip->setProperty("value", formatValue(m_values[i], std::nullopt));
    tip->setProperty("valueColor", m_color);
    tip->setProperty("secondary", QString());
}

void Sparkline::draw(QPainter& p) {
    const QRectF& pr = plot();
    const int n = int(m_values.size());
    if (pr.width() <= 0 || pr.height() <= 0 || n == 0) return;
    const double t = scaleTop();
    const QList<QPointF> pts = linePoints(m_values, pr, n, t, true);
    p.save();
    // Clips to the whole item and not to the plot, which leaves the inset free for the outer half
    // of the stroke.
    p.setClipRect(QRectF(0, 0, width(), height()));
    // One value makes no line, so nothing is drawn for it except the hover rule.
    if (n > 1) {
        const QBrush fill =
            Theme::shared().chartArea() ? ChartPaint::fadingFill(m_color, pr, 0.45) : QBrush();
        ChartPaint::run(p, pts, pr.bottom(), fill, m_color, 1.6);
    }
    p.restore();
    const int h = hoverIndex();
    // The index is checked against the current count before it is used on the points. The rule
    // runs the item's full height, not just the plot's.
    if (h >= 0 && h < n)
        ChartPaint::dashedRule(p, std::round(pts[h].x()) + 0.5, 0, height(),
                               ChartPaint::faded(primary(), 0.35));
}

DualSparkline::DualSparkline(QQuickItem* parent) : ChartItem(parent) {
    setImplicitHeight(36);
}

void DualSparkline::setA(const QVariant& v) {
    if (store(m_a, ChartInputs::numbers(v))) inputsUpdated();
}
void DualSparkline::setB(const QVariant& v) {
    if (store(m_b, ChartInputs::numbers(v))) inputsUpdated();
}
void DualSparkline::setColorA(const QColor& c) {
    if (store(m_colorA, c)) inputsUpdated();
}
void DualSparkline::setColorB(const QColor& c) {
    if (store(m_colorB, c)) inputsUpdated();
}
void DualSparkline::setTimes(const QVariant& v) {
    if (store(m_times, ChartInputs::dates(v))) inputsUpdated();
}

ChartHover::Scale DualSparkline::hoverScale() const {
    return indexScale(plot(), hoverCount());
}
// Uses the longer series' count, as draw() does, so hover positions and line points share one
// spacing.
std::optional<double> DualSparkline::sampleX(int i) const {
    if (i < 0 || i >= hoverCount()) return std::nullopt;
    return positionX(plot(), i, hoverCount());
}
QRectF DualSparkline::computePlot(const QRectF& b) const {
    return insetPlot(b);
}
QUrl DualSparkline::tipUrl() const {
    return ModuleFiles::url("Components/DualTip");
}

// Past the end of the shorter series its value is shown as 0, although its line simply stops
// there.
void DualSparkline::fillTip(QObject* tip, int i) const {
    tip->setProperty("title", Hover::title(i, hoverCount(), m_times));
    tip->setProperty("valueA", formatValue(i < m_a.size() ? m_a[i] : 0, std::nullopt));
    tip->setProperty("valueB", formatValue(i < m_b.size() ? m_b[i] : 0, std::nullopt));
    tip->setProperty("colorA", m_colorA);
    tip->setProperty("colorB", m_colorB);
}

void DualSparkline::draw(QPainter& p) {
    const QRectF& pr = plot();
    const int n = hoverCount();
    if (pr.width() <= 0 || pr.height() <= 0 || n == 0) return;
    const double t = scaleTop();
    p.save();
    p.setClipRect(QRectF(0, 0, width(), height()));
    // Both series use the same n and top, so they can be compared point by point. Values are not
    // cut at the top, since that top is computed from both lists.
    const QList<QPointF> a = linePoints(m_a, pr, n, t, false);
    const QList<QPointF> b = linePoints(m_b, pr, n, t, false);
    const QBrush fillA = Theme::shared().chartArea() ? QBrush(ChartPaint::faded(m_colorA, 0.25)) : QBrush();
    // Each series is tested by itself because one may be empty while the other has data. The
    // second is drawn later and without an area, so its line stays visible over the first one's
    // fill.
    if (a.size() > 1) ChartPaint::run(p, a, pr.bottom(), fillA, m_colorA, 1.5);
    if (b.size() > 1) ChartPaint::run(p, b, pr.bottom(), Qt::NoBrush, m_colorB, 1.5);
    p.restore();
    const int h = hoverIndex();
    // The position comes from the index and not from either point list, as the hovered index may
    // lie beyond the shorter one.
    if (h >= 0 && h < n)
        ChartPaint::dashedRule(p, std::round(positionX(pr, h, n)) + 0.5, 0, height(),
                               ChartPaint::faded(primary(), 0.35));
}
