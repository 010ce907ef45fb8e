/*
 * Keeps a list of free-space samples and fits a straight line through the recent ones to forecast
 * when the disk fills. record() adds a sample to the list load() returns, then stores the result
 * in the cache and the file. trendPerDay() derives a slope from that list, and daysUntilFull() and
 * sentence() build on the slope. m_cache is read and replaced under m_lock, while the arithmetic
 * runs on copies of the list.
 */
#include "Core/Storage/FreeSpaceLog.h"

#include "Core/Base/AppPaths.h"
#include "Core/Base/Fmt.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cmath>

namespace {
constexpr double kHour = 3600;
constexpr double kKept = 5184000;    // 60 days
constexpr double kRecent = 1209600;  // 14 days
constexpr double kMinSpan = 172800;  // 2 days
constexpr double kSignificant = 5e7; // bytes a day
constexpr qsizetype kMinSamples = 12;

double secondsBetween(const QDateTime& from, const QDateTime& to) {
    return double(from.msecsTo(to)) / 1000.0;
}
} // namespace

FreeSpaceLog& FreeSpaceLog::shared() {
    // Allocated once and never deleted, so it stays usable while other statics are being destroyed
    // at exit.
    static FreeSpaceLog* log = new FreeSpaceLog(Options{});
    return *log;
}

FreeSpaceLog::FreeSpaceLog(Options options)
    : m_options(std::move(options)),
      m_file(m_options.file.isEmpty() ? AppPaths::dataFile("free-space.json") : m_options.file) {}

QDateTime FreeSpaceLog::now() const {
    return m_options.now ? m_options.now() : QDateTime::currentDateTimeUtc();
}

QList<FreeSpaceLog::Point> FreeSpaceLog::load() {
    QMutexLocker l(&m_lock);
    // The optional tells "not read yet" from "read, no samples", so an empty log doesn't cause the
    // file to be read again.
    if (!m_cache) {
        QList<Point> points;
        const JsonStore::LoadResult r = m_file.load();
        bool whole = r.ok() && r.document.isArray();
        for (const QJsonValue& v : r.document.array()) {
            const QJsonObject o = v.toObject();
            if (!v.isObject() || !o.value("date").isDouble() || !o.value("free").isDouble()) {
                whole = false;
                break;
            }
            points.append(
                {JsonStore::fromReferenceSeconds(o.value("date").toDouble()), o.value("free").toDouble()});
        }
        // A file of the wrong shape is kept aside rather than written over by the next sample.
        if (r.ok() && !whole) m_file.setAside();
        // One malformed entry discards the whole list, including the points read before it. A load
        // that failed gives an empty list too.
        m_cache = whole ? points : QList<Point>();
    }
    return *m_cache;
}

QList<FreeSpaceLog::Point> FreeSpaceLog::points() {
    return load();
}

void FreeSpaceLog::record(std::optional<double> free) {
    // Infinity would pass the test below but cannot be written as JSON.
    if (!free || !std::isfinite(*free) || !(*free > 0)) return;
    QList<Point> points = load();
    const QDateTime at = now();
    // A sample 59 minutes after the last is dropped, one exactly 60 minutes after is kept. A clock
    // set back gives a negative gap and is dropped as well, so samples are appended in date order.
    if (!points.isEmpty() && secondsBetween(points.last().date, at) < kHour) return;
    points.append({at, *free});
    const QDateTime oldest = at.addMSecs(-qint64(kKept * 1000));
    points.removeIf([&oldest](const Point& p) { return p.date < oldest; });
    {
        QMutexLocker l(&m_lock);
        m_cache = points;
    }
    QJsonArray arr;
    for (const Point& p : points)
        arr.append(QJsonObject{{"date", JsonStore::toReferenceSeconds(p.date)}, {"free", p.free}});
    m_file.write(QJsonDocument(arr)); // a failed write is carried by the next one
}

std::optional<double> FreeSpaceLog::trendPerDay() {
    const QList<Point> points = load();
    const QDateTime from = now().addMSecs(-qint64(kRecent * 1000));
    QList<Point> recent;
    for (const Point& p : points)
        if (p.date > from) recent.append(p);
    if (recent.size() < kMinSamples) return std::nullopt;
    const QDateTime first = recent.first().date;
    // The count alone isn't enough: twelve hourly samples span just 11 hours, too short for a
    // daily trend.
    if (!(secondsBetween(first, recent.last().date) > kMinSpan)) return std::nullopt;
    const double n = double(recent.size());
    double sx = 0, sy = 0;
    for (const Point& p : recent) {
        sx += secondsBetween(first, p.date) / 86400.0;
        sy += p.free;
    }
    // Least-squares slope in bytes per day. Free values 300, 200 and 100 on days 0, 1 and 2 have
    // means 1 and 200, so sxy is -200, sxx is 2 and the slope is -100.
    const double mx = sx / n, my = sy / n;
    double sxx = 0, sxy = 0;
    for (const Point& p : recent) {
        const double dx = secondsBetween(first, p.date) / 86400.0 - mx;
        sxx += dx * dx;
        sxy += dx * (p.free - my);
    }
    if (!(sxx > 0)) return std::nullopt;
    return sxy / sxx;
}

std::optional<double> FreeSpaceLog::daysUntilFull(double free) {
    const std::optional<double> t = trendPerDay();
    // Only a loss of more than 50 MB a day gives a forecast. With 10 GB free and a trend of -1 GB
    // a day the result is 10.
    if (!t || !(*t < -kSignificant)) return std::nullopt;
    return free / -*t;
}

QString FreeSpaceLog::sentence(double free) {
    const std::optional<double> t = trendPerDay();
    if (!t) return QStringLiteral("Rurodida needs a few days of history to forecast your free space.");
    if (const std::optional<double> d = daysUntilFull(free)) {
        QString when;
        // Handled apart because rounding would turn 0.4 into "0 days".
        if (*d < 1) {
            when = QStringLiteral("within a day");
        } else {
            const long long n = std::llround(*d);
            when = QStringLiteral("in about ") + Fmt::count(n, QStringLiteral("day"));
        }
        return QStringLiteral("Your disk is filling by about ") + Fmt::bytes(-*t, 1) +
               QStringLiteral(" a day \u2014 at this rate it's full ") + when + ".";
    }
    // Reached when there is a trend but no forecast, so what remains is growth or a change of at
    // most 50 MB a day either way.
    if (*t > kSignificant)
        return QStringLiteral("Free space has been growing lately \u2014 nothing to worry about.");
    return QStringLiteral("Free space has been steady over the last two weeks.");
}
