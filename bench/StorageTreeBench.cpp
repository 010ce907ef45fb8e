// Building a size tree of 1,000,000 nodes (every file large enough to be a node) from fed
// listings: time per tree, bytes per node and the process's peak resident memory.
#include "Core/Storage/SizeTreeBuilder.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {
void BuildMillionNodeTree(benchmark::State& state) {
    size_t nodes = 0, bytes = 0;
    for (auto _ : state) {
        SizeTreeBuilder b({16384, 1700000000, true});
        auto* root = b.root("/bench", true);
        Platform::EntryStatus folder;
        folder.kind = Platform::EntryStatus::folder;
        Platform::EntryStatus file;
        file.kind = Platform::EntryStatus::file;
        char name[32];
        // 1,000 folders of 999 files: 1,000,000 nodes with the folders and the root.
        for (int d = 0; d < 1000; ++d) {
            std::snprintf(name, sizeof name, "folder-%04d", d);
            auto* f = b.addFolder(*root, name, folder, b.tally());
            for (int i = 0; i < 999; ++i) {
                std::snprintf(name, sizeof name, "file-%04d.dat", i);
                file.blocks = 64 + (d * 7919 + i * 104729) % 4096;
                file.mtime = file.atime = 1600000000 + i * 1000;
                b.addFile(*f, name, file, b.tally());
            }
        }
        const SizeTreeBuilder::Result r = b.finish();
        nodes = r.tree->nodeCount();
        bytes = r.tree->memoryBytes();
        benchmark::DoNotOptimize(r.stats.totalSize);
    }
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["nodes"] = double(nodes);
    state.counters["bytesPerNode"] = double(bytes) / double(nodes);
    state.counters["peakRSS_MB"] = double(ru.ru_maxrss) / 1024.0;
}
BENCHMARK(BuildMillionNodeTree)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace

BENCHMARK_MAIN();
