/*
 * Turns two sample lists into a time chart with a shared hover tip. The setters pass each input to
 * the base class's assign, and inputsAssigned keeps a separate list of dates per series for hover
 * lookup. Before drawing, prepare sets the time range and the top of the value axis that draw
 * relies on. Indexes run up to the longer list, so code that reads a sample checks each series'
 * own length first.
 */
#include "NetDualChart.h"

#include "Core/Base/Fmt.h"
#include "Views/Style/ModuleFiles.h"
#include "Views/Style/Theme.h"

#include <QPainter>

namespace {
QList<QDateTime> datesOf(const QList<LineSample>& samples) {
    QList<QDateTime> out;
    out.reserve(samples.size());
    for (const LineSample& s : samples)
        out << s.date;
    return out;
}
// Starts from 0, so an empty list gives 0 and negative values never count.
double largest(const QList<LineSample>& samples) {
    double m = 0;
    for (const LineSample& s : samples)
        m = std::max(m, s.value);
    return m;
}
} // namespace

NetDualChart::NetDualChart(QQuickItem* parent) : TimeChartItem(parent) {
    setImplicitHeight(170);
}

// hoverDates hands out pointers to these two lists, so they are rebuilt before inputsUpdated runs.
void NetDualChart::inputsAssigned() {
    m_datesA = datesOf(m_a);
    m_datesB = datesOf(m_b);
    inputsUpdated();
}
void NetDualChart::setA(const QVariant& v) {
    assign(m_a, ChartInputs::samples(v));
}
void NetDualChart::setB(const QVariant& v) {
    assign(m_b, ChartInputs::samples(v));
}
void NetDualChart::setColorA(const QColor& c) {
    assign(m_colorA, c);
}
void NetDualChart::setColorB(const QColor& c) {
    assign(m_colorB, c);
}
void NetDualChart::setLabelA(const QString& s) {
    assign(m_labelA, s);
}
void NetDualChart::setLabelB(const QString& s) {
    assign(m_labelB, s);
}
void NetDualChart::setWindowStart(const QDateTime& d) {
    assign(m_windowStart, d);
}
void NetDualChart::setWindowEnd(const QDateTime& d) {
    assign(m_windowEnd, d);
}
void NetDualChart::setMaxGap(double g) {
    assign(m_maxGap, g);
}
void NetDualChart::setValueFormat(const QJSValue& f) {
    assign(m_valueFormat, f);
}
void NetDualChart::setEmptyMessage(const QString& s) {
    assign(m_emptyMessage, s);
}

// The longest silence, in seconds, that still joins two samples into one run. With no explicit
// maxGap, a one-day window gives 86400 / 24 = 3600 s, while a five-minute window gives 12.5 and is
// raised to 30.
double NetDualChart::gap() const {
    if (m_maxGap > 0) return m_maxGap;
    const double window = double(m_windowStart.msecsTo(m_windowEnd)) / 1000.0;
    return std::max(30.0, window / 24);
}

// The small floor keeps the axis top above zero when both series are empty or all zero.
double NetDualChart::yMax() const {
    return std::max({largest(m_a), largest(m_b), 0.0001});
}

void NetDualChart::prepare() {
    // The base class goes first because the lines below overwrite its range and top. With a
    // missing or reversed window, its own time range stays.
    TimeChartItem::prepare();
    // The window is fixed, whatever the samples cover.
    if (m_windowStart.isValid() && m_windowEnd.isValid() && m_windowStart < m_windowEnd) {
        m_lo = double(m_windowStart.toMSecsSinceEpoch());
        m_hi = double(m_windowEnd.toMSecsSinceEpoch());
    }
    m_top = yMax();
}

// Series a decides the position where it has a sample; b only serves indexes past a's end.
std::optional<double> NetDualChart::sampleX(int i) const {
    if (i >= 0 && i < m_a.size()) return xFor(m_a[i].date);
    if (i >= 0 && i < m_b.size()) return xFor(m_b[i].date);
    return std::nullopt;
}

QString NetDualChart::valueText(double v) const {
    if (m_valueFormat.isCallable()) {
        QJSValue r = const_cast<QJSValue&>(m_valueFormat).call({QJSValue(v)});
        // A formatter that throws falls back to the chart's own format, as does one that isn't
        // callable.
        if (!r.isError()) return r.toString();
    }
    return formatValue(v, std::nullopt);
}

// With 3 samples in a and 5 in b, index 4 takes its time and second value from b and shows a dash
// for a. An index out of range gives an empty list.
QStringList NetDualChart::tipTexts(int i) const {
    if (i < 0 || i >= count()) return {};
    const QDateTime when = i < m_a.size() ? m_a[i].date : m_b[i].date;
    const QString dash = QStringLiteral("—");
    return {Fmt::clockFull(when), i < m_a.size() ? valueText(m_a[i].value) : dash,
            i < m_b.size() ? valueText(m_b[i].value) : dash};
}

QUrl NetDualChart::tipUrl() const {
    return ModuleFiles::url("Network/NetDualTip");
}

void NetDualChart::fillTip(QObject* tip, int i) const {
    const QStringList texts = tipTexts(i);
    // Guards the indexing below against the empty list that tipTexts returns for a bad index.
    if (texts.size() != 3) return;
    tip->setProperty("title", texts[0]);
    tip->setProperty("valueA", texts[1]);
    tip->setProperty("valueB", texts[2]);
    tip->setProperty("colorA", m_colorA);
    tip->setProperty("colorB", m_colorB);
    tip->setProperty("legend", m_labelA + QStringLiteral(" · ") + m_labelB);
}

void NetDualChart::draw(QPainter& p) {
    drawAxes(p);
    const QRectF& pr = plot();
    if (pr.width() <= 0 || pr.height() <= 0) return;
    if (count() == 0) {
        QFont f(Theme::shared().fontFamily());
        f.setPixelSize(12);
        p.setFont(f);
        p.setPen(Theme::shared().secondaryLabel());
        p.drawText(boundingRect(), Qt::AlignCenter, m_emptyMessage);
        return;
    }
    p.save();
    // The clip is slightly wider than the plot, so strokes running along its edge keep their full
    // width.
    p.setClipRect(pr.adjusted(-4, -2, 4, 2));
    const QBrush fillA = ChartPaint::fadingFill(m_colorA, pr, 0.28);
    // A lone sample draws nothing; its point shows only when hovered.
    for (const QList<LineSample>& run : runsA())
        if (hasArea(run)) ChartPaint::run(p, pointsOf(run), yFor(0), fillA, m_colorA, 1.6);
    for (const QList<LineSample>& run : runsB())
        if (run.size() >= 2) ChartPaint::run(p, pointsOf(run), yFor(0), Qt::NoBrush, m_colorB, 1.6);
    // The clip ends here, so hover points near the edge are drawn whole.
    p.restore();
    const int h = hoverIndex();
    if (ruleAt(h)) {
        const double x = xFor(m_a[h].date);
        // Rounding and adding half a pixel centres the rule on a pixel column: 100.3 becomes
        // 100.5.
        ChartPaint::dashedRule(p, std::round(x) + 0.5, pr.top(), pr.bottom(),
                               ChartPaint::faded(primary(), 0.35));
        ChartPaint::point(p, QPointF(x, yFor(m_a[h].value)), 40, m_colorA);
    }
    // Placed by b's own date, so it can sit beside the rule when the two series were sampled at
    // different times.
    if (pointBAt(h)) ChartPaint::point(p, QPointF(xFor(m_b[h].date), yFor(m_b[h].value)), 40, m_colorB);
}
