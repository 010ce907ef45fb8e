#include "Views/History/HistoryRangeData.h"

#include "Core/History/HistoryRange.h"
#include "Core/History/HistoryStore.h"

namespace {
HistorySeries seriesOf(const QString& raw) {
    return HistorySeriesName::fromRaw(raw).value_or(HistorySeries::cpu);
}
QString toneName(HistoryCard::Tone t) {
    switch (t) {
    case HistoryCard::Tone::series:
        return QStringLiteral("series");
    case HistoryCard::Tone::warn:
        return QStringLiteral("warn");
    case HistoryCard::Tone::primary:
        break;
    }
    return QStringLiteral("primary");
}
} // namespace

HistoryRangeData::HistoryRangeData(QObject* parent)
    : QObject(parent), m_range(HistoryRanges::rawValue(HistoryRanges::debugDefault())) {
    connect(&HistoryStore::shared(), &HistoryStore::pointsChanged, this, &HistoryRangeData::refresh);
    refresh();
}

void HistoryRangeData::setSeries(const QString& s) {
    if (s == m_series) return;
    m_series = s;
    emit inputsChanged();
    refresh();
}

void HistoryRangeData::setRange(const QString& r) {
    if (r == m_range || !HistoryRanges::fromRaw(r)) return;
    m_range = r;
    emit inputsChanged();
    refresh();
}

QStringList HistoryRangeData::ranges() const {
    QStringList out;
    for (HistoryRange r : HistoryRanges::all())
        out << HistoryRanges::rawValue(r);
    return out;
}

QString HistoryRangeData::defaultRange() const {
    return HistoryRanges::rawValue(HistoryRanges::debugDefault());
}

QString HistoryRangeData::title() const {
    return HistoryCard::title(seriesOf(m_series));
}

QString HistoryRangeData::symbol() const {
    return HistoryCard::symbol(seriesOf(m_series));
}

void HistoryRangeData::refresh() {
    const HistoryStore& store = HistoryStore::shared();
    const HistorySeries series = seriesOf(m_series);
    const HistoryRange range = HistoryRanges::fromRaw(m_range).value_or(HistoryRange::week);
    const double since = store.nowSeconds() - HistoryRanges::length(range);
    const double width = HistoryRanges::bucketWidth(range);
    const QList<HistoryBucket> buckets = store.buckets(series, since, width, 0.8);
    const HistorySummary summary = store.summary(series, since, width, 0.8);
    m_empty = buckets.isEmpty();
    m_header = HistoryRanges::headerText(range);
    m_footnote = HistoryCard::footnote(buckets, series);
    m_strip.clear();
    for (const HistoryCard::StripItem& item : HistoryCard::stripItems(summary, series, range))
        m_strip.append(
            QVariantMap{{"label", item.label}, {"value", item.value}, {"tone", toneName(item.tone)}});
    m_buckets = QVariant::fromValue(buckets);
    emit changed();
}
