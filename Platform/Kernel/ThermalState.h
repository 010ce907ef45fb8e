#pragma once
// The system's thermal state as the health assessment reads it: how close the hottest sensor with
// a critical trip point (a thermal zone, or a hwmon temperature with temp*_crit) has come to it.
// Nothing to compare reads as nominal.
enum class ThermalState { nominal, fair, serious, critical };

namespace Platform {
// Reads <sysfs>/class/thermal and <sysfs>/class/hwmon.
ThermalState thermalState();
// One reading against its critical point: within 5 °C critical, 10 °C serious, 20 °C fair.
ThermalState thermalStateFor(double celsius, double criticalCelsius);
} // namespace Platform
