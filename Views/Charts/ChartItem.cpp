/*
 * Keeps a painted chart's plot rectangle, hovered sample and tooltip in step with its inputs,
 * size, theme and units. A changed input runs the layout first, then the pinned hover, the tooltip
 * and the repaint, because hit testing and tooltip placement read the plot rectangle. Pointer
 * events map x to a sample index, and a changed index refreshes the tooltip and repaints. The time
 * axis part derives the time domain and value top before each layout, and its drawing and hit
 * testing share that state.
 */
#include "Views/Charts/ChartItem.h"
#include "Views/Style/ModuleFiles.h"

#include "Core/Base/Fmt.h"
#include "Core/Base/Settings.h"
#include "Views/Style/Theme.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <cmath>
#include <functional>

// --- hover and tooltip -----------------------------------------------------------------------

ChartItem::ChartItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setAcceptHoverEvents(true);
    setFlag(ItemHasContents, true);
    // Colours and fonts are read from the theme when used, so refilling the tooltip and repainting
    // is enough.
    connect(&Theme::shared(), &Theme::changed, this, [this] {
        updateTip();
        update();
    });
    // The scale's and the tip's figures are formatted as they are drawn, in the units of the moment.
    Settings::shared().watch(SettingKey::units(), this, [this] {
        updateTip();
        update();
    });
}

void ChartItem::setHoverIndex(int i) {
    // All negative indexes collapse to -1, so clearing twice emits nothing. There is no upper
    // check here; updateTip hides the tooltip for an index past the last sample.
    if (i < 0) i = -1;
    if (i == m_hover) return;
    m_hover = i;
    // The tooltip is updated before the signal because the tip property is notified by the same
    // signal, and its readers should find the item already created.
    updateTip();
    update();
    emit hoverIndexChanged();
}

void ChartItem::setUnit(const QString& u) {
    if (u == m_unit) return;
    m_unit = u;
    inputsUpdated();
}

void ChartItem::setFormat(const QJSValue& f) {
    // Functions compare by identity, so a new function object counts as a change even when its
    // code is the same.
    if (store(m_format, f)) inputsUpdated();
}

QString ChartItem::formatValue(double v, std::optional<int> decimals) const {
    if (m_format.isCallable()) {
        QJSValue r = const_cast<QJSValue&>(m_format).call({QJSValue(v)});
        // A formatter that throws falls back to the built-in text. The formatter gets only the
        // value; `decimals` matters just for the fallback.
        if (!r.isError()) return r.toString();
    }
    return Hover::scaled(v, m_unit, decimals);
}

QColor ChartItem::primary() const {
    return Theme::shared().primary();
}
QColor ChartItem::background() const {
    return Theme::shared().controlBackground();
}
QFont ChartItem::axisFont() const {
    QFont f(Theme::shared().fontFamily());
    f.setPixelSize(10);
    return f;
}

void ChartItem::inputsUpdated() {
    relayout();
    const int count = hoverCount();
    // The pinned hover is applied again only when the number of samples changes, so new readings
    // in a list of the same length leave the pointer's choice alone.
    if (count != m_lastCount) {
        m_lastCount = count;
        applyPinnedHover();
    }
    updateTip();
    update();
    emit inputsChanged();
}

void ChartItem::relayout() {
    // prepare must come first: computePlot may measure labels that depend on the values it
    // derives, such as the axis top.
    prepare();
    QRectF p = computePlot(QRectF(0, 0, width(), height()));
    if (p != m_plot) {
        m_plot = p;
        emit plotRectChanged();
    }
}

void ChartItem::componentComplete() {
    // The base call marks the item complete; before it, applyPinnedHover returns at once.
    QQuickPaintedItem::componentComplete();
    relayout();
    m_lastCount = hoverCount();
    applyPinnedHover();
}

void ChartItem::geometryChange(const QRectF& n, const QRectF& o) {
    QQuickPaintedItem::geometryChange(n, o);
    // A pure move leaves the plot as it is, since its coordinates are relative to the item.
    if (n.size() == o.size()) return;
    relayout();
    // The pinned hover of a screenshot needs the plot's real size; the first layout gives it.
    if (!m_pointerSeen) applyPinnedHover();
    updateTip();
}

void ChartItem::applyPinnedHover() {
    if (!isComponentComplete()) return;
    const QVariant at = Settings::shared().object(QLatin1String(SettingKey::hoverAt));
    if (!at.isValid()) return;
    // The setting is a fraction of the plot width: 0.5 on a plot starting at 40 and 200 wide gives
    // x = 140.
    const double x = m_plot.left() + m_plot.width() * Settings::toNumber(at);
    std::optional<int> i = ChartHover::hit(x, m_plot, hoverCount(), hoverDates(), hoverScale());
    // Set before the index, because setHoverIndex updates the tooltip, which may need this x.
    m_pointerX = x;
    setHoverIndex(i.value_or(-1));
    updateTip();
}

