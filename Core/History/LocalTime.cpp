#include "Core/History/LocalTime.h"

#include "Core/Base/SteadyClock.h"

#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <cmath>

namespace {
// Moments come from stored files and settings (a retention of a billion days); past about
// 300,000 years either side of 1970 they stand at that end, where every conversion is defined.
double bounded(double t) {
    constexpr double kLimit = 1e13;
    return std::isnan(t) ? 0 : std::clamp(t, -kLimit, kLimit);
}
QDateTime localAt(double t) {
    return QDateTime::fromMSecsSinceEpoch(qint64(std::floor(bounded(t) * 1000.0)), Qt::LocalTime);
}
// Whole seconds since 1970 without leaving the floor for negative values.
qint64 floorSeconds(double t) {
    return qint64(std::floor(bounded(t)));
}
qint64 floorMod(qint64 a, qint64 b) {
    const qint64 m = a % b;
    return m < 0 ? m + b : m;
}
qint64 floorDiv(qint64 a, qint64 b) {
    return (a - floorMod(a, b)) / b;
}
} // namespace

int LocalTime::offsetAt(double t) {
    // A zone the user switches to while the app runs counts within a minute.
    constexpr double kRecheckSeconds = 60;
    const double asked = SteadyClock::seconds();
    if (t >= m_from && t < m_until && asked - m_askedAt < kRecheckSeconds) return m_offset;
    m_askedAt = asked;
    const QDateTime local = localAt(t);
    m_offset = local.offsetFromUtc();
    // Until the zone's next change, and back to its previous one; without rules, one hour either
    // side, which still avoids asking again for every minute.
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const QDateTime utc = local.toUTC();
    m_from = t - 3600;
    m_until = t + 3600;
    if (zone.hasTransitions()) {
        const QTimeZone::OffsetData next = zone.nextTransition(utc);
        const QTimeZone::OffsetData prev = zone.previousTransition(utc.addMSecs(1));
        if (next.atUtc.isValid())
            m_until = double(next.atUtc.toMSecsSinceEpoch()) / 1000.0;
        else
            m_until = t + 86400.0 * 366;
        if (prev.atUtc.isValid()) m_from = double(prev.atUtc.toMSecsSinceEpoch()) / 1000.0;
        // The rules and the C library's clock may disagree about the offset now; then the cache
        // would hold a wrong value across the window, so fall back to the short one.
        if (!(t >= m_from && t < m_until) || (next.atUtc.isValid() && zone.offsetFromUtc(utc) != m_offset)) {
            m_from = t - 900;
            m_until = t + 900;
        }
    }
    return m_offset;
}

QString LocalTime::periodKey(double t, qint64 length, const QString& format, Key& cached) {
    // The local reading as a universal one moved by the offset: formatting it asks no zone rules,
    // and a history that keys every tick by its day formats the key once a day.
    const qint64 period = floorDiv(floorSeconds(t) + offsetAt(t), length);
    if (!cached.text.isNull() && cached.period == period) return cached.text;
    cached.period = period;
    cached.text = QDateTime::fromSecsSinceEpoch(period * length, Qt::UTC).toString(format);
    return cached.text;
}

QString LocalTime::dayKey(double t) {
    return periodKey(t, 86400, QStringLiteral("yyyy-MM-dd"), m_day);
}

QString LocalTime::hourKey(double t) {
    return periodKey(t, 3600, QStringLiteral("yyyy-MM-dd HH"), m_hour);
}

int LocalTime::hourOfDay(double t) {
    return int(floorMod(floorSeconds(t) + offsetAt(t), 86400) / 3600);
}

double LocalTime::hourStart(double t) {
    const qint64 s = floorSeconds(t);
    return double(s - floorMod(s + offsetAt(t), 3600));
}

double LocalTime::dayStart(double t) {
    return double(localAt(t).date().startOfDay(Qt::LocalTime).toMSecsSinceEpoch()) / 1000.0;
}

double LocalTime::dayStartAfter(double t, int days) {
    return double(localAt(t).date().addDays(days).startOfDay(Qt::LocalTime).toMSecsSinceEpoch()) / 1000.0;
}
