#pragma once
// What the Wi-Fi page shows, worked out from the readings: headlines, filtered lists, table
// rows, chart domains and colours. Pure, so every case of the page is checked by a table.
#include "Core/Base/ChartRecords.h"
#include "Core/WiFi/ChannelAdvice.h"
#include "Core/WiFi/WiFiSavedList.h"
#include "Core/WiFi/WiFiSignalHistory.h"

#include <QStringList>

namespace WiFiPageText {
// A value and the colour it is drawn in, by palette name ("primary", "secondary", "network",
// "good", "warn", "bad", "disk").
struct Row {
    QString key;
    QString value;
    QString color;
    bool operator==(const Row&) const = default;
};

QString connectionName(const WiFiInfo& wifi, int locationStatus);
// The connected card's line under the name; empty without a link.
QString signalLine(const WiFiInfo& wifi);
bool showsSettingsButton(const WiFiInfo& wifi);
QList<Row> detailRows(const WiFiInfo& wifi);
QList<Row> signalMetrics(const WiFiInfo& wifi);

QList<SavedNetwork> filteredSaved(const QList<SavedNetwork>& saved, const QString& search);
QString savedTitle(int count);
QString savedEmptyText(bool loading, const QString& search,
                       Platform::NetworkService service = Platform::NetworkService::answered);
QString forgetTitle(const QString& ssid);
QString forgottenNotice(const QString& ssid);
QString refusedNotice(const QString& ssid);

QString responsiveness(double rpm);
// Empty when there is no latency to show.
QString latency(double ms);

QString plural(int n, const QString& word);
QString scanHeader(const WiFiScan::Result& scan, const QDateTime& now = QDateTime::currentDateTime());
QString nearbyChannel(const NearbyNetwork& network);
QStringList bandsToChart(const QList<NearbyNetwork>& networks, const WiFiInfo& wifi);
struct BandDomain {
    int first = 1, last = 13;  // the channels the caption names
    int lower = 0, upper = 14; // the x axis
    bool operator==(const BandDomain&) const = default;
};
BandDomain bandDomain(const QList<ChannelLoad>& loads);
QString bandCaption(const BandDomain& domain, bool hasSuggestion);
QString levelColor(ChannelAdvice::Level level);

// One congestion bar: its width at a measured chart width (0: not yet measured), and its
// colour name ("network", "good", "busy", "empty").
double barWidth(double chartWidth, int lower, int upper);
QString barColor(const ChannelLoad& load, int currentChannel, std::optional<int> suggestion);
QString congestionTipTitle(const ChannelLoad& load);
QString congestionTipValue(const ChannelLoad& load);
QString congestionTipSecondary(const ChannelLoad& load);

double strengthFraction(int rssi);
QString strengthColor(int rssi);

// The signal chart: the y axis floor, and the runs of each line. Samples whose noise is 0 were
// not measured and stay out of the noise line and the floor.
double historyFloor(const QList<WiFiSignalHistory::Sample>& samples);
QList<QList<LineSample>> signalRuns(const QList<WiFiSignalHistory::Sample>& samples);
QList<QList<LineSample>> noiseRuns(const QList<WiFiSignalHistory::Sample>& samples);
QString historyTipValue(const WiFiSignalHistory::Sample& s);
QString historyTipSecondary(const WiFiSignalHistory::Sample& s);
} // namespace WiFiPageText
