/*
 * Measures a drive by writing one random buffer over and over to a new file, syncing it, then
 * reopening and reading that file. Each transfer bypasses the page cache where the file system
 * allows it and falls back to cached transfers where it refuses. The work runs in order inside one
 * short-lived object whose destructor removes the file, so each early return cleans up the same
 * way. Failures come back as a message in the outcome, and cancelling is a separate flag.
 */
#include "Core/StressTest/DiskBenchRun.h"

#include "Core/Base/SteadyClock.h"
#include "Platform/Kernel/PathBytes.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DiskBenchRun {

qint64 chunksFor(qint64 sizeMB) {
    // Whole chunks, rounded down: 100 gives 12 chunks (96 MiB), and 5 gives 0, which is raised to
    // 1.
    const qint64 chunks = sizeMB * 1048576 / kChunk;
    return chunks < 1 ? 1 : chunks;
}

namespace {

QString cantWrite(int err) {
    return QStringLiteral("Can't write to this drive (") + QString::fromLocal8Bit(std::strerror(err)) + ").";
}
const QString kNoSpace = QStringLiteral("Not enough free space for the test.");
const QString kNoReadBack = QStringLiteral("Couldn't read the test file back.");

struct Buffer {
    void* data = nullptr;
    explicit Buffer(size_t n) {
        // Direct transfers need an aligned buffer; 4096 bytes suits the usual block sizes, and the
        // chunk length is a multiple of it.
        if (posix_memalign(&data, 4096, n) != 0) data = nullptr;
    }
    ~Buffer() { std::free(data); }
};

void fillRandom(char* p, size_t n) {
    while (n > 0) {
        // May deliver fewer bytes than asked, hence the loop.
        const ssize_t got = getrandom(p, n, 0);
        if (got <= 0) {
            if (got < 0 && errno == EINTR) continue;
            // Without the kernel's source the bytes still only need to be incompressible enough
            // that no drive can shortcut them.
            for (size_t i = 0; i < n; ++i)
                p[i] = char((i * 2654435761u) >> 13);
            return;
        }
        p += got;
        n -= size_t(got);
    }
}

// One whole-chunk call; a file system that refuses direct transfers at the first one (EINVAL) is
// switched to cached transfers and asked again.
template <class Call> ssize_t transfer(int fd, bool first, bool& buffered, Call call) {
    ssize_t n;
    do {
        n = call();
    } while (n < 0 && errno == EINTR);
    // Limited to the first chunk, so that one run doesn't mix direct and cached transfers; EINVAL
    // later on is reported as an error.
    if (n < 0 && errno == EINVAL && first && !buffered) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_DIRECT) == 0) {
            buffered = true;
            do {
                n = call();
            } while (n < 0 && errno == EINTR);
        } else {
            // The fcntl calls may have changed errno, and the caller builds its message from it.
            errno = EINVAL;
        }
    }
    return n;
}

int openFile(const Job& job, const QByteArray& name, int flags, bool& buffered, int dirfd) {
    int fd = job.io.openat(dirfd, name.constData(), flags | O_DIRECT, 0600);
    // Some file systems refuse O_DIRECT already at the open, others only at the first transfer,
    // which `transfer` handles.
    if (fd < 0 && errno == EINVAL) {
        buffered = true;
        fd = job.io.openat(dirfd, name.constData(), flags, 0600);
    }
    return fd;
}

bool cancelled(const Job& job) {
    return job.cancel && job.cancel->load(std::memory_order_relaxed);
}

class Test {
public:
    explicit Test(const Job& job) : job(job), name(Platform::PathBytes::toBytes(job.fileName)) {}
    ~Test() {
        // Must come before the directory is closed, as the name is resolved relative to it.
        if (created) ::unlinkat(dirfd, name.constData(), 0);
        if (dirfd >= 0) ::close(dirfd);
    }

