#pragma once
// The last seven days of battery readings, at most one a minute, kept in battery-history.json,
// and the charge curve, power curve and charging bands the battery page draws from them.
#include "Core/Base/ChartRecords.h"
#include "Core/Monitor/BatteryReader.h"

#include "Core/Base/JsonStore.h"

#include <QDateTime>
#include <QList>
#include <QString>

class BatteryHistoryStore {
public:
    struct Point {
        QDateTime date;
        double percent = 0; // fraction 0…1
        double watts = 0;   // negative while discharging
        bool charging = false;
        bool operator==(const Point&) const = default;
    };

    // The store of the data folder, which it creates when missing; loads the file.
    BatteryHistoryStore();
    explicit BatteryHistoryStore(const QString& path);

    void record(const BatteryInfo& b);
    void record(const BatteryInfo& b, const QDateTime& now);
    void save();
    void save(const QDateTime& now);

    QList<LineSample> chargeSamples(const QDateTime& since, int maximum) const;
    QList<LineSample> chargeSamples(const QDateTime& since, int maximum, const QDateTime& now) const;
    QList<LineSample> powerSamples(const QDateTime& since, int window) const;
    QList<ChartBand> chargingBands(const QDateTime& since) const;

    const QList<Point>& points() const { return m_points; }
    QString url() const { return m_file.path(); }
    QDateTime lastSave() const { return m_lastSave; }

private:
    void load();

    QList<Point> m_points;
    JsonStore::File m_file;
    QDateTime m_lastSave; // invalid: the distant past
};
