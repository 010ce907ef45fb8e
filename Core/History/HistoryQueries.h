#pragma once
// What the history's charts and summaries are made of: the minute field a chart shows, one bar
// of a chart over a period and the figures that sum a period up.
#include <QDateTime>
#include <QMetaType>
#include <QString>
#include <optional>

enum class HistorySeries { cpu, memory, gpu };

namespace HistorySeriesName {
QString rawValue(HistorySeries s);
std::optional<HistorySeries> fromRaw(const QString& raw);
} // namespace HistorySeriesName

struct HistoryBucket {
    double start = 0; // seconds since 1970
    double end = 0;
    double avg = 0;
    double peak = 0;
    double peakAt = 0;
    int samples = 0;
    std::optional<QString> topApp;
    double pressure = 0;
    double minutesAbove = 0;

    QDateTime startDate() const;
    QDateTime endDate() const;
    QDateTime peakDate() const;
    bool operator==(const HistoryBucket&) const = default;
};

struct HistorySummary {
    double average = 0;
    double peak = 0;
    std::optional<HistoryBucket> busiestDay;
    std::optional<int> busiestHour;
    double fractionAbove = 0;
    std::optional<double> pressureFraction;
    int samples = 0;
    bool operator==(const HistorySummary&) const = default;
};

Q_DECLARE_METATYPE(HistoryBucket)
