#pragma once
// The combined tray item's label (one snapshot of the live readings and a few flags) and one
// per-metric item's label, each turned into a `LabelModel` by the settings read while drawing.
#include "Core/MenuBar/LabelModel.h"
#include "Core/MenuBar/MenuMetric.h"
#include "Core/MenuBar/MetricReading.h"
#include "Core/Monitor/BatteryReader.h"

#include <QList>
#include <optional>

class Settings;
class SystemMonitor;

struct MenuBarLabel {
    double cpu = 0;
    QList<double> cpuHistory;
    double memory = 0;
    double down = 0;
    double up = 0;
    BatteryInfo battery;
    std::optional<double> freeDisk;
    std::optional<double> diskUsed; // the startup volume's used share, for the square slot's bar
    std::optional<int> ssdTemp;
    std::optional<double> cpuTemp;
    std::optional<double> gpu;
    bool warning = false;
    bool awake = false;
    Rgb tint;
    bool colorful = false;

    // The live readings as the shell passes them; the flags and the tint are the caller's.
    static MenuBarLabel from(const SystemMonitor& m);
    // The readings with "menubar.colorful" and the given tint and flags.
    static MenuBarLabel from(const SystemMonitor& m, const Settings& d, const Rgb& tint, bool warning,
                             bool awake);
    LabelModel model(const Settings& d) const;
    // What can be read in a square tray slot `side` points wide, which a wide label would be
    // shrunk into, each style in its own form: the compact style one line per reading (a one-
    // letter tag and the value in one size); the stacked style the tag over the value of its one
    // reading, or one level bar per reading with its letter under it, the CPU's mini graph
    // while it is on; the warning or keep-awake mark beside the tag or above the bars, never in
    // the readings' room; the symbol alone when it shows no reading. The tooltip keeps the full
    // values.
    LabelModel squareModel(const Settings& d, double side) const;
    // The compact style's texts joined, whatever the style: what a tooltip says.
    QString summary(const Settings& d) const;
};

struct MetricMenuLabel {
    MenuMetric metric = MenuMetric::cpu;
    MetricReading reading;
    QString style;
    Rgb tint;
    bool colorful = false;

    // Style "menubar.itemStyle" ("iconValue" when absent) and "menubar.colorful" from `d`.
    static MetricMenuLabel from(MenuMetric metric, MetricReading reading, const Settings& d, const Rgb& tint);
    LabelModel model() const;
    // The same in a square slot `side` points wide, each style still told from the others: the
    // symbol over the value, the tag and the value in one size, the symbol over its level bar,
    // the last values' bars over the value, the small tag over the larger value.
    LabelModel squareModel(double side) const;
    // How full the "icon" style's bar is: the level, except the battery's, which is its charge.
    std::optional<double> barFill() const;
};

namespace MenuBarItems {
// The metrics that get an item of their own: in separate mode, `ordered()` restricted to the
// switched-on metrics this computer has; none in combined mode.
QList<MenuMetric> shown(const SystemMonitor& m, const Settings& d);
} // namespace MenuBarItems
