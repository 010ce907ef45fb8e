/*
 * Words one keep-awake condition as a short phrase, judging “today” by the time passed in and not
 * by the clock.
 */
#include "Core/Toggles/KeepAwakeText.h"

QString keepAwakeConditionText(const KeepAwakeCondition& c, const QDateTime& now) {
    using Kind = KeepAwakeCondition::Kind;
    switch (c.kind) {
    case Kind::until: {
        const QDateTime at = c.date.toLocalTime();
        const QString time = at.toString(QStringLiteral("HH:mm"));
        // Both dates are local, so an end at 00:30 seen at 23:50 is shown with its day.
        if (at.date() == now.toLocalTime().date()) return QStringLiteral("Until ") + time;
        return QStringLiteral("Until %1, %2").arg(at.toString(QStringLiteral("ddd d MMM")), time);
    }
    case Kind::whileAppRuns:
        return QStringLiteral("While ") + c.name + QStringLiteral(" runs");
    case Kind::untilStopped:
        return QStringLiteral("Until you turn it off");
    case Kind::whileDownloading:
        return QStringLiteral("While downloading");
    }
    return {};
}
