#pragma once
// The shapes of the storage tree charts, as pure functions of a scan tree, the shown node and a
// size: the sunburst's arcs, the treemap's tiles (over the squarified layout), the icicle's cells
// and the folder bars' rows, with their hit tests. A colour leaves here as a palette position
// and an opacity, so the painting side picks the actual colour for its appearance.
#include "Core/Storage/FileTree.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <optional>
#include <vector>

// series < 0: the system gray of the small-files bucket.
struct ChartColor {
    int series = 0;
    double opacity = 1;
    bool operator==(const ChartColor&) const = default;
};

namespace Squarify {
// One rectangle per value, in the order given; zero rectangles when there is nothing to share.
std::vector<QRectF> layout(const std::vector<double>& values, const QRectF& rect);
} // namespace Squarify

namespace TreeChart {
constexpr double kMinArc = 0.004; // radians

struct Arc {
    uint32_t node;
    int depth;    // 1 for the shown folder's children
    double start; // radians, 0 at 12 o'clock, clockwise
    double end;
    ChartColor color;
};
// Depth-first pre-order.
std::vector<Arc> sunburst(const FileTree& tree, uint32_t shown, int maxDepth);
// Ring width of a view: min(w, h) / 2 / (maxDepth + 1).
double ringWidth(const QSizeF& size, int maxDepth);
// The arc under p; none for a view without area (r <= 0 or not finite).
std::optional<uint32_t> hitArc(const QPointF& p, const QPointF& center, double r,
                               const std::vector<Arc>& arcs);

struct Tile {
    uint32_t node;
    QRectF rect;
    ChartColor color;
    int depth; // 0 for the shown folder's children, 1 nested
};
constexpr int kTopTiles = 300;
constexpr int kNestedTiles = 120;
// Every top-level tile directly followed by its nested tiles.
std::vector<Tile> treemap(const FileTree& tree, uint32_t shown, const QSizeF& size);
// The last tile holding p (the deepest), or the first top-level one.
std::optional<size_t> hitTile(const QPointF& p, const std::vector<Tile>& tiles, bool topOnly = false);

struct Cell {
    uint32_t node;
    QRectF rect;
    ChartColor color;
};
std::vector<Cell> icicle(const FileTree& tree, uint32_t shown, const QSizeF& size, int depthCount);
std::optional<size_t> hitCell(const QPointF& p, const std::vector<Cell>& cells);

struct BarRow {
    uint32_t node;
    int index;       // position among the children: the colour
    double share;    // of the shown folder's size
    double fraction; // of the largest child's size: the bar's length
    QString symbol;
};
constexpr int kBarRows = 300;
std::vector<BarRow> folderBars(const FileTree& tree, uint32_t shown);
// The bar's width in an area: never under 2 points.
double barWidth(double areaWidth, double fraction);

// A top-level tile's one-line label needs more than 50 x 18 points, a nested tile's two lines more
// than 70 x 30; an icicle cell's label more than 15 points of inset height.
bool hasLabel(const Tile& tile);
bool hasLabel(const Cell& cell);

// The platform's rule: left and top edges inside, right and bottom outside.
inline bool holds(const QRectF& r, const QPointF& p) {
    return p.x() >= r.left() && p.x() < r.right() && p.y() >= r.top() && p.y() < r.bottom();
}
} // namespace TreeChart
