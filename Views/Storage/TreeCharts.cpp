/*
 * Lays out, hit-tests and paints the three charts. Each relayout() has TreeChart build a flat list
 * of shapes; hit testing and both paint passes then read that list, so what lies under the pointer
 * matches what was drawn. paintShapes() fills the opaque layer, and paintHover() adds translucent
 * white over the shapes of one node. The treemap and icicle also keep a pointer to the tree,
 * because their labels read names and sizes while painting.
 */
#include "TreeCharts.h"

#include "Core/Base/FileName.h"
#include "Core/Base/Fmt.h"
#include "Core/Storage/StorageScanner.h"
#include "Core/Storage/StoragePage.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace {
const QColor kHoverWhite(255, 255, 255, 89);     // white at 0.35
const QColor kHoverWhiteSoft(255, 255, 255, 77); // white at 0.3

// Sizes are in points; the layer's images count 96 dots to the inch.
QFont labelFont(double points, QFont::Weight weight) {
    QFont f;
    // A point is 1/72 inch, so at 96 dots a size of 10.5 becomes 7.875 points, which is 10.5 dots
    // high.
    f.setPointSizeF(points * 0.75);
    f.setWeight(weight);
    return f;
}

// A name shortened in the middle, so its extension still shows, then `after` (a size) whole
// while there is room for it.
QString fitted(const QFontMetricsF& fm, const QString& name, const QString& after, double width) {
    // The size stays only if the name keeps at least four ellipsis widths. With an ellipsis of 10
    // and a size text of 40, a width of 100 leaves 60 and keeps it; a width of 70 leaves 30, so
    // the size is dropped and the name gets all 70.
    const double room = width - fm.horizontalAdvance(after);
    if (after.isEmpty() || room >= fm.horizontalAdvance(QStringLiteral("…")) * 4)
        return fm.elidedText(name, Qt::ElideMiddle, std::max(0.0, room)) + after;
    return fm.elidedText(name, Qt::ElideMiddle, width);
}

void label(QPainter& p, const QRectF& r, const QString& text, const QFont& font, const QColor& color,
           const QString& after = {}) {
    if (r.width() <= 0 || r.height() <= 0) return;
    // The font and pen stay changed on return, so callers set their own pen again before the next
    // shape.
    p.setFont(font);
    p.setPen(color);
    const QFontMetricsF fm(font);
    p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, fitted(fm, text, after, r.width()));
}

QString nameOf(const FileTree& tree, uint32_t i) {
    return FileName::display(FileName::fromBytes(tree.nameBytes(i)));
}

QString sizeAfter(const FileTree& tree, uint32_t i) {
    // The leading spaces are the separator, since fitted() joins this text directly to the name.
    return QStringLiteral("  ") + Fmt::bytes(double(tree.node(i).size), 1);
}

// A ring segment: the outer arc clockwise, the inner one back. Angles 0 at 12 o'clock.
QPainterPath arcPath(const QPointF& c, double inner, double outer, double start, double end) {
    constexpr double toDeg = 180.0 / std::numbers::pi;
    QPainterPath path;
    // Qt counts degrees counter-clockwise from 3 o'clock, hence the 90 and the negative sweep. A
    // segment from 0 to π/2 gets a0 = 90 and span = 90, so its outer arc runs from 90 down to 0.
    const double a0 = 90 - start * toDeg, span = (end - start) * toDeg;
    path.arcMoveTo(QRectF(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer), a0);
    path.arcTo(QRectF(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer), a0, -span);
    // arcTo() first draws a line from the current point, which makes one radial edge;
    // closeSubpath() makes the other.
    path.arcTo(QRectF(c.x() - inner, c.y() - inner, 2 * inner, 2 * inner), a0 - span, span);
    path.closeSubpath();
    return path;
}

// A thin gap between neighbours in place of an outline: the same look for a fraction of the cost.
constexpr double kGap = 0.4;
} // namespace

// Sunburst

void SunburstChart::setMaxDepth(int d) {
    if (d == m_maxDepth) return;
    m_maxDepth = d;
    // The new depth is stored and the layout marked stale before the signals go out, as ring()
    // computes from m_maxDepth.
    invalidate();
    emit maxDepthChanged();
    emit ringChanged();
}

void SunburstChart::geometryChange(const QRectF& g, const QRectF& old) {
    TreeChartItem::geometryChange(g, old);
    // ring() depends on the item's size, so bindings to it must be read again after a resize.
    emit ringChanged();
}

