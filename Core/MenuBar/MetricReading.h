#pragma once
// One metric's tray reading at one moment: its short value, level, recent history with its
// scale and formatter, and the popover's detail rows; none when this computer lacks the metric.
#include "Core/MenuBar/MenuMetric.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>
#include <optional>

class SystemMonitor;

struct MetricReading {
    QString value;
    std::optional<double> level;
    QList<double> history;
    double historyMax = 1;
    std::function<QString(double)> unit;
    QList<QPair<QString, QString>> detail;

    static std::optional<MetricReading> of(MenuMetric metric, const SystemMonitor& m);
};
