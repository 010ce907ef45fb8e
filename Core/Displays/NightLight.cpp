/*
 * Turns a strength into a temperature and back, a temperature into channel factors, and a factor
 * into a gamma ramp.
 */
#include "Core/Displays/NightLight.h"

#include <algorithm>
#include <cmath>

namespace NightLight {
double kelvinForStrength(double strength) {
    // Strength 0.5 gives 3200 K.
    return kMildestKelvin - std::clamp(strength, 0.0, 1.0) * (kMildestKelvin - kWarmestKelvin);
}

double strengthForKelvin(double kelvin) {
    return std::clamp((kMildestKelvin - kelvin) / (kMildestKelvin - kWarmestKelvin), 0.0, 1.0);
}

Channels blackbody(double kelvin) {
    const double t = std::clamp(kelvin, 1000.0, 6500.0) / 100.0;
    Channels c;
    c.red = 1;
    c.green = std::clamp(0.39008157876901960784 * std::log(t) - 0.63184144378862745098, 0.0, 1.0);
    c.blue = t <= 19 ? 0 : std::clamp(0.54320678911019607843 * std::log(t - 10) - 1.19625408914, 0.0, 1.0);
    // The fit ends just short of 1 at 6500 K, so white is set exactly.
    if (kelvin >= 6500) c = Channels{};
    return c;
}

QList<quint16> ramp(int size, double factor) {
    QList<quint16> out;
    out.reserve(size);
    // The divisor's floor of 1 covers a ramp of one entry.
    for (int i = 0; i < size; ++i)
        out.append(quint16(std::lround(65535.0 * i / std::max(1, size - 1) * std::clamp(factor, 0.0, 1.0))));
    return out;
}
} // namespace NightLight