void ChartItem::hoverAtX(double x) {
    std::optional<int> i = ChartHover::hit(x, m_plot, hoverCount(), hoverDates(), hoverScale());
    if (i)
        m_pointerX = x;
    else
        m_pointerX.reset();
    setHoverIndex(i.value_or(-1));
    // Repeated because setHoverIndex returns early when the index is unchanged, yet a tooltip that
    // follows the pointer still has to move.
    updateTip();
}

void ChartItem::clearHover() {
    m_pointerX.reset();
    setHoverIndex(-1);
}

void ChartItem::hoverEnterEvent(QHoverEvent* e) {
    // Once a pointer event has arrived, a resize no longer brings the pinned hover back.
    m_pointerSeen = true;
    hoverAtX(e->position().x());
}
void ChartItem::hoverMoveEvent(QHoverEvent* e) {
    m_pointerSeen = true;
    hoverAtX(e->position().x());
}
void ChartItem::hoverLeaveEvent(QHoverEvent*) {
    m_pointerSeen = true;
    clearHover();
}

QUrl ChartItem::tipUrl() const {
    return ModuleFiles::url("Components/HoverTip");
}

void ChartItem::updateTip() {
    const int count = hoverCount();
    const bool showing = m_hover >= 0 && m_hover < count;
    std::optional<double> x;
    if (showing) {
        // The sample's own position wins; the pointer's x serves charts that can't place the
        // sample.
        x = sampleX(m_hover);
        if (!x) x = m_pointerX;
    }
    if (!showing || !x) {
        if (m_tip) m_tip->setProperty("visible", false);
        setZ(0);
        return;
    }
    // The tooltip is built on the first hover that needs it. A failure is remembered, so it isn't
    // tried again on each pointer move.
    if (!m_tip && !m_tipFailed) {
        QQmlEngine* engine = qmlEngine(this);
        if (!engine) {
            m_tipFailed = true;
            return;
        }
        QQmlComponent component(engine, tipUrl());
        QObject* obj = component.create(qmlContext(this));
        auto* item = qobject_cast<QQuickItem*>(obj);
        if (!item) {
            delete obj;
            m_tipFailed = true;
            return;
        }
        // The QObject parent owns the item's lifetime, while the parent item places it in the
        // scene; both are needed.
        item->setParent(this);
        item->setParentItem(this);
        // A disabled item takes no mouse or keyboard input, so the tooltip doesn't get in the way
        // of the chart beneath it.
        item->setEnabled(false);
        item->setZ(100);
        // The tooltip lays its lines out later; keep it beside the sample as its width settles.
        connect(item, &QQuickItem::implicitWidthChanged, this, &ChartItem::placeTip);
        m_tip = item;
    }
    auto* item = qobject_cast<QQuickItem*>(m_tip.data());
    if (!item) return;
    // Filled before it is placed, because the new text can change the implicit width that
    // placement uses.
    fillTip(item, m_hover);
    placeTip();
    item->setVisible(true);
    // Lift the chart over its neighbours so a tooltip hanging below it stays readable.
    setZ(10);
}

void ChartItem::placeTip() {
    auto* item = qobject_cast<QQuickItem*>(m_tip.data());
    // This also runs from the width signal, which can arrive after the hover has ended, so the
    // index is checked again.
    if (!item || m_hover < 0 || m_hover >= hoverCount()) return;
    std::optional<double> x = sampleX(m_hover);
    if (!x) x = m_pointerX;
    if (!x) return;
    QPointF at = ChartHover::tipPosition(*x, m_plot, item->implicitWidth());
    // Whole pixels keep the tooltip's text and edges sharp.
    item->setPosition(QPointF(std::round(at.x()), std::round(at.y())));
}

void ChartItem::paint(QPainter* painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    draw(*painter);
}

// --- time axis charts ------------------------------------------------------------------------

void TimeChartItem::prepare() {
    m_top = axisTop();
    QList<QDateTime> all = domainDates();
    bool any = false;
    for (const QDateTime& d : all) {
        if (!d.isValid()) continue;
        double ms = double(d.toMSecsSinceEpoch());
        // The first valid date seeds both ends; starting from the old domain would keep stale
        // limits.
        if (!any) m_lo = m_hi = ms;
        m_lo = std::min(m_lo, ms);
        m_hi = std::max(m_hi, ms);
        any = true;
    }
    if (!any) {
        // With no valid date the domain is an arbitrary 0 to 1, which keeps the span positive.
        m_lo = 0;
        m_hi = 1;
    } else if (m_hi - m_lo < 1000) {
        // One moment: give it a minute either side so it sits in the middle.
        m_lo -= 60000;
        // For a single moment t the span becomes 120000 ms, and xFor puts t at 60000 / 120000 =
        // 0.5 of the width.
        m_hi += 60000;
    }
}

namespace {
// On a tiny range several gridlines round to one text ("0 B/s" three times): only the lowest of
// them keeps its line, so no label repeats.
QList<double> distinctlyLabelled(const QList<double>& ticks, const std::function<QString(double)>& label) {
    QList<double> out;
    QString last;
    for (double v : ticks) {
        const QString text = label(v);
        // Comparing with the last kept text is enough, because ticks ascend and equal labels are
        // neighbours.
        if (!out.isEmpty() && text == last) continue;
        out.append(v);
        last = text;
    }
    return out;
}
} // namespace

