/*
 * Draws and operates the clickable bar charts, vertical and horizontal, and the donut. The common
 * base turns pointer positions into an index through the chart's hit(), keeps it as the hover
 * state and passes clicks on to announce(). The bar charts' setters end in reunit(), which chooses
 * the value unit again, drops a hover index that no longer fits and repaints. The donut computes
 * its angular spans when the slices are set, and painting and hit testing share them.
 */
#include "AnalysisChartItems.h"

#include "Core/Base/FileName.h"
#include "Core/Base/Fmt.h"
#include "HandCursor.h"
#include "Views/Charts/ChartItem.h"
#include "Views/Style/Theme.h"

#include <QFontMetricsF>
#include <QHoverEvent>
#include <QImage>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

// ---- common ground ----

AnalysisChartItem::AnalysisChartItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAcceptHoverEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAntialiasing(true);
    // Painting reads its colours from the theme each time, so a theme change needs only a repaint.
    connect(&Theme::shared(), &Theme::changed, this, [this] { update(); });
}

AnalysisChartItem::~AnalysisChartItem() {
    // hoverAt() may have given HandCursor this item's pointer, so it is taken back before the item
    // is gone.
    HandCursor::pop(this);
}

void AnalysisChartItem::setHover(int i) {
    // Moves within the same bar or slice end here, without a signal or a repaint.
    if (i == m_hover) return;
    m_hover = i;
    emit hoverChanged();
    update();
}

void AnalysisChartItem::hoverAt(double x, double y) {
    // -1 stands for no item. This runs on each pointer move, so push() and pop() are called
    // repeatedly for the same item.
    setHover(hit(QPointF(x, y)).value_or(-1));
    if (m_hover >= 0)
        HandCursor::push(this);
    else
        HandCursor::pop(this);
}

void AnalysisChartItem::leave() {
    setHover(-1);
    HandCursor::pop(this);
}

void AnalysisChartItem::clickAt(double x, double y) {
    // If clickFallsBackToHover() is true, the clicked point is tested first and the hovered item
    // is the fallback; if it is false, only the hovered item counts. With neither, the click does
    // nothing.
    std::optional<int> i = clickFallsBackToHover() ? hit(QPointF(x, y)) : std::nullopt;
    if (!i && m_hover >= 0) i = m_hover;
    if (i) announce(*i);
}

