// One storage walk of a folder, as the scanner runs it, for timing beside other disk-usage tools:
//   StorageScanDriver PATH  — prints the files, bytes, folders and tree nodes found.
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
    return 0;
}
