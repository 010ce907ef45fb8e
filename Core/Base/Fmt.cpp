/*
 * Turns numbers and moments into the text the screens show. Most formatters clean or scale their
 * input, pick a unit by size and print with a fixed number of decimals. The unit switches go
 * through one settings lookup, and sizes take their unit from the same scale that charts use, so
 * an axis and a value beside it agree. The date functions take the current moment as an argument
 * and convert to local time before comparing days or printing. Axis ticks are computed in seconds
 * since the epoch, shifted to local time.
 */
#include "Core/Base/Fmt.h"

#include "Core/Base/Settings.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {
// A setting that is absent or not a string matches nothing, so the units fall back to Celsius,
// bytes and steps of 1000.
bool settingIs(const char* key, const char* value) {
    QVariant v = Settings::shared().object(QString::fromLatin1(key));
    return v.typeId() == QMetaType::QString && v.toString() == QLatin1String(value);
}

// NaN needs its own test because every comparison with it is false; infinity passes through.
double nonNegative(double v) {
    return (std::isnan(v) || v < 0) ? 0 : v;
}

// The integer part of a non-negative number in plain digits.
QString countOf(double v) {
    double t = std::floor(v);
    // Converting a double beyond the range of qint64 is undefined, so values from 9e18 up are
    // printed as doubles.
    if (t < 9.0e18) return QString::number(qint64(t));
    return QString::number(t, 'f', 0);
}

QString fixed(double v, int decimals, const QString& unit) {
    return QString::asprintf("%.*f %s", std::max(0, decimals), v, unit.toUtf8().constData());
}

QString localFormat(const QDateTime& d, const char* pattern) {
    return QLocale().toString(d.toLocalTime(), QString::fromLatin1(pattern));
}

bool sameLocalDay(const QDateTime& a, const QDateTime& b) {
    return a.toLocalTime().date() == b.toLocalTime().date();
}
} // namespace

bool Fmt::fahrenheit() {
    return settingIs(SettingKey::unitsTemperature, "F");
}
bool Fmt::networkBits() {
    return settingIs(SettingKey::unitsNetwork, "bits");
}
bool Fmt::binarySizes() {
    return settingIs(SettingKey::unitsStorage, "binary");
}

QString Fmt::bytes(double value, int decimals) {
    const double v = nonNegative(value);
    const ByteScale scale = byteScale(v);
    if (scale.divisor == 1) return countOf(v) + " B";
    const double q = v / scale.divisor;
    // From 100 up the decimals are dropped: with steps of 1000, 1500 reads "1.5 KB" and 150000
    // reads "150 KB".
    return fixed(q, q >= 100 ? 0 : decimals, scale.unit);
}

Fmt::ByteScale Fmt::byteScale(double largest) {
    static const char* units[] = {"KB", "MB", "GB", "TB", "PB"};
    const double base = binarySizes() ? 1024 : 1000;
    double v = nonNegative(largest);
    // The default scale, divisor 1 and "B", is what bytes() tests for to print a whole count.
    if (v < base) return {};
    double divisor = base;
    int i = 0;
    // For 2500000 in steps of 1000, 2500 is still at least 1000, so the divisor grows to 1000000
    // and the unit to MB, giving 2.5. The bound on i keeps the index inside the table; larger
    // values stay in PB.
    while (v / divisor >= base && i < 4) {
        divisor *= base;
        ++i;
    }
    return {divisor, QLatin1String(units[i])};
}

// Memory goes in steps of 1024 whatever the storage setting says, and gets decimals only from GB
// up.
QString Fmt::mem(double value) {
    double v = nonNegative(value);
    if (v < 1024) return countOf(v) + " B";
    double kb = v / 1024, mb = kb / 1024, gb = mb / 1024;
    if (kb < 1024) return fixed(kb, 0, "KB");
    if (mb < 1024) return fixed(mb, 0, "MB");
    if (gb < 1024) return fixed(gb, 2, "GB");
    return fixed(gb / 1024, 2, "TB");
}

QString Fmt::rate(double v) {
    // In byte mode the storage setting applies as well, since bytes() picks the unit.
    if (!networkBits()) return bytes(v, 1) + "/s";
    static const char* units[] = {"Kbps", "Mbps", "Gbps"};
    // 1250000 bytes per second are 10000000 bits, which two divisions by 1000 turn into "10.0
    // Mbps".
    double b = nonNegative(v * 8);
    if (b < 1000) return countOf(b) + " bps";
    double q = b / 1000;
    int i = 0;
    while (q >= 1000 && i < 2) {
        q /= 1000;
        ++i;
    }
    return fixed(q, q < 100 ? 1 : 0, units[i]);
}

