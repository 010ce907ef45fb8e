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

// --- inputs ----------------------------------------------------------------------------------

namespace {
QVariantList asList(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<QJSValue>()) return asList(v.value<QJSValue>().toVariant());
    return v.toList();
}

QDateTime asDate(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<QJSValue>()) return asDate(v.value<QJSValue>().toVariant());
    if (v.metaType() == QMetaType::fromType<QDateTime>()) return v.toDateTime();
    bool ok = false;
    double ms = v.toDouble(&ok);
    if (ok && v.metaType() != QMetaType::fromType<QString>())
        return QDateTime::fromMSecsSinceEpoch(qint64(ms));
    return v.toDateTime();
}

std::optional<QString> asNote(const QVariantMap& m, const char* key) {
    auto it = m.constFind(QString::fromLatin1(key));
    if (it == m.constEnd() || !it->isValid() || it->isNull()) return std::nullopt;
    return it->toString();
}

QVariantMap asMap(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<QJSValue>()) return v.value<QJSValue>().toVariant().toMap();
    return v.toMap();
}
} // namespace

QList<LineSample> ChartInputs::samples(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<QList<LineSample>>()) return v.value<QList<LineSample>>();
    QList<LineSample> out;
    for (const QVariant& e : asList(v)) {
        if (e.metaType() == QMetaType::fromType<LineSample>()) {
            out.append(e.value<LineSample>());
            continue;
        }
        QVariantMap m = asMap(e);
        LineSample s;
        s.date = asDate(m.value("date"));
        s.value = m.value("value").toDouble();
        s.note = asNote(m, "note");
        out.append(s);
    }
    return out;
}

QList<ChartBand> ChartInputs::bands(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<QList<ChartBand>>()) return v.value<QList<ChartBand>>();
    QList<ChartBand> out;
    for (const QVariant& e : asList(v)) {
        if (e.metaType() == QMetaType::fromType<ChartBand>()) {
            out.append(e.value<ChartBand>());
            continue;
        }
        QVariantMap m = asMap(e);
        ChartBand b;
        b.from = asDate(m.value("from"));
        b.to = asDate(m.value("to"));
        b.label = asNote(m, "label");
        QColor c = color(m.value("color"), QColor(52, 199, 89));
        b.color = {c.redF(), c.greenF(), c.blueF(), c.alphaF()};
        out.append(b);
    }
    return out;
}

QList<double> ChartInputs::numbers(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<QList<double>>()) return v.value<QList<double>>();
    QList<double> out;
    for (const QVariant& e : asList(v))
        out.append(e.toDouble());
    return out;
}

QList<QDateTime> ChartInputs::dates(const QVariant& v) {
    QList<QDateTime> out;
    for (const QVariant& e : asList(v))
        out.append(asDate(e));
    return out;
}

std::optional<double> ChartInputs::optionalNumber(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return std::nullopt;
    if (v.metaType() == QMetaType::fromType<QJSValue>()) {
        QJSValue j = v.value<QJSValue>();
        if (j.isUndefined() || j.isNull() || !j.isNumber()) return std::nullopt;
        return j.toNumber();
    }
    bool ok = false;
    double d = v.toDouble(&ok);
    if (!ok || std::isnan(d)) return std::nullopt;
    return d;
}

QColor ChartInputs::color(const QVariant& v, const QColor& fallback) {
    if (v.metaType() == QMetaType::fromType<QColor>()) return v.value<QColor>();
    if (v.metaType() == QMetaType::fromType<QJSValue>())
        return color(v.value<QJSValue>().toVariant(), fallback);
    QColor c(v.toString());
    return c.isValid() ? c : fallback;
}

