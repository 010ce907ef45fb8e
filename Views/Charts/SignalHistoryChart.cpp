/*
 * Draws signal and noise levels over time on a dBm axis that runs from 0 at the top down to a
 * floor taken from the samples. Setting the samples rebuilds the typed list, the dates and the
 * floor together; ticks, plot margins and vertical positions all follow from that floor. Drawing
 * goes from back to front: grid, noise, signal, the weak-signal level, then the hover marks.
 */
#include "Views/Charts/SignalHistoryChart.h"

#include "Core/Base/Fmt.h"
#include "Core/WiFi/WiFiPageText.h"
#include "Views/Style/Theme.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace {
// Dash lengths are in units of the pen width, so with a width of 1 this gives 4 on and 4 off.
void dashedLevel(QPainter& p, const QRectF& plot, double y, const QColor& color) {
    QPen pen(color, 1);
    pen.setDashPattern({4, 4});
    p.setPen(pen);
    p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
}
} // namespace

SignalHistoryChart::SignalHistoryChart(QQuickItem* parent) : TimeChartItem(parent) {
    setUnit("dBm");
}

// Samples and dates are filled in step, so one index serves both. The floor must be set before
// inputsUpdated(), since the plot's left margin depends on the tick labels it produces.
void SignalHistoryChart::setSamples(const QVariantList& v) {
    if (!store(m_input, v)) return;
    m_samples.clear();
    m_dates.clear();
    for (const QVariant& item : v) {
        const QVariantMap m = item.toMap();
        m_samples.append({m.value("date").toDateTime(), m.value("rssi").toInt(), m.value("noise").toInt()});
        m_dates.append(m_samples.last().date);
    }
    m_floor = WiFiPageText::historyFloor(m_samples);
    inputsUpdated();
}

// Linear from 0 dBm at the plot's top to the floor at its bottom: with a floor of -105 and a
// height of 210, -70 lies 140 below the top. The floor must not be 0, and levels beyond either end
// land outside the plot.
double SignalHistoryChart::yOf(double dBm) const {
    const QRectF& pr = plot();
    return pr.top() + (0 - dBm) / (0 - m_floor) * pr.height();
}

QList<double> SignalHistoryChart::dBmTicks() const {
    // About five round steps from the floor up to 0.
    const double range = -m_floor;
    double step = 50;
    // Takes the first step that fits the range at most five times. For a floor of -105, 20 gives
    // 5.25 and fails, 25 gives 4.2 and wins, so the ticks are -100, -75, -50, -25 and 0. Ranges
    // above 250 keep the step of 50.
    for (double s : {5.0, 10.0, 20.0, 25.0, 50.0})
        if (range / s <= 5) {
            step = s;
            break;
        }
    QList<double> out;
    // Counts down from 0 so that 0 is always a tick; the floor is one only when the step divides
    // it. Prepending leaves the list in ascending order.
    for (double v = 0; v >= m_floor; v -= step)
        out.prepend(v);
    return out;
}

// The left margin fits the widest tick label or the unit caption, plus 8. The 22 above leaves room
// for the caption and the 20 below for the time labels; sizes stop at 0 when the item is too
// small, and draw() then returns early.
QRectF SignalHistoryChart::computePlot(const QRectF& bounds) const {
    QFontMetricsF fm(axisFont());
    double labelWidth = fm.horizontalAdvance("dBm");
    for (double v : dBmTicks())
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(QString::number(qint64(v))));
    const double left = std::ceil(labelWidth) + 8;
    return QRectF(left, 22, std::max(0.0, bounds.width() - left - 6),
                  std::max(0.0, bounds.height() - 22 - 20));
}

std::optional<double> SignalHistoryChart::sampleX(int i) const {
    if (i < 0 || i >= m_samples.size()) return std::nullopt;
    return xFor(m_samples[i].date);
}

QList<QPointF> SignalHistoryChart::pointsOfRun(const QList<LineSample>& run) const {
    QList<QPointF> pts;
    for (const LineSample& s : run)
        pts.append(QPointF(xFor(s.date), yOf(s.value)));
    return pts;
}