QImage AnalysisChartItem::render(double dpr) {
    // A 100 by 50 item at a ratio of 2 gives 200 by 100 pixels. The device pixel ratio set next
    // lets paint() keep working in item coordinates.
    QImage img((size() * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(dpr);
    // A new QImage holds uninitialised pixels, so it must be cleared before painting.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    paint(&p);
    return img;
}

QColor AnalysisChartItem::textColor(bool tertiary) const {
    return tertiary ? Theme::shared().tertiaryLabel() : Theme::shared().secondaryLabel();
}

QFont AnalysisChartItem::font(double px, int weight) const {
    QFont f(Theme::shared().fontFamily());
    f.setPixelSize(int(std::round(px)));
    f.setWeight(QFont::Weight(weight));
    return f;
}

void AnalysisChartItem::hoverMoveEvent(QHoverEvent* e) {
    hoverAt(e->position().x(), e->position().y());
}

void AnalysisChartItem::hoverLeaveEvent(QHoverEvent*) {
    leave();
}

void AnalysisChartItem::mousePressEvent(QMouseEvent* e) {
    // Accepting the press makes this item the mouse grabber; without it the release would not be
    // delivered here.
    e->accept();
}

void AnalysisChartItem::mouseReleaseEvent(QMouseEvent* e) {
    // A press that is dragged off the item and released outside is no click.
    if (contains(e->position())) clickAt(e->position().x(), e->position().y());
}

void AnalysisChartItem::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickPaintedItem::itemChange(change, value);
    // The hand cursor is released here as well, so that it doesn't depend on a leave event when
    // the item is hidden or taken out of its window.
    if ((change == ItemVisibleHasChanged && !value.boolValue) || (change == ItemSceneChange && !value.window))
        HandCursor::pop(this);
}

// ---- bar charts ----

void BarChartBase::setBars(const QVariantList& bars) {
    m_input = bars;
    m_bars.clear();
    m_bars.reserve(bars.size());
    for (const QVariant& v : bars) {
        // Missing keys give an empty text, 0 or an invalid colour, not an error.
        const QVariantMap m = v.toMap();
        m_bars.append({m.value("label").toString(), m.value("value").toDouble(), m.value("detail").toString(),
                       m.value("color").value<QColor>()});
    }
    reunit();
}

void BarChartBase::reunit() {
    QList<double> values;
    values.reserve(m_bars.size());
    for (const AnalysisBar& b : m_bars)
        values.append(b.value);
    // One unit serves all bars. It is chosen from the raw values, and plotted() applies its
    // factor, so drawing code must use plotted() and not the bar's own value.
    m_unit = BarChartMath::unit(values, rawUnit());
    // With hover on index 5 and a new list of 4 bars, the index would point past the end.
    if (hover() >= m_bars.size()) setHover(-1);
    emit barsChanged();
    update();
}

double BarChartBase::plotted(int i) const {
    return i >= 0 && i < m_bars.size() ? m_bars[i].value * m_unit.factor : 0;
}

double BarChartBase::top() const {
    double m = 0;
    for (int i = 0; i < m_bars.size(); ++i)
        m = std::max(m, plotted(i));
    // Leaves 5% above the tallest bar: 200 becomes 210 before floorTop(). Bars and ticks are
    // divided by this result, so it must not be 0, even for an empty chart.
    return ChartScale::floorTop(m * 1.05);
}

QBrush BarChartBase::gradient(const QColor& c, const QRectF& r, bool vertical) const {
    // The lighter end is the one away from the baseline: the top of a vertical bar, the right end
    // of a horizontal one.
    QLinearGradient g(r.topLeft(), vertical ? r.bottomLeft() : r.topRight());
    if (vertical) {
        g.setColorAt(0, c.lighter(118));
        g.setColorAt(1, c);
    } else {
        g.setColorAt(0, c);
        g.setColorAt(1, c.lighter(118));
    }
    return g;
}

QList<double> BarChartBase::valueTicks() const {
    double largest = 0;
    for (int i = 0; i < m_bars.size(); ++i)
        largest = std::max(largest, plotted(i));
    // Bars that are all empty have no scale to show; the axis is only its zero.
    if (!(largest > 0)) return {0};
    return ChartScale::valueTicks(top());
}

QStringList BarChartBase::valueLabels() const {
    QStringList out;
    // Four significant digits, with 'g' changing to exponent form from 10000 on. drawValueTicks()
    // formats its labels the same way, so change both together.
    for (double v : valueTicks())
        out << QLocale().toString(v, 'g', 4);
    return out;
}

void BarChartBase::drawValueTicks(QPainter& p, const QRectF& plot, bool vertical) const {
    const QColor grid = ChartPaint::faded(Theme::shared().primary(), 0.08);
    const QColor text = textColor();
    p.setFont(font(10));
    const double t = top();
    for (double v : valueTicks()) {
        const QString label = QLocale().toString(v, 'g', 4);
        if (vertical) {
            ChartPaint::valueGridLine(p, plot, std::round(plot.bottom() - v / t * plot.height()) + 0.5, label,
                                      grid, text);
        } else {
            // Rounding and adding 0.5 puts the one-pixel line in the middle of a pixel column, so
            // that antialiasing doesn't spread it over two. With the plot's left at 100, a width
            // of 400 and tick 5 of a top of 20, x is 200.5.
            const double x = std::round(plot.left() + v / t * plot.width()) + 0.5;
            p.setPen(QPen(grid, 1));
            p.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
            p.setPen(text);
            p.drawText(QRectF(x - 30, plot.bottom() + 3, 60, 14), Qt::AlignHCenter | Qt::AlignTop, label);
        }
    }
    // The unit names the value axis.
    p.setPen(text);
    // The unit goes left of the plot at the top, or below the tick labels, which end 17 pixels
    // under the plot.
    if (vertical)
        p.drawText(QRectF(0, 0, plot.left() - 6, 14), Qt::AlignRight | Qt::AlignTop, m_unit.label);
    else
        p.drawText(QRectF(plot.left(), plot.bottom() + 18, plot.width(), 14), Qt::AlignHCenter | Qt::AlignTop,
                   m_unit.label);
}

ClickableBarChart::ClickableBarChart(QQuickItem* parent) : BarChartBase(parent) {}

void ClickableBarChart::setYLabel(const QString& l) {
    m_label = l;
    reunit();
}

void ClickableBarChart::setDateAxis(bool d) {
    m_dateAxis = d;
    reunit();
}

void ClickableBarChart::setDates(const QVariantList& d) {
    m_dateInput = d;
    m_dates.clear();
    for (const QVariant& v : d)
        m_dates.append(v.toDateTime());
    // The axis ends one month after the last date, so that the last bar gets its full month: 1
    // January to 1 March gives an axis up to 1 April. The loop below widens the range for dates
    // that are out of order. Without dates, 0 to 1 keeps the range from being zero.
    m_lo = m_dates.isEmpty() ? 0 : double(m_dates.first().toMSecsSinceEpoch());
    m_hi = m_dates.isEmpty() ? 1 : double(m_dates.last().addMonths(1).toMSecsSinceEpoch());
    for (const QDateTime& t : m_dates) {
        m_lo = std::min(m_lo, double(t.toMSecsSinceEpoch()));
        m_hi = std::max(m_hi, double(t.addMonths(1).toMSecsSinceEpoch()));
    }
    reunit();
}

// An item smaller than the margins gives a width or height of 0, never a negative one, and paint()
// then stops early.
QRectF ClickableBarChart::plotRect() const {
    // Room for the value labels on the left, the bar texts above and the category labels below.
    return QRectF(44, 20, std::max(0.0, width() - 44 - 8), std::max(0.0, height() - 20 - 22));
}

QDateTime ClickableBarChart::dateAt(double x) const {
    const QRectF plot = plotRect();
    // A linear map from pixels to time: halfway across an axis from 1000 to 3000 ms gives 2000.
    // The plot's width is a divisor here.
    return QDateTime::fromMSecsSinceEpoch(qint64(m_lo + (x - plot.left()) / plot.width() * (m_hi - m_lo)));
}

QRectF ClickableBarChart::barRect(int i) const {
    if (i < 0 || i >= m_bars.size()) return {};
    const QRectF plot = plotRect();
    const double t = top();
    const double h = plotted(i) / t * plot.height();
    QRectF slot;
    if (dated()) {
        slot = BarChartMath::monthSpan(m_dates[i], m_lo, m_hi, plot);
        // Leaves up to one pixel free on each side, but no more than a sixth of the width: a
        // 3-pixel month keeps a 2-pixel bar.
        slot.adjust(std::min(1.0, slot.width() / 6), 0, -std::min(1.0, slot.width() / 6), 0);
    } else {
        const double w = plot.width() / m_bars.size();
        // The bar takes 64% of its slot with 18% free on either side, so a 100-pixel slot holds a
        // 64-pixel bar.
        slot = QRectF(plot.left() + i * w + w * 0.18, plot.top(), w * 0.64, plot.height());
    }
    return QRectF(slot.left(), plot.bottom() - h, slot.width(), h);
}

std::optional<int> ClickableBarChart::hit(const QPointF& p) const {
    const QRectF plot = plotRect();
    // For a dated chart it matters only whether a slot was found; the index itself comes from the
    // dates, since months differ in length.
    const std::optional<int> slot = BarChartMath::barIndex(p.x(), plot, int(m_bars.size()));
    if (!slot || !dated()) return slot;
    // Each bar stands over its whole month, so the pointer is matched to the months' middles.
    QList<QDateTime> middles;
    middles.reserve(m_dates.size());
    for (const QDateTime& d : m_dates)
        middles.append(d.addMSecs(d.msecsTo(d.addMonths(1)) / 2));
    // Comparing with the first days of the months instead would give the right half of a bar to
    // the next month.
    return BarChartMath::nearestDate(dateAt(p.x()), middles);
}

void ClickableBarChart::paint(QPainter* painter) {
    QPainter& p = *painter;
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = plotRect();
    if (plot.width() <= 0 || plot.height() <= 0) return;
    drawValueTicks(p, plot, true);
    const QColor text = textColor();
    const bool byMonth = dated();
    for (int i = 0; i < m_bars.size(); ++i) {
        const AnalysisBar& b = m_bars[i];
        const QRectF r = barRect(i);
        // Only the bar itself takes this opacity; it goes back to 1 before the texts are drawn.
        p.setOpacity(BarChartMath::opacity(i, hover()));
        if (r.height() > 0) {
            // The radius is capped by the bar's own size, so a 2-pixel-high bar gets at most 2.
            const double radius = std::min({byMonth ? 3.0 : 4.0, r.width() / 2, r.height()});
            QPainterPath path;
            path.addRoundedRect(r, radius, radius);
            p.fillPath(path, gradient(b.color, r, true));
        }
        p.setOpacity(1);
        if (!byMonth) {
            p.setPen(text);
            const double w = plot.width() / m_bars.size();
            const QRectF slot(plot.left() + i * w, 0, w, 0);
            p.setFont(font(10));
            // The text rides on the bar. A bar that fills the plot starts at y 20, which puts its
            // text at y 4, still inside the item.
            p.drawText(QRectF(slot.left(), r.top() - 16, w, 14), Qt::AlignHCenter | Qt::AlignBottom,
                       b.detail);
            // Set before the label is drawn, because the elision below measures with the painter's
            // current font.
            p.setFont(font(11));
            p.drawText(QRectF(slot.left(), plot.bottom() + 4, w, 16), Qt::AlignHCenter | Qt::AlignTop,
                       QFontMetricsF(p.font()).elidedText(b.label, Qt::ElideRight, w - 2));
        }
    }
    if (byMonth) {
        p.setFont(font(10));
        p.setPen(text);
        const QColor grid = ChartPaint::faded(Theme::shared().primary(), 0.12);
        const QList<QDateTime> marks = BarChartMath::monthMarks(m_lo, m_hi);
        // monthLabels() walks the same monthMarks() range, so label i belongs to mark i. Both must
        // keep using the same bounds.
        const QStringList labels = monthLabels();
        for (int i = 0; i < marks.size(); ++i) {
            const double x = std::round(BarChartMath::monthSpan(marks[i], m_lo, m_hi, plot).left()) + 0.5;
            p.setPen(QPen(grid, 1));
            p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 4));
            p.setPen(text);
            p.drawText(QRectF(x + 2, plot.bottom() + 4, 80, 14), Qt::AlignLeft | Qt::AlignTop,
                       labels.value(i));
        }
    }
}

