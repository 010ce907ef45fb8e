// The MIME cache check on well-formed caches of the sizes a start may meet: an 8 MB cache of
// many types with a few matchlets each, and an 11 MB one whose content rules hold most of it.
// The figure that matters: the time per check (the start waits for it before any type lookup),
// and that it grows with the file's size alone. Also the system's own cache, when there is one.
//   MimeCacheBench [benchmark flags]
#include "Platform/Desktop/MimeCache.h"
#include "Tests/Support/MimeCacheBuilder.h"

#include <benchmark/benchmark.h>

#include <QFile>

namespace {
void check(benchmark::State& state, const QByteArray& cache) {
    if (!Platform::MimeCache::fault(cache).isEmpty()) {
        state.SkipWithError("the cache does not pass");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(Platform::MimeCache::fault(cache));
    state.SetBytesProcessed(qint64(state.iterations()) * cache.size());
    state.counters["MB"] = double(cache.size()) / (1 << 20);
}

void BM_Check8MB(benchmark::State& state) {
    static const QByteArray cache = MimeCacheBuilder::large(8 << 20);
    check(state, cache);
}
BENCHMARK(BM_Check8MB)->Unit(benchmark::kMillisecond);

void BM_Check11MBOfContentRules(benchmark::State& state) {
    static const QByteArray cache = MimeCacheBuilder::large(11 << 20, 64);
    check(state, cache);
}
BENCHMARK(BM_Check11MBOfContentRules)->Unit(benchmark::kMillisecond);

void BM_CheckSystemCache(benchmark::State& state) {
    QFile f("/usr/share/mime/mime.cache");
    if (!f.open(QIODevice::ReadOnly)) {
        state.SkipWithError("no MIME cache on this machine");
        return;
    }
    const QByteArray cache = f.readAll();
    check(state, cache);
}
BENCHMARK(BM_CheckSystemCache)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
