#include "Core/Monitor/BatteryHealthStore.h"

#include "Core/Base/AppPaths.h"
#include "Core/Base/JsonStore.h"
#include "Platform/Kernel/SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <cmath>

namespace {
constexpr qsizetype kMaxPoints = 730;

// The file's integers as the standard decoder takes them: whole numbers only.
bool isInteger(const QJsonValue& v) {
    if (!v.isDouble()) return false;
    const double d = v.toDouble();
    return std::isfinite(d) && std::floor(d) == d && std::fabs(d) <= 2147483647.0;
}
} // namespace

BatteryHealthStore::BatteryHealthStore() : BatteryHealthStore(AppPaths::dataFile("battery-health.json")) {}

BatteryHealthStore::BatteryHealthStore(const QString& path) : m_file(path) {
    Platform::makeFolders(QFileInfo(path).absolutePath());
    load();
}

void BatteryHealthStore::load() {
    const JsonStore::LoadResult r = m_file.load();
    if (!r.ok()) return;
    QList<Point> points;
    bool whole = r.document.isArray();
    for (const QJsonValue& v : r.document.array()) {
        const QJsonObject o = v.toObject();
        if (!v.isObject() || !o.value("date").isDouble() || !o.value("health").isDouble() ||
            !isInteger(o.value("maxCapacity")) || !isInteger(o.value("designCapacity")) ||
            !isInteger(o.value("cycles"))) {
            whole = false;
            break;
        }
        points.append({JsonStore::fromReferenceSeconds(o.value("date").toDouble()),
                       o.value("health").toDouble(), o.value("maxCapacity").toInt(),
                       o.value("designCapacity").toInt(), o.value("cycles").toInt()});
    }
    if (!whole) {
        // The next change would write over it: keep the damaged file for the user instead.
        m_file.setAside();
        return;
    }
    m_points = points;
}

void BatteryHealthStore::record(const BatteryInfo& b) {
    // Asked every tick: without a battery, not even the local date is worked out.
    if (b.present) record(b, QDateTime::currentDateTime());
}

void BatteryHealthStore::record(const BatteryInfo& b, const QDateTime& now) {
    if (!b.present || b.designCapacity <= 0 || b.maxCapacity <= 0) return;
    const QDateTime day = now.toLocalTime().date().startOfDay();
    const Point point{day, std::min(double(b.maxCapacity) / double(b.designCapacity), 1.0), b.maxCapacity,
                      b.designCapacity, b.cycleCount};
    if (!m_points.isEmpty() && m_points.last().date.toLocalTime().date() == day.date()) {
        if (m_points.last() == point) return;
        m_points.last() = point;
    } else {
        m_points.append(point);
    }
    if (m_points.size() > kMaxPoints) m_points.remove(0, m_points.size() - kMaxPoints);
    write();
}

void BatteryHealthStore::write() const {
    QJsonArray arr;
    for (const Point& p : m_points)
        arr.append(QJsonObject{{"date", JsonStore::toReferenceSeconds(p.date)},
                               {"health", p.health},
                               {"maxCapacity", p.maxCapacity},
                               {"designCapacity", p.designCapacity},
                               {"cycles", p.cycles}});
    m_file.write(QJsonDocument(arr)); // a failed write is tried again at the next change
}
