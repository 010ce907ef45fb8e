/*
 * Turns QML inputs into three kinds of time chart and paints them on top of what TimeChartItem
 * supplies. The setters convert a value where needed and pass it to assign, while inputsAssigned
 * refreshes the cached dates before inputsUpdated runs. Each draw paints the axes first, then the
 * clipped series, then the hover marks outside the clip. Hovering works by sample index, so
 * sampleX, fillTip and the cached dates must agree on what an index means.
 */
#include "Views/Charts/TimeSeriesChart.h"
#include "Views/Style/ModuleFiles.h"

#include "Core/Base/Fmt.h"
#include "Views/Style/Theme.h"

#include <QPainter>

namespace {
QList<QDateTime> datesOf(const QList<LineSample>& s) {
    QList<QDateTime> out;
    out.reserve(s.size());
    for (const LineSample& x : s)
        out.append(x.date);
    return out;
}

// Rounding and then adding 0.5 puts the line on the middle of a pixel column, which keeps a thin
// rule sharp: x = 100.3 is drawn at 100.5.
void drawHoverRule(QPainter& p, double x, const QRectF& plot, const QColor& primary) {
    ChartPaint::dashedRule(p, std::round(x) + 0.5, plot.top(), plot.bottom(),
                           ChartPaint::faded(primary, 0.40));
}
} // namespace

// --- TimeSeriesChart ------------------------------------------------------------------------

TimeSeriesChart::TimeSeriesChart(QQuickItem* parent) : TimeChartItem(parent) {
    setImplicitHeight(140);
}

// The dates mirror the samples in length and order, so index i names the same sample in both. They
// are refilled before inputsUpdated because hoverDates, tickDates and domainDates read them.
void TimeSeriesChart::inputsAssigned() {
    m_dates = datesOf(m_samples);
    inputsUpdated();
}

// This overload takes whatever QML passes and converts it; the typed one below lets C++ callers
// skip the conversion.
void TimeSeriesChart::setSamples(const QVariant& v) {
    assign(m_samples, ChartInputs::samples(v));
}
void TimeSeriesChart::setSamples(const QList<LineSample>& s) {
    assign(m_samples, s);
}
void TimeSeriesChart::setColor(const QColor& c) {
    assign(m_color, c);
}
void TimeSeriesChart::setYMax(const QVariant& v) {
    assign(m_yMax, ChartInputs::optionalNumber(v));
}
void TimeSeriesChart::setShowArea(bool on) {
    assign(m_showArea, on);
}
void TimeSeriesChart::setAnnotation(const QJSValue& f) {
    assign(m_annotation, f);
}
void TimeSeriesChart::setBands(const QVariant& v) {
    assign(m_bands, ChartInputs::bands(v));
}
void TimeSeriesChart::setMaxGap(double g) {
    assign(m_maxGap, g);
}
void TimeSeriesChart::setBridgeGaps(bool on) {
    assign(m_bridgeGaps, on);
}

// Pairs the end of each run with the start of the next, so n runs give n − 1 joins: runs A, B, C
// give (A's last, B's first) and (B's last, C's first). No run may be empty, since first() and
// last() need an element.
QList<std::pair<LineSample, LineSample>> TimeSeriesChart::bridges(const QList<QList<LineSample>>& runs,
                                                                  bool bridgeGaps) {
    QList<std::pair<LineSample, LineSample>> out;
    if (!bridgeGaps || runs.size() < 2) return out;
    for (qsizetype i = 1; i < runs.size(); ++i)
        out.append({runs[i - 1].last(), runs[i].first()});
    return out;
}

// Band edges count towards the time domain, so a band reaching past the samples widens the axis.
// They are appended after the sample dates, so the result is not in time order. The copy detaches
// on the first append and m_dates stays unchanged.
QList<QDateTime> TimeSeriesChart::domainDates() const {
    QList<QDateTime> all = m_dates;
    for (const ChartBand& b : m_bands)
        all << b.from << b.to;
    return all;
}

// An index outside the samples, including the −1 that stands for no hover, gives no position.
std::optional<double> TimeSeriesChart::sampleX(int i) const {
    if (i < 0 || i >= m_samples.size()) return std::nullopt;
    return xFor(m_samples[i].date);
}

// Needs a valid index, as m_samples[i] is not checked here. The second line of the tip comes from
// the annotation callback if it returns something, else from the sample's note, else it is empty.
// It is set in every case, so text from the previously hovered sample cannot linger.
void TimeSeriesChart::fillTip(QObject* tip, int i) const {
    const LineSample& s = m_samples[i];
    QString secondary;
    bool annotated = false;
    if (m_annotation.isCallable()) {
        QJSValue r = const_cast<QJSValue&>(m_annotation).call({QJSValue(i)});
        // An error, undefined or null falls back to the note. An empty string does not: it counts
        // as an answer and leaves the line blank even when the sample has a note.
        if (!r.isError() && !r.isUndefined() && !r.isNull()) {
            secondary = r.toString();
            annotated = true;
        }
    }
    if (!annotated && s.note) secondary = *s.note;
    tip->setProperty("title", Fmt::clockFull(s.date));
    tip->setProperty("value", formatValue(s.value, std::nullopt));
    tip->setProperty("valueColor", m_color);
    tip->setProperty("secondary", secondary);
}

