/*
 * Draws a signal and noise history on a dBm scale, and bars showing a count per channel. The
 * history parses its samples once and derives a floor from them, on which its ticks, left margin
 * and vertical mapping all depend. The channel chart keeps its loads as raw maps and reads the
 * fields when needed. In both, computePlot reserves room for the axis labels, yOf places values
 * inside that plot, and the hovered index selects what fillTip shows.
 */
#include "Views/Charts/WiFiCharts.h"

#include "Core/Base/Fmt.h"
#include "Core/WiFi/WiFiPageText.h"
#include "Views/Style/Theme.h"

#include <QFontMetricsF>
#include <QHoverEvent>
#include <QPainter>
#include <cmath>

namespace {
void dashedLevel(QPainter& p, const QRectF& plot, double y, const QColor& color) {
    QPen pen(color, 1);
    // Dashes are measured in pen widths; with a pen 1 wide they are 4 pixels on and 4 off.
    pen.setDashPattern({4, 4});
    p.setPen(pen);
    p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
}
} // namespace

SignalHistoryChart::SignalHistoryChart(QQuickItem* parent) : TimeChartItem(parent) {
    setUnit("dBm");
}

// Stops early when store returns false, which spares the parsing. Otherwise samples, dates and
// floor are rebuilt together, before inputsUpdated lets anything depend on them.
void SignalHistoryChart::setSamples(const QVariantList& v) {
    if (!store(m_input, v)) return;
    m_samples.clear();
    m_dates.clear();
    for (const QVariant& item : v) {
        const QVariantMap m = item.toMap();
        // A missing noise entry turns into 0, the value that draw treats as no noise reading.
        m_samples.append({m.value("date").toDateTime(), m.value("rssi").toInt(), m.value("noise").toInt()});
        m_dates.append(m_samples.last().date);
    }
    m_floor = WiFiPageText::historyFloor(m_samples);
    inputsUpdated();
}

// Puts 0 dBm at the top edge and the floor at the bottom. With a floor of −100 and a plot 200
// high, −70 lies 140 below the top. The floor must be below 0, or the division fails.
double SignalHistoryChart::yOf(double dBm) const {
    const QRectF& pr = plot();
    return pr.top() + (0 - dBm) / (0 - m_floor) * pr.height();
}

QList<double> SignalHistoryChart::dBmTicks() const {
    // About five round steps from the floor up to 0.
    const double range = -m_floor;
    // The first step that gives at most five intervals wins: a floor of −100 skips 5 and 10 and
    // takes 20, as 100 / 20 = 5. The initial 50 stays for ranges too large for all of them.
    double step = 50;
    for (double s : {5.0, 10.0, 20.0, 25.0, 50.0})
        if (range / s <= 5) {
            step = s;
            break;
        }
    QList<double> out;
    // Counting down from 0 makes 0 a tick in every case, while the floor is one only if it is a
    // multiple of the step: −90 with step 20 ends at −80. Prepending leaves the list in ascending
    // order.
    for (double v = 0; v >= m_floor; v -= step)
        out.prepend(v);
    return out;
}

// The left margin fits the widest tick label or the unit, so it depends on m_floor being up to
// date. The 22 above leaves room for the unit caption and the 20 below for the time labels. The
// sizes are held at 0 or more for very small items.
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

// Goes through yOf, not the yFor used by the other time charts, because these values hang down
// from 0 dBm.
QList<QPointF> SignalHistoryChart::pointsOfRun(const QList<LineSample>& run) const {
    QList<QPointF> pts;
    for (const LineSample& s : run)
        pts.append(QPointF(xFor(s.date), yOf(s.value)));
    return pts;
}

