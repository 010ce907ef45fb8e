// The Processes page's work per redraw over 5,000 synthetic processes in 500 apps: the filter
// and search, each sort key, the tree; and one sample's update of a 1,000-row list model in which
// 50 rows changed.
#include "Core/Processes/AppNetworkMonitor.h"
#include "Core/Processes/KeyedListModel.h"
#include "Core/Processes/ProcessDerivation.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <random>

namespace {
// Times the process list's filtering, sorting, tree building and model updates on made-up rows,
// with no real process read. This function makes the table, and a fixed seed gives the same rows
// for every benchmark in a run; groupsOf then deals them out to apps. The benchmarks prepare their
// data before the timed loop, so only the derivation, the sort with its copy, or the model update
// is measured.
QList<ProcessRow> synthetic(int n, unsigned seed = 7) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> cpu(0, 30), mem(1e6, 2e9);
    const char* words[] = {"browser", "Editor", "kworker", "systemd", "Café", "shell", "indexer", "helper"};
    QList<ProcessRow> rows;
    for (int i = 0; i < n; ++i) {
        ProcessRow r;
        r.pid = 100 + i;
        // The parent is 1 or an earlier row, so the tree has no cycles: row 25 has pid 125 and a
        // parent from 100 to 124.
        r.ppid = i < 10 ? 1 : 100 + int(rng() % unsigned(i));
        r.name = QString("%1-%2").arg(words[i % 8]).arg(i);
        r.user = i % 3 ? "me" : "root";
        r.kind = ProcessKind(i % 4);
        r.cpu = cpu(rng);
        r.memory = mem(rng);
        r.power = i % 11 ? r.cpu : -1;
        r.threads = i % 40;
        r.disk = i % 5 ? 0 : cpu(rng) * 1000;
        // Every seventh row, starting with row 0, keeps a null start time, so sorting by it meets
        // missing values.
        if (i % 7) r.startedAt = QDateTime::fromSecsSinceEpoch(1'700'000'000 + i);
        rows << r;
    }
    return rows;
}

QList<AppGroup> groupsOf(const QList<ProcessRow>& rows, int count) {
    QList<AppGroup> groups(count);
    for (int g = 0; g < count; ++g) {
        groups[g].id = "pid:" + QString::number(g);
        groups[g].name = "App " + QString::number(g);
        if (g % 2) groups[g].iconPath = "/apps/" + QString::number(g);
    }
    // Rows are dealt out in turn: with 500 groups, row 1234 goes to group 234 and 5,000 rows give
    // each group ten. The sums build up row by row, while user ends as that of the last row dealt.
    for (int i = 0; i < rows.size(); ++i) {
        AppGroup& g = groups[i % count];
        g.processes << rows[i];
        g.cpu += rows[i].cpu;
        g.memory += rows[i].memory;
        g.user = rows[i].user;
    }
    return groups;
}

void Redraw(benchmark::State& state) {
    const QList<ProcessRow> rows = synthetic(5000);
    const QList<AppGroup> groups = groupsOf(rows, 500);
    // Left empty, so no process has network rates when the "network" key comes round.
    const QHash<qint32, PidRates> net;
    const QStringList keys = {"name",    "kind",    "memory", "energy", "threads", "disk",
                              "network", "started", "pid",    "user",   "cpu"};
    int k = 0;
    for (auto _ : state) {
        ProcessQuery q;
        q.filter = "All";
        q.search = "e";
        q.loginName = "me";
        // Braces evaluate left to right, so the key uses k before the increment and the direction
        // uses it after. With 11 keys, an odd number, the direction flips on each return to a key:
        // "name" gets true at k = 0 and false at k = 11. A full cycle is 22 passes.
        q.sort = {keys[k++ % keys.size()], bool(k % 2)};
        benchmark::DoNotOptimize(ProcessDerivation::filteredRows(rows, q, net));
        benchmark::DoNotOptimize(ProcessDerivation::groups(groups, q));
        benchmark::DoNotOptimize(ProcessTree::build(rows, ProcessMatcher(q)));
    }
    state.SetLabel("filter + search + one sort key of rows and groups + tree");
}
BENCHMARK(Redraw)->Unit(benchmark::kMillisecond);

void SortKey(benchmark::State& state, const char* key) {
    const QList<ProcessRow> rows = synthetic(5000);
    for (auto _ : state) {
        // A fresh copy each pass, because sorting the list left by the previous pass would time
        // input already in order.
        QList<ProcessRow> copy = rows;
        ProcessDerivation::sortRows(copy, {key, false});
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK_CAPTURE(SortKey, name, "name")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortKey, user, "user")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortKey, cpu, "cpu")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortKey, started, "started")->Unit(benchmark::kMillisecond);

void ModelUpdate(benchmark::State& state) {
    KeyedList<ProcessRow, qint32> model([](const ProcessRow& r) { return r.pid; },
                                        [](const ProcessRow&) { return QVariantMap(); });
    QList<ProcessRow> a = synthetic(1000), b = a;
    for (int i = 0; i < 1000; i += 20)
        b[i].cpu += 1; // 50 changed rows
    // The model starts with a, and the first timed update brings b, so every pass, the first
    // included, differs from the model's rows in 50 places.
    model.update(a);
    bool flip = false;
    for (auto _ : state) {
        model.update(flip ? a : b);
        flip = !flip;
    }
    state.SetLabel("1,000 rows, 50 changed");
}
BENCHMARK(ModelUpdate)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
