// The tree charts' shapes and hit tests over trees written in code.
#include "Core/Storage/TreeChartLayout.h"
#include "TreeFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace TreeChart;

namespace {
// Sides such as 12/7 have no exact binary form, so the comparison allows a tiny absolute error.
void expectRect(const QRectF& got, double x, double y, double w, double h) {
    EXPECT_NEAR(got.x(), x, 1e-9);
    EXPECT_NEAR(got.y(), y, 1e-9);
    EXPECT_NEAR(got.width(), w, 1e-9);
    EXPECT_NEAR(got.height(), h, 1e-9);
}
constexpr double kPi = std::numbers::pi;
} // namespace

TEST(Squarify, GoldenLayouts) {
    // The values add up to the area, 24, so each is its own area. Along the side of 4, the two
    // sixes make a column 12/4 = 3 wide with ratio 1.5; adding the 4 would worsen it to 4, so the
    // column closes. The 3 x 4 left over is now wider across than is useful downwards, so 4 and 3
    // form a row 7/3 high, and the rest stand as columns in the last 3 x 5/3.
    const auto r = Squarify::layout({6, 6, 4, 3, 2, 2, 1}, QRectF(0, 0, 6, 4));
    ASSERT_EQ(r.size(), 7u);
    expectRect(r[0], 0, 0, 3, 2);
    expectRect(r[1], 0, 2, 3, 2);
    expectRect(r[2], 3, 0, 12.0 / 7, 7.0 / 3);
    expectRect(r[3], 3 + 12.0 / 7, 0, 9.0 / 7, 7.0 / 3);
    expectRect(r[4], 3, 7.0 / 3, 1.2, 5.0 / 3);
    expectRect(r[5], 4.2, 7.0 / 3, 1.2, 5.0 / 3);
    expectRect(r[6], 5.4, 7.0 / 3, 0.6, 5.0 / 3);

    // Equal worst ratios let the next value join: one column, not two halves side by side.
    const auto col = Squarify::layout({2, 2}, QRectF(0, 0, 2, 2));
    expectRect(col[0], 0, 0, 2, 1);
    expectRect(col[1], 0, 1, 2, 1);

    // Values are shares, not areas: a single 5 fills all 1200 square points, and the result keeps
    // the rectangle's own origin.
    const auto one = Squarify::layout({5}, QRectF(10, 20, 30, 40));
    expectRect(one[0], 10, 20, 30, 40);
    EXPECT_TRUE(Squarify::layout({}, QRectF(0, 0, 1, 1)).empty());
}

// A total of zero or a side of zero leaves nothing to divide by. There is still one rectangle per
// value, so callers can go on matching them by index.
TEST(Squarify, NothingToShareGivesZeroRectangles) {
    struct Case {
        std::vector<double> values;
        QRectF rect;
    };
    for (const Case& c : {Case{{0, 0}, QRectF(0, 0, 5, 5)}, Case{{1, 2}, QRectF(0, 0, 0, 5)},
                          Case{{1, 2}, QRectF(0, 0, 5, 0)}}) {
        const auto r = Squarify::layout(c.values, c.rect);
        ASSERT_EQ(r.size(), 2u);
        for (const QRectF& q : r)
            expectRect(q, 0, 0, 0, 0);
    }
}

