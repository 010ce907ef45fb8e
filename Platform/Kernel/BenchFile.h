#pragma once
// The calls a sequential disk test makes on its folder and test file, as one table, so tests can
// refuse any of them; each one has the meaning and errno of the system call of the same name.
#include <QString>
#include <functional>
#include <sys/types.h>

struct statvfs;

namespace Platform {

struct BenchIO {
    std::function<int(const char* path, int flags)> openDir;
    std::function<int(int dirfd, const char* name, int flags, mode_t mode)> openat;
    std::function<ssize_t(int fd, const void* buf, size_t n)> write;
    std::function<ssize_t(int fd, void* buf, size_t n)> read;
    std::function<int(int fd, struct statvfs* out)> fstatvfs;

    // The machine's own calls.
    static BenchIO system();
};

// Bytes the unprivileged user may still write on the file system of an open folder; -1 when the
// question is refused.
qint64 freeBytes(const BenchIO& io, int dirfd);

// The folder a test of the startup disk writes in: the cache folder when it lies on the file
// system of "/", else /var/tmp when that does, else the temporary folder.
QString startupDiskFolder();

} // namespace Platform
