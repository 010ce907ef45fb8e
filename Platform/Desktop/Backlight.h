#pragma once
// The kernel's backlight under RURODIDA_SYSFS: the device a desktop would pick, its level, and a
// write either to the file or, where the file is not ours to write, through the login manager.
#include <QString>
#include <optional>

namespace Platform {
struct BacklightDevice {
    QString name; // the folder under class/backlight
    QString path;
    double actual = 0, max = 0;
};
// Firmware before platform before raw, then by name.
std::optional<BacklightDevice> preferredBacklight();
// The raw value for a level 0…1; never 0, which switches many panels off.
quint32 backlightRaw(double level, double max);
// True when the value went to the file or was sent to the login manager (which is not waited for).
bool setBacklight(const BacklightDevice& device, double level);
} // namespace Platform