namespace {
// Only byte counts below 1000 get a "B" here; in bit mode the caller adds the "b". 2500000 bytes
// per second read "2.5M", or "20Mb" as bits.
QString shortRateUnits(double x, bool bitMode) {
    x = nonNegative(x);
    if (x < 1000) return countOf(x) + (bitMode ? "" : "B");
    if (x < 1e6) return QString::asprintf("%.0fK", x / 1000);
    if (x < 1e7) return QString::asprintf("%.1fM", x / 1e6);
    if (x < 1e9) return QString::asprintf("%.0fM", x / 1e6);
    return QString::asprintf("%.1fG", x / 1e9);
}
} // namespace

QString Fmt::shortRate(double v) {
    if (networkBits()) return shortRateUnits(v * 8, true) + "b";
    return shortRateUnits(v, false);
}

QString Fmt::percent(double f, int decimals) {
    return QString::asprintf("%.*f%%", std::max(0, decimals), f * 100);
}

QString Fmt::percentDown(double f) {
    // The small addition makes up for binary rounding: 0.29 * 100 comes out just under 29 and
    // would otherwise floor to 28.
    double p = std::floor(f * 100 + 0.000000001);
    if (!std::isfinite(p)) return "0%";
    // Clamped before the cast, so that a huge fraction stays within qint64.
    p = std::clamp(p, -1e15, 1e15);
    return QString::number(qint64(p)) + "%";
}

QString Fmt::temp(double c, int decimals) {
    bool f = fahrenheit();
    double v = f ? c * 9 / 5 + 32 : c;
    return QString::asprintf("%.*f °%s", std::max(0, decimals), v, f ? "F" : "C");
}

QString Fmt::tempShort(double c) {
    double v = fahrenheit() ? c * 9 / 5 + 32 : c;
    return QString::asprintf("%.0f°", v);
}

QString Fmt::energy(double v, bool watts) {
    // A negative value means there is no reading to show, and gives a dash.
    if (v < 0) return QStringLiteral("—");
    if (!watts) return QString::asprintf("%.1f", v);
    if (v < 1) return QString::asprintf("%.0f mW", v * 1000);
    return QString::asprintf("%.1f W", v);
}

QString Fmt::number(double v) {
    if (!std::isfinite(v)) return "0";
    // Halves round to the even neighbour in the default rounding mode, so 2.5 gives 2; the digits
    // are grouped as the default locale does.
    QString s = QLocale().toString(std::nearbyint(v), 'f', 0);
    return s.isEmpty() ? countOf(std::fabs(v)) : s;
}

QString Fmt::noun(qint64 n, const QString& one, const QString& many) {
    if (n == 1) return one;
    return many.isEmpty() ? one + QLatin1Char('s') : many;
}

QString Fmt::count(qint64 n, const QString& one, const QString& many) {
    return QString::number(n) + QLatin1Char(' ') + noun(n, one, many);
}

QString Fmt::duration(int m) {
    // A negative count stands for a time not known yet. 135 minutes read "2h 15m".
    if (m < 0) return QStringLiteral("Calculating…");
    if (m < 60) return QString::number(m) + "m";
    return QString::number(m / 60) + "h " + QString::number(m % 60) + "m";
}

QString Fmt::hours(double h) {
    // One is said in the singular: "1 hour", not "1 hours".
    if (h < 48) return QString::asprintf(std::round(h) == 1 ? "%.0f hour" : "%.0f hours", h);
    double d = h / 24;
    if (d < 365) return QString::asprintf("%.0f days", d);
    return QString::asprintf("%.1f years", d / 365);
}

// Each unit is rounded down, so 5400 s read "1 h ago", and a month counts as 30 days. A date after
// `now` gives a negative age and reads "just now".
QString Fmt::ago(const QDateTime& date, const QDateTime& now) {
    double s = double(date.msecsTo(now)) / 1000.0;
    if (s < 60) return QStringLiteral("just now");
    if (s < 3600) return countOf(s / 60) + " min ago";
    if (s < 86400) return countOf(s / 3600) + " h ago";
    if (s < 2592000) return countOf(s / 86400) + " days ago";
    return countOf(s / 2592000) + " months ago";
}

