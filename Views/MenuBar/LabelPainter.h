#pragma once
// Draws a tray label's model with QPainter: the one painter behind the tray images and the
// settings preview. Sizes are in points; an image has `dpr` pixels per point.
#include "Core/MenuBar/LabelModel.h"

#include <QImage>
#include <QSizeF>

class QPainter;

namespace LabelPainter {
QSizeF size(const LabelModel& m);
void paint(QPainter& p, const LabelModel& m, const QPointF& origin);
// A transparent image of the label, `size(m)` points at `dpr`; 2 when the screen gives none.
QImage render(const LabelModel& m, qreal dpr);
} // namespace LabelPainter
