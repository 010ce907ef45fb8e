// One storage scan of a folder followed by the duplicate search over its same-size candidates,
// as the duplicates view runs them, for timing beside other duplicate finders:
//   DuplicateScanDriver PATH [--list]  — prints the counts, and with --list every group's paths
//   (one a line, a blank line after each group).
#include "Core/Storage/DuplicateFinder.h"
#include "Core/Storage/StorageWalk.h"

#include <QDateTime>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PATH [--list]\n", argv[0]);
        return 2;
    }
    StorageWalkOptions o;
    o.path = argv[1];
    o.now = QDateTime::currentSecsSinceEpoch();
    const SizeTreeBuilder::Result r = walkStorage(o);
    const QList<DuplicateGroup> groups = DuplicateSearch::run(r.stats.sizeGroups, {});
    qint64 wasted = 0, files = 0;
    for (const DuplicateGroup& g : groups) {
        wasted += g.wasted();
        files += g.paths.size();
    }
    const bool list = argc > 2 && std::strcmp(argv[2], "--list") == 0;
    if (list)
        for (const DuplicateGroup& g : groups) {
            for (const QString& p : g.paths)
                std::printf("%s\n", p.toUtf8().constData());
            std::printf("\n");
        }
    std::fprintf(
        list ? stderr : stdout,
        "%lld files scanned, %lld size groups, %lld duplicate groups of %lld files, %lld bytes wasted\n",
        (long long)r.stats.fileCount, (long long)r.stats.sizeGroups.size(), (long long)groups.size(),
        (long long)files, (long long)wasted);
    return 0;
}
