#pragma once
// The small texts and colour rules the tray labels and popovers share.
#include "Core/Base/Palette.h"

#include <QList>
#include <QString>
#include <optional>

struct BatteryInfo;
struct GPUInfo;
struct MemorySample;

namespace MenuBarText {
// "Normal", "Warning", "Critical" by the kernel's level, "Unknown" when it was not read.
QString pressureWord(const MemorySample& m);
// The compact rate of the tray ("1.2M", or "9.6Mb" in bits).
QString compactRate(double bytesPerSecond);
// Hours and minutes as "2:15".
QString clock(int minutes);
// A fan's speed as a whole number truncated toward zero; "—" when it is not a finite number
// that fits a whole number.
QString wholeRpm(double rpm);
// The highest utilisation among the GPUs; none without a GPU.
std::optional<double> busiestGpu(const QList<GPUInfo>& gpus);
// Full charge capacity over design capacity, capped at 1; 0 without a design capacity.
double health(const BatteryInfo& b);
// The warning colour of a level: bad from 0.9, warn from 0.7, good below.
Rgb levelColour(double level, bool dark);
// The value colour: the level's colour when colourful and a level exists, else the tint.
Rgb valueColour(std::optional<double> level, bool colorful, const Rgb& tint);
} // namespace MenuBarText