void SunburstChart::relayout(const FileTree& tree, uint32_t shown, const QSizeF& size) {
    m_centre = QPointF(size.width() / 2, size.height() / 2);
    m_ring = TreeChart::ringWidth(size, m_maxDepth);
    // Written as !(m_ring > 0) so that a NaN width also gives no arcs.
    m_arcs = shown == FileTree::kNone || !(m_ring > 0) ? std::vector<TreeChart::Arc>{}
                                                       : TreeChart::sunburst(tree, shown, m_maxDepth);
}

std::optional<uint32_t> SunburstChart::hit(const QPointF& p) const {
    return TreeChart::hitArc(p, m_centre, m_ring, m_arcs);
}

void SunburstChart::clickAt(double x, double y) {
    // m_centre and m_ring date from the last relayout, so the layout must be current before the
    // distance is measured.
    ensureLayout();
    // With the centre at (100, 100) and a ring of 40, a click at (120, 130) is about 36 away and
    // counts as the centre. Such a click ends here even at the root, where there is no parent to
    // go to.
    if (std::hypot(x - m_centre.x(), y - m_centre.y()) < m_ring) {
        const FileNode up = shown().parent();
        if (up.isValid() && scanner()) scanner()->setFocus(up);
        return;
    }
    TreeChartItem::clickAt(x, y);
}

QString SunburstChart::centreName(const FileNode& n) const {
    if (!n.isValid()) return {};
    // A node without a parent is named by a path, which is cut to its last component.
    return FileName::display(n.parent().isValid() ? n.name() : StoragePage::lastComponent(n.name()));
}

static QPainterPath sunburstShape(const TreeChart::Arc& a, const QPointF& c, double r) {
    // The outer edge stops 1.5 short of the next ring: with r = 40, depth 1 spans 40 to 78.5 and
    // depth 2 starts at 80.
    const double outer = (a.depth + 1) * r - 1.5, inner = a.depth * r;
    // The trim on each side is at most a quarter of the span, so at least half of a very thin
    // segment remains.
    const double span = a.end - a.start;
    // Half the gap on each side, measured at the outer edge, while the segment stays visible.
    const double g = std::min(kGap / outer, span / 4);
    return arcPath(c, inner, outer, a.start + g, a.end - g);
}

void SunburstChart::paintShapes(QPainter& p) const {
    p.setPen(Qt::NoPen);
    for (const TreeChart::Arc& a : m_arcs) {
        p.setBrush(resolve(a.color));
        p.drawPath(sunburstShape(a, m_centre, m_ring));
    }
}

void SunburstChart::paintHover(QPainter& p, uint32_t node) const {
    p.setPen(Qt::NoPen);
    p.setBrush(kHoverWhite);
    // Uses the same sunburstShape() as the layer, so the highlight covers the segment exactly; a
    // node without an arc paints nothing.
    for (const TreeChart::Arc& a : m_arcs)
        if (a.node == node) p.drawPath(sunburstShape(a, m_centre, m_ring));
}

// Treemap

void TreemapChart::relayout(const FileTree& tree, uint32_t shown, const QSizeF& size) {
    // Only borrowed: the tree must outlive this layout, because paintShapes() reads names and
    // sizes from it.
    m_tree = &tree;
    m_tiles =
        shown == FileTree::kNone ? std::vector<TreeChart::Tile>{} : TreeChart::treemap(tree, shown, size);
    if (shown == FileTree::kNone) m_tree = nullptr;
}

std::optional<uint32_t> TreemapChart::hit(const QPointF& p) const {
    const auto i = TreeChart::hitTile(p, m_tiles);
    return i ? std::optional(m_tiles[*i].node) : std::nullopt;
}

std::optional<uint32_t> TreemapChart::zoomHit(const QPointF& p) const {
    // The extra argument is the only difference from hit(), so a double click can resolve to
    // another tile than a single click.
    const auto i = TreeChart::hitTile(p, m_tiles, true);
    return i ? std::optional(m_tiles[*i].node) : std::nullopt;
}

