#include "Views/History/HistoryBucketChart.h"

#include "Core/History/HistoryRange.h"
#include "Views/Style/Theme.h"

#include <QFontMetricsF>
#include <QJSValue>
#include <QPainter>
#include <QPainterPath>

namespace {
HistoryRange rangeOf(const QString& raw) {
    return HistoryRanges::fromRaw(raw).value_or(HistoryRange::week);
}
// The buckets as the card hands them over; through QML they arrive wrapped as a script value.
QList<HistoryBucket> bucketsOf(const QVariant& v) {
    if (v.metaType() == QMetaType::fromType<QList<HistoryBucket>>()) return v.value<QList<HistoryBucket>>();
    if (v.metaType() == QMetaType::fromType<QJSValue>()) {
        const QVariant inner = v.value<QJSValue>().toVariant();
        if (inner.metaType() == QMetaType::fromType<QList<HistoryBucket>>())
            return inner.value<QList<HistoryBucket>>();
        QList<HistoryBucket> out;
        for (const QVariant& e : inner.toList())
            if (e.metaType() == QMetaType::fromType<HistoryBucket>()) out.append(e.value<HistoryBucket>());
        return out;
    }
    return {};
}

// The chart always has room for a day's worth of bars: a few buckets (a program only just
// started keeping history) are narrow bars at the recent end, not a slab across the chart.
constexpr qsizetype kMinimumSlots = 24;
qsizetype slotCount(qsizetype n) {
    return std::max(n, kMinimumSlots);
}
// Where bucket 0 sits: the buckets fill the last of the slots.
double firstSlot(qsizetype n) {
    return double(slotCount(n) - n);
}
double lowEdge() {
    return -0.6;
}
double highEdge(qsizetype n) {
    return double(slotCount(n)) - 0.4;
}
} // namespace

HistoryBucketChart::HistoryBucketChart(QQuickItem* parent) : ChartItem(parent) {
    setImplicitHeight(150);
}

void HistoryBucketChart::setBuckets(const QVariant& v) {
    m_buckets = bucketsOf(v);
    inputsUpdated();
}

void HistoryBucketChart::setColor(const QColor& c) {
    m_color = c;
    inputsUpdated();
}

void HistoryBucketChart::setRange(const QString& r) {
    m_range = r;
    inputsUpdated();
}

double HistoryBucketChart::xFor(double index) const {
    const double lo = lowEdge(), hi = highEdge(m_buckets.size());
    const double position = firstSlot(m_buckets.size()) + index;
    return plot().left() + (position - lo) / (hi - lo) * plot().width();
}

double HistoryBucketChart::yFor(double v) const {
    return plot().bottom() - v / HistoryCard::yTop(m_buckets) * plot().height();
}

ChartHover::Scale HistoryBucketChart::hoverScale() const {
    ChartHover::Scale s;
    const double lo = lowEdge(), hi = highEdge(m_buckets.size()), first = firstSlot(m_buckets.size());
    const double w = plot().width();
    s.numberAt = [lo, hi, first, w](double px) -> std::optional<double> {
        if (w <= 0) return std::nullopt;
        return lo + px / w * (hi - lo) - first;
    };
    return s;
}

std::optional<double> HistoryBucketChart::sampleX(int i) const {
    if (i < 0 || i >= m_buckets.size()) return std::nullopt;
    return xFor(i);
}

QRectF HistoryBucketChart::computePlot(const QRectF& b) const {
    QFontMetricsF fm(axisFont());
    double labelWidth = 0;
    for (double v : ChartScale::valueTicks(HistoryCard::yTop(m_buckets), 4))
        labelWidth = std::max(labelWidth, fm.horizontalAdvance(HistoryCard::percentAxisLabel(v)));
    const double left = std::ceil(labelWidth) + 8;
    return QRectF(left, 6, std::max(0.0, b.width() - left - 6), std::max(0.0, b.height() - 6 - 20));
}

void HistoryBucketChart::fillTip(QObject* tip, int i) const {
    const HistoryBucket& b = m_buckets[i];
    tip->setProperty("title", HistoryCard::bucketTitle(b));
    tip->setProperty("value", HistoryCard::tipValue(b));
    tip->setProperty("valueColor", m_color);
    tip->setProperty("secondary", HistoryCard::annotation(b));
}

void HistoryBucketChart::draw(QPainter& p) {
    const QRectF& pr = plot();
    if (pr.width() <= 0 || pr.height() <= 0) return;
    const QColor grid = ChartPaint::faded(primary(), 0.06);
    const QColor text = Theme::shared().secondaryLabel();
    p.setFont(axisFont());

    // Value axis on the leading side; on the time axis only the marked buckets, with their start.
    for (double v : ChartScale::valueTicks(HistoryCard::yTop(m_buckets), 4))
        ChartPaint::valueGridLine(p, pr, std::round(yFor(v)) + 0.5, HistoryCard::percentAxisLabel(v), grid,
                                  text);
    const HistoryRange range = rangeOf(m_range);
    for (int i : HistoryCard::tickIndices(m_buckets, range))
        if (i >= 0 && i < m_buckets.size())
            ChartPaint::timeGridLine(p, pr, std::round(xFor(i)) + 0.5,
                                     HistoryCard::axisLabel(m_buckets[i], range), grid, text, width());

    // Average bars.
    const double half = 0.36 * (xFor(1) - xFor(0));
    p.setPen(Qt::NoPen);
    p.setBrush(ChartPaint::faded(m_color, 0.85));
    for (qsizetype i = 0; i < m_buckets.size(); ++i) {
        const double x = xFor(double(i));
        const double top = yFor(m_buckets[i].avg);
        p.drawRoundedRect(QRectF(x - half, top, 2 * half, pr.bottom() - top), 1.5, 1.5);
    }
    p.setBrush(Qt::NoBrush);

    // Peak line through each bucket's busiest minute.
    QList<QPointF> peaks;
    for (qsizetype i = 0; i < m_buckets.size(); ++i)
        peaks.append(QPointF(xFor(double(i)), yFor(m_buckets[i].peak)));
    if (peaks.size() > 1) {
        QPen pen(ChartPaint::faded(m_color, 0.45), 1);
        pen.setDashPattern({2, 2});
        p.setPen(pen);
        p.drawPath(ChartPaint::monotonePath(peaks));
    }

    const int h = hoverIndex();
    if (h >= 0 && h < m_buckets.size())
        ChartPaint::dashedRule(p, std::round(xFor(h)) + 0.5, pr.top(), pr.bottom(),
                               ChartPaint::faded(primary(), 0.35));
}