TEST(Sunburst, ArcsAnglesColoursAndDepth) {
    TreeFixture f;
    // A chain six folders deep under each of twelve top-level folders, and a small-files bucket.
    std::vector<uint32_t> top;
    for (int i = 0; i < 12; ++i) {
        // Each leaf lies under six folders, seven levels in all, so a chart of five rings has to
        // cut every chain.
        uint32_t below = f.file("leaf", 10);
        for (int d = 0; d < 6; ++d) {
            const uint32_t up = f.folder("f", 10);
            f.kids(up, {below});
            below = up;
        }
        top.push_back(below);
    }
    const uint32_t small = f.smallFiles(10);
    top.push_back(small);
    // Thirteen children of 10 make 130, so every first-ring arc gets the same angle.
    const uint32_t root = f.folder("/data", 130);
    f.kids(root, top);

    const auto arcs = sunburst(*f.tree, root, 5);
    int ring1 = 0;
    for (const Arc& a : arcs) {
        EXPECT_LE(a.depth, 5);
        if (a.depth == 1) ++ring1;
    }
    EXPECT_EQ(ring1, 13);
    // Twelve chains of five arcs and the single bucket make 61.
    EXPECT_EQ(arcs.size(), 12u * 5 + 1); // ring 5 shows no children
    // Pre-order: a first-ring arc, then its chain, each ring paler and in the ancestor's hue.
    const double opacity[] = {1.0, 0.84, 0.68, 0.52, 0.36};
    // Opacity falls by 0.16 a ring. In pre-order each chain takes five places, so the twelfth
    // begins at 5 x 11 = 55.
    for (int d = 0; d < 5; ++d) {
        EXPECT_EQ(arcs[size_t(d)].depth, d + 1);
        EXPECT_EQ(arcs[size_t(d)].color.series, 0);
        EXPECT_NEAR(arcs[size_t(d)].color.opacity, opacity[d], 1e-12);
        EXPECT_EQ(arcs[size_t(5 * 11 + d)].color.series, 11); // the palette cycles by position
    }
    EXPECT_EQ(arcs.back().node, small);
    // The bucket takes no palette colour: its series is -1.
    EXPECT_EQ(arcs.back().color, (ChartColor{-1, 0.35}));
    EXPECT_NEAR(arcs[0].end - arcs[0].start, 2 * kPi / 13, 1e-12);
    EXPECT_DOUBLE_EQ(arcs[5].start, arcs[0].end); // equal siblings keep their order
}

TEST(Sunburst, SmallArcCutStopsLaterSiblings) {
    // The smallest child whose angle reaches the cut, and one byte less.
    const int64_t total = 10'000'000;
    // Starts a little below the computed size and steps up with the comparison itself, so rounding
    // cannot put the value on the wrong side of the cut.
    int64_t at = int64_t(kMinArc * double(total) / (2 * kPi)) - 2;
    while (double(at) * (2 * kPi) / double(total) < kMinArc)
        ++at;
    TreeFixture f;
    const uint32_t big = f.file("big", total / 2), exact = f.file("exact", at);
    // Both are one byte short of the cut, so neither may appear.
    const uint32_t below = f.file("below", at - 1), later = f.file("later", at - 1);
    const uint32_t root = f.folder("/r", total);
    f.kids(root, {big, exact, below, later});
    const auto arcs = sunburst(*f.tree, root, 5);
    // The children do not fill the folder's size. Angles are shares of the folder, so the rest of
    // the circle stays empty and the arcs are not stretched.
    ASSERT_EQ(arcs.size(), 2u);
    EXPECT_EQ(arcs[1].node, exact);
    EXPECT_GE(arcs[1].end - arcs[1].start, kMinArc);
}

