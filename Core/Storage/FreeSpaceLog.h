#pragma once
// A slow log of the startup volume's free space (at most one sample an hour, 60 days, in
// free-space.json), its trend over the last two weeks and the forecast sentence built on it.
// Fed by the minute history after each minute it writes; safe to call from any thread.
#include "Core/Base/JsonStore.h"

#include <QDateTime>
#include <QList>
#include <QMutex>
#include <functional>
#include <optional>

class FreeSpaceLog {
public:
    struct Point {
        QDateTime date;
        double free = 0;
        bool operator==(const Point&) const = default;
    };
    struct Options {
        QString file; // the data folder's free-space.json when empty
        std::function<QDateTime()> now;
    };

    static FreeSpaceLog& shared();
    explicit FreeSpaceLog(Options options);

    // Free bytes for important use; absent when there is no startup volume.
    void record(std::optional<double> free);
    std::optional<double> trendPerDay();
    std::optional<double> daysUntilFull(double free);
    QString sentence(double free);

    QList<Point> points();
    QString file() const { return m_file.path(); }

private:
    QList<Point> load();
    QDateTime now() const;

    Options m_options;
    JsonStore::File m_file;
    QMutex m_lock;
    std::optional<QList<Point>> m_cache;
};