void TreemapChart::paintShapes(QPainter& p) const {
    if (!m_tree) return;
    const QFont top = labelFont(10.5, QFont::DemiBold), nested = labelFont(9.5, QFont::Medium);
    const QPen outline(QColor(0, 0, 0, 89), 1);
    const QColor nestedText(255, 255, 255, 230);
    // Tiles are painted in list order, so where two overlap the later one covers the earlier.
    for (const TreeChart::Tile& t : m_tiles) {
        // Taking 1 off each side leaves a gap of 2 between touching tiles; a tile no wider or
        // higher than 2 has nothing left and is skipped.
        const QRectF shape = t.rect.adjusted(1, 1, -1, -1);
        if (shape.width() <= 0 || shape.height() <= 0) continue;
        const double radius = t.depth == 0 ? 5 : 3;
        p.setBrush(resolve(t.color));
        // Set for each tile, since label() leaves the text colour as the pen.
        p.setPen(t.depth == 1 ? outline : QPen(Qt::NoPen));
        p.drawRoundedRect(shape, radius, radius);
        if (!TreeChart::hasLabel(t)) continue;
        if (t.depth == 0) {
            label(p, QRectF(t.rect.x() + 5, t.rect.y() + 3, t.rect.width() - 10, 14), nameOf(*m_tree, t.node),
                  top, Qt::white, sizeAfter(*m_tree, t.node));
        } else {
            // Two lines share at most 26 in height: a tile 40 high gets two of 13, one 20 high
            // gets two of 8.
            const QRectF box(t.rect.x() + 4, t.rect.y() + 3, t.rect.width() - 8,
                             std::min(t.rect.height() - 4, 26.0));
            label(p, QRectF(box.x(), box.y(), box.width(), box.height() / 2), nameOf(*m_tree, t.node), nested,
                  nestedText);
            label(p, QRectF(box.x(), box.y() + box.height() / 2, box.width(), box.height() / 2),
                  Fmt::bytes(double(m_tree->node(t.node).size), 1), nested, nestedText);
        }
    }
}

void TreemapChart::paintHover(QPainter& p, uint32_t node) const {
    p.setPen(Qt::NoPen);
    p.setBrush(kHoverWhiteSoft);
    for (const TreeChart::Tile& t : m_tiles)
        if (t.node == node) {
            // Inset and radius must match paintShapes(), or the highlight would not line up with
            // the tile.
            const double radius = t.depth == 0 ? 5 : 3;
            p.drawRoundedRect(t.rect.adjusted(1, 1, -1, -1), radius, radius);
        }
}

// Icicle

void IcicleChart::setDepthCount(int d) {
    if (d == m_depthCount) return;
    m_depthCount = d;
    invalidate();
    emit depthCountChanged();
}

void IcicleChart::relayout(const FileTree& tree, uint32_t shown, const QSizeF& size) {
    // Set first, because the next line uses it to choose between a layout and an empty list.
    m_tree = shown == FileTree::kNone ? nullptr : &tree;
    m_cells = m_tree ? TreeChart::icicle(tree, shown, size, m_depthCount) : std::vector<TreeChart::Cell>{};
}

std::optional<uint32_t> IcicleChart::hit(const QPointF& p) const {
    const auto i = TreeChart::hitCell(p, m_cells);
    return i ? std::optional(m_cells[*i].node) : std::nullopt;
}

void IcicleChart::paintShapes(QPainter& p) const {
    if (!m_tree) return;
    const QFont font = labelFont(10.5, QFont::Medium);
    p.setPen(Qt::NoPen);
    for (const TreeChart::Cell& c : m_cells) {
        // Leaves 2 between neighbouring columns but only 1 between stacked cells.
        const QRectF shape = c.rect.adjusted(1, 0.5, -1, -0.5);
        // Clears the pen label() left from the previous cell, which would otherwise outline this
        // one.
        p.setPen(Qt::NoPen);
        p.setBrush(resolve(c.color));
        p.drawRoundedRect(shape, 3, 3);
        // The text box is 14 high and centred: a cell from y 40 to 60 has its label from 43 to 57.
        if (TreeChart::hasLabel(c))
            label(p, QRectF(shape.x() + 5, shape.center().y() - 7, shape.width() - 10, 14),
                  nameOf(*m_tree, c.node), font, Qt::white, sizeAfter(*m_tree, c.node));
    }
}

void IcicleChart::paintHover(QPainter& p, uint32_t node) const {
    p.setPen(Qt::NoPen);
    p.setBrush(kHoverWhiteSoft);
    // The same inset and radius as in paintShapes(), to cover the cell exactly.
    for (const TreeChart::Cell& c : m_cells)
        if (c.node == node) p.drawRoundedRect(c.rect.adjusted(1, 0.5, -1, -0.5), 3, 3);
}