QStringList ClickableBarChart::monthLabels() const {
    QStringList out;
    if (!dated()) return out;
    // The year on the first label and on each January.
    for (const QDateTime& m : BarChartMath::monthMarks(m_lo, m_hi))
        out << QLocale().toString(m.date(), out.isEmpty() || m.date().month() == 1
                                                ? QStringLiteral("MMM yyyy")
                                                : QStringLiteral("MMM"));
    return out;
}

ClickableHBarChart::ClickableHBarChart(QQuickItem* parent) : BarChartBase(parent) {
    // Changes of the bars or the row height reach reunit(), which emits barsChanged, so this one
    // connection keeps the implicit height right. The direct call covers the time before the first
    // change.
    connect(this, &BarChartBase::barsChanged, this, &ClickableHBarChart::resize);
    resize();
}

void ClickableHBarChart::setXLabel(const QString& l) {
    m_label = l;
    reunit();
}

void ClickableHBarChart::setRowHeight(double h) {
    m_rowHeight = h;
    reunit();
}

void ClickableHBarChart::resize() {
    setImplicitHeight(BarChartMath::hbarHeight(int(m_bars.size()), m_rowHeight));
}

double ClickableHBarChart::labelWidth() const {
    // Must be the font size paint() uses for the row labels, or the measured width won't fit the
    // drawn text.
    const QFontMetricsF fm(font(11));
    double w = 40;
    for (const AnalysisBar& b : m_bars)
        w = std::max(w, fm.horizontalAdvance(FileName::display(b.label)));
    // The result lies between 52 and 160 pixels: a widest label of 90 gives 102, and one of 200 is
    // held at 160 and elided in paint().
    return std::min(w + 12, 160.0);
}

