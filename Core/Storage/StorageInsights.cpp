/*
 * Turns storage figures into values a view can show directly: a free-space state from a trend, a
 * capped list of changes, and shortened dates. The functions keep no state and depend only on
 * their arguments and the two constants in the header.
 */
#include "Core/Storage/StorageInsights.h"

#include "Core/Base/Fmt.h"

#include <QRegularExpression>
#include <cmath>

namespace StorageInsights {
FreeSpace freeSpace(std::optional<double> trend, double free, const QString& sentence) {
    FreeSpace f;
    f.filling = trend && *trend < kFillingPerDay;
    // The trend is negative here, so negating it gives positive days: 100 GB free at -2 GB a day
    // is 50 days.
    if (f.filling) f.daysLeft = free / -*trend;
    f.icon = f.filling ? "chart.line.downtrend.xyaxis" : "chart.line.flattrend.xyaxis";
    // daysLeft is set only while filling, so that test has to come first.
    f.warn = f.filling && *f.daysLeft < 30;
    f.text = sentence;
    return f;
}

QList<GrowthRow> growthRows(const QList<ScanGrowth::Change>& changes) {
    QList<GrowthRow> out;
    for (const ScanGrowth::Change& c : changes) {
        if (out.size() == kShownChanges) break;
        const bool grew = c.delta > 0;
        out << GrowthRow{c.name,
                         (grew ? QStringLiteral("+") : QStringLiteral("\u2212")) +
                             Fmt::bytes(std::abs(double(c.delta)), 1),
                         grew};
    }
    return out;
}

QString abbreviatedDate(const QDate& date, const QLocale& locale) {
    // The locale's long form without the weekday and with the month's short name.
    QString format = locale.dateFormat(QLocale::LongFormat);
    // Turns "dddd, d MMMM yyyy" into "d MMMM yyyy"; trimmed() below covers a weekday that stood
    // last.
    format.remove(QRegularExpression("d{4}[,.]?\\s*"));
    format.replace(QRegularExpression("M{4}"), "MMM");
    return locale.toString(date, format.trimmed());
}

QString abbreviatedDateTime(const QDateTime& date, const QLocale& locale) {
    return abbreviatedDate(date.date(), locale) + " " + locale.toString(date.time(), QLocale::ShortFormat);
}
} // namespace StorageInsights