    Outcome run() {
        const auto clock = job.clock ? job.clock : [] { return SteadyClock::seconds(); };
        dirfd = job.io.openDir(Platform::PathBytes::toBytes(job.folder).constData(),
                               O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (dirfd < 0) return fail(cantWrite(errno));
        const qint64 size = job.chunks * kChunk;
        const qint64 room = Platform::freeBytes(job.io, dirfd);
        // A negative value means the free space is unknown, and the test goes ahead.
        if (room >= 0 && room < size + kHeadroom) return fail(kNoSpace);

        Buffer buffer(kChunk);
        if (!buffer.data) return fail(cantWrite(ENOMEM));
        fillRandom(static_cast<char*>(buffer.data), kChunk);

        if (job.phase) job.phase(QStringLiteral("Writing…"));
        int fd =
            openFile(job, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, out.buffered, dirfd);
        if (fd < 0) return fail(cantWrite(errno));
        created = true;
        struct stat written {};
        ::fstat(fd, &written);

        double start = clock();
        for (qint64 k = 0; k < job.chunks; ++k) {
            if (cancelled(job)) return stop(fd);
            const ssize_t n = transfer(fd, k == 0, out.buffered,
                                       [&] { return job.io.write(fd, buffer.data, size_t(kChunk)); });
            if (n != kChunk) {
                // Saved before close, which can overwrite errno. A short write sets no errno and
                // is taken as a full drive.
                const int err = errno;
                ::close(fd);
                return fail(n >= 0 || err == ENOSPC || err == EDQUOT ? kNoSpace : cantWrite(err));
            }
            if (k % 8 == 0 && job.progress) job.progress(double(k) / double(job.chunks) * 0.5);
        }
        // Inside the timed span, so data still held in the drive's or system's caches counts
        // towards the write time.
        if (::fsync(fd) != 0) {
            const int err = errno;
            ::close(fd);
            return fail(err == ENOSPC || err == EDQUOT ? kNoSpace : cantWrite(err));
        }
        // Cached writes must leave the cache too, or the read below would time memory.
        if (out.buffered) ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
        const double writeSeconds = clock() - start;

        if (job.phase) job.phase(QStringLiteral("Reading…"));
        bool readBuffered = out.buffered;
        fd = openFile(job, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC, readBuffered, dirfd);
        if (fd < 0) return fail(kNoReadBack);
        struct stat reading {};
        // The name could lead to another file by now; the same inode and device prove that this is
        // the file just written.
        if (::fstat(fd, &reading) != 0 || reading.st_ino != written.st_ino ||
            reading.st_dev != written.st_dev) {
            ::close(fd);
            return fail(kNoReadBack);
        }
        start = clock();
        qint64 bytesRead = 0;
        for (qint64 k = 0; k < job.chunks; ++k) {
            if (cancelled(job)) return stop(fd);
            const ssize_t n = transfer(fd, k == 0, readBuffered,
                                       [&] { return job.io.read(fd, buffer.data, size_t(kChunk)); });
            if (n < 0) {
                ::close(fd);
                return fail(kNoReadBack);
            }
            // An early end is no error: the read speed is computed from the bytes that did arrive.
            if (n == 0) break;
            bytesRead += n;
            if (k % 8 == 0 && job.progress) job.progress(0.5 + double(k) / double(job.chunks) * 0.5);
            if (n < kChunk) break;
        }
        ::close(fd);
        const double readSeconds = clock() - start;
        out.buffered = out.buffered || readBuffered;

        // Megabytes here are 1,000,000 bytes, unlike the size setting: one 8 MiB chunk in 0.1 s is
        // about 83.9 MB/s. The minimum time avoids dividing by zero.
        out.writeMBps = double(size) / 1e6 / std::max(writeSeconds, 0.001);
        out.readMBps = double(bytesRead) / 1e6 / std::max(readSeconds, 0.001);
        return out;
    }

private:
    Outcome fail(const QString& message) {
        out.error = message;
        return out;
    }
    Outcome stop(int fd) {
        ::close(fd);
        out.cancelled = true;
        return out;
    }

    const Job& job;
    QByteArray name;
    int dirfd = -1;
    bool created = false;
    Outcome out;
};

} // namespace

Outcome run(const Job& job) {
    Test test(job);
    return test.run();
}

} // namespace DiskBenchRun
