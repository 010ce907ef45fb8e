/*
 * Turns a scan tree into chart shapes and finds the shape under a point. The sunburst and the
 * icicle recurse from the shown folder and split a parent's angle or height among its children by
 * size; the treemap lays out two levels with the squarified layout, and the folder bars need one.
 * Children are read through a largest-first view, which lets the recursive walks stop at the first
 * shape too small to draw. Nothing is kept between calls: the hit tests search the shapes the
 * caller hands back.
 */
#include "Core/Storage/TreeChartLayout.h"

#include "Core/Storage/FileCategory.h"
#include "Core/Storage/SizeTreeBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;

bool isSmall(const FileTree::Node& n) {
    return n.flags & FileTree::smallFiles;
}
bool isFolder(const FileTree::Node& n) {
    return n.flags & FileTree::directory;
}

// The hue of the first-level ancestor, paler by depth.
ChartColor nodeColor(const FileTree::Node& n, int top, int depth) {
    if (isSmall(n)) return {-1, 0.35};
    // Each level takes 0.16 off until the floor holds: depth 4 gives 0.36, depth 5 would give 0.20
    // and stays at 0.35.
    return {top, std::max(0.35, 1.0 - 0.16 * depth)};
}

// sumSq / min / max of a candidate row's areas.
double worst(double side2, double sum, double lo, double hi) {
    if (sum <= 0) return std::numeric_limits<double>::infinity();
    const double s2 = sum * sum;
    // The worse of the two extreme aspect ratios, that of the largest and that of the smallest
    // tile. With a side of 10 and a single area of 25 the terms are 4 and 0.25, so 4: the tile is
    // 2.5 by 10.
    return std::max(side2 * hi / s2, s2 / (side2 * lo));
}

// A folder's children largest first, equal sizes in the scanner's order. A removal lowers sizes
// without sorting again, so the order is checked (and a sorted copy made) rather than assumed.
struct Kids {
    // Points either into the tree's own child list or into `sorted` below. A copy of this object
    // would still point into the first one's vector, so it is used in place as a local.
    const uint32_t* ids = nullptr;
    uint32_t count = 0;
    std::vector<uint32_t> sorted;
    Kids(const FileTree& tree, uint32_t n) : ids(tree.children(n)), count(tree.node(n).childCount) {
        const auto larger = [&tree](uint32_t a, uint32_t b) { return tree.node(a).size > tree.node(b).size; };
        if (std::is_sorted(ids, ids + count, larger)) return;
        sorted.assign(ids, ids + count);
        std::stable_sort(sorted.begin(), sorted.end(), larger);
        ids = sorted.data();
    }
    uint32_t operator[](uint32_t i) const { return ids[i]; }
};

struct SunburstWalk {
    const FileTree& tree;
    int maxDepth;
    std::vector<TreeChart::Arc>& out;
    void visit(uint32_t n, int depth, double start, double span, int top) {
        if (depth > maxDepth) return;
        const FileTree::Node& node = tree.node(n);
        // Also keeps the division by the node's size below from meeting a zero.
        if (node.size <= 0 || node.childCount == 0) return;
        double a = start;
        const Kids kids(tree, n);
        for (uint32_t i = 0; i < node.childCount; ++i) {
            const FileTree::Node& child = tree.node(kids[i]);
            const double s = double(child.size) * span / double(node.size);
            // Returning instead of skipping is right because the order is largest first: no later
            // child can reach the limit either. The rest of the parent's span stays empty.
            if (s < TreeChart::kMinArc) return;
            // The first ring hands out the palette positions; deeper rings pass on their
            // ancestor's, so a whole branch shares one hue.
            const int t = depth == 1 ? int(i) : top;
            out.push_back({kids[i], depth, a, a + s, nodeColor(child, t, depth - 1)});
            if (isFolder(child)) visit(kids[i], depth + 1, a, s, t);
            a += s;
        }
    }
};

struct IcicleWalk {
    const FileTree& tree;
    int depthCount;
    double colW;
    std::vector<TreeChart::Cell>& out;
    void visit(uint32_t n, int depth, double y, double h, int top) {
        if (depth >= depthCount) return;
        const FileTree::Node& node = tree.node(n);
        if (node.size <= 0 || node.childCount == 0) return;
        double yy = y;
        const Kids kids(tree, n);
        for (uint32_t i = 0; i < node.childCount; ++i) {
            const FileTree::Node& child = tree.node(kids[i]);
            const double ch = double(child.size) / double(node.size) * h;
            // Less than one point high ends the column, as every later sibling is as small or
            // smaller. In a parent 600 high, a child with 1/4 of the bytes gets 150, one with
            // 1/1000 gets 0.6 and stops the loop.
            if (ch < 1) return;
            const int t = depth == 0 ? int(i) : top;
            out.push_back({kids[i], QRectF(depth * colW, yy, colW, ch), nodeColor(child, t, depth)});
            if (isFolder(child)) visit(kids[i], depth + 1, yy, ch, t);
            yy += ch;
        }
    }
};

