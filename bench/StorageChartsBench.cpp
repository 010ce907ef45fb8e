// The storage tree charts at 1600 x 1000 points over three trees built in memory with a fixed
// seed: layouts, one hit test, a hover change (blit of the cached layer and the hovered shape)
// and full repaints at device-pixel ratios 1 and 2.
#include "Core/Storage/TreeChartLayout.h"
#include "TreeCharts.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <algorithm>
#include <random>

namespace {
const QSizeF kSize(1600, 1000);

struct Builder {
    std::shared_ptr<FileTree> tree = std::make_shared<FileTree>();
    // Children sorted largest first and the folder's size their sum, as the scanner keeps them.
    uint32_t folder(const std::string& name, std::vector<uint32_t> kids) {
        std::stable_sort(kids.begin(), kids.end(),
                         [&](uint32_t a, uint32_t b) { return tree->node(a).size > tree->node(b).size; });
        int64_t total = 0;
        for (uint32_t k : kids)
            total += tree->node(k).size;
        const uint32_t f = tree->addNode(name, FileTree::directory, total, 1, 0);
        tree->setChildren(f, kids);
        return f;
    }
    uint32_t file(const std::string& name, int64_t size) { return tree->addNode(name, 0, size, 1, 0); }
};

// About a million nodes: 12–32 folders on the top two levels, then up to 12 subfolders and 60
// files a folder down to depth 8, log-normal file sizes.
FileNode homeTree() {
    static FileNode node = [] {
        Builder b;
        std::mt19937_64 rng(42);
        std::lognormal_distribution<double> sizes(11.0, 2.5);
        // Below the top two levels a folder has subfolders (up to 12) about three times in ten,
        // which gives about a million nodes down to depth 8.
        std::function<uint32_t(int)> make = [&](int depth) -> uint32_t {
            std::vector<uint32_t> kids;
            const int folders = depth < 2                       ? int(12 + rng() % 21)
                                : depth < 8 && rng() % 100 < 29 ? int(rng() % 13)
                                                                : 0;
            const int files = depth < 2 ? int(rng() % 20) : int(rng() % 61);
            for (int i = 0; i < folders; ++i)
                kids.push_back(make(depth + 1));
            for (int i = 0; i < files; ++i)
                kids.push_back(b.file("file.dat", std::max<int64_t>(4096, int64_t(sizes(rng)))));
            return b.folder("folder", kids);
        };
        const uint32_t root = make(0);
        b.tree->setRoot(root);
        return FileNode(b.tree, root);
    }();
    return node;
}

FileNode equalTiles() {
    static FileNode node = [] {
        Builder b;
        std::vector<uint32_t> top;
        for (int f = 0; f < 300; ++f) {
            std::vector<uint32_t> files;
            for (int i = 0; i < 120; ++i)
                files.push_back(b.file("f", 1000));
            top.push_back(b.folder("d", files));
        }
        const uint32_t root = b.folder("/tiles", top);
        b.tree->setRoot(root);
        return FileNode(b.tree, root);
    }();
    return node;
}

FileNode equalChains() {
    static FileNode node = [] {
        Builder b;
        std::vector<uint32_t> top;
        for (int c = 0; c < 1500; ++c) {
            uint32_t below = b.file("leaf", 1000);
            for (int d = 0; d < 4; ++d)
                below = b.folder("c", {below});
            top.push_back(below);
        }
        const uint32_t root = b.folder("/chains", top);
        b.tree->setRoot(root);
        return FileNode(b.tree, root);
    }();
    return node;
}

FileNode treeOf(int which) {
    return which == 0 ? homeTree() : which == 1 ? equalTiles() : equalChains();
}
const char* nameOf(int which) {
    return which == 0 ? "home" : which == 1 ? "tiles" : "chains";
}

void Layouts(benchmark::State& state) {
    const FileNode n = treeOf(int(state.range(0)));
    size_t shapes = 0;
    for (auto _ : state) {
        const auto arcs = TreeChart::sunburst(*n.tree(), n.index(), 5);
        const auto tiles = TreeChart::treemap(*n.tree(), n.index(), kSize);
        const auto cells = TreeChart::icicle(*n.tree(), n.index(), kSize, 5);
        const auto bars = TreeChart::folderBars(*n.tree(), n.index());
        shapes = arcs.size() + tiles.size() + cells.size() + bars.size();
        benchmark::DoNotOptimize(shapes);
    }
    state.SetLabel(std::string(nameOf(int(state.range(0)))) + ", " + std::to_string(shapes) + " shapes, " +
                   std::to_string(n.tree()->nodeCount()) + " nodes");
}
BENCHMARK(Layouts)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void HitTests(benchmark::State& state) {
    const FileNode n = treeOf(int(state.range(0)));
    const auto arcs = TreeChart::sunburst(*n.tree(), n.index(), 5);
    const auto tiles = TreeChart::treemap(*n.tree(), n.index(), kSize);
    const auto cells = TreeChart::icicle(*n.tree(), n.index(), kSize, 5);
    const double r = TreeChart::ringWidth(kSize, 5);
    // Points late in the lists: the worst of the linear scans.
    const QPointF p(1599, 999), c(800, 500);
    for (auto _ : state) {
        benchmark::DoNotOptimize(TreeChart::hitArc(QPointF(800 - 1, 500 - 5.5 * r), c, r, arcs));
        benchmark::DoNotOptimize(TreeChart::hitTile(p, tiles));
        benchmark::DoNotOptimize(TreeChart::hitCell(p, cells));
    }
    state.SetLabel(std::string(nameOf(int(state.range(0)))) + ", the three charts together");
}
BENCHMARK(HitTests)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

template <class Chart> void FullRepaint(benchmark::State& state) {
    const FileNode n = treeOf(int(state.range(0)));
    const double dpr = double(state.range(1));
    Chart chart;
    chart.setSize(kSize);
    for (auto _ : state) {
        chart.setNode(n); // a new tree: layout and layer again
        benchmark::DoNotOptimize(chart.renderLayer(kSize, dpr));
    }
    state.SetLabel(std::string(nameOf(int(state.range(0)))) + " @" + std::to_string(int(dpr)));
}
BENCHMARK(FullRepaint<SunburstChart>)->ArgsProduct({{0, 1, 2}, {1, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK(FullRepaint<TreemapChart>)->ArgsProduct({{0, 1, 2}, {1, 2}})->Unit(benchmark::kMillisecond);
BENCHMARK(FullRepaint<IcicleChart>)->ArgsProduct({{0, 1, 2}, {1, 2}})->Unit(benchmark::kMillisecond);

// What a hover change costs at ratio 2: the cached layer blitted and the hovered shape filled.
template <class Chart> void HoverChange(benchmark::State& state) {
    const FileNode n = treeOf(int(state.range(0)));
    Chart chart;
    chart.setSize(kSize);
    chart.setNode(n);
    QImage target(QSize(3200, 2000), QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(2);
    {
        QPainter warm(&target); // the first paint builds the cached layer
        chart.paint(&warm);
    }
    int i = 0;
    for (auto _ : state) {
        const double x = 700 + (i++ % 200);
        chart.hoverAt(x, 300);
        QPainter p(&target);
        chart.paint(&p);
    }
    state.SetLabel(std::string(nameOf(int(state.range(0)))) + " @2");
}
BENCHMARK(HoverChange<SunburstChart>)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(HoverChange<TreemapChart>)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(HoverChange<IcicleChart>)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