// Paints from back to front: bands, dashed joins, runs, then the hover rule and point.
void TimeSeriesChart::draw(QPainter& p) {
    drawAxes(p);
    const QRectF& pr = plot();
    // Returning before save() keeps save and restore paired when the item is too small to hold a
    // plot.
    if (pr.width() <= 0 || pr.height() <= 0) return;
    p.save();
    // The few pixels of margin keep strokes that run along the plot's edge from being cut in half.
    p.setClipRect(pr.adjusted(-4, -2, 4, 2));

    for (const ChartBand& b : m_bands) {
        // Taking the smaller and larger x accepts a band whose ends come in reverse order; the
        // rectangle would otherwise have a negative width. Vertically a band fills the axis from 0
        // to m_top.
        double x0 = xFor(b.from), x1 = xFor(b.to);
        p.fillRect(QRectF(QPointF(std::min(x0, x1), yFor(m_top)), QPointF(std::max(x0, x1), yFor(0))),
                   ChartPaint::faded(Theme::color(b.color), 0.12));
    }

    const QList<QList<LineSample>> runs = ChartRuns::split(m_samples, m_maxGap);
    const auto joins = bridges(runs, m_bridgeGaps);
    for (const auto& [from, to] : joins) {
        QPen pen(ChartPaint::faded(m_color, 0.45), 1.2);
        // Qt measures dashes in pen widths, so dividing by 1.2 gives lengths in pixels: 3 / 1.2 =
        // 2.5 widths, and 2.5 × 1.2 = 3 pixels on, followed by 4 off.
        pen.setDashPattern({3 / 1.2, 4 / 1.2});
        // The default square cap would lengthen each dash by half the pen width at both ends and
        // shrink the gaps.
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        p.setPen(pen);
        p.drawLine(QPointF(xFor(from.date), yFor(from.value)), QPointF(xFor(to.date), yFor(to.value)));
    }

    // Both the chart's own flag and the theme must allow the area. Otherwise a default QBrush is
    // passed, whose style is NoBrush, and only the line is drawn.
    const bool area = m_showArea && Theme::shared().chartArea();
    const QBrush fill = area ? ChartPaint::fadingFill(m_color, pr, 0.30) : QBrush();
    for (const QList<LineSample>& run : runs)
        drawRun(p, run, m_color, fill, 1.6, m_bridgeGaps ? 12 : 20);
    // The clip ends here so that the hover point below is drawn whole even at the edge of the
    // plot.
    p.restore();

    const int h = hoverIndex();
    // Rejects −1 and any index past the end of the current samples.
    if (h >= 0 && h < m_samples.size()) {
        const double x = xFor(m_samples[h].date);
        drawHoverRule(p, x, pr, primary());
        ChartPaint::point(p, QPointF(x, yFor(m_samples[h].value)), 46, m_color, background());
    }
}

// --- SplitTimeSeriesChart -------------------------------------------------------------------

SplitTimeSeriesChart::SplitTimeSeriesChart(QQuickItem* parent) : TimeChartItem(parent) {
    setImplicitHeight(140);
}

void SplitTimeSeriesChart::inputsAssigned() {
    m_dates = datesOf(m_samples);
    inputsUpdated();
}
void SplitTimeSeriesChart::setSamples(const QVariant& v) {
    assign(m_samples, ChartInputs::samples(v));
}
void SplitTimeSeriesChart::setColors(const QVariantMap& c) {
    assign(m_colors, c);
}
void SplitTimeSeriesChart::setYMax(const QVariant& v) {
    assign(m_yMax, ChartInputs::optionalNumber(v));
}
void SplitTimeSeriesChart::setMaxGap(double g) {
    assign(m_maxGap, g);
}

// A sample without a note is looked up under a null QString, so it too goes through the fallbacks
// when the map has no such key.
QColor SplitTimeSeriesChart::colorFor(const LineSample& s, const QVariantMap& colors, const QColor& accent) {
    auto it = colors.constFind(s.note.value_or(QString()));
    if (it != colors.constEnd()) return ChartInputs::color(*it, accent);
    // QVariantMap iterates in key order, so "the first entry" is the alphabetically first state.
    if (!colors.isEmpty()) return ChartInputs::color(colors.constBegin().value(), accent);
    return accent;
}

// Open to calls from QML with any index, so one out of range gives the accent instead of reading
// past the list.
QColor SplitTimeSeriesChart::colorFor(int index) const {
    if (index < 0 || index >= m_samples.size()) return Theme::shared().accent();
    return colorFor(m_samples[index], m_colors, Theme::shared().accent());
}

std::optional<double> SplitTimeSeriesChart::sampleX(int i) const {
    if (i < 0 || i >= m_samples.size()) return std::nullopt;
    return xFor(m_samples[i].date);
}

