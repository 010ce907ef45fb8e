// The history store over a month of minutes (43,200 lines): loading the file, the queries every
// redraw of the range cards and the History page makes, and one monitor tick's record.
#include "Core/History/HistoryStore.h"
#include "Tests/Support/HistoryFixtures.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {
// Times a history store over a generated month of one-minute lines in a temporary folder. main
// fills in the two shared globals and writes the file before any benchmark runs, because both the
// writer and the benchmarks read them. Each benchmark then opens its own store on that folder: the
// loading one inside the timed loop, the others ahead of it.
QTemporaryDir* dir = nullptr;
double now = 0;

// Every minute of 30 days, none missing.
void writeMonth() {
    QByteArray text;
    // Counting down puts the oldest line first: i = 43200 is dated now - 2592000, i = 1 is now -
    // 60.
    for (int i = 43200; i > 0; --i) {
        HistoryStore::Point p;
        p.date = now - i * 60.0;
        p.cpu = 0.2 + 0.1 * (i % 7);
        p.memory = 0.5;
        // i = 3 gives -1 and i = 4 gives 0.8, so a third of the lines carry the negative value.
        p.battery = i % 3 ? 0.8 : -1;
        p.pressure = 1 + i % 2;
        text += HistoryStore::csvLine(p);
    }
    if (!writeWholeFile(dir->path() + "/history.csv", text))
        qFatal("the month of history could not be written");
}

HistoryStore::Options options() {
    HistoryStore::Options o;
    o.dir = dir->path();
    // One day more than the 30 written, so the limit lies beyond the oldest line.
    o.retentionDays = [] { return qint64(31); };
    o.cores = 8;
    return o;
}

void LoadMonth(benchmark::State& state) {
    for (auto _ : state) {
        HistoryStore store(options());
        benchmark::DoNotOptimize(store.allPoints().size());
    }
}

void Buckets(benchmark::State& state) {
    // Opened before the loop, so the load is not in the figure. The range asked for, 43200 × 60 =
    // 2592000 seconds, starts at the first line's date.
    HistoryStore store(options());
    for (auto _ : state)
        benchmark::DoNotOptimize(store.buckets(HistorySeries::cpu, now - 2592000, 3600, 0.8));
}

void Summary(benchmark::State& state) {
    HistoryStore store(options());
    for (auto _ : state)
        benchmark::DoNotOptimize(store.summary(HistorySeries::memory, now - 2592000, 3600, 0.8));
}

void PointsThinned(benchmark::State& state) {
    HistoryStore store(options());
    for (auto _ : state)
        benchmark::DoNotOptimize(store.points(now - 2592000, 400));
}

void RecordTick(benchmark::State& state) {
    HistoryStore store(options());
    HistoryStore::Sample s;
    s.values = {0.3, 0.5, 1000, 200, 4096, 8192, 0.8, 55, 0.1};
    s.pressure = 1;
    for (auto _ : state)
        store.record(s, 2);
}
} // namespace

BENCHMARK(LoadMonth)->Unit(benchmark::kMillisecond);
BENCHMARK(Buckets)->Unit(benchmark::kMillisecond);
BENCHMARK(Summary)->Unit(benchmark::kMillisecond);
BENCHMARK(PointsThinned)->Unit(benchmark::kMillisecond);
BENCHMARK(RecordTick)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir d;
    dir = &d;
    now = double(QDateTime::currentSecsSinceEpoch());
    writeMonth();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
