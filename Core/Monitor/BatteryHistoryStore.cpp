#include "Core/Monitor/BatteryHistoryStore.h"

#include "Core/Base/AppPaths.h"
#include "Core/Base/JsonStore.h"
#include "Core/Base/Palette.h"
#include "Platform/Kernel/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <cmath>

namespace {
constexpr qint64 kRetentionSeconds = 604800; // seven days
constexpr double kMinimumGap = 60;
constexpr double kSaveEvery = 300;

double unixSeconds(const QDateTime& t) {
    return double(t.toMSecsSinceEpoch()) / 1000.0;
}

QString noteFor(bool charging, double watts) {
    if (charging) return QStringLiteral("Charging");
    return watts < -0.5 ? QStringLiteral("On battery") : QStringLiteral("Plugged in");
}
} // namespace

BatteryHistoryStore::BatteryHistoryStore()
    : BatteryHistoryStore(AppPaths::dataFile("battery-history.json")) {}

BatteryHistoryStore::BatteryHistoryStore(const QString& path) : m_file(path) {
    Platform::makeFolders(QFileInfo(path).absolutePath()); // a failure shows only as failed saves
    load();
}

void BatteryHistoryStore::load() {
    const JsonStore::LoadResult r = m_file.load();
    if (!r.ok()) return; // missing, unreadable, or not JSON (already kept aside)
    QList<Point> points;
    bool whole = r.document.isArray();
    for (const QJsonValue& v : r.document.array()) {
        const QJsonObject o = v.toObject();
        if (!v.isObject() || !o.value("date").isDouble() || !o.value("percent").isDouble() ||
            !o.value("watts").isDouble() || !o.value("charging").isBool()) {
            whole = false;
            break;
        }
        points.append({JsonStore::fromReferenceSeconds(o.value("date").toDouble()),
                       o.value("percent").toDouble(), o.value("watts").toDouble(),
                       o.value("charging").toBool()});
    }
    if (!whole) {
        // A file of the wrong shape would be overwritten by the next save: keep it for the user.
        m_file.setAside();
        return;
    }
    m_points = points;
}

void BatteryHistoryStore::record(const BatteryInfo& b) {
    record(b, QDateTime::currentDateTimeUtc());
}

void BatteryHistoryStore::record(const BatteryInfo& b, const QDateTime& now) {
    if (!b.present) return;
    if (!m_points.isEmpty() && m_points.last().date.msecsTo(now) < qint64(kMinimumGap * 1000)) return;
    m_points.append({now, b.percent, b.batteryFlow(), b.isCharging});
    const QDateTime cutoff = now.addSecs(-kRetentionSeconds);
    qsizetype drop = 0;
    while (drop < m_points.size() && m_points[drop].date < cutoff)
        ++drop;
    if (drop) m_points.remove(0, drop);
    if (!m_lastSave.isValid() || m_lastSave.msecsTo(now) > qint64(kSaveEvery * 1000)) save(now);
}

void BatteryHistoryStore::save() {
    save(QDateTime::currentDateTimeUtc());
}

void BatteryHistoryStore::save(const QDateTime& now) {
    m_lastSave = now;
    QJsonArray arr;
    for (const Point& p : m_points)
        arr.append(QJsonObject{{"date", JsonStore::toReferenceSeconds(p.date)},
                               {"percent", p.percent},
                               {"watts", p.watts},
                               {"charging", p.charging}});
    m_file.write(QJsonDocument(arr)); // a failed write is tried again at the next save
}

QList<LineSample> BatteryHistoryStore::chargeSamples(const QDateTime& since, int maximum) const {
    return chargeSamples(since, maximum, QDateTime::currentDateTimeUtc());
}

QList<LineSample> BatteryHistoryStore::chargeSamples(const QDateTime& since, int maximum,
                                                     const QDateTime& now) const {
    QList<LineSample> out;
    const double span = double(since.msecsTo(now)) / 1000.0;
    const double bucket = std::max(maximum > 0 ? span / maximum : kMinimumGap, kMinimumGap);
    QList<const Point*> current;
    auto flush = [&] {
        if (current.isEmpty()) return;
        double t = 0, pct = 0;
        bool charging = false;
        for (const Point* p : current) {
            t += unixSeconds(p->date);
            pct += p->percent;
            charging = charging || p->charging;
        }
        const double n = double(current.size());
        LineSample s;
        s.date = QDateTime::fromMSecsSinceEpoch(qint64(std::llround(t / n * 1000.0)), Qt::UTC);
        s.value = pct / n * 100.0;
        s.note = noteFor(charging, current.last()->watts);
        out.append(s);
        current.clear();
    };
    for (const Point& p : m_points) {
        if (p.date < since) continue;
        // Buckets are aligned to multiples of their length since 1970, not to the range start.
        if (!current.isEmpty() && std::floor(unixSeconds(p.date) / bucket) !=
                                      std::floor(unixSeconds(current.first()->date) / bucket))
            flush();
        current.append(&p);
    }
    flush();
    return out;
}

QList<LineSample> BatteryHistoryStore::powerSamples(const QDateTime& since, int window) const {
    QList<const Point*> in;
    for (const Point& p : m_points)
        if (p.date >= since) in.append(&p);
    QList<LineSample> out;
    const int w = std::max(window, 1);
    for (qsizetype i = 0; i < in.size(); ++i) {
        double sum = 0;
        const qsizetype from = std::max<qsizetype>(0, i - w + 1);
        for (qsizetype j = from; j <= i; ++j)
            sum += std::fabs(in[j]->watts);
        LineSample s;
        s.date = in[i]->date;
        s.value = sum / double(i - from + 1);
        s.note = noteFor(in[i]->charging, in[i]->watts);
        out.append(s);
    }
    return out;
}

QList<ChartBand> BatteryHistoryStore::chargingBands(const QDateTime& since) const {
    QList<ChartBand> out;
    std::optional<QDateTime> start;
    auto band = [&](const QDateTime& from, const QDateTime& to) {
        ChartBand b;
        b.from = from;
        b.to = to;
        b.label = QStringLiteral("Charging");
        b.color = Palette::good();
        out.append(b);
    };
    for (const Point& p : m_points) {
        if (p.date < since) continue;
        if (p.charging) {
            if (!start) start = p.date;
        } else if (start) {
            if (start->msecsTo(p.date) > 120000) band(*start, p.date);
            start.reset();
        }
    }
    if (start && !m_points.isEmpty() && start->msecsTo(m_points.last().date) > 120000)
        band(*start, m_points.last().date);
    return out;
}
