#pragma once
// The span of a history range card (24 hours, 7 days, 30 days) and everything the card says
// about its bars and figures: phrases, summary items, axis ticks and labels, tips, footnote.
#include "Core/History/HistoryQueries.h"

#include <QList>
#include <QString>
#include <optional>

class Settings;

enum class HistoryRange { day, week, month };

namespace HistoryRanges {
QString rawValue(HistoryRange r);
std::optional<HistoryRange> fromRaw(const QString& raw);
const QList<HistoryRange>& all();
double length(HistoryRange r);
double bucketWidth(HistoryRange r);
int daysFigure(HistoryRange r);
// The range a card starts with, from the "historyRange" text ("24h"/"day", "30d"/"month").
HistoryRange debugDefault(const Settings& settings);
HistoryRange debugDefault();

QString daysText(HistoryRange r);
QString headerText(HistoryRange r);
} // namespace HistoryRanges

namespace HistoryCard {
QString seriesLabel(HistorySeries s);
QString title(HistorySeries s);
QString symbol(HistorySeries s);
QString footnote(const QList<HistoryBucket>& buckets, HistorySeries s);

// One figure of the summary strip; the colour is a role the view maps to its palette.
enum class Tone { series, primary, warn };
struct StripItem {
    QString label;
    QString value;
    Tone tone = Tone::primary;
    bool operator==(const StripItem&) const = default;
};
QList<StripItem> stripItems(const HistorySummary& s, HistorySeries series, HistoryRange range);

// The bucket chart: the top of its value scale, the buckets that carry an x-axis label, the
// labels of both axes, and the hover tip's lines.
double yTop(const QList<HistoryBucket>& buckets);
QList<int> tickIndices(const QList<HistoryBucket>& buckets, HistoryRange range);
QString axisLabel(const HistoryBucket& b, HistoryRange range);
QString percentAxisLabel(double fraction);
QString bucketTitle(const HistoryBucket& b);
QString tipValue(const HistoryBucket& b);
QString annotation(const HistoryBucket& b);
} // namespace HistoryCard
