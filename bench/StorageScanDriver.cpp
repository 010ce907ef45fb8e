// One storage walk of a folder, as the scanner runs it, for timing beside other disk-usage tools:
//   StorageScanDriver PATH  — prints the files, bytes, folders and tree nodes found, then one
//   line per kind, `kind NAME FILES BYTES`, so that two runs can be compared from outside.
//   StorageScanDriver PATH --search KIND  — the browser's search of that kind under PATH, as
//   the line `kind NAME FILES BYTES`, to hold against the scan's line for the same kind.
#include "Core/Storage/BrowserLoad.h"
#include "Core/Storage/FileCategory.h"
#include "Core/Storage/StorageBrowser.h"
#include "Core/Storage/StorageWalk.h"

#include <QDateTime>
#include <cstdio>
#include <cstring>

namespace {
// The case names: one word each, so a line splits on spaces.
const char* const kNames[] = {"video", "audio", "image", "document", "archive",
                              "app",   "code",  "other", "folder"};

int search(const char* path, const char* kind) {
    int which = -1;
    for (int i = 0; i < FileCategories::kCount; ++i)
        if (std::strcmp(kNames[i], kind) == 0) which = i;
    if (which < 0) {
        std::fprintf(stderr, "unknown kind %s\n", kind);
        return 2;
    }
    const BrowserLoad::WalkResult r =
        BrowserLoad::walk(QString::fromLocal8Bit(path), StorageFilterSpec::ofCategory(FileCategory(which)),
                          StorageBrowser::Options{}.matchLimit, QDateTime::currentSecsSinceEpoch(), {});
    qint64 bytes = 0;
    for (const BrowserEntry& e : r.matches)
        bytes += e.size;
    std::printf("kind %s %lld %lld\n", kNames[which], (long long)r.matches.size(), (long long)bytes);
    if (r.truncated) std::fprintf(stderr, "the search stopped at its limit of matches\n");
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[2], "--search") == 0) return search(argv[1], argv[3]);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PATH [--search KIND]\n", argv[0]);
        return 2;
    }
    StorageWalkOptions o;
    o.path = argv[1];
    o.now = QDateTime::currentSecsSinceEpoch();
    const SizeTreeBuilder::Result r = walkStorage(o);
    std::printf("%lld files, %lld bytes, %lld folders, %zu nodes, %lld errors\n",
                (long long)r.stats.fileCount, (long long)r.stats.totalSize, (long long)r.stats.folderCount,
                r.tree->nodeCount(), (long long)r.stats.errors);
    for (int i = 0; i < FileCategories::kCount; ++i) {
        const ScanStats::Sum sum = r.stats.categories.value(FileCategory(i));
        std::printf("kind %s %lld %lld\n", kNames[i], (long long)sum.count, (long long)sum.size);
    }
    return 0;
}
