// One storage walk of a folder, as the scanner runs it, for timing beside other disk-usage tools:
//   StorageScanDriver PATH  — prints the files, bytes, folders and tree nodes found, then one
//   line per kind, `kind NAME FILES BYTES`, so that two runs can be compared from outside.
#include "Core/Storage/FileCategory.h"
#include "Core/Storage/StorageWalk.h"

#include <QDateTime>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PATH\n", argv[0]);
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
        // The case names: one word each, so a line splits on spaces.
        static const char* const names[] = {"video", "audio", "image", "document", "archive",
                                            "app",   "code",  "other", "folder"};
        std::printf("kind %s %lld %lld\n", names[i], (long long)sum.count, (long long)sum.size);
    }
    return 0;
}