// --- painting helpers ------------------------------------------------------------------------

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
    if (n == 1) return path;
    // Tangents after Fritsch and Carlson, as the common monotone-x curve computes them.
    QList<double> slope(n - 1), tangent(n);
    for (qsizetype i = 0; i + 1 < n; ++i) {
        double h = pts[i + 1].x() - pts[i].x();
        slope[i] = h > 0 ? (pts[i + 1].y() - pts[i].y()) / h : 0;
    }
    auto sign = [](double v) { return v < 0 ? -1.0 : (v > 0 ? 1.0 : 0.0); };
    for (qsizetype i = 1; i + 1 < n; ++i) {
        double h0 = pts[i].x() - pts[i - 1].x(), h1 = pts[i + 1].x() - pts[i].x();
        double s0 = slope[i - 1], s1 = slope[i];
        if (h0 <= 0 || h1 <= 0 || s0 * s1 <= 0) {
            tangent[i] = 0;
            continue;
        }
        double p = (s0 * h1 + s1 * h0) / (h0 + h1);
        tangent[i] = (sign(s0) + sign(s1)) * std::min({std::fabs(s0), std::fabs(s1), 0.5 * std::fabs(p)});
    }
    auto endTangent = [&](qsizetype i, qsizetype inner, double s) {
        double h = std::fabs(pts[inner].x() - pts[i].x());
        return h > 0 ? (3 * s - tangent[inner]) / 2 : 0;
    };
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
        double ta = tangent[i], tb = tangent[i + 1];
        // The end tangents may overshoot a short first or last step; keep them monotone.
        if (slope[i] == 0)
            ta = tb = 0;
        else {
            if (sign(ta) != sign(slope[i])) ta = 0;
            if (sign(tb) != sign(slope[i])) tb = 0;
            ta = std::clamp(ta, -3 * std::fabs(slope[i]), 3 * std::fabs(slope[i]));
            tb = std::clamp(tb, -3 * std::fabs(slope[i]), 3 * std::fabs(slope[i]));
        }
        path.cubicTo(QPointF(a.x() + h / 3, a.y() + ta * h / 3), QPointF(b.x() - h / 3, b.y() - tb * h / 3),
                     b);
    }
    return path;
}

QPainterPath ChartPaint::areaPath(const QList<QPointF>& input, double baseline) {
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
    pen.setDashPattern({dash, gap});
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    p.drawLine(QPointF(x, top), QPointF(x, bottom));
}

void ChartPaint::point(QPainter& p, const QPointF& at, double symbolSize, const QColor& color,
                       const QColor& ring) {
    if (!finite(at)) return;
    const double r = std::sqrt(symbolSize) / 2;
    p.setPen(ring.isValid() ? QPen(ring, 1.5) : Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(at, r, r);
    p.setBrush(Qt::NoBrush);
}

QBrush ChartPaint::fadingFill(const QColor& c, const QRectF& plot, double topOpacity) {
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
        p.setBrush(Qt::NoBrush);
    }
    p.setPen(linePen(line, width));
    p.drawPath(monotonePath(points));
}

void ChartPaint::valueGridLine(QPainter& p, const QRectF& plot, double y, const QString& label,
                               const QColor& grid, const QColor& text) {
    p.setPen(QPen(grid, 1));
    p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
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
    out.setAlphaF(float(std::clamp(c.alphaF() * opacity, 0.0, 1.0)));
    return out;
}

// --- hover and tooltip -----------------------------------------------------------------------

ChartItem::ChartItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    setAcceptHoverEvents(true);
    setFlag(ItemHasContents, true);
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
    if (i < 0) i = -1;
    if (i == m_hover) return;
    m_hover = i;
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
    if (store(m_format, f)) inputsUpdated();
}

