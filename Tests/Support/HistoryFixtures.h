#pragma once
// Clocks, zones and fixture files for the history store: a clock the test moves, the process's
// time zone switched for a scope, and a month of made-up minutes and app totals.
#include "Core/History/HistoryStore.h"
#include "Tests/Support/Fixtures.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>

class ScopedZone {
public:
    explicit ScopedZone(const char* zone) : m_old(qgetenv("TZ")) {
        qputenv("TZ", zone);
        tzset();
    }
    ~ScopedZone() {
        qputenv("TZ", m_old);
        tzset();
    }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

private:
    QByteArray m_old;
};

struct TestClock {
    std::shared_ptr<QDateTime> now = std::make_shared<QDateTime>();
    explicit TestClock(const QDateTime& start) { *now = start; }
    std::function<QDateTime()> fn() const {
        auto n = now;
        return [n] { return *n; };
    }
    void advance(double seconds) { *now = now->addMSecs(qint64(std::llround(seconds * 1000))); }
    double seconds() const { return double(now->toMSecsSinceEpoch()) / 1000.0; }
};

inline HistoryStore::Options historyOptions(const QString& dir, const TestClock& clock,
                                            qint64 retention = 30) {
    HistoryStore::Options o;
    o.dir = dir;
    o.now = clock.fn();
    o.retentionDays = [retention] { return retention; };
    o.cores = 8;
    return o;
}

// A local date and time in the current zone, as seconds since 1970.
inline double localSeconds(int y, int mo, int d, int h, int mi, int s = 0) {
    return double(QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime).toMSecsSinceEpoch()) / 1000.0;
}

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// `days` days of minutes up to `end`, in the shape a working day gives: busier afternoons,
// a quiet night, an evening on battery, and a few hours the application was not running.
inline QByteArray fixtureHistoryCSV(double end, int days) {
    QByteArray out;
    const int minutes = days * 1440;
    out.reserve(minutes * 64);
    for (int i = minutes; i > 0; --i) {
        HistoryStore::Point p;
        p.date = end - i * 60.0;
        const int minuteOfDay = int(std::fmod(p.date / 60.0, 1440.0));
        const double hour = minuteOfDay / 60.0;
        if (i % 1440 > 1300 && i % 1440 < 1420) continue; // two hours a day without the application
        const double day = 0.5 + 0.5 * std::sin(hour / 24.0 * 2 * M_PI - 1.8);
        const double wobble = 0.5 + 0.5 * std::sin(i / 7.0) * std::cos(i / 31.0);
        p.cpu = std::clamp(0.06 + 0.45 * day * wobble + ((i % 997) == 0 ? 0.5 : 0), 0.0, 1.0);
        p.memory = std::clamp(0.48 + 0.22 * day + 0.05 * std::sin(i / 90.0), 0.0, 1.0);
        p.down = 2e6 * day * wobble + 5e4;
        p.up = 3e5 * day * wobble + 1e4;
        p.read = 8e6 * wobble;
        p.write = 5e6 * day + 2e5;
        p.battery = hour >= 18 && hour < 22 ? 0.95 - (hour - 18) * 0.15 : -1;
        p.cpuTemp = 42 + 30 * day * wobble;
        p.gpu = 0.1 * day;
        p.pressure = p.memory > 0.72 ? 2 : 1;
        out += HistoryStore::csvLine(p);
    }
    return out;
}

// The minutes above as history.csv, and a few apps' processor time per day and hour; false when a
// file could not be written.
[[nodiscard]] inline bool writeFixtureHistory(const QString& dir, double end, int days) {
    if (!writeWholeFile(dir + "/history.csv", fixtureHistoryCSV(end, days))) return false;
    const char* apps[] = {"Firefox", "Code", "Terminal", "Music", "Mail"};
    const double share[] = {0.38, 0.27, 0.12, 0.08, 0.03};
    QJsonObject daily, hourly;
    for (int h = days * 24; h >= 0; --h) {
        const double t = end - h * 3600.0;
        const QDateTime local = QDateTime::fromMSecsSinceEpoch(qint64(t * 1000), Qt::LocalTime);
        const QString dayKey = local.toString("yyyy-MM-dd");
        const QString hourKey = local.toString("yyyy-MM-dd HH");
        QJsonObject day = daily.value(dayKey).toObject();
        QJsonObject hour;
        for (int a = 0; a < 5; ++a) {
            const double seconds = share[a] * 3600 * (0.4 + 0.6 * std::fabs(std::sin((h + a * 5) / 9.0)));
            hour.insert(apps[a], seconds);
            QJsonObject u = day.value(apps[a]).toObject();
            u["cpuSeconds"] = u.value("cpuSeconds").toDouble() + seconds;
            u["peakMemory"] = std::max(u.value("peakMemory").toDouble(), (5 - a) * 4.2e8 + h % 7 * 1e7);
            day.insert(apps[a], u);
        }
        daily.insert(dayKey, day);
        hourly.insert(hourKey, hour);
    }
    return writeWholeFile(dir + "/app-usage.json", QJsonDocument(daily).toJson(QJsonDocument::Compact)) &&
           writeWholeFile(dir + "/app-hours.json", QJsonDocument(hourly).toJson(QJsonDocument::Compact));
}