QList<double> TimeChartItem::valueTicks() const {
    const double h = plot().height() > 0 ? plot().height() : height();
    // About one gridline per 38 pixels, held between 2 and 5: a plot 114 high asks for 3.
    const int count = std::clamp(int(h / 38), 2, 5);
    return distinctlyLabelled(ChartScale::valueTicks(m_top, count),
                              [this](double v) { return axisLabel(v); });
}

QStringList TimeChartItem::valueAxisLabels() const {
    QStringList out;
    for (double v : valueTicks())
        out << axisLabel(v);
    return out;
}

QString TimeChartItem::axisLabel(double v) const {
    if (std::isnan(v)) return {};
    // With the built-in format, 0 decimals applies from 10 upwards: 25 gives "25", but 2.5 gives
    // "2.5" and 0.5 gives "0.50".
    return formatValue(v, 0);
}

QRectF TimeChartItem::computePlot(const QRectF& bounds) const {
    QFontMetricsF fm(axisFont());
    double labelWidth = 0;
    // The 26 is the 6 above and 20 below the plot, so this count matches valueTicks after the
    // layout. valueTicks itself can't be used, as it reads the previous plot.
    const int count = std::clamp(int((bounds.height() - 26) / 38), 2, 5);
    for (double v :
         distinctlyLabelled(ChartScale::valueTicks(m_top, count), [this](double v) { return axisLabel(v); }))
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(axisLabel(v)));
    // A widest label of 20.3 gives a left edge of 21 + 8 = 29; an item 300 wide then leaves a plot
    // of 300 - 29 - 6 = 265.
    const double left = std::ceil(labelWidth) + 8;
    return QRectF(left, 6, std::max(0.0, bounds.width() - left - 6), std::max(0.0, bounds.height() - 6 - 20));
}

ChartHover::Scale TimeChartItem::hoverScale() const {
    ChartHover::Scale s;
    // The inverse of xFor, measured from the plot's left edge: 50 pixels into a 200 pixel plot
    // over 60000 ms is 15000 ms after m_lo. The lambda holds `this`, so the scale must not outlive
    // the item.
    s.dateAt = [this](double px) -> std::optional<QDateTime> {
        if (plot().width() <= 0) return std::nullopt;
        return QDateTime::fromMSecsSinceEpoch(
            qint64(std::llround(m_lo + px / plot().width() * (m_hi - m_lo))));
    };
    return s;
}

double TimeChartItem::xFor(const QDateTime& d) const {
    const double span = m_hi - m_lo;
    // A span of zero puts the date in the middle instead of dividing by zero.
    return plot().left() + (span > 0 ? (double(d.toMSecsSinceEpoch()) - m_lo) / span : 0.5) * plot().width();
}

double TimeChartItem::yFor(double v) const {
    // Item y grows downwards: with the bottom at 120, a height of 100 and a top of 50, the value
    // 25 lands at 70. Values above the top are not clamped.
    return plot().bottom() - (m_top > 0 ? v / m_top : 0) * plot().height();
}

QList<QPointF> TimeChartItem::pointsOf(const QList<LineSample>& run) const {
    QList<QPointF> pts;
    pts.reserve(run.size());
    for (const LineSample& s : run)
        pts.append(QPointF(xFor(s.date), yFor(s.value)));
    return pts;
}

void TimeChartItem::drawRun(QPainter& p, const QList<LineSample>& run, const QColor& color,
                            const QBrush& fill, double width, double pointSize) const {
    const QList<QPointF> pts = pointsOf(run);
    // A path with one point has no segment to stroke, so a lone sample needs its own symbol. An
    // empty run goes the other way and draws nothing.
    if (pts.size() == 1)
        ChartPaint::point(p, pts[0], pointSize, color);
    else
        ChartPaint::run(p, pts, yFor(0), fill, color, width);
}

void TimeChartItem::drawAxes(QPainter& p) {
    const QRectF& pr = plot();
    if (pr.width() <= 0 || pr.height() <= 0) return;
    const QColor grid = ChartPaint::faded(primary(), 0.06);
    const QColor text = Theme::shared().secondaryLabel();
    // Must be set before the gridlines, since timeGridLine measures its labels with the painter's
    // font.
    p.setFont(axisFont());
    // The half pixel centres a one pixel line on a pixel row, so it isn't smeared over two.
    for (double v : valueTicks())
        ChartPaint::valueGridLine(p, pr, std::round(yFor(v)) + 0.5, axisLabel(v), grid, text);
    const QList<QDateTime> dates = tickDates();
    const double span = Fmt::span(dates);
    for (const QDateTime& t : Fmt::axisTicks(dates, 3)) {
        if (!t.isValid()) continue;
        ChartPaint::timeGridLine(p, pr, std::round(xFor(t)) + 0.5, Fmt::axisTime(t, span), grid, text,
                                 width());
    }
}
