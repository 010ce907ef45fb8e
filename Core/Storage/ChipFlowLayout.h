#pragma once
// Lays out chips like words in a paragraph: left to right at their own size, a new row when the
// next one would not fit; the same gap between chips and between rows.
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <optional>

namespace ChipFlowLayout {
struct Placed {
    int index = 0;
    QSizeF size;
};
using Row = QList<Placed>;
// Never empty: one empty row without chips. An infinite width puts everything on one row.
QList<Row> rows(const QList<QSizeF>& sizes, double width, double spacing);
// The size the chips take; without a width, the widest row's.
QSizeF sizeThatFits(const QList<QSizeF>& sizes, std::optional<double> width, double spacing);
// Each chip's top-left corner in a rectangle of the given width starting at `origin`.
QList<QPointF> place(const QList<QSizeF>& sizes, QPointF origin, double width, double spacing);
} // namespace ChipFlowLayout
