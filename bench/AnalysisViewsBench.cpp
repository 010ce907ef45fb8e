// The analysis views' lists from the statistics of a scan the size of a million files (5,000
// extensions, 100,000 forgotten files, the 200 largest, 40 months), rebuilt as one redraw of each
// view rebuilds them, and a bar chart's hover change repainted at device-pixel ratio 2.
#include "AnalysisChartItems.h"
#include "FileRowsModel.h"
#include "StorageAnalysis.h"

#include "Core/Storage/AnalysisLists.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QPainter>
#include <random>

namespace {
// Builds the statistics directly instead of walking a disk. The fixed seed repeats the same random
// sequence on each run, and only the files that the two lists need become tree nodes.
struct Scan {
    std::shared_ptr<FileTree> tree = std::make_shared<FileTree>();
    ScanStats stats;
    Scan() {
        std::mt19937_64 rng(7);
        // The median is e^16, about 8.9 million; with the 10,000,000 added below, a typical file
        // is near 19 MB and none is under 10 MB.
        std::lognormal_distribution<double> sizes(16.0, 1.5);
        std::vector<uint32_t> files;
        // 100,000 forgotten files plus the 200 largest.
        files.reserve(100'200);
        for (int i = 0; i < 100'200; ++i)
            files.push_back(tree->addNode("file" + std::to_string(i) + ".bin", 0,
                                          10'000'000 + int64_t(sizes(rng)), 1,
                                          1'500'000'000 + int64_t(rng() % 100'000'000)));
        // Added after the files, because setChildren() needs their indices.
        const uint32_t root = tree->addNode("/data", FileTree::directory, 0, 1, 0);
        tree->setChildren(root, files);
        tree->setRoot(root);
        for (int i = 0; i < 100'000; ++i)
            stats.forgotten.append(FileNode(tree, files[size_t(i)]));
        // Indices 100,000 to 100,199, so the two lists share no file. They are simply the last
        // nodes made, not picked by size.
        for (int i = 0; i < 200; ++i)
            stats.largest.append(FileNode(tree, files[size_t(100'000 + i)]));
        for (int i = 0; i < 5000; ++i)
            stats.extensions.insert("x" + QString::number(i),
                                    {int64_t(sizes(rng)), 1 + int64_t(rng() % 500)});
        for (FileCategory c : FileCategories::allCases())
            stats.categories.insert(c, {int64_t(sizes(rng)) * 100, 1000});
        // 39 months back plus the current one makes 40: in May 2025 this starts at February 2022.
        // Moving to the first of the month keeps addMonths() from being clamped in short months.
        QDateTime month(QDate::currentDate().addMonths(-39), QTime(0, 0));
        month.setDate(QDate(month.date().year(), month.date().month(), 1));
        for (int i = 0; i < 40; ++i)
            stats.monthly.insert(month.addMonths(i).toSecsSinceEpoch(), int64_t(sizes(rng)) * 1000);
        for (ScanStats::Bucket& b : stats.ageBuckets)
            b.size = int64_t(sizes(rng)) * 1000;
        stats.totalSize = 1'000'000'000'000;
    }
};
// Built on the first call and then shared, so the benchmarks work from the same data. It is const
// because a change made by one would alter the figures of the next.
const Scan& scan() {
    static const Scan s;
    return s;
}

void CategoriesRedraw(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(AnalysisRows::categories(scan().stats));
}
BENCHMARK(CategoriesRedraw)->Unit(benchmark::kMillisecond);

// The top 25 as bars and the full list's model (its rows are made only as they scroll in).
void FileTypesRedraw(benchmark::State& state) {
    // Kept across iterations, so each setStats() replaces a filled model, as a redraw does.
    TypeRowsModel all;
    for (auto _ : state) {
        benchmark::DoNotOptimize(AnalysisRows::typeBars(scan().stats));
        all.setStats(scan().stats);
    }
}
BENCHMARK(FileTypesRedraw)->Unit(benchmark::kMillisecond);

void BucketViewsRedraw(benchmark::State& state) {
    // Three views with bars and rows each: six lists per iteration.
    for (auto _ : state)
        for (const char* which : {"age", "size", "accessed"}) {
            benchmark::DoNotOptimize(AnalysisRows::bucketBars(which, scan().stats));
            benchmark::DoNotOptimize(AnalysisRows::bucketRows(which, scan().stats));
        }
}
BENCHMARK(BucketViewsRedraw)->Unit(benchmark::kMillisecond);

void TimelineRedraw(benchmark::State& state) {
    // Taken once, so the iterations all lay out the same months.
    const QDateTime now = QDateTime::currentDateTime();
    for (auto _ : state)
        benchmark::DoNotOptimize(AnalysisRows::timeline(scan().stats, now));
}
BENCHMARK(TimelineRedraw)->Unit(benchmark::kMillisecond);

// The forgotten files' table: the model takes the list and sums it; the 30 rows on screen are made.
void ForgottenRedraw(benchmark::State& state) {
    FileRowsModel rows;
    for (auto _ : state) {
        rows.setNodes(scan().stats.forgotten);
        benchmark::DoNotOptimize(rows.summary());
        // 30 rows by 4 roles is 120 data() calls per iteration, on top of taking and summing the
        // list.
        for (int i = 0; i < 30; ++i)
            for (int role : {FileRowsModel::NameRole, FileRowsModel::SizeRole, FileRowsModel::DateRole,
                             FileRowsModel::LocationRole})
                benchmark::DoNotOptimize(rows.data(rows.index(i), role));
    }
}
BENCHMARK(ForgottenRedraw)->Unit(benchmark::kMillisecond);

void LargestRedraw(benchmark::State& state) {
    FileRowsModel rows;
    QVariantList files;
    for (auto _ : state) {
        // Refilled inside the loop, so wrapping the 200 nodes in variants counts towards the time.
        files.clear();
        for (const FileNode& n : scan().stats.largest)
            files.append(QVariant::fromValue(n));
        rows.setFiles(files);
        benchmark::DoNotOptimize(rows.summary());
    }
}
BENCHMARK(LargestRedraw)->Unit(benchmark::kMillisecond);

// A hover change repaints the whole chart (the timeline's 40 dated bars, or seven buckets).
void BarHoverChange(benchmark::State& state) {
    ClickableBarChart chart;
    chart.setSize({1000, 320});
    const QVariantMap t = AnalysisRows::timeline(scan().stats, QDateTime::currentDateTime());
    // Argument 1 is the timeline with its date axis, 0 the age buckets.
    if (state.range(0) == 1) {
        chart.setBars(t.value("bars").toList());
        chart.setDates(t.value("dates").toList());
        chart.setDateAxis(true);
    } else {
        chart.setBars(AnalysisRows::bucketBars("age", scan().stats));
    }
    // The 1000 by 320 chart at ratio 2 needs 2000 by 640 pixels; the ratio set below lets the
    // painter keep using the chart's own coordinates.
    QImage target(QSize(2000, 640), QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(2);
    int i = 0;
    for (auto _ : state) {
        // The pointer moves one unit per iteration from x = 60 to 959 and then wraps, which stays
        // inside the chart's width of 1000.
        chart.hoverAt(60 + (i++ % 900), 150);
        QPainter p(&target);
        chart.paint(&p);
    }
    state.SetLabel(state.range(0) == 1 ? "timeline @2" : "age @2");
}
BENCHMARK(BarHoverChange)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void HBarHoverChange(benchmark::State& state) {
    ClickableHBarChart chart;
    chart.setBars(AnalysisRows::typeBars(scan().stats));
    // The height is read only after the bars are set, so the chart is as tall as it asks to be for
    // them.
    chart.setSize({1000, chart.implicitHeight()});
    QImage target(QSize(2000, int(chart.implicitHeight() * 2)), QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(2);
    int i = 0;
    for (auto _ : state) {
        // Moves down the chart instead of across it: y runs from 10 to 709, then wraps.
        chart.hoverAt(300, 10 + (i++ % 700));
        QPainter p(&target);
        chart.paint(&p);
    }
    state.SetLabel("25 types @2");
}
BENCHMARK(HBarHoverChange)->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    // Must be set before the application object, which loads the platform plugin as it is
    // constructed. With it the charts can be painted without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
