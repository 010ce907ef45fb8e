/*
 * Keeps a history of battery levels, one series per device and battery label, and turns it into
 * chart samples. The constructor loads and prunes the stored series; new readings are then
 * appended, pruned and written out at intervals, with a dirty flag telling the quit handler
 * whether anything is unsaved. Series keys are the device id, a "|" and the label, a form that
 * writing and lookup must share. The low-level thresholds at the end live in the settings, not in
 * the log.
 */
#include "Core/Bluetooth/BluetoothBatteryLog.h"

#include "Core/Alerts/AlertEngine.h"
#include "Core/Base/AppPaths.h"
#include "Core/Base/Settings.h"

#include <QJsonArray>
#include <QJsonObject>
#include <cmath>

namespace {
BluetoothBatteryLog* g_shared = nullptr;
}

BluetoothBatteryLog& BluetoothBatteryLog::shared() {
    if (!g_shared) g_shared = new BluetoothBatteryLog(Options{});
    return *g_shared;
}

void BluetoothBatteryLog::saveAtQuit() {
    // Reads the pointer rather than calling shared(), so quitting never creates a log that nobody
    // used.
    if (g_shared && g_shared->m_dirty) g_shared->save();
}

BluetoothBatteryLog::BluetoothBatteryLog(Options options)
    : m_options(std::move(options)),
      m_file(m_options.path.isEmpty() ? AppPaths::dataFile("bluetooth-battery.json") : m_options.path) {
    // Has to be filled in before the prune that ends the constructor, which calls it.
    if (!m_options.now) m_options.now = [] { return QDateTime::currentDateTimeUtc(); };
    const JsonStore::LoadResult loaded = m_file.load();
    if (!loaded.ok()) return;
    if (!loaded.document.isObject()) {
        m_file.setAside();
        return;
    }
    // Entries are decoded into a local map, so a bad one halfway through leaves the log empty
    // rather than partly filled.
    QMap<QString, QList<Point>> decoded;
    const QJsonObject top = loaded.document.object();
    for (auto it = top.begin(); it != top.end(); ++it) {
        if (!it->isArray()) {
            m_file.setAside();
            return;
        }
        QList<Point> points;
        for (const QJsonValue& v : it->toArray()) {
            const QJsonObject o = v.toObject();
            const QJsonValue date = o.value("date"), level = o.value("level");
            // A level must be a whole number: 80.0 passes, while 80.5 sets the entire file aside.
            if (!v.isObject() || !date.isDouble() || !level.isDouble() ||
                level.toDouble() != std::floor(level.toDouble())) {
                m_file.setAside();
                return;
            }
            points.append({JsonStore::fromReferenceSeconds(date.toDouble()), level.toInt()});
        }
        decoded.insert(it.key(), points);
    }
    m_series = decoded;
    prune(m_options.now().addSecs(-retention));
}

void BluetoothBatteryLog::prune(const QDateTime& cutoff) {
    for (auto it = m_series.begin(); it != m_series.end();) {
        it->removeIf([&](const Point& p) { return p.date < cutoff; });
        // erase returns the next iterator, so the loop has no increment of its own. Dropping
        // emptied series also takes their labels out of labels().
        it = it->isEmpty() ? m_series.erase(it) : std::next(it);
    }
}

void BluetoothBatteryLog::record(const QList<BTDevice>& devices, const QDateTime& now) {
    bool added = false;
    for (const BTDevice& d : devices) {
        for (const BTBattery& b : d.batteries) {
            if (b.level <= 0) continue;
            // This creates a missing series, but an empty one skips the interval test and gets its
            // point at once, so none stays empty.
            QList<Point>& s = m_series[d.id() + "|" + b.label];
            // The gap is measured from the last point kept, not the last reading, so frequent
            // readings cannot postpone the next point for ever.
            if (!s.isEmpty() && s.last().date.secsTo(now) < minimumInterval) continue;
            s.append({now, b.level});
            added = true;
            m_dirty = true;
        }
    }
    if (!added) return;
    prune(now.addSecs(-retention));
    // The first addition is saved at once, later ones when over 300 seconds have passed. The last
    // save is stamped by m_options.now(), so the caller's `now` must follow the same clock.
    if (!m_lastSave.isValid() || m_lastSave.secsTo(now) > 300) save();
}

void BluetoothBatteryLog::save() {
    m_lastSave = m_options.now();
    m_dirty = false;
    QJsonObject top;
    for (auto it = m_series.begin(); it != m_series.end(); ++it) {
        QJsonArray points;
        for (const Point& p : *it)
            points.append(QJsonObject{{"date", JsonStore::toReferenceSeconds(p.date)}, {"level", p.level}});
        top.insert(it.key(), points);
    }
    m_file.write(QJsonDocument(top));
}

QList<LineSample> BluetoothBatteryLog::samples(const QString& device, const QString& label,
                                               const QDateTime& since, int maxPoints) const {
    // Works on a copy, so filtering by `since` leaves the log untouched; an unknown key gives an
    // empty list.
    QList<Point> points = m_series.value(device + "|" + label);
    points.removeIf([&](const Point& p) { return p.date < since; });
    const int most = std::max(1, maxPoints);
    QList<LineSample> out;
    if (points.size() <= most) {
        for (const Point& p : points)
            out.append(LineSample{p.date, double(p.level), std::nullopt});
        return out;
    }
    // Rounding up keeps the result within the limit: 250 points with a maximum of 100 give a step
    // of 3 and 84 samples, the last averaging a single point. Each sample carries the date of its
    // group's first point.
    const int step = (points.size() + most - 1) / most;
    for (int i = 0; i < points.size(); i += step) {
        const int end = std::min<int>(points.size(), i + step);
        double sum = 0;
        for (int k = i; k < end; ++k)
            sum += points[k].level;
        out.append(LineSample{points[i].date, sum / (end - i), std::nullopt});
    }
    return out;
}

QStringList BluetoothBatteryLog::labels(const QString& device) const {
    QStringList out;
    // The "|" belongs to the prefix, so a device whose id merely begins with this one is not
    // matched.
    const QString prefix = device + "|";
    for (auto it = m_series.begin(); it != m_series.end(); ++it)
        if (it.key().startsWith(prefix)) out.append(it.key().mid(prefix.size()));
    std::sort(out.begin(), out.end());
    return out;
}

namespace BluetoothThresholds {
const QList<int>& options() {
    static const QList<int> o = {0, 5, 10, 15, 20, 25, 30, 40, 50};
    return o;
}
QString key(const QString& device) {
    return SettingKey::btLow(device);
}
int level(const QString& device) {
    return int(Settings::shared().integer(key(device)));
}
// A level below 1 removes the key instead of storing it, so choosing 0 from options() clears the
// device's override.
void setOverride(const QString& device, int level) {
    if (level >= 1)
        Settings::shared().set(key(device), level);
    else
        Settings::shared().remove(key(device));
}
double generalLevel() {
    return AlertEngine::shared().generalBluetoothLevel();
}
} // namespace BluetoothThresholds
