#pragma once
// Night Shift on Linux: the desktop's own night light (GNOME's colour plugin, through gsettings)
// where its settings exist, else warm gamma ramps on the X server's CRTCs, else nothing.
#include <QList>
#include <QString>
#include <optional>

namespace NightLight {
// Strength 0…1 runs linearly from 4700 K (a touch warm) to 1700 K (deep amber).
constexpr double kWarmestKelvin = 1700, kMildestKelvin = 4700;
double kelvinForStrength(double strength);
double strengthForKelvin(double kelvin);
// A blackbody's colour at a temperature as channel factors 0…1 (Helland's fit; 6500 K is white).
struct Channels {
    double red = 1, green = 1, blue = 1;
};
Channels blackbody(double kelvin);
// A linear ramp per channel scaled by the factors.
QList<quint16> ramp(int size, double factor);
} // namespace NightLight
