#pragma once
// The user's local time as the history needs it: day and hour keys, local hours and day starts
// of moments given as seconds since 1970. The zone's offset is remembered between its
// transitions, so a walk over a month of minutes asks the time-zone rules only a few times.
#include <QString>

class LocalTime {
public:
    // Seconds to add to a UTC moment to get the local wall clock at that moment.
    int offsetAt(double t);
    // "yyyy-MM-dd" and "yyyy-MM-dd HH" of the local day and hour holding t.
    QString dayKey(double t);
    QString hourKey(double t);
    // The local hour of day, 0 … 23.
    int hourOfDay(double t);
    // The start of the local hour holding t (a zone with a half-hour offset has its hours at :30
    // past the UTC hour).
    double hourStart(double t);
    // The first moment of the local day holding t, and of the local day `days` later.
    static double dayStart(double t);
    static double dayStartAfter(double t, int days);

private:
    // The last key made for a day or an hour, by its number since 1970 in local time.
    struct Key {
        qint64 period = 0;
        QString text;
    };
    QString periodKey(double t, qint64 length, const QString& format, Key& cached);

    double m_from = 1, m_until = 0; // the cached offset holds in [m_from, m_until)
    double m_askedAt = 0;           // when it was worked out, on the steady clock
    Key m_day, m_hour;
    int m_offset = 0;
};
