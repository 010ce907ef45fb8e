// One disk test as the benchmark runs it, for comparison with other disk tools:
//   DiskBenchDriver [FOLDER] [SIZE_MB]  — prints "write MB/s read MB/s" (decimal megabytes).
// Without a folder it writes where a test of the startup disk writes.
#include "Core/StressTest/DiskBenchRun.h"

#include <QUuid>
#include <cstdio>

int main(int argc, char** argv) {
    DiskBenchRun::Job job;
    job.folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : Platform::startupDiskFolder();
    job.fileName = ".rurodida-bench-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    job.chunks = DiskBenchRun::chunksFor(argc > 2 ? std::atoll(argv[2]) : 1024);
    const DiskBenchRun::Outcome out = DiskBenchRun::run(job);
    if (out.error) {
        std::fprintf(stderr, "%s\n", qPrintable(*out.error));
        return 1;
    }
    std::printf("%.1f %.1f%s\n", out.writeMBps, out.readMBps, out.buffered ? " buffered" : "");
    return 0;
}
