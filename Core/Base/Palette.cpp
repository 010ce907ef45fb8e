/*
 * Holds the colours as plain doubles from 0 to 1 and turns them into hex text. Metric colours are
 * fixed, status colours follow the caller's dark flag, and the chart series reuses the metric
 * colours before three more.
 */
#include "Core/Base/Palette.h"

#include <cmath>

QString Rgb::hex() const {
    auto c = [](double v) {
        // Clamping first keeps each channel at two digits: 0.36 scales to 91.8, rounds to 92 and
        // prints as 5c.
        return QString::asprintf("%02x", int(std::lround(std::clamp(v, 0.0, 1.0) * 255)));
    };
    QString s = "#";
    // Alpha leads the digits, so 0.5 puts 80 before the red.
    if (a < 1) s += c(a);
    return s + c(r) + c(g) + c(b);
}

Rgb Palette::cpu() {
    return {0.36, 0.55, 1.0};
}
Rgb Palette::memory() {
    return {0.72, 0.42, 0.98};
}
Rgb Palette::network() {
    return {0.16, 0.78, 0.72};
}
Rgb Palette::upload() {
    return {1.0, 0.55, 0.26};
}
Rgb Palette::disk() {
    return {1.0, 0.74, 0.2};
}
Rgb Palette::battery() {
    return {0.3, 0.82, 0.4};
}
Rgb Palette::ssd() {
    return {0.95, 0.38, 0.5};
}
Rgb Palette::warn(bool dark) {
    return dark ? Rgb{1.0, 159 / 255.0, 10 / 255.0} : Rgb{1.0, 149 / 255.0, 0.0};
}
Rgb Palette::bad(bool dark) {
    return dark ? Rgb{1.0, 69 / 255.0, 58 / 255.0} : Rgb{1.0, 59 / 255.0, 48 / 255.0};
}
Rgb Palette::grey(bool dark) {
    return dark ? Rgb{152 / 255.0, 152 / 255.0, 157 / 255.0} : Rgb{142 / 255.0, 142 / 255.0, 147 / 255.0};
}
Rgb Palette::good(bool dark) {
    return dark ? Rgb{48 / 255.0, 209 / 255.0, 88 / 255.0} : Rgb{52 / 255.0, 199 / 255.0, 89 / 255.0};
}

const QList<Rgb>& Palette::series() {
    // Built on the first call, then shared by reference.
    static const QList<Rgb> list = {
        cpu(),  memory(),  network(),         upload(),          ssd(),
        disk(), battery(), {0.4, 0.75, 0.95}, {0.85, 0.55, 0.8}, {0.6, 0.6, 0.65}};
    return list;
}