void SplitTimeSeriesChart::fillTip(QObject* tip, int i) const {
    const LineSample& s = m_samples[i];
    tip->setProperty("title", Fmt::clockFull(s.date));
    tip->setProperty("value", formatValue(s.value, std::nullopt));
    tip->setProperty("valueColor", colorFor(i));
    tip->setProperty("secondary", s.note.value_or(QString()));
}

void SplitTimeSeriesChart::draw(QPainter& p) {
    drawAxes(p);
    const QRectF& pr = plot();
    if (pr.width() <= 0 || pr.height() <= 0) return;
    p.save();
    p.setClipRect(pr.adjusted(-4, -2, 4, 2));
    const QColor accent = Theme::shared().accent();
    const bool area = Theme::shared().chartArea();
    // The callback hands the note to the splitter as a second criterion beside the gap. The loop
    // below relies on it, as it colours a whole run by its first sample alone.
    const auto runs = ChartRuns::split(m_samples, m_maxGap,
                                       [](const LineSample& s) -> std::optional<QString> { return s.note; });
    for (const QList<LineSample>& run : runs) {
        const QColor c = colorFor(run.first(), m_colors, accent);
        drawRun(p, run, c, area ? QBrush(ChartPaint::faded(c, 0.16)) : QBrush(), 1.6);
    }
    p.restore();
    const int h = hoverIndex();
    if (h >= 0 && h < m_samples.size()) {
        const double x = xFor(m_samples[h].date);
        drawHoverRule(p, x, pr, primary());
        ChartPaint::point(p, QPointF(x, yFor(m_samples[h].value)), 46, colorFor(h), background());
    }
}

// --- DualTimeSeriesChart --------------------------------------------------------------------

DualTimeSeriesChart::DualTimeSeriesChart(QQuickItem* parent) : TimeChartItem(parent) {
    setImplicitHeight(140);
}

// Each series gets its own date list, because the two may differ in length and in times.
void DualTimeSeriesChart::inputsAssigned() {
    m_datesA = datesOf(m_a);
    m_datesB = datesOf(m_b);
    inputsUpdated();
}
void DualTimeSeriesChart::setA(const QVariant& v) {
    assign(m_a, ChartInputs::samples(v));
}
void DualTimeSeriesChart::setB(const QVariant& v) {
    assign(m_b, ChartInputs::samples(v));
}
void DualTimeSeriesChart::setColorA(const QColor& c) {
    assign(m_colorA, c);
}
void DualTimeSeriesChart::setColorB(const QColor& c) {
    assign(m_colorB, c);
}
void DualTimeSeriesChart::setMaxGap(double g) {
    assign(m_maxGap, g);
}

// The first series supplies the position while it has a sample at i, and the second takes over
// beyond its end. With 5 samples in m_a and 8 in m_b, index 3 uses m_a and index 6 uses m_b.
std::optional<double> DualTimeSeriesChart::sampleX(int i) const {
    if (i >= 0 && i < m_a.size()) return xFor(m_a[i].date);
    if (i >= 0 && i < m_b.size()) return xFor(m_b[i].date);
    return std::nullopt;
}

// This tip needs its own component: fillTip sets valueA, valueB and their colours here instead of
// the value, valueColor and secondary used by the other charts.
QUrl DualTimeSeriesChart::tipUrl() const {
    return ModuleFiles::url("Components/DualTip");
}

// Pairs the series by index, not by time. Index i must lie below the longer length, since m_b[i]
// is read unchecked once m_a has run out. The series that has no sample at i is shown as a
// formatted 0.
void DualTimeSeriesChart::fillTip(QObject* tip, int i) const {
    const QDateTime when = i < m_a.size() ? m_a[i].date : m_b[i].date;
    tip->setProperty("title", Fmt::clockFull(when));
    tip->setProperty("valueA", formatValue(i < m_a.size() ? m_a[i].value : 0, std::nullopt));
    tip->setProperty("valueB", formatValue(i < m_b.size() ? m_b[i].value : 0, std::nullopt));
    tip->setProperty("colorA", m_colorA);
    tip->setProperty("colorB", m_colorB);
}

void DualTimeSeriesChart::draw(QPainter& p) {
    drawAxes(p);
    const QRectF& pr = plot();
    if (pr.width() <= 0 || pr.height() <= 0) return;
    p.save();
    p.setClipRect(pr.adjusted(-4, -2, 4, 2));
    const QBrush fillA = Theme::shared().chartArea() ? QBrush(ChartPaint::faded(m_colorA, 0.22)) : QBrush();
    for (const QList<LineSample>& run : ChartRuns::split(m_a, m_maxGap))
        drawRun(p, run, m_colorA, fillA, 1.5);
    // Drawn after the first series and without a fill, so the second line lies on top and hides
    // nothing but what its stroke covers.
    for (const QList<LineSample>& run : ChartRuns::split(m_b, m_maxGap))
        drawRun(p, run, m_colorB, Qt::NoBrush, 1.5);
    p.restore();
    const int h = hoverIndex();
    // sampleX gives nothing for −1, so no rule appears without a hover. Only the rule is drawn,
    // with no points on the series.
    if (std::optional<double> x = sampleX(h); x && h < hoverCount()) drawHoverRule(p, *x, pr, primary());
}
