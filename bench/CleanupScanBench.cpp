// The cleanup scan over a synthetic home of 100,000 files, beside `du -sk` of the same folders
// in the same run: the scan should take no longer than du.
#include "Core/Cleanup/CleanupScanner.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {
// 100 cache folders, 10 developer places and 10 old-download folders, 100,000 small files.
struct Home {
    // Removes the whole tree when the static Home is destroyed at exit.
    QTemporaryDir dir{QDir::tempPath() + "/rurodida-cleanup-bench-XXXXXX"};
    QStringList folders;
    Home() {
        QStringList places;
        for (int i = 0; i < 100; ++i)
            places << QString(".cache/app%1").arg(i);
        for (const char* p : {".npm/_cacache", ".gradle/caches", ".cargo/registry/cache", ".cache/pip",
                              ".cache/yarn", ".cache/go-build", ".ollama/models", ".cache/huggingface",
                              ".config/Code/Cache", ".bun/install/cache"})
            places << p;
        for (int i = 0; i < 10; ++i)
            places << QString("Downloads/old%1").arg(i);
        const QByteArray bytes(2048, 'x');
        int made = 0;
        for (int p = 0; p < places.size(); ++p) {
            const QString folder = dir.path() + "/" + places[p];
            folders << folder;
            // Shares what is left among the places still to fill. With 120 places the first gets
            // 100000 / 120 = 833 files, and the last is divided by 1 and takes the remainder, so
            // the total is exactly 100,000 despite the rounding.
            const int count = (100000 - made) / (int(places.size()) - p);
            for (int f = 0; f < count; ++f) {
                const QString sub = folder + QString("/d%1").arg(f / 100);
                // A new subfolder for every hundred files: 833 files fill d0 to d7 and put 33 in
                // d8.
                if (f % 100 == 0) QDir().mkpath(sub);
                QFile file(sub + QString("/f%1").arg(f));
                file.open(QIODevice::WriteOnly);
                file.write(bytes);
            }
            made += count;
        }
    }
};

Home& home() {
    static Home h;
    return h;
}

void BM_CleanupScan(benchmark::State& state) {
    // Made outside the loop, so creating the files is not timed here.
    const CleanupScanner scanner(CleanupScanner::Options::inHome(home().dir.path()));
    for (auto _ : state)
        benchmark::DoNotOptimize(scanner.scan());
}
BENCHMARK(BM_CleanupScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_DuSameFolders(benchmark::State& state) {
    for (auto _ : state) {
        QProcess du;
        du.start("/usr/bin/du", QStringList{"-sk"} + home().folders);
        // No time limit; the default would give up after 30 seconds.
        du.waitForFinished(-1);
        benchmark::DoNotOptimize(du.readAllStandardOutput());
    }
}
// Wall time, because du works in a child process whose processor time is not counted as this
// one's.
BENCHMARK(BM_DuSameFolders)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
} // namespace

BENCHMARK_MAIN();
