#pragma once
// Seven days of peripheral battery levels, one series per battery of each device, at most one
// point every ten minutes, kept in bluetooth-battery.json; and the per-device alert levels.
#include "Core/Base/ChartRecords.h"
#include "Core/Base/JsonStore.h"
#include "Core/Bluetooth/BTDevice.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <functional>

class BluetoothBatteryLog {
public:
    struct Point {
        QDateTime date;
        int level = 0;
        bool operator==(const Point&) const = default;
    };
    struct Options {
        QString path; // empty: AppPaths::dataFile("bluetooth-battery.json")
        std::function<QDateTime()> now;
    };
    static constexpr qint64 retention = 604800;
    static constexpr qint64 minimumInterval = 600;

    static BluetoothBatteryLog& shared();
    // Writes what the shared log holds beyond its last save; nothing when it was never used.
    static void saveAtQuit();
    explicit BluetoothBatteryLog(Options options);

    void record(const QList<BTDevice>& devices, const QDateTime& now);
    void save();
    QList<LineSample> samples(const QString& device, const QString& label, const QDateTime& since,
                              int maxPoints) const;
    QStringList labels(const QString& device) const;

    const QMap<QString, QList<Point>>& series() const { return m_series; }
    QString path() const { return m_file.path(); }
    QDateTime lastSave() const { return m_lastSave; }

private:
    void prune(const QDateTime& cutoff);
    Options m_options;
    JsonStore::File m_file;
    QMap<QString, QList<Point>> m_series;
    QDateTime m_lastSave;
    bool m_dirty = false;
};

namespace BluetoothThresholds {
// The levels offered on a device card; 0 stands for the general level.
const QList<int>& options();
QString key(const QString& device);
// The device's own level, 0 when it has none.
int level(const QString& device);
void setOverride(const QString& device, int level);
// The low-battery level of every device without its own: the alert engine's "btLow" threshold.
double generalLevel();
} // namespace BluetoothThresholds
