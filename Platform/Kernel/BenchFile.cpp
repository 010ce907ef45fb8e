/*
 * Binds the BenchIO table to the real system calls, turns a statvfs answer into a byte count, and
 * picks the startup disk's folder by comparing device numbers with that of "/".
 */
#include "Platform/Kernel/BenchFile.h"

#include "Platform/Desktop/HomePlaces.h"
#include "Platform/Kernel/PathBytes.h"

#include <QDir>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace Platform {

BenchIO BenchIO::system() {
    BenchIO io;
    io.openDir = [](const char* path, int flags) { return ::open(path, flags); };
    io.openat = [](int dirfd, const char* name, int flags, mode_t mode) {
        return ::openat(dirfd, name, flags, mode);
    };
    io.write = [](int fd, const void* buf, size_t n) { return ::write(fd, buf, n); };
    io.read = [](int fd, void* buf, size_t n) { return ::read(fd, buf, n); };
    io.fstatvfs = [](int fd, struct statvfs* out) { return ::fstatvfs(fd, out); };
    return io;
}

qint64 freeBytes(const BenchIO& io, int dirfd) {
    struct statvfs st {};
    if (io.fstatvfs(dirfd, &st) != 0) return -1;
    // f_bavail leaves out the blocks reserved for root and is counted in f_frsize units, with
    // f_bsize used when that is zero: 1000 blocks of 4096 bytes give 4096000.
    return qint64(st.f_bavail) * qint64(st.f_frsize ? st.f_frsize : st.f_bsize);
}

namespace {
bool onRootFileSystem(const QString& path, dev_t root) {
    struct stat st {};
    const QByteArray p = PathBytes::toBytes(path);
    // stat follows links, so a folder linked to another disk is judged by where it leads, and one
    // that does not exist yet is passed over.
    return !p.isEmpty() && ::stat(p.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_dev == root;
}
} // namespace

QString startupDiskFolder() {
    struct stat root {};
    if (::stat("/", &root) != 0) return QDir::tempPath();
    const QString cache = xdgHome(XdgBase::cache);
    if (onRootFileSystem(cache, root.st_dev)) return cache;
    if (onRootFileSystem("/var/tmp", root.st_dev)) return "/var/tmp";
    return QDir::tempPath();
}

} // namespace Platform
