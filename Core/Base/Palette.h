#pragma once
// The named colours of the metrics and statuses, and the colours of multi-series charts.
// Plain sRGB values so that engines can hand them on without the GUI library.
#include <QList>
#include <QString>

struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Rgb&) const = default;
    QString hex() const; // "#rrggbb", or "#aarrggbb" when not opaque
};

namespace Palette {
Rgb cpu();
Rgb memory();
Rgb network();
Rgb upload();
Rgb disk();
Rgb battery();
Rgb ssd();
// The system's status colours differ between the light and the dark appearance.
Rgb warn(bool dark = false);
Rgb bad(bool dark = false);
Rgb good(bool dark = false);
// The system's plain grey, for what has no colour of its own (the fans).
Rgb grey(bool dark = false);
const QList<Rgb>& series();
} // namespace Palette
