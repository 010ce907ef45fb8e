#pragma once
// The main popover's live metric rows and their texts, as plain values from the monitor and the
// hidden-row setting; the view only lays them out.
#include "Core/Base/Palette.h"
#include "Core/Navigation/Section.h"

#include <QDateTime>
#include <QList>
#include <QString>

class Settings;
class SystemMonitor;
struct BatteryInfo;
struct Fan;
struct SSDInfo;
struct VolumeInfo;

struct PopoverRow {
    // What the row draws on its second line.
    enum class Extra { none, cpuSparkline, memSparkline, netSparkline, diskBar, batteryBar, gpuSparkline };
    QString title;
    QString value;
    Rgb color;
    Section section;
    Extra extra = Extra::none;
    bool operator==(const PopoverRow&) const = default;
};

struct DiskBar {
    double used = 0;      // the "Used" segment, bytes
    double purgeable = 0; // the "Purgeable" segment, bytes
    Rgb usedColor;
    double total = 0;
    bool operator==(const DiskBar&) const = default;
};

namespace PopoverRows {
QList<PopoverRow> rows(const SystemMonitor& m, const Settings& s, bool dark = false,
                       const QDateTime& now = QDateTime::currentDateTime());
QString cpuValue(const SystemMonitor& m);
QString batterySummary(const BatteryInfo& b, const QDateTime& now = QDateTime::currentDateTime());
QString ssdValue(const SSDInfo& ssd);
QString fansValue(const QList<Fan>& fans);
DiskBar diskBar(const VolumeInfo& v, bool dark = false);
} // namespace PopoverRows
