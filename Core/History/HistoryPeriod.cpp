/*
 * Maps each history period to its label and its length in seconds, and words the page's figures.
 * The label doubles as the key: fromRaw() finds a period by comparing rawValue() over all(), so a
 * new period needs an entry in both switches and in the list.
 */
#include "Core/History/HistoryPeriod.h"

QString HistoryPeriods::rawValue(HistoryPeriod p) {
    switch (p) {
    case HistoryPeriod::hour:
        return QStringLiteral("1 hour");
    case HistoryPeriod::half:
        return QStringLiteral("12 hours");
    case HistoryPeriod::day:
        return QStringLiteral("24 hours");
    case HistoryPeriod::week:
        return QStringLiteral("7 days");
    case HistoryPeriod::month:
        return QStringLiteral("30 days");
    }
    return {};
}

// The match is exact, case and spacing included; "24 hours" gives day, "1 day" gives nullopt.
// Rewording a label makes text saved under the old one unreadable here.
std::optional<HistoryPeriod> HistoryPeriods::fromRaw(const QString& raw) {
    for (HistoryPeriod p : all())
        if (rawValue(p) == raw) return p;
    return std::nullopt;
}

const QList<HistoryPeriod>& HistoryPeriods::all() {
    static const QList<HistoryPeriod> list{HistoryPeriod::hour, HistoryPeriod::half, HistoryPeriod::day,
                                           HistoryPeriod::week, HistoryPeriod::month};
    return list;
}

double HistoryPeriods::span(HistoryPeriod p) {
    switch (p) {
    case HistoryPeriod::hour:
        return 3600;
    case HistoryPeriod::half:
        return 43200;
    case HistoryPeriod::day:
        return 86400;
    case HistoryPeriod::week:
        return 604800;
    case HistoryPeriod::month:
        return 2592000;
    }
    return 86400;
}

// The unit follows the size: 5400 gives "1.5 h", 600 gives "10 min", 42 gives "42 s".
QString HistoryPeriods::formatCPU(double s) {
    if (s >= 3600) return QString::asprintf("%.1f h", s / 3600);
    if (s >= 60) return QString::asprintf("%.0f min", s / 60);
    return QString::asprintf("%.0f s", s);
}

int HistoryPeriods::hottestLevel(double celsius) {
    return celsius >= 90 ? 2 : (celsius >= 75 ? 1 : 0);
}

QString HistoryPeriods::subtitle(qint64 retentionDays) {
    const QString kept = retentionDays == 1 ? QStringLiteral("kept for 1 day")
                                            : QStringLiteral("kept for %1 days").arg(retentionDays);
    return QStringLiteral("What happened while you weren't looking · %1 on this computer").arg(kept);
}