// The children of at least one byte, largest first, at most `cap`.
std::vector<uint32_t> sizedKids(const FileTree& tree, uint32_t n, int cap) {
    std::vector<uint32_t> kids;
    const FileTree::Node& node = tree.node(n);
    const Kids c(tree, n);
    // Empty children are passed over without counting towards `cap`, since they would get a tile
    // without area.
    for (uint32_t i = 0; i < node.childCount && int(kids.size()) < cap; ++i)
        if (tree.node(c[i]).size >= 1) kids.push_back(c[i]);
    return kids;
}

std::vector<double> sizesOf(const FileTree& tree, const std::vector<uint32_t>& kids) {
    std::vector<double> v;
    v.reserve(kids.size());
    for (uint32_t k : kids)
        v.push_back(double(tree.node(k).size));
    return v;
}
} // namespace

// Fills the rectangle row by row along its shorter side, and a row grows while that doesn't worsen
// its worst aspect ratio. Values 4, 3, 1 in 4 x 2: the 4 alone has ratio 1, with the 3 it would be
// about 4.1, so it becomes a 2 x 2 tile; the 3 then gets 1.5 x 2 and the 1 gets 0.5 x 2.
std::vector<QRectF> Squarify::layout(const std::vector<double>& values, const QRectF& rect) {
    std::vector<QRectF> out(values.size(), QRectF(0, 0, 0, 0));
    if (values.empty()) return out;
    double total = 0;
    for (double v : values)
        total += v;
    // Written as negated comparisons so that a NaN total or side also ends here.
    if (!(total > 0) || !(rect.width() > 0) || !(rect.height() > 0)) return out;
    const double scale = rect.width() * rect.height() / total;
    double rx = rect.x(), ry = rect.y(), rw = rect.width(), rh = rect.height();
    size_t i = 0;
    while (i < values.size()) {
        const double w = rw, h = rh, side = std::min(w, h), side2 = side * side;
        double sum = values[i] * scale, lo = sum, hi = sum;
        size_t j = i + 1;
        while (j < values.size()) {
            const double a = values[j] * scale;
            const double now = worst(side2, sum, lo, hi);
            const double next = worst(side2, sum + a, std::min(lo, a), std::max(hi, a));
            // A tie lets the value join the row.
            if (now < next || std::isnan(now) || std::isnan(next)) break;
            sum += a;
            lo = std::min(lo, a);
            hi = std::max(hi, a);
            ++j;
        }
        // The row's areas together span the full shorter side, which fixes its thickness. A wide
        // rectangle gets a column at its left edge, a tall one a row at its top.
        const double t = sum / side;
        double offset = 0;
        for (size_t k = i; k < j; ++k) {
            const double len = values[k] * scale / sum * side;
            out[k] = w >= h ? QRectF(rx, ry + offset, t, len) : QRectF(rx + offset, ry, len, t);
            offset += len;
        }
        if (w >= h) {
            rx += t;
            rw = w - t;
        } else {
            ry += t;
            rh = h - t;
        }
        i = j;
    }
    return out;
}

