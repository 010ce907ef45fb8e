#pragma once
// The Network page's figures as plain functions of what the engines published, so the screen
// only lays them out: the settings that seed it, the traffic series and their notes, the data
// used per connection type, the app and connection tables, the details card's picks and texts,
// and the quality card's window and millisecond texts.
#include "Core/Base/ChartRecords.h"
#include "Core/History/HistoryStore.h"
#include "Core/Network/ConnectionSampler.h"
#include "Core/Network/LinkQuality.h"
#include "Core/Network/NetInterfaces.h"
#include "Core/Processes/AppNetworkMonitor.h"

#include <QList>
#include <QMap>
#include <QString>
#include <functional>
#include <optional>

namespace NetworkPage {

enum class TrafficRange { minute, hour, day };
QString rawValue(TrafficRange r);
std::optional<TrafficRange> trafficRangeFromRaw(const QString& raw);
double seconds(TrafficRange r);
// The page's seeds from the `netRange` and `netTab` settings.
TrafficRange initialRange(const QString& setting);

enum class AppTab { now, today, week };
QString rawValue(AppTab t);
std::optional<AppTab> appTabFromRaw(const QString& raw);
AppTab initialTab(const QString& setting);

enum class AppSort { name, downNow, upNow, downTotal, upTotal };
QString rawValue(AppSort s);
std::optional<AppSort> appSortFromRaw(const QString& raw);

// Every case in its order, for pickers and lookups by raw value.
inline constexpr TrafficRange allRanges[] = {TrafficRange::minute, TrafficRange::hour, TrafficRange::day};
inline constexpr AppTab allTabs[] = {AppTab::now, AppTab::today, AppTab::week};
inline constexpr AppSort allSorts[] = {AppSort::name, AppSort::downNow, AppSort::upNow, AppSort::downTotal,
                                       AppSort::upTotal};
// Seconds since 1970 as a date.
QDateTime dateOf(double seconds);

// --- traffic -----------------------------------------------------------------------------------

struct Series {
    QList<LineSample> down;
    QList<LineSample> up;
};
// The monitor's live values dated one step (the interval, at least 1 s) apart back from now.
Series liveSamples(const QList<double>& downHistory, const QList<double>& upHistory, double interval,
                   double now, double since);
// The time one history point stands for: the median gap rounded to whole minutes, at least 60.
double bucketSeconds(const QList<HistoryStore::Point>& points);
// The minute range's gap threshold; none for the history ranges (the chart's own default).
std::optional<double> trafficMaxGap(TrafficRange r, double interval);

struct TrafficData {
    Series series;
    double windowStart = 0, windowEnd = 0;
    QString rangeNote;
    QString footnote;
};
using PointsQuery = std::function<QList<HistoryStore::Point>(double since, int maxPoints)>;
TrafficData trafficData(TrafficRange r, double now, const QList<double>& downHistory,
                        const QList<double>& upHistory, double interval, const PointsQuery& points);

// --- data used -------------------------------------------------------------------------------

struct UsageRow {
    QString label;
    QString note;
    double today = 0, week = 0, month = 0;
    // "network", "cpu", "memory" or "secondary".
    QString color;
    bool operator==(const UsageRow&) const = default;
};
using Usage = QMap<QString, HistoryStore::NetTotals>;
QList<UsageRow> usageRows(const QList<NetInterface>& interfaces, const Usage& today, const Usage& week,
                          const Usage& month);
// Height of one day's bar in the seven-day chart.
double barHeight(double total, double scale);

// --- apps --------------------------------------------------------------------------------------

QList<AppTraffic> sortedApps(const QList<AppTraffic>& apps, AppSort sort, bool ascending);
// The rate that fills a whole bar: the first listed app's combined rate, at least 1.
double barTop(const QList<AppTraffic>& shown);

// --- connections -------------------------------------------------------------------------------

using NameLookup = std::function<std::optional<QString>(const QString& host)>;
QList<ActiveConnection> filteredConnections(const QList<ActiveConnection>& all, bool showLocal,
                                            const QString& filter, const NameLookup& name);
// Height of the list area: 30 per row plus 4, at most 280.
double listHeight(int rows);

// --- details -----------------------------------------------------------------------------------

// Index of the card's interface: the primary by name, else the first up one with an address.
std::optional<int> pickInterface(const QList<NetInterface>& interfaces,
                                 const std::optional<QString>& primary);
QString maskedMAC(const std::optional<QString>& mac, bool revealed);
QString dnsText(const QStringList& dns);

// --- quality -----------------------------------------------------------------------------------

struct Window {
    double start = 0, end = 0;
};
Window qualityWindow(const QList<PingSample>& internet, const QList<PingSample>& gateway, double now);
// "24 ms" (nearest, halves away from zero) or "—"; the axis's "23 ms" (truncated).
QString millisecondText(const std::optional<double>& ms);
QString millisecondAxis(double ms);
// Loss above 1 % is drawn in the warning colour.
bool lossWarns(double loss);
// The samples of a ping list that have a time, as chart samples.
QList<LineSample> pingLine(const QList<PingSample>& samples);

} // namespace NetworkPage