void SignalHistoryChart::draw(QPainter& p) {
    const QRectF& pr = plot();
    if (pr.width() <= 0 || pr.height() <= 0) return;
    const Theme& theme = Theme::shared();
    const QColor grid = ChartPaint::faded(primary(), 0.06);
    const QColor text = theme.secondaryLabel();
    p.setFont(axisFont());
    for (double v : dBmTicks())
        ChartPaint::valueGridLine(p, pr, std::round(yOf(v)) + 0.5, QString::number(qint64(v)), grid, text);
    p.setPen(text);
    p.drawText(QRectF(0, 0, pr.left() + 40, 12), Qt::AlignLeft | Qt::AlignVCenter, "dBm");
    const double span = Fmt::span(m_dates);
    for (const QDateTime& t : Fmt::axisTicks(m_dates, 4))
        ChartPaint::timeGridLine(p, pr, std::round(xFor(t)) + 0.5, Fmt::axisTime(t, span), grid, text,
                                 width());

    p.save();
    // The clip is slightly wider than the plot so that strokes and point marks at its edge are not
    // cut in half. It is undone before the level label and hover marks are drawn.
    p.setClipRect(pr.adjusted(-4, -2, 4, 2));
    const QColor noise = theme.grey();
    for (const QList<LineSample>& run : WiFiPageText::noiseRuns(m_samples)) {
        const QList<QPointF> pts = pointsOfRun(run);
        // A run of one sample has no line to stroke, so it shows as a dot.
        if (pts.size() == 1)
            ChartPaint::point(p, pts[0], 12, noise);
        else
            ChartPaint::run(p, pts, 0, Qt::NoBrush, noise, 1.4);
    }
    const QColor signal = theme.network();
    for (const QList<LineSample>& run : WiFiPageText::signalRuns(m_samples)) {
        const QList<QPointF> pts = pointsOfRun(run);
        if (pts.size() == 1) {
            ChartPaint::point(p, pts[0], 14, signal);
            continue;
        }
        // The gradient spans the plot, not the run, so separate runs have the same tint at the
        // same height.
        QLinearGradient fill(0, pr.top(), 0, pr.bottom());
        fill.setColorAt(0, ChartPaint::faded(signal, 0.28));
        fill.setColorAt(1, ChartPaint::faded(signal, 0.02));
        ChartPaint::run(p, pts, yOf(m_floor), QBrush(fill), signal, 1.7);
    }
    p.restore();

    // Rounding and adding 0.5 centres the one-unit line on a pixel row, which keeps it sharp at
    // scale 1.
    const double weak = std::round(yOf(-70)) + 0.5;
    dashedLevel(p, pr, weak, ChartPaint::faded(theme.warn(), 0.55));
    QFont small = axisFont();
    small.setPixelSize(9);
    p.setFont(small);
    p.setPen(text);
    p.drawText(QRectF(pr.left() + 2, weak - 13, pr.width(), 12), Qt::AlignLeft | Qt::AlignBottom,
               QStringLiteral("−70 dBm · weak below this"));

    const int i = hoverIndex();
    if (i >= 0 && i < m_samples.size()) {
        const double x = xFor(m_samples[i].date);
        ChartPaint::dashedRule(p, x, pr.top(), pr.bottom(), ChartPaint::faded(primary(), 0.4));
        ChartPaint::point(p, QPointF(x, yOf(m_samples[i].rssi)), 46, signal);
        // A noise of 0 counts as no reading; a mark for it would sit at the very top of the plot.
        if (m_samples[i].noise != 0) ChartPaint::point(p, QPointF(x, yOf(m_samples[i].noise)), 36, noise);
    }
}

// Reads the sample without a range check, so the index must be below hoverCount().
void SignalHistoryChart::fillTip(QObject* tip, int i) const {
    const WiFiSignalHistory::Sample& s = m_samples[i];
    tip->setProperty("title", Fmt::clockFull(s.date));
    tip->setProperty("value", WiFiPageText::historyTipValue(s));
    tip->setProperty("valueColor", Theme::shared().network());
    tip->setProperty("secondary", WiFiPageText::historyTipSecondary(s));
}