// Draws its own grid, with labels at the dBm ticks, and does not call drawAxes. Noise comes before
// signal so that the signal stays on top.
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
    p.setClipRect(pr.adjusted(-4, -2, 4, 2));
    const QColor noise = theme.grey();
    for (const QList<LineSample>& run : WiFiPageText::noiseRuns(m_samples)) {
        const QList<QPointF> pts = pointsOfRun(run);
        // A line needs two points, so a run with a single sample is shown as a dot.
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
        // The gradient spans the whole plot, not the single run, so a given level has the same
        // tint in every run.
        QLinearGradient fill(0, pr.top(), 0, pr.bottom());
        fill.setColorAt(0, ChartPaint::faded(signal, 0.28));
        fill.setColorAt(1, ChartPaint::faded(signal, 0.02));
        // yOf(m_floor) is the plot's bottom edge, so the area is filled down to there.
        ChartPaint::run(p, pts, yOf(m_floor), QBrush(fill), signal, 1.7);
    }
    p.restore();

    // Drawn after the clip is lifted, so the caption above the line is not cut off.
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
        // Without a reading the noise is 0, which yOf would place on the top edge as if it were
        // measured.
        if (m_samples[i].noise != 0) ChartPaint::point(p, QPointF(x, yOf(m_samples[i].noise)), 36, noise);
    }
}

void SignalHistoryChart::fillTip(QObject* tip, int i) const {
    const WiFiSignalHistory::Sample& s = m_samples[i];
    tip->setProperty("title", Fmt::clockFull(s.date));
    tip->setProperty("value", WiFiPageText::historyTipValue(s));
    tip->setProperty("valueColor", Theme::shared().network());
    tip->setProperty("secondary", WiFiPageText::historyTipSecondary(s));
}

ChannelCongestionChart::ChannelCongestionChart(QQuickItem* parent) : ChartItem(parent) {}

void ChannelCongestionChart::setLoads(const QVariantList& v) {
    assign(m_loads, v);
}
void ChannelCongestionChart::setCurrentChannel(int c) {
    assign(m_current, c);
}
void ChannelCongestionChart::setSuggestion(int c) {
    assign(m_suggestion, c);
}
void ChannelCongestionChart::setLower(int v) {
    assign(m_lower, v);
}
void ChannelCongestionChart::setUpper(int v) {
    assign(m_upper, v);
}

// Reads without a bounds check; sampleX tests the index first and hoverChannel stays within the
// list.
int ChannelCongestionChart::channelAt(int i) const {
    return m_loads[i].toMap().value("channel").toInt();
}

double ChannelCongestionChart::barWidth() const {
    return WiFiPageText::barWidth(width(), m_lower, m_upper);
}

// Leaves one count of headroom above the tallest bar and never returns less than 2, so yOf cannot
// divide by 0. A largest count of 4 gives 5.
double ChannelCongestionChart::yTop() const {
    int m = 0;
    for (const QVariant& l : m_loads)
        m = std::max(m, l.toMap().value("count").toInt());
    return m_loads.isEmpty() ? 2 : std::max(m + 1, 2);
}

// Only the top value is measured, as no smaller count has more digits.
QRectF ChannelCongestionChart::computePlot(const QRectF& bounds) const {
    QFontMetricsF fm(axisFont());
    const double left = std::ceil(fm.horizontalAdvance(QString::number(int(yTop())))) + 8;
    return QRectF(left, 6, std::max(0.0, bounds.width() - left - 8), std::max(0.0, bounds.height() - 6 - 20));
}

// The span is at least 1, so equal bounds do not divide by 0. With bounds 1 and 13, channel 7
// lands in the middle: 6 / 12 = 0.5.
double ChannelCongestionChart::xOf(double channel) const {
    const QRectF& pr = plot();
    const double span = std::max(1, m_upper - m_lower);
    return pr.left() + (channel - m_lower) / span * pr.width();
}

double ChannelCongestionChart::yOf(double count) const {
    const QRectF& pr = plot();
    return pr.bottom() - count / yTop() * pr.height();
}

std::optional<double> ChannelCongestionChart::sampleX(int i) const {
    if (i < 0 || i >= m_loads.size()) return std::nullopt;
    return xOf(channelAt(i));
}

QColor ChannelCongestionChart::colorOf(const QString& name) const {
    return Theme::shared().named(name);
}