TEST(Sunburst, HitTestBordersRingsAndEmptyViews) {
    TreeFixture f;
    // Each child is half its folder's size, so it covers the first half of the folder's angle and
    // leaves the second half empty.
    const uint32_t a1 = f.file("a1", 5), b1 = f.file("b1", 5);
    const uint32_t a = f.folder("a", 10), b = f.folder("b", 10);
    f.kids(a, {a1});
    f.kids(b, {b1});
    const uint32_t root = f.folder("/r", 20);
    f.kids(root, {a, b});
    const auto arcs = sunburst(*f.tree, root, 5);
    const QPointF c(60, 60);
    // Half of 120 is split into five rings and a centre disc of the same width: 60 / 6 = 10. Ring
    // 1 thus runs from 10 to 20 points from the centre.
    const double r = ringWidth(QSizeF(120, 120), 5);
    EXPECT_DOUBLE_EQ(r, 10);
    struct Case {
        QPointF p;
        std::optional<uint32_t> node;
    };
    // Angles start at the top and run clockwise, so a has the right half and b the left. The point
    // (65, 80) is about 20.6 from the centre, in ring 2, but just before the bottom, where a1 has
    // already ended.
    const Case cases[] = {
        {{60, 45}, a},  // straight up, ring 1: the first arc
        {{60, 75}, b},  // straight down is the border: the arc starting there
        {{60, 40}, a1}, // exactly 2 r: ring 2
        {{60, 80}, b1}, // b's ring 2 is half full: b1 starts at the bottom
        {{65, 80}, std::nullopt},
        {{62, 62}, std::nullopt}, // the centre disc
        {{60, 115}, std::nullopt},
    };
    for (const Case& k : cases)
        EXPECT_EQ(hitArc(k.p, c, r, arcs), k.node) << k.p.x() << "," << k.p.y();
    // A ring number comes from dividing by the width, so a width that is not a positive finite
    // number must give no hit.
    for (double bad : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_EQ(hitArc({61, 61}, c, bad, arcs), std::nullopt);
    EXPECT_EQ(hitArc({61, 61}, {61, 61}, 1e-300, arcs), std::nullopt);
}

TEST(Treemap, NestedLevelThresholdsAndCaps) {
    struct Case {
        QSizeF size;
        size_t nested;
    };
    // The one child has all the size, so its tile is the whole view. Nesting needs more than 60
    // points of width and more than 44 of height; a view at either limit shows the folder alone.
    for (const Case& k : {Case{{60, 100}, 0}, Case{{100, 44}, 0}, Case{{61, 45}, 1}}) {
        TreeFixture f;
        const uint32_t inner = f.flat("inner", {100});
        const uint32_t root = f.folder("/r", 100);
        f.kids(root, {inner});
        const auto tiles = treemap(*f.tree, root, k.size);
        EXPECT_EQ(tiles.size(), 1 + k.nested) << k.size.width() << "x" << k.size.height();
    }
    TreeFixture f;
    const uint32_t many = f.flat("many", std::vector<int64_t>(500, 1), true);
    // The view is large enough for all 500, so the cap of 300 decides, not the size of the tiles.
    EXPECT_EQ(treemap(*f.tree, many, {3000, 3000}).size(), 300u);
    std::vector<uint32_t> grand;
    for (int i = 0; i < 200; ++i)
        grand.push_back(f.file("g", 1));
    const uint32_t folder = f.folder("folder", 200);
    f.kids(folder, grand);
    const uint32_t top = f.folder("/top", 200);
    f.kids(top, {folder});
    // Nested children have a cap of their own: 120 of the 200 are drawn, besides the folder's
    // tile.
    EXPECT_EQ(treemap(*f.tree, top, {2000, 2000}).size(), 1u + 120);
    // A nested rectangle of 2 x 2 points or less gets no tile; zero sizes none at all.
    const uint32_t tiny = f.flat("tiny", {1'000'000, 1, 0});
    const uint32_t holder = f.folder("/h", 1'000'001);
    f.kids(holder, {tiny});
    // The 1-byte file would get about 61 x 45 / 1,000,001, or 0.003 square points, so the folder
    // and its large file are all that remain.
    EXPECT_EQ(treemap(*f.tree, holder, {61, 45}).size(), 2u);
    EXPECT_TRUE(treemap(*f.tree, holder, {0, 45}).empty());
}

TEST(Treemap, ColoursLabelsAndHits) {
    TreeFixture f;
    const uint32_t nestedSmall = f.smallFiles(100);
    const uint32_t g = f.file("g", 300);
    const uint32_t folder = f.folder("folder", 400);
    f.kids(folder, {g, nestedSmall});
    const uint32_t file = f.file("file", 300);
    const uint32_t small = f.smallFiles(100);
    const uint32_t root = f.folder("/r", 800);
    f.kids(root, {folder, file, small});
    const auto tiles = treemap(*f.tree, root, {400, 200});
    // Tiles come in pre-order: the folder, its two children, then its siblings.
    ASSERT_EQ(tiles.size(), 5u);
    EXPECT_EQ(tiles[0].node, folder);
    // A folder with tiles inside it is paler than a plain file at the top level, which has full
    // opacity. Its child g takes the folder's series, while both buckets use -1.
    EXPECT_EQ(tiles[0].color, (ChartColor{0, 0.55}));
    EXPECT_EQ(tiles[1].node, g);
    EXPECT_EQ(tiles[1].color, (ChartColor{0, 0.68}));
    EXPECT_EQ(tiles[2].node, nestedSmall);
    EXPECT_EQ(tiles[2].color, (ChartColor{-1, 0.5}));
    EXPECT_EQ(tiles[3].color, (ChartColor{1, 1}));
    EXPECT_EQ(tiles[4].color, (ChartColor{-1, 0.35}));

    const QRectF fr = tiles[0].rect;
    // Five points below the top edge lies the strip of the folder that its nested tiles leave
    // free, so the hit must be the folder.
    const QPointF band(fr.x() + 10, fr.y() + 5);
    const QPointF nested = tiles[1].rect.center();
    // hitTile returns an index into tiles, not a node.
    EXPECT_EQ(tiles[*hitTile(band, tiles)].node, folder);
    EXPECT_EQ(tiles[*hitTile(nested, tiles)].node, g);
    EXPECT_EQ(tiles[*hitTile(nested, tiles, true)].node, folder); // a double click zooms the top folder
    EXPECT_EQ(hitTile({400, 100}, tiles), std::nullopt);          // the right edge lies outside

    struct Label {
        QRectF rect;
        int depth;
        bool label;
    };
    // Each limit is tried at and just past its value: a top tile needs more than 50 x 18 points, a
    // nested one more than 70 x 30.
    for (const Label& l :
         {Label{{0, 0, 50, 40}, 0, false}, Label{{0, 0, 51, 19}, 0, true}, Label{{0, 0, 51, 18}, 0, false},
          Label{{0, 0, 70, 40}, 1, false}, Label{{0, 0, 71, 30}, 1, false}, Label{{0, 0, 71, 31}, 1, true}})
        EXPECT_EQ(hasLabel(Tile{0, l.rect, {}, l.depth}), l.label) << l.rect.width() << " " << l.depth;
}

TEST(Icicle, ColumnsCutAndLabels) {
    TreeFixture f;
    uint32_t below = f.file("deep", 600);
    for (int d = 0; d < 6; ++d) {
        const uint32_t up = f.folder("f", 600);
        f.kids(up, {below});
        below = up;
    }
    // Heights over 100 points: 60 + 39 + exactly 1, then one just under, then any later sibling.
    const uint32_t one = f.file("one", 10), under = f.file("under", 9), later = f.file("later", 9);
    const uint32_t root = f.folder("/r", 1000);
    const uint32_t second = f.file("second", 390);
    f.kids(root, {below, second, one, under, later});
    // Five columns share the width of 500, so each is 100 wide.
    const auto cells = icicle(*f.tree, root, {500, 100}, 5);
    std::vector<double> xs;
    for (const Cell& c : cells) {
        EXPECT_DOUBLE_EQ(c.rect.width(), 100);
        xs.push_back(c.rect.x());
    }
    ASSERT_EQ(cells.size(), 5u + 2); // five columns of the chain, then "second" and "one"
    EXPECT_EQ(cells.back().node, one);
    EXPECT_DOUBLE_EQ(cells.back().rect.height(), 1);
    EXPECT_DOUBLE_EQ(xs[4], 400);
    EXPECT_NEAR(cells[4].color.opacity, 0.36, 1e-12);
    // Grandchildren share their folder's top edge (nested heights are of their parent's).
    EXPECT_DOUBLE_EQ(cells[1].rect.y(), cells[0].rect.y());
    // x = 150 falls in the second column, where the chain's second folder lies.
    EXPECT_EQ(cells[*hitCell({150, 10}, cells)].node, cells[1].node);
    // In the last column only the chain is drawn, down to 60, so the point near the bottom right
    // finds nothing.
    EXPECT_EQ(hitCell({499, 99.5}, cells), std::nullopt);

    EXPECT_FALSE(hasLabel(Cell{0, {0, 0, 10, 16}, {}})); // inset height exactly 15
    EXPECT_TRUE(hasLabel(Cell{0, {0, 0, 10, 16.5}, {}}));
    EXPECT_TRUE(icicle(*f.tree, root, {0, 100}, 5).empty());
}

TEST(FolderBars, RowsSharesBarsAndSymbols) {
    TreeFixture f;
    // One child more than the cap of 300 rows, most of them empty.
    std::vector<int64_t> sizes(301, 0);
    sizes[0] = 300;
    sizes[1] = 100;
    const uint32_t root = f.flat("/r", sizes);
    const auto rows = folderBars(*f.tree, root);
    ASSERT_EQ(rows.size(), 300u);
    // The two measures differ: fraction is against the largest row, share against the folder's
    // total, here 300 / 400.
    EXPECT_DOUBLE_EQ(rows[0].fraction, 1);
    EXPECT_DOUBLE_EQ(rows[0].share, 0.75);
    EXPECT_DOUBLE_EQ(barWidth(200, rows[0].fraction), 200);
    // A row of size zero still gets a bar 2 points wide.
    EXPECT_DOUBLE_EQ(barWidth(200, rows[5].fraction), 2);

    TreeFixture g;
    // The upper-case extension must be recognised as a film, and a name without an extension gets
    // the question mark.
    const uint32_t movie = g.file("MOVIE.MP4", 5), dir = g.folder("d", 4), small = g.smallFiles(3);
    const uint32_t none = g.file("README", 2);
    const uint32_t top = g.folder("/t", 14);
    g.kids(top, {movie, dir, small, none});
    const auto r = folderBars(*g.tree, top);
    EXPECT_EQ(r[0].symbol, "film");
    EXPECT_EQ(r[1].symbol, "folder.fill");
    EXPECT_EQ(r[2].symbol, "square.stack");
    EXPECT_EQ(r[3].symbol, "questionmark.folder");
    // A file has no children, so it gives no rows.
    EXPECT_TRUE(folderBars(*g.tree, movie).empty());
}

// A move to the Trash empties the largest folder without sorting its parent again: every chart
// still draws every sibling, largest first.
TEST(TreeCharts, AfterARemovalEverySiblingIsDrawnLargestFirst) {
    TreeFixture f;
    const uint32_t x = f.file("x", 600'000);
    const uint32_t a = f.folder("a", 600'000);
    f.kids(a, {x});
    const uint32_t b = f.flat("b", {300'000});
    const uint32_t c = f.flat("c", {100'000});
    const uint32_t root = f.folder("/r", 1'000'000);
    f.kids(root, {a, b, c});
    f.setRoot(root);
    // Removing x takes a's size to 0, but a stays first in its parent's child list, ahead of b and
    // c.
    f.tree->remove(x);
    ASSERT_EQ(f.tree->node(a).size, 0);

    const auto arcs = sunburst(*f.tree, root, 5);
    std::vector<uint32_t> ring1;
    for (const Arc& arc : arcs)
        if (arc.depth == 1) ring1.push_back(arc.node);
    // The walk stops at the first arc that is too small. If it followed the stored order, the
    // empty a would end the ring before b and c were reached.
    EXPECT_EQ(ring1, (std::vector<uint32_t>{b, c}));
    // The removed folder must leave no gap: b starts at the top.
    EXPECT_NEAR(arcs.front().start, 0, 1e-12);

    std::vector<uint32_t> column0;
    for (const Cell& cell : icicle(*f.tree, root, {400, 400}, 4))
        if (cell.rect.x() == 0) column0.push_back(cell.node);
    EXPECT_EQ(column0, (std::vector<uint32_t>{b, c}));

    const auto rows = folderBars(*f.tree, root);
    // The bars keep the empty folder as a row, moved to the end, whereas the ring and the column
    // leave it out.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].node, b);
    EXPECT_DOUBLE_EQ(rows[0].fraction, 1); // the largest row's bar spans the area
    EXPECT_EQ(rows[2].node, a);
}
