// The in-app browser's costs: the search walk over a 100,000-file tree beside `du -s` on the
// same tree in the same run, how soon a Cancel ends a walk of 1,000,000 files, and the visible
// list of 20,000 entries under every sort, a query and a chip.
#include "Core/Storage/BrowserLoad.h"
#include "Core/Storage/StorageBrowser.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

namespace {
// `files` empty files in folders of 1,000, a few in every folder with the searched extension.
QString makeTree(QTemporaryDir& dir, int files) {
    const QString root = dir.path() + "/tree";
    std::string path;
    for (int i = 0; i < files; ++i) {
        // The folder is made just before its first file: i = 23000 makes d2/e23, which then takes
        // files 23000 to 23999.
        if (i % 1000 == 0) QDir().mkpath(QString("%1/d%2/e%3").arg(root).arg(i / 10000).arg(i / 1000));
        path = QString("%1/d%2/e%3/f%4.%5")
                   .arg(root)
                   .arg(i / 10000)
                   .arg(i / 1000)
                   .arg(i)
                   .arg(i % 50 ? "txt" : "conf")
                   .toStdString();
        // Creating the file is enough, as its content is never needed. Closing it at once keeps a
        // million files from using up the descriptors.
        const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd >= 0) ::close(fd);
    }
    return root;
}

const QString& tree100k() {
    // Built on the first call and shared afterwards, so the walk and du read the same tree. dir
    // comes first because root is made inside it, and the folder is removed when the program
    // exits.
    static QTemporaryDir dir(QDir::tempPath() + "/rurodida-bench-XXXXXX");
    static const QString root = makeTree(dir, 100000);
    return root;
}

void SearchWalk100k(benchmark::State& state) {
    const QString root = tree100k();
    const StorageFilterSpec spec = StorageFilterSpec::ofExt("conf");
    qint64 matches = 0;
    for (auto _ : state) {
        const auto r = BrowserLoad::walk(root, spec, 20000, 1800000000, {});
        matches = r.matches.size();
    }
    // One file in 50 is a .conf, so a complete walk of the 100,000 finds 2,000; another figure
    // means that the timed walk did different work.
    state.counters["matches"] = double(matches);
}
BENCHMARK(SearchWalk100k)->Unit(benchmark::kMillisecond)->UseRealTime();

void DuOnTheSameTree(benchmark::State& state) {
    const QString root = tree100k();
    for (auto _ : state) {
        QProcess du;
        du.start("/usr/bin/du", {"-s", root});
        du.waitForFinished(-1);
        benchmark::DoNotOptimize(du.readAllStandardOutput());
    }
}
// du works in a process of its own, whose processor time would not show here, so both benchmarks
// are compared by wall time.
BENCHMARK(DuOnTheSameTree)->Unit(benchmark::kMillisecond)->UseRealTime();

// From the cancel flag to the walk's return, which is what the engine then publishes.
void CancelOnMillion(benchmark::State& state) {
    static QTemporaryDir dir(QDir::tempPath() + "/rurodida-bench-XXXXXX");
    static const QString root = makeTree(dir, 1000000);
    double worst = 0;
    for (auto _ : state) {
        std::atomic<bool> cancel{false};
        QElapsedTimer sinceCancel;
        std::thread walker([&] {
            BrowserLoad::walk(root, StorageFilterSpec::ofExt("conf"), 20000, 1800000000,
                              [&](qint64, qint64) { return cancel.load(); });
        });
        // Gives the walk time to get under way, so that the flag meets it in the middle of its
        // work.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sinceCancel.start();
        cancel = true;
        // The walker uses cancel and root by reference, so it must have ended before this pass
        // leaves its scope.
        walker.join();
        const double s = double(sinceCancel.nsecsElapsed()) / 1e9;
        worst = std::max(worst, s);
        state.SetIterationTime(s);
    }
    state.counters["worst_s"] = worst;
}
// Manual time counts only what SetIterationTime reports, leaving out the 300 ms wait. The fixed
// count matters too: the library would otherwise repeat the short times very often, with the wait
// in each pass.
BENCHMARK(CancelOnMillion)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

QList<BrowserEntry> entries20k() {
    QList<BrowserEntry> list;
    const char* exts[] = {"jpg", "pdf", "txt", "mov", "zip", "cpp", "png", "doc"};
    for (int i = 0; i < 20000; ++i) {
        BrowserEntry e;
        // 7919 and 20000 share no factor, so each number from 0 to 19999 appears once in scattered
        // order: 0, 7919, 15838, 3757. The names are therefore unique, and so are the paths.
        e.name = QString("File %1.%2").arg((i * 7919) % 20000).arg(exts[i % 8]);
        e.path = "/data/" + e.name;
        // Every fortieth entry, 500 in all, is a folder with size 0.
        e.isDirectory = i % 40 == 0;
        e.size = e.isDirectory ? 0 : (qint64(i) * 104729) % 50000000;
        e.modified = 1700000000 - (qint64(i) * 7777) % 200000000;
        e.accessed = e.modified + 1000;
        e.created = e.modified;
        e.derive();
        list << e;
    }
    return list;
}

void Visible20k(benchmark::State& state) {
    StorageBrowser b{StorageBrowser::Options{}};
    b.setEntries(entries20k());
    const BrowserSort sorts[] = {BrowserSort::name, BrowserSort::kind, BrowserSort::size,
                                 BrowserSort::modified, BrowserSort::accessed};
    const int mode = int(state.range(0));
    // Modes 0 to 4 choose the sort; 5 and 6 sort by name and add the query or the extension
    // filter.
    if (mode == 5) b.setQuery("file 1");
    if (mode == 6) b.setExtFilter({"pdf"});
    for (auto _ : state) {
        // Needed on every pass, since a list kept from the pass before would otherwise be what is
        // timed. Even modes pass true and odd ones false, so kind and modified run in the other
        // direction.
        b.setSort(sorts[mode < 5 ? mode : 0], mode % 2 == 0); // drops the cache
        benchmark::DoNotOptimize(b.visibleIndexes().size());
    }
}
BENCHMARK(Visible20k)
    ->ArgName("sortNameKindSizeModifiedAccessed_query_chip")
    ->DenseRange(0, 6)
    ->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