QString Fmt::relativeDate(const QDateTime& date, const QDateTime& now) {
    double s = double(now.msecsTo(date)) / 1000.0; // positive: in the future
    if (std::fabs(s) < 60) return QStringLiteral("just now");
    struct Unit {
        double seconds;
        const char* one;
        const char* many;
    };
    // Largest unit first, because the loop takes the first one that fits: ten days match the week
    // before the day and read "1 week ago".
    static const Unit units[] = {{365 * 86400.0, "year", "years"}, {30 * 86400.0, "month", "months"},
                                 {7 * 86400.0, "week", "weeks"},   {86400, "day", "days"},
                                 {3600, "hour", "hours"},          {60, "minute", "minutes"}};
    double a = std::fabs(s);
    for (const Unit& u : units) {
        if (a >= u.seconds) {
            qint64 n = qint64(std::floor(a / u.seconds));
            QString phrase = QString::number(n) + " " + (n == 1 ? u.one : u.many);
            return s > 0 ? "in " + phrase : phrase + " ago";
        }
    }
    return QStringLiteral("just now");
}

QString Fmt::clock(const QDateTime& date, const QDateTime& now) {
    return sameLocalDay(date, now) ? localFormat(date, "HH:mm:ss") : localFormat(date, "d MMM HH:mm");
}

QString Fmt::clockFull(const QDateTime& date) {
    return localFormat(date, "d MMM yyyy HH:mm");
}

double Fmt::span(const QList<QDateTime>& dates) {
    if (dates.isEmpty()) return 0;
    // The dates may come in any order, so both ends are searched for.
    auto [lo, hi] = std::minmax_element(dates.begin(), dates.end());
    return double(lo->msecsTo(*hi)) / 1000.0;
}

QList<QDateTime> Fmt::axisTicks(const QDateTime& lower, const QDateTime& upper, int count) {
    QList<QDateTime> out;
    const double lo = double(lower.toMSecsSinceEpoch()) / 1000.0;
    const double hi = double(upper.toMSecsSinceEpoch()) / 1000.0;
    const double S = hi - lo;
    if (!(S > 0)) return out;
    static const double steps[] = {15,   30,   60,    120,   300,   600,   900,    1800,
                                   3600, 7200, 10800, 21600, 43200, 86400, 172800, 604800};
    double step = 604800;
    for (double st : steps) {
        // Takes the finest step that cuts the span into at most count + 1 parts: for an hour and a
        // count of 4, 600 s would make 6 parts, so 900 s is chosen. A span too long for the table
        // keeps the one-week step.
        if (S / st <= count + 1) {
            step = st;
            break;
        }
    }
    // Shifting by the UTC offset puts ticks on round local times, so daily ones fall on local
    // midnight rather than UTC's. The offset at the lower end serves the whole axis, even across a
    // clock change.
    const double offset = lower.toLocalTime().offsetFromUtc();
    // Ticks within 6% of either end are left out: on a one-hour axis, those in the first or last
    // 216 s.
    const double margin = 0.06 * S;
    for (double c = (std::floor((lo + offset) / step) + 1) * step - offset; c < hi - margin; c += step) {
        if (c > lo + margin) out << QDateTime::fromMSecsSinceEpoch(qint64(std::llround(c * 1000)));
    }
    return out;
}

QList<QDateTime> Fmt::axisTicks(const QList<QDateTime>& dates, int count) {
    if (dates.isEmpty()) return {};
    auto [lo, hi] = std::minmax_element(dates.begin(), dates.end());
    // A single moment, however often repeated, has no span to divide.
    if (!(*hi > *lo)) return {};
    return axisTicks(*lo, *hi, count);
}

QString Fmt::axisTime(const QDateTime& date, double span, const QDateTime& now) {
    // Beyond 36 hours every label has its date, and a tick at midnight shows the date alone.
    if (span > 129600) {
        QTime t = date.toLocalTime().time();
        return (t.hour() == 0 && t.minute() == 0) ? localFormat(date, "d MMM")
                                                  : localFormat(date, "d MMM HH:mm");
    }
    // Between 20 and 36 hours only ticks outside the day of `now` need their date. Seconds appear
    // only under three minutes.
    if (span > 72000 && !sameLocalDay(date, now)) return localFormat(date, "d MMM HH:mm");
    if (span < 180) return localFormat(date, "HH:mm:ss");
    return localFormat(date, "HH:mm");
}
