#pragma once
// One battery health point a day (full-charge against design capacity, with the cycle count),
// at most 730, kept in battery-health.json for the battery page's wear chart.
#include "Core/Monitor/BatteryReader.h"

#include "Core/Base/JsonStore.h"

#include <QDateTime>
#include <QList>
#include <QString>

class BatteryHealthStore {
public:
    struct Point {
        QDateTime date; // the start of the local day
        double health = 0;
        int maxCapacity = 0;
        int designCapacity = 0;
        int cycles = 0;
        bool operator==(const Point& o) const {
            return date == o.date && health == o.health && maxCapacity == o.maxCapacity &&
                   designCapacity == o.designCapacity && cycles == o.cycles;
        }
    };

    // The store of the data folder, which it creates when missing; loads the file.
    BatteryHealthStore();
    explicit BatteryHealthStore(const QString& path);

    // Writes the file itself whenever the log changes.
    void record(const BatteryInfo& b);
    void record(const BatteryInfo& b, const QDateTime& now);

    const QList<Point>& points() const { return m_points; }
    QString url() const { return m_file.path(); }

private:
    void load();
    void write() const;

    QList<Point> m_points;
    JsonStore::File m_file;
};
