#pragma once
// The display engine's and the displays screen's pure rules: mode order, the tile a size stands
// for, the refresh row, the banner's countdown, new origins for a main display and the diagram.
#include "Core/Displays/DisplayTypes.h"

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QStringList>

namespace DisplayRules {
// Drops repeated ids (the first stays), then widest first, HiDPI before the others at equal width,
// faster first; remaining ties keep the given order.
QList<DisplayMode> orderModes(const QList<DisplayMode>& system);
// The mode a size tile stands for: the rate in use where the size offers it, else its fastest.
std::optional<DisplayMode> bestMode(const QString& key, const QList<DisplayMode>& modes,
                                    const std::optional<DisplayMode>& current);
// The modes the picker lists: on a HiDPI display without "show all", the HiDPI ones and the one
// in use.
QList<DisplayMode> shownModes(const QList<DisplayMode>& modes, const std::optional<DisplayMode>& current,
                              bool hiDPIDisplay, bool showAll);
QStringList sizeKeys(const QList<DisplayMode>& shown);
// The refresh-rate row's modes: the current size and sharpness at every rate above 0.
QList<DisplayMode> refreshRates(const QList<DisplayMode>& modes, const std::optional<DisplayMode>& current);
bool sameRate(double a, double b);
// Whole seconds left until the deadline, rounded up and never negative.
int bannerSeconds(const QDateTime& deadline, const QDateTime& now);
// Every display's origin less the chosen one's, truncated toward zero.
QList<QPoint> makeMainOrigins(const QList<QRectF>& bounds, int chosen);

struct Diagram {
    double scale = 0, left = 0, top = 0;
    QRectF united;
    QRectF place(const QRectF& bounds) const; // a display's shape in the drawing
};
Diagram diagram(const QList<QRectF>& bounds, double width, double height);

double clampUnit(double v);
} // namespace DisplayRules