QRectF ClickableHBarChart::plotRect() const {
    const double left = labelWidth();
    // The height follows from the rows, not from the item's height; tick labels and unit are drawn
    // below it.
    return QRectF(left, 4, std::max(0.0, width() - left - 16), m_bars.size() * m_rowHeight);
}

std::optional<int> ClickableHBarChart::hit(const QPointF& p) const {
    // Only y is passed on, so pointing at a row's label counts as pointing at its bar.
    return BarChartMath::rowIndex(p.y(), plotRect(), int(m_bars.size()));
}

void ClickableHBarChart::paint(QPainter* painter) {
    QPainter& p = *painter;
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = plotRect();
    if (plot.width() <= 0) return;
    drawValueTicks(p, plot, false);
    const double t = top();
    // Set after drawValueTicks(), which leaves its own smaller font on the painter.
    p.setFont(font(11));
    const QFontMetricsF fm(p.font());
    for (int i = 0; i < m_bars.size(); ++i) {
        const AnalysisBar& b = m_bars[i];
        const double y = plot.top() + i * m_rowHeight;
        p.setPen(textColor());
        p.drawText(QRectF(0, y, plot.left() - 8, m_rowHeight), Qt::AlignRight | Qt::AlignVCenter,
                   fm.elidedText(FileName::display(b.label), Qt::ElideMiddle, plot.left() - 10));
        // A 25-pixel row holds a 17-pixel bar with 4 pixels free above and below.
        const QRectF r(plot.left(), y + m_rowHeight * 0.16, plotted(i) / t * plot.width(),
                       m_rowHeight * 0.68);
        // The label is already drawn at this point, so a row with an empty bar still shows its
        // name.
        if (r.width() <= 0) continue;
        p.setOpacity(BarChartMath::opacity(i, hover()));
        const double radius = std::min({3.0, r.width() / 2, r.height() / 2});
        QPainterPath path;
        path.addRoundedRect(r, radius, radius);
        p.fillPath(path, gradient(b.color, r, false));
        p.setOpacity(1);
    }
}

