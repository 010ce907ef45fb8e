#include "Core/Storage/NodeColor.h"

#include <algorithm>

Rgb NodeColor::color(int topIndex, int depth) {
    const QList<Rgb>& series = Palette::series();
    const int n = int(series.size());
    // A negative position still lands inside the palette.
    Rgb c = series[((topIndex % n) + n) % n];
    c.a = std::max(0.35, 1.0 - 0.16 * depth);
    return c;
}
