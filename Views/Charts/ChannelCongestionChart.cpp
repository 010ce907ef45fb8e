/*
 * Draws the channel bars with their grid and marker lines, and maps the pointer back to a bar.
 * yTop(), xOf() and yOf() turn counts and channels into positions inside the plot rectangle;
 * hoverMoveEvent() runs the horizontal mapping backwards, so both must change together.
 */
#include "Views/Charts/ChannelCongestionChart.h"

#include "Core/WiFi/WiFiPageText.h"
#include "Views/Style/Theme.h"

#include <QFontMetricsF>
#include <QHoverEvent>
#include <QPainter>
#include <cmath>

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

// The index must lie inside m_loads; both callers make sure of that.
int ChannelCongestionChart::channelAt(int i) const {
    return m_loads[i].toMap().value("channel").toInt();
}

double ChannelCongestionChart::barWidth() const {
    return WiFiPageText::barWidth(width(), m_lower, m_upper);
}

// One above the largest count, so the tallest bar stays below the plot's upper edge, and at least
// 2. Counts of 3 and 5 give 6; a largest count of 1 gives 2.
double ChannelCongestionChart::yTop() const {
    int m = 0;
    for (const QVariant& l : m_loads)
        m = std::max(m, l.toMap().value("count").toInt());
    return m_loads.isEmpty() ? 2 : std::max(m + 1, 2);
}

// The left margin fits the top value's text plus 8. yTop() reads only the loads, so it needs no
// plot yet. Sizes are clamped at 0, and draw() skips such an empty plot.
QRectF ChannelCongestionChart::computePlot(const QRectF& bounds) const {
    QFontMetricsF fm(axisFont());
    const double left = std::ceil(fm.horizontalAdvance(QString::number(int(yTop())))) + 8;
    return QRectF(left, 6, std::max(0.0, bounds.width() - left - 8), std::max(0.0, bounds.height() - 6 - 20));
}

// The span is at least 1, so equal bounds don't divide by zero. With bounds 0 and 14, channel 7
// lies at half the width.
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
    // Keeps the value lines to four at most: a top of 3 steps by 1, a top of 6 by 2 (0, 2, 4, 6),
    // a top of 7 by 3 (0, 3, 6).
    const int yStep = top <= 3 ? 1 : int(std::ceil(top / 3.0));
    for (int v = 0; v <= top; v += yStep)
        ChartPaint::valueGridLine(p, pr, std::round(yOf(v)) + 0.5, QString::number(v), grid, text);
    // About eight channel labels along the bottom, on round steps.
    const int span = m_upper - m_lower;
    // The first step that fits wins: a span of 14 is too long for 1, but 14 / 2 is 7, so every
    // second channel is labelled. A span of 450 or more fits none and keeps 1.
    int xStep = 1;
    for (int s : {1, 2, 5, 10, 20, 25, 50})
        if (span / s <= 8) {
            xStep = s;
            break;
        }
    // Starts at the first multiple of the step inside the range: a lower bound of 30 with step 20
    // starts at 40.
    for (int c = int(std::ceil(double(m_lower) / xStep)) * xStep; c <= m_upper; c += xStep)
        ChartPaint::timeGridLine(p, pr, std::round(xOf(c)) + 0.5, QString::number(c), grid, text, width());

    const double w = barWidth();
    bool hasCurrent = false, hasSuggestion = false;
    p.setPen(Qt::NoPen);
    for (const QVariant& item : m_loads) {
        const QVariantMap l = item.toMap();
        const int channel = l.value("channel").toInt();
        // A marker needs a bar of its own channel in the loads, and 0 marks nothing.
        hasCurrent |= m_current > 0 && channel == m_current;
        hasSuggestion |= m_suggestion > 0 && channel == m_suggestion;
        const double x = xOf(channel), y = yOf(l.value("count").toInt());
        p.setBrush(colorOf(l.value("color").toString()));
        p.drawRoundedRect(QRectF(x - w / 2, y, w, pr.bottom() - y), 2, 2);
    }
    // Drawn after the bars, so the rules lie over them. When both markers share a channel, only
    // the current one is drawn.
    if (hasCurrent)
        ChartPaint::dashedRule(p, xOf(m_current), pr.top(), pr.bottom(),
                               ChartPaint::faded(theme.network(), 0.85));
    if (hasSuggestion && m_suggestion != m_current)
        ChartPaint::dashedRule(p, xOf(m_suggestion), pr.top(), pr.bottom(),
                               ChartPaint::faded(theme.good(), 0.85));
}

// The loads may skip channels, so the index is searched for; a channel without a bar clears the
// hover.
void ChannelCongestionChart::hoverChannel(int channel) {
    for (int i = 0; i < m_loads.size(); ++i)
        if (channelAt(i) == channel) return setHoverIndex(i);
    setHoverIndex(-1);
}

void ChannelCongestionChart::hoverMoveEvent(QHoverEvent* e) {
    const QRectF& pr = plot();
    if (pr.width() <= 0) return setHoverIndex(-1);
    // The inverse of xOf(), rounded to the nearest channel: with bounds 0 and 14 and a plot 280
    // wide, 105 from its left edge is 5.25, so channel 5.
    const double channel = m_lower + (e->position().x() - pr.left()) / pr.width() * (m_upper - m_lower);
    hoverChannel(int(std::lround(channel)));
}

void ChannelCongestionChart::fillTip(QObject* tip, int i) const {
    const QVariantMap l = m_loads[i].toMap();
    tip->setProperty("title", l.value("tipTitle"));
    tip->setProperty("value", l.value("tipValue"));
    tip->setProperty("valueColor", colorOf(l.value("color").toString()));
    tip->setProperty("secondary", l.value("tipSecondary"));
}