void ChannelCongestionChart::draw(QPainter& p) {
    const QRectF& pr = plot();
    if (pr.width() <= 0 || pr.height() <= 0) return;
    const Theme& theme = Theme::shared();
    const QColor grid = ChartPaint::faded(primary(), 0.06);
    const QColor text = theme.secondaryLabel();
    p.setFont(axisFont());
    const int top = int(yTop());
    // Keeps the grid to a few whole numbers: a top of 10 gives a step of 4 and lines at 0, 4 and
    // 8.
    const int yStep = top <= 3 ? 1 : int(std::ceil(top / 3.0));
    for (int v = 0; v <= top; v += yStep)
        ChartPaint::valueGridLine(p, pr, std::round(yOf(v)) + 0.5, QString::number(v), grid, text);
    // About eight channel labels along the bottom, on round steps.
    const int span = m_upper - m_lower;
    int xStep = 1;
    // The division is between integers and drops the remainder. A span of 12 rejects 1 and takes
    // 2, as 12 / 2 = 6; a span of 17 also takes 2, since 17 / 2 counts as 8.
    for (int s : {1, 2, 5, 10, 20, 25, 50})
        if (span / s <= 8) {
            xStep = s;
            break;
        }
    // Starts at the first multiple of the step that is not below m_lower: with a lower bound of 1
    // and step 2, the labels begin at 2.
    for (int c = int(std::ceil(double(m_lower) / xStep)) * xStep; c <= m_upper; c += xStep)
        ChartPaint::timeGridLine(p, pr, std::round(xOf(c)) + 0.5, QString::number(c), grid, text, width());

    const double w = barWidth();
    bool hasCurrent = false, hasSuggestion = false;
    p.setPen(Qt::NoPen);
    for (const QVariant& item : m_loads) {
        const QVariantMap l = item.toMap();
        const int channel = l.value("channel").toInt();
        // A channel of 0 or less means none. The flags also require a matching entry in the loads,
        // so no rule is drawn for a channel without one.
        hasCurrent |= m_current > 0 && channel == m_current;
        hasSuggestion |= m_suggestion > 0 && channel == m_suggestion;
        const double x = xOf(channel), y = yOf(l.value("count").toInt());
        p.setBrush(colorOf(l.value("color").toString()));
        p.drawRoundedRect(QRectF(x - w / 2, y, w, pr.bottom() - y), 2, 2);
    }
    if (hasCurrent)
        ChartPaint::dashedRule(p, xOf(m_current), pr.top(), pr.bottom(),
                               ChartPaint::faded(theme.network(), 0.85));
    // When the suggestion is the current channel, the current channel's rule is enough.
    if (hasSuggestion && m_suggestion != m_current)
        ChartPaint::dashedRule(p, xOf(m_suggestion), pr.top(), pr.bottom(),
                               ChartPaint::faded(theme.good(), 0.85));
}

// Needs an exact match, and the first entry wins if a channel appears twice. A channel with no
// entry clears the hover.
void ChannelCongestionChart::hoverChannel(int channel) {
    for (int i = 0; i < m_loads.size(); ++i)
        if (channelAt(i) == channel) return setHoverIndex(i);
    setHoverIndex(-1);
}

// Reverses xOf and rounds to the nearest channel: halfway across a plot from 1 to 13 is 1 + 0.5 ×
// 12 = 7. The whole column reacts, whatever the bar's height.
void ChannelCongestionChart::hoverMoveEvent(QHoverEvent* e) {
    const QRectF& pr = plot();
    if (pr.width() <= 0) return setHoverIndex(-1);
    const double channel = m_lower + (e->position().x() - pr.left()) / pr.width() * (m_upper - m_lower);
    hoverChannel(int(std::lround(channel)));
}

// The texts arrive ready-made in the load's map and are passed on unchanged; only the colour is
// resolved here.
void ChannelCongestionChart::fillTip(QObject* tip, int i) const {
    const QVariantMap l = m_loads[i].toMap();
    tip->setProperty("title", l.value("tipTitle"));
    tip->setProperty("value", l.value("tipValue"));
    tip->setProperty("valueColor", colorOf(l.value("color").toString()));
    tip->setProperty("secondary", l.value("tipSecondary"));
}