QString ChartItem::formatValue(double v, std::optional<int> decimals) const {
    if (m_format.isCallable()) {
        QJSValue r = const_cast<QJSValue&>(m_format).call({QJSValue(v)});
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
    if (count != m_lastCount) {
        m_lastCount = count;
        applyPinnedHover();
    }
    updateTip();
    update();
    emit inputsChanged();
}

void ChartItem::relayout() {
    prepare();
    QRectF p = computePlot(QRectF(0, 0, width(), height()));
    if (p != m_plot) {
        m_plot = p;
        emit plotRectChanged();
    }
}

void ChartItem::componentComplete() {
    QQuickPaintedItem::componentComplete();
    relayout();
    m_lastCount = hoverCount();
    applyPinnedHover();
}

void ChartItem::geometryChange(const QRectF& n, const QRectF& o) {
    QQuickPaintedItem::geometryChange(n, o);
    if (n.size() == o.size()) return;
    relayout();
    // The pinned hover of a screenshot needs the plot's real size; the first layout gives it.
    if (!m_pointerSeen) applyPinnedHover();
    updateTip();
}

void ChartItem::applyPinnedHover() {
    if (!isComponentComplete()) return;
    const QVariant at = Settings::shared().object(QStringLiteral("hoverAt"));
    if (!at.isValid()) return;
    const double x = m_plot.left() + m_plot.width() * Settings::toNumber(at);
    std::optional<int> i = ChartHover::hit(x, m_plot, hoverCount(), hoverDates(), hoverScale());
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
    updateTip();
}

void ChartItem::clearHover() {
    m_pointerX.reset();
    setHoverIndex(-1);
}

void ChartItem::hoverEnterEvent(QHoverEvent* e) {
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
        x = sampleX(m_hover);
        if (!x) x = m_pointerX;
    }
    if (!showing || !x) {
        if (m_tip) m_tip->setProperty("visible", false);
        setZ(0);
        return;
    }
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
        item->setParent(this);
        item->setParentItem(this);
        item->setEnabled(false);
        item->setZ(100);
        // The tooltip lays its lines out later; keep it beside the sample as its width settles.
        connect(item, &QQuickItem::implicitWidthChanged, this, &ChartItem::placeTip);
        m_tip = item;
    }
    auto* item = qobject_cast<QQuickItem*>(m_tip.data());
    if (!item) return;
    fillTip(item, m_hover);
    placeTip();
    item->setVisible(true);
    // Lift the chart over its neighbours so a tooltip hanging below it stays readable.
    setZ(10);
}

void ChartItem::placeTip() {
    auto* item = qobject_cast<QQuickItem*>(m_tip.data());
    if (!item || m_hover < 0 || m_hover >= hoverCount()) return;
    std::optional<double> x = sampleX(m_hover);
    if (!x) x = m_pointerX;
    if (!x) return;
    QPointF at = ChartHover::tipPosition(*x, m_plot, item->implicitWidth());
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
        if (!any) m_lo = m_hi = ms;
        m_lo = std::min(m_lo, ms);
        m_hi = std::max(m_hi, ms);
        any = true;
    }
    if (!any) {
        m_lo = 0;
        m_hi = 1;
    } else if (m_hi - m_lo < 1000) {
        // One moment: give it a minute either side so it sits in the middle.
        m_lo -= 60000;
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
        if (!out.isEmpty() && text == last) continue;
        out.append(v);
        last = text;
    }
    return out;
}
} // namespace

QList<double> TimeChartItem::valueTicks() const {
    const double h = plot().height() > 0 ? plot().height() : height();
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
    return formatValue(v, 0);
}

QRectF TimeChartItem::computePlot(const QRectF& bounds) const {
    QFontMetricsF fm(axisFont());
    double labelWidth = 0;
    const int count = std::clamp(int((bounds.height() - 26) / 38), 2, 5);
    for (double v :
         distinctlyLabelled(ChartScale::valueTicks(m_top, count), [this](double v) { return axisLabel(v); }))
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(axisLabel(v)));
    const double left = std::ceil(labelWidth) + 8;
    return QRectF(left, 6, std::max(0.0, bounds.width() - left - 6), std::max(0.0, bounds.height() - 6 - 20));
}

ChartHover::Scale TimeChartItem::hoverScale() const {
    ChartHover::Scale s;
    s.dateAt = [this](double px) -> std::optional<QDateTime> {
        if (plot().width() <= 0) return std::nullopt;
        return QDateTime::fromMSecsSinceEpoch(
            qint64(std::llround(m_lo + px / plot().width() * (m_hi - m_lo))));
    };
    return s;
}

double TimeChartItem::xFor(const QDateTime& d) const {
    const double span = m_hi - m_lo;
    return plot().left() + (span > 0 ? (double(d.toMSecsSinceEpoch()) - m_lo) / span : 0.5) * plot().width();
}

double TimeChartItem::yFor(double v) const {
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
    p.setFont(axisFont());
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