// ---- donut ----

DonutChart::DonutChart(QQuickItem* parent) : AnalysisChartItem(parent) {}

void DonutChart::setSlices(const QVariantList& s) {
    m_input = s;
    m_slices.clear();
    QList<double> values;
    for (const QVariant& v : s) {
        const QVariantMap m = v.toMap();
        m_slices.append(
            {m.value("label").toString(), m.value("value").toDouble(), m.value("color").value<QColor>()});
        values.append(m_slices.last().value);
    }
    // paint() reads m_spans[i] for m_slices[i], so there must be one span per slice in the same
    // order.
    m_spans = DonutMath::slices(values);
    // An old index could name a different slice in the new list, so the hover is dropped before
    // slicesChanged goes out.
    setHover(-1);
    emit slicesChanged();
    update();
}

void DonutChart::setCenterTitle(const QString& t) {
    m_title = t;
    emit slicesChanged();
    update();
}

void DonutChart::setCenterValue(const QString& v) {
    m_value = v;
    emit slicesChanged();
    update();
}

QString DonutChart::hovered() const {
    return hover() >= 0 && hover() < m_slices.size() ? m_slices[hover()].label : QString();
}

QStringList DonutChart::centerLines() const {
    if (hover() < 0 || hover() >= m_slices.size()) return {m_title, m_value};
    double total = 0;
    for (const Slice& s : m_slices)
        total += std::max(0.0, s.value);
    const Slice& s = m_slices[hover()];
    // Negative values count as 0 in the total, and the lower bound of 1 prevents a division by
    // zero. A slice of 300 in a total of 1200 gives 0.25.
    return {s.label, Fmt::bytes(s.value, 1), Fmt::percent(s.value / std::max(total, 1.0), 1)};
}

