#pragma once
// The nine readings that can stand in the tray, with how each is named, drawn, coloured, switched
// on and routed into the main window.
#include "Core/Base/Palette.h"
#include "Core/Navigation/Section.h"

#include <QList>
#include <QString>
#include <optional>

enum class MenuMetric { cpu, memory, gpu, cpuTemp, network, battery, disk, ssdTemp, fans };

namespace MenuMetrics {
// Declaration order: the order missing metrics are appended in and presets write their keys in.
const QList<MenuMetric>& allCases();
// Exact, case-sensitive raw value; none for any other text.
std::optional<MenuMetric> fromRawValue(const QString& raw);
QString rawValue(MenuMetric m);
QString title(MenuMetric m);
QString symbol(MenuMetric m);
QString abbreviation(MenuMetric m);
Rgb color(MenuMetric m, bool dark = false);
QString enableKey(MenuMetric m);
Section section(MenuMetric m);
} // namespace MenuMetrics
