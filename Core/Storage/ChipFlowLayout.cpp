/*
 * Breaks a list of chip sizes into rows, then measures or positions them. sizeThatFits and place
 * both go through rows(), so the measured height fits the positions as long as both get the same
 * width and spacing.
 */
#include "Core/Storage/ChipFlowLayout.h"

#include <algorithm>
#include <limits>

namespace ChipFlowLayout {
QList<Row> rows(const QList<QSizeF>& sizes, double width, double spacing) {
    QList<Row> out{Row{}};
    // Where the next chip would start, gap included. Three 40-wide chips in width 100 with spacing
    // 10: the second ends at 90 and fits, the third would end at 140 and starts a new row.
    double x = 0;
    for (int i = 0; i < sizes.size(); ++i) {
        // A chip that starts a row stays there, however wide.
        if (x > 0 && x + sizes[i].width() > width) {
            out.append(Row{});
            x = 0;
        }
        out.last().append({i, sizes[i]});
        x += sizes[i].width() + spacing;
    }
    return out;
}

namespace {
double rowHeight(const Row& r) {
    double h = 0;
    for (const Placed& p : r)
        h = std::max(h, p.size.height());
    return h;
}
} // namespace

QSizeF sizeThatFits(const QList<QSizeF>& sizes, std::optional<double> width, double spacing) {
    const QList<Row> rs = rows(sizes, width.value_or(std::numeric_limits<double>::infinity()), spacing);
    // Gaps lie between rows only; rows() gives at least one row, so this is not negative.
    double height = spacing * double(rs.size() - 1);
    double widest = 0;
    for (const Row& r : rs) {
        height += rowHeight(r);
        double w = r.isEmpty() ? 0 : spacing * double(r.size() - 1);
        for (const Placed& p : r)
            w += p.size.width();
        widest = std::max(widest, w);
    }
    return {width.value_or(widest), height};
}

QList<QPointF> place(const QList<QSizeF>& sizes, QPointF origin, double width, double spacing) {
    QList<QPointF> out(sizes.size());
    double y = origin.y();
    for (const Row& r : rows(sizes, width, spacing)) {
        double x = origin.x();
        for (const Placed& p : r) {
            // Stored by the chip's index, so the result keeps the order of sizes.
            out[p.index] = {x, y};
            x += p.size.width() + spacing;
        }
        y += rowHeight(r) + spacing;
    }
    return out;
}
} // namespace ChipFlowLayout
