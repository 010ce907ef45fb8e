/*
 * Stateless rules over lists of display modes and display rectangles; no result depends on an
 * earlier call. On the mode side, DisplayMode::id() decides which entries are duplicates and
 * sizeKey() groups the rates of one size. On the geometry side, diagram() works out a scale and
 * offsets once, and Diagram::place() then applies them to each display.
 */
#include "Core/Displays/DisplayRules.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace DisplayRules {
QList<DisplayMode> orderModes(const QList<DisplayMode>& system) {
    QList<DisplayMode> out;
    QSet<QString> seen;
    // Because id() rounds the rate, 59.94 Hz and 60 Hz at the same size and sharpness count as one
    // mode, and whichever the system listed first survives.
    for (const DisplayMode& m : system)
        if (!seen.contains(m.id())) {
            seen.insert(m.id());
            out.append(m);
        }
    std::stable_sort(out.begin(), out.end(), [](const DisplayMode& a, const DisplayMode& b) {
        if (a.width != b.width) return a.width > b.width;
        if (a.isHiDPI() != b.isHiDPI()) return a.isHiDPI();
        return a.refresh > b.refresh;
    });
    return out;
}

bool sameRate(double a, double b) {
    // The bound is strict: 59.94 matches 60, while 59.5 does not.
    return std::abs(a - b) < 0.5;
}

std::optional<DisplayMode> bestMode(const QString& key, const QList<DisplayMode>& modes,
                                    const std::optional<DisplayMode>& current) {
    std::optional<DisplayMode> fastest;
    for (const DisplayMode& m : modes) {
        if (m.sizeKey() != key) continue;
        // Only the rate of the mode in use matters here, not its size, so a rate carries over to
        // another size. With 60 Hz in use, a size offering 144 and 59.94 yields 59.94.
        if (current && sameRate(m.refresh, current->refresh)) return m;
        if (!fastest || m.refresh > fastest->refresh) fastest = m;
    }
    return fastest;
}

QList<DisplayMode> shownModes(const QList<DisplayMode>& modes, const std::optional<DisplayMode>& current,
                              bool hiDPIDisplay, bool showAll) {
    if (!hiDPIDisplay || showAll) return modes;
    QList<DisplayMode> out;
    for (const DisplayMode& m : modes)
        if (m.isHiDPI() || (current && m.id() == current->id())) out.append(m);
    return out;
}

QStringList sizeKeys(const QList<DisplayMode>& shown) {
    QStringList keys;
    for (const DisplayMode& m : shown)
        if (!keys.contains(m.sizeKey())) keys.append(m.sizeKey());
    return keys;
}

QList<DisplayMode> refreshRates(const QList<DisplayMode>& modes, const std::optional<DisplayMode>& current) {
    QList<DisplayMode> out;
    if (!current) return out;
    for (const DisplayMode& m : modes)
        if (m.width == current->width && m.height == current->height && m.isHiDPI() == current->isHiDPI() &&
            m.refresh > 0)
            out.append(m);
    return out;
}

int bannerSeconds(const QDateTime& deadline, const QDateTime& now) {
    // Rounding up keeps 0 for a deadline that is reached or past: 2100 ms left shows 3, and 1 ms
    // left shows 1.
    const double left = now.msecsTo(deadline) / 1000.0;
    return std::max(0, int(std::ceil(left)));
}

QList<QPoint> makeMainOrigins(const QList<QRectF>& bounds, int chosen) {
    QList<QPoint> out;
    if (chosen < 0 || chosen >= bounds.size()) return out;
    // The chosen display lands on 0,0 and those left of or above it go negative: with the chosen
    // one at x 1920, a display at x 0 moves to -1920.
    const QPointF o = bounds[chosen].topLeft();
    for (const QRectF& b : bounds)
        out.append(QPoint(int(std::trunc(b.x() - o.x())), int(std::trunc(b.y() - o.y()))));
    return out;
}

QRectF Diagram::place(const QRectF& b) const {
    // Taking 3 off each side length leaves a gap between displays whose edges touch.
    return QRectF(left + scale * (b.x() - united.x()), top + scale * (b.y() - united.y()),
                  b.width() * scale - 3, b.height() * scale - 3);
}

Diagram diagram(const QList<QRectF>& bounds, double width, double height) {
    Diagram d;
    for (const QRectF& b : bounds)
        d.united = d.united.isNull() ? b : d.united.united(b);
    // The smaller ratio fits both directions, and the floor of 1 avoids dividing by zero for an
    // empty list. A 3840x1080 union in 400x300 gives 0.09375, hence left 20.
    d.scale =
        std::min(width / std::max(1.0, d.united.width()), height / std::max(1.0, d.united.height())) * 0.9;
    d.left = (width - d.united.width() * d.scale) * 0.5;
    d.top = (height - d.united.height() * d.scale) * 0.5;
    return d;
}

double clampUnit(double v) {
    return std::clamp(v, 0.0, 1.0);
}
} // namespace DisplayRules
