#pragma once
// The spans the History page offers (1 hour … 30 days) and how it writes its figures.
#include <QList>
#include <QString>
#include <optional>

enum class HistoryPeriod { hour, half, day, week, month };

namespace HistoryPeriods {
QString rawValue(HistoryPeriod p);
std::optional<HistoryPeriod> fromRaw(const QString& raw);
const QList<HistoryPeriod>& all();
double span(HistoryPeriod p);

// Processor seconds as hours, minutes or seconds.
QString formatCPU(double seconds);
// How hot the hottest minute was: 2 from 90 °C, 1 from 75 °C, else 0.
int hottestLevel(double celsius);
// The page's subtitle, with the retention the store keeps.
QString subtitle(qint64 retentionDays);
} // namespace HistoryPeriods
