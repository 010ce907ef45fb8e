#pragma once
// The rules the temperature, fan, GPU and SSD pages draw by: levels and their colours, fan names
// and spin, the fan card's control arithmetic, the GPU temperatures and the SSD estimate. Plain
// functions of the readings, so the pages stay thin and the rules are tested here.
#include "Core/Fans/FanControl.h"

#include "Platform/Kernel/LinuxVolumes.h"
#include <QList>

#include <QString>
#include <optional>

struct Fan;
struct GPUInfo;
struct SensorSnapshot;
struct SSDInfo;

namespace HardwarePages {

enum class Tone { good, warn, bad, grey };

// Temperatures (°C, whatever unit is shown): bad from 90, warn from 75.
Tone tempTone(double celsius);
// "Cool" below 50, "Normal", "Warm" from 75, the hot sentence from 90.
QString tempStatus(double celsius);
// The status up to its first " —": what a gauge has room for.
QString gaugeCaption(double celsius);
// "%.0f°" of the value in the unit shown.
QString gaugeLabel(double celsius, bool fahrenheit);

// "GPU fan" for a graphics card's, "Left fan" / "Right fan" when the machine has exactly two of
// its own, else "Fan <id + 1>".
QString fanName(const Fan& fan, const QList<Fan>& fans);
// Seconds per turn of the fan icon; 0 stands it still.
double spinPeriod(double rpm);
// Where the speed sits between the limits, 0 … 1; 0 when the limits give no range.
double fanFraction(double rpm, double min, double max);
Tone fanTone(double fraction);
// Whether the fan gave its limits: without a maximum there is no range to place the speed in.
bool rangeKnown(double min, double max);
// "Range 1200–6000 RPM · 42% of its range"; "Range unknown" when the fan gives no limits.
QString fanRangeLine(double rpm, double min, double max);
// A reading as a whole number with its fraction dropped; a dash for one that is not finite.
QString whole(double value);

// "12.3 W", "12.60 V", "-1.20 A".
QString powerValue(double value, const QString& unit);
QString sensorsSubtitle(int sensors, int fans);

// A GPU's temperature and the label it is shown under, among the GPUs the monitor lists.
struct GPUTemperature {
    QString label;
    double value = 0;
    bool operator==(const GPUTemperature&) const = default;
};
std::optional<GPUTemperature> gpuTemperature(const GPUInfo& gpu, const QList<GPUInfo>& gpus,
                                             const SensorSnapshot& sensors);
QString gpuSentence(double utilization, bool loadKnown = true);
// The ring's label: the load as a percentage, a dash when the driver reports none.
QString gpuLoadLabel(const GPUInfo& gpu);
QString gpuSubtitle(const QList<GPUInfo>& gpus);

// SSD: the drive's tint, life left and the rough years-left line (none without wear or hours).
Tone ssdTint(const SSDInfo& drive);
double lifeLeft(int percentageUsed);
std::optional<QString> ssdEstimate(int percentageUsed, double powerOnHours);
Tone ssdTemperatureTone(int celsius);
Tone unsafeShutdownTone(double count);
Tone spareTone(int availableSpare, int spareThreshold);
Tone mediaErrorTone(double count);
// "None" for 0, else "0x" and the flags in lower-case hex.
QString criticalFlags(int flags);

// The fan card's arithmetic. A switch to "fixed" that has no speed yet starts mid-range.
FanSetting withMode(const FanSetting& s, const QString& mode, double fanMin, double fanMax);
double sliderTop(double fanMin, double fanMax);
double sliderValue(double rpm, double fanMin, double fanMax);
// A slider value as the held speed: the nearest whole number, halves away from zero.
FanSetting withSliderValue(const FanSetting& s, double value);
// The steppers keep the two thresholds at least 5 °C apart.
FanSetting withLow(const FanSetting& s, double value);
FanSetting withHigh(const FanSetting& s, double value);

// The SSD page's sentence when no drive gives its health: what is true for the bus the startup
// disk is on.
QString noHealthText(Platform::DiskBus bus);
} // namespace HardwarePages
