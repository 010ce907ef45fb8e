#pragma once
// One sequential disk test, blocking: writes a test file in 8 MiB chunks past the page cache,
// flushes it, reads the same file back and turns the two times into speeds.
#include "Platform/Kernel/BenchFile.h"

#include <QString>
#include <atomic>
#include <functional>
#include <optional>

namespace DiskBenchRun {

constexpr qint64 kChunk = 8 * 1024 * 1024;
// Room left beside the test file, so the test never fills a volume to its last block.
constexpr qint64 kHeadroom = 64 * 1024 * 1024;

// Chunks for a size in units of 1,048,576 bytes: at least one.
qint64 chunksFor(qint64 sizeMB);

struct Job {
    QString folder;   // where the test file goes
    QString fileName; // ".rurodida-bench-" and a UUID
    qint64 chunks = 1;
    Platform::BenchIO io = Platform::BenchIO::system();
    std::function<double()> clock;             // monotonic seconds
    std::function<void(const QString&)> phase; // "Writing…", "Reading…"
    std::function<void(double)> progress;      // after every eighth chunk
    const std::atomic<bool>* cancel = nullptr; // checked before every chunk
};

struct Outcome {
    std::optional<QString> error; // the failure message; none on success
    bool cancelled = false;
    double writeMBps = 0;
    double readMBps = 0;
    bool buffered = false; // the file system refused to bypass the cache
};

// Runs the test. The test file is removed before it returns, whatever happened.
Outcome run(const Job& job);

} // namespace DiskBenchRun
