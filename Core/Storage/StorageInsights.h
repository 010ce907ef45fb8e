#pragma once
// The storage screen's insights strip as plain functions: the free-space label's state and the
// rows of the "what changed" popover.
#include "Core/Storage/ScanGrowth.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>
#include <optional>

namespace StorageInsights {
struct FreeSpace {
    bool filling = false;
    std::optional<double> daysLeft; // while filling
    QString icon;
    bool warn = false; // orange, else the secondary colour
    QString text;
};
// From the log's trend (bytes a day) and its sentence for the free bytes.
FreeSpace freeSpace(std::optional<double> trendPerDay, double free, const QString& sentence);

struct GrowthRow {
    QString name;
    QString change; // "+1.2 GB" or "−350 MB" with the minus sign
    bool grew = false;
};
QList<GrowthRow> growthRows(const QList<ScanGrowth::Change>& changes);

// The locale's date with a short month name (8 Dec 2026, Dec 8, 2026), with the short time.
QString abbreviatedDate(const QDate& date, const QLocale& locale = QLocale());
QString abbreviatedDateTime(const QDateTime& date, const QLocale& locale = QLocale());

constexpr double kFillingPerDay = -50000000;
constexpr int kShownChanges = 12;
} // namespace StorageInsights
