#pragma once
// Fan writes on a Linux machine: the mode key switches the chip's pwmN_enable (1 manual,
// 2 automatic), the target speed, held between the fan's minimum and maximum, becomes a pwmN
// duty in proportion to the maximum. The fan helper opens its hwmon SMC driver with it.
#include "Platform/SMC/SMCHwmonDriver.h"

namespace Platform {
// The duty 0…255 for a speed clamped to the fan's limits; -1 when the limits give no range.
int hwmonDutyFor(double rpm, double minRpm, double maxRpm);
// Applies one decoded fan write to the files of its chip. False when nothing was written.
bool applyHwmonFanWrite(const HwmonFanWrite& write);
} // namespace Platform