std::optional<int> DonutChart::hit(const QPointF& p) const {
    return DonutMath::hit(p, DonutMath::ring(size()), m_spans);
}

void DonutChart::announce(int index) {
    emit selected(index);
    if (index >= 0 && index < m_slices.size()) emit sliceSelected(m_slices[index].label);
}

void DonutChart::paint(QPainter* painter) {
    QPainter& p = *painter;
    p.setRenderHint(QPainter::Antialiasing);
    const DonutMath::Ring ring = DonutMath::ring(size());
    // The spans are in radians from 12 o'clock, clockwise. A start of 0 and a span of pi/2 become
    // a0 = 90 and sweep = -90, the quarter from 12 to 3 o'clock.
    const double deg = 180 / std::numbers::pi;
    // Outlines in the window's background colour look like gaps between the slices.
    p.setPen(QPen(Theme::shared().windowBackground(), 1.5));
    for (int i = 0; i < m_slices.size(); ++i) {
        const DonutMath::Slice& s = m_spans[i];
        if (s.span <= DonutMath::kMinSpan) continue;
        // The hovered slice takes the ring's full radius and the others stay kStandOut short of
        // it, so it grows without leaving the ring.
        const double outer = i == hover() ? ring.r : ring.r - DonutMath::kStandOut;
        if (outer <= ring.hole) continue;
        // QPainter's angles run counter-clockwise from 3 o'clock.
        const double a0 = 90 - s.start * deg, sweep = -s.span * deg;
        const QRectF o(ring.centre.x() - outer, ring.centre.y() - outer, 2 * outer, 2 * outer);
        const QRectF h(ring.centre.x() - ring.hole, ring.centre.y() - ring.hole, 2 * ring.hole,
                       2 * ring.hole);
        QPainterPath path;
        path.arcMoveTo(o, a0);
        path.arcTo(o, a0, sweep);
        // The inner arc runs backwards from where the outer one ended; arcTo() adds the straight
        // edge between them, and closing the path adds the other.
        path.arcTo(h, a0 + sweep, -sweep);
        path.closeSubpath();
        p.setBrush(m_slices[i].color);
        p.drawPath(path);
    }
    const QStringList lines = centerLines();
    // centerLines() returns two or three lines, indexed into these fonts; a fourth line would need
    // a font here.
    const QList<QFont> fonts{font(12), font(22, 700), font(12)};
    double h = 0;
    for (int i = 0; i < lines.size(); ++i)
        h += QFontMetricsF(fonts[i]).height() + (i ? 2 : 0);
    // Centres the block of lines: heights of 14, 26 and 14 with two gaps of 2 make 58, so the
    // first line starts 29 above the centre.
    double y = ring.centre.y() - h / 2;
    const double w = std::max(0.0, 2 * ring.hole - 8);
    for (int i = 0; i < lines.size(); ++i) {
        p.setFont(fonts[i]);
        p.setPen(i == 1 ? Theme::shared().label() : textColor());
        const QFontMetricsF fm(fonts[i]);
        p.drawText(QRectF(ring.centre.x() - w / 2, y, w, fm.height()), Qt::AlignCenter,
                   fm.elidedText(lines[i], Qt::ElideRight, w));
        y += fm.height() + 2;
    }
}