namespace TreeChart {

std::vector<Arc> sunburst(const FileTree& tree, uint32_t shown, int maxDepth) {
    std::vector<Arc> arcs;
    if (shown == FileTree::kNone || shown >= tree.nodeCount()) return arcs;
    SunburstWalk{tree, maxDepth, arcs}.visit(shown, 1, 0, kTwoPi, 0);
    return arcs;
}

double ringWidth(const QSizeF& size, int maxDepth) {
    // The extra ring is the hole in the middle: a 300 x 300 view with 5 levels has rings 25 wide,
    // the first from 25 to 50.
    return std::min(size.width(), size.height()) / 2 / (maxDepth + 1);
}

std::optional<uint32_t> hitArc(const QPointF& p, const QPointF& c, double r, const std::vector<Arc>& arcs) {
    // Without area the ring number below would come from an infinity.
    if (!(r > 0) || !std::isfinite(r)) return std::nullopt;
    const double dist = std::hypot(p.x() - c.x(), p.y() - c.y()) / r;
    // Bounded before the conversion, because turning a double too large for an int into one is
    // undefined.
    if (!std::isfinite(dist) || dist > 1e6) return std::nullopt;
    // 0 is the hole in the middle, where no arc matches as depths start at 1.
    const int k = int(dist);
    // With y growing downwards atan2 runs clockwise from 3 o'clock; the quarter turn moves zero to
    // 12 o'clock, where the arcs start. Straight up gives -pi/2 and so 0; the upper left quadrant
    // comes out negative and is wrapped by a full turn.
    double alpha = std::atan2(p.y() - c.y(), p.x() - c.x()) + std::numbers::pi / 2;
    if (alpha < 0) alpha += kTwoPi;
    for (const Arc& a : arcs)
        if (a.depth == k && a.start <= alpha && alpha < a.end) return a.node;
    return std::nullopt;
}

std::vector<Tile> treemap(const FileTree& tree, uint32_t shown, const QSizeF& size) {
    std::vector<Tile> tiles;
    if (shown == FileTree::kNone || shown >= tree.nodeCount()) return tiles;
    if (!(size.width() > 0) || !(size.height() > 0)) return tiles;
    const std::vector<uint32_t> kids = sizedKids(tree, shown, kTopTiles);
    const std::vector<QRectF> rects =
        Squarify::layout(sizesOf(tree, kids), QRectF(0, 0, size.width(), size.height()));
    for (size_t i = 0; i < kids.size(); ++i) {
        const FileTree::Node& kid = tree.node(kids[i]);
        const QRectF& rect = rects[i];
        ChartColor color = isSmall(kid) ? ChartColor{-1, 0.35} : ChartColor{int(i), 1};
        if (isFolder(kid)) color.opacity *= 0.55;
        tiles.push_back({kids[i], rect, color, 0});
        if (!isFolder(kid) || !(rect.width() > 60) || !(rect.height() > 44)) continue;
        // Leaves an 18 point band at the top and 3 points at the other edges. The size check above
        // means at least 54 x 23 points remain.
        const QRectF inner(rect.x() + 3, rect.y() + 18, rect.width() - 6, rect.height() - 21);
        const std::vector<uint32_t> grand = sizedKids(tree, kids[i], kNestedTiles);
        const std::vector<QRectF> sub = Squarify::layout(sizesOf(tree, grand), inner);
        for (size_t g = 0; g < grand.size(); ++g) {
            if (!(sub[g].width() > 2) || !(sub[g].height() > 2)) continue;
            const ChartColor c =
                isSmall(tree.node(grand[g])) ? ChartColor{-1, 0.5} : ChartColor{int(i), 0.68};
            tiles.push_back({grand[g], sub[g], c, 1});
        }
    }
    return tiles;
}

std::optional<size_t> hitTile(const QPointF& p, const std::vector<Tile>& tiles, bool topOnly) {
    if (topOnly) {
        for (size_t i = 0; i < tiles.size(); ++i)
            if (tiles[i].depth == 0 && holds(tiles[i].rect, p)) return i;
        return std::nullopt;
    }
    // Nested tiles come after their parent, so going backwards meets them before the tile they
    // cover.
    for (size_t i = tiles.size(); i-- > 0;)
        if (holds(tiles[i].rect, p)) return i;
    return std::nullopt;
}

std::vector<Cell> icicle(const FileTree& tree, uint32_t shown, const QSizeF& size, int depthCount) {
    std::vector<Cell> cells;
    if (shown == FileTree::kNone || shown >= tree.nodeCount() || depthCount <= 0) return cells;
    if (!(size.width() > 0) || !(size.height() > 0)) return cells;
    IcicleWalk{tree, depthCount, size.width() / depthCount, cells}.visit(shown, 0, 0, size.height(), 0);
    return cells;
}

std::optional<size_t> hitCell(const QPointF& p, const std::vector<Cell>& cells) {
    for (size_t i = 0; i < cells.size(); ++i)
        if (holds(cells[i].rect, p)) return i;
    return std::nullopt;
}

std::vector<BarRow> folderBars(const FileTree& tree, uint32_t shown) {
    std::vector<BarRow> rows;
    if (shown == FileTree::kNone || shown >= tree.nodeCount()) return rows;
    const FileTree::Node& node = tree.node(shown);
    const Kids kids(tree, shown);
    const int count = std::min<int>(int(node.childCount), kBarRows);
    // The first child is the largest, so its bar has fraction 1. In a folder of 1000 bytes with
    // children of 500 and 250, the shares are 0.5 and 0.25, the fractions 1 and 0.5. The floor of
    // 1 keeps empty folders from dividing by zero.
    const double maxSize = count > 0 ? std::max<double>(1, double(tree.node(kids[0]).size)) : 1;
    const double whole = std::max<double>(1, double(node.size));
    rows.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const FileTree::Node& child = tree.node(kids[i]);
        QString symbol;
        if (isSmall(child))
            symbol = QStringLiteral("square.stack");
        else if (isFolder(child))
            symbol = QStringLiteral("folder.fill");
        else
            symbol = FileCategories::symbol(FileCategories::ofName(tree.nameBytes(kids[i])));
        rows.push_back({kids[i], i, double(child.size) / whole, double(child.size) / maxSize, symbol});
    }
    return rows;
}

bool hasLabel(const Tile& t) {
    return t.depth == 0 ? t.rect.width() > 50 && t.rect.height() > 18
                        : t.rect.width() > 70 && t.rect.height() > 30;
}

bool hasLabel(const Cell& c) {
    return c.rect.height() - 1 > 15;
}

double barWidth(double areaWidth, double fraction) {
    return std::max(2.0, areaWidth * fraction);
}

} // namespace TreeChart
