/*
 * Holds one read-only descriptor together with the identity and length seen when it was opened,
 * and reads by explicit offset. open has to succeed before readAt or readAll is used, and the
 * destructor closes the descriptor. Two free functions test and rename paths without following a
 * final link.
 */
#include "Platform/Kernel/ContentFile.h"

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

ContentFile::~ContentFile() {
    if (m_fd >= 0) ::close(m_fd);
}

bool ContentFile::open(const std::string& path) {
    // O_NONBLOCK: a FIFO put in the file's place would otherwise hang the open.
    constexpr int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(path.c_str(), flags | O_NOATIME);
    // Only the owner (or a privileged caller) may ask for O_NOATIME.
    if (fd < 0 && errno == EPERM) fd = ::open(path.c_str(), flags);
    if (fd < 0) return false;
    struct stat st {};
    // The type is checked on the descriptor, not the path, so it belongs to the very file that
    // will be read even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_device = st.st_dev;
    m_inode = st.st_ino;
    m_length = st.st_size;
    m_links = st.st_nlink;
    return true;
}

int64_t ContentFile::readAt(int64_t offset, char* buffer, int64_t count) {
    int64_t done = 0;
    while (done < count) {
        // pread may return less than asked: for 100 bytes at offset 40, a first read of 60 is
        // followed by one for 40 bytes at offset 100.
        const ssize_t n = ::pread(m_fd, buffer + done, size_t(count - done), off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        done += n;
    }
    return done;
}

bool ContentFile::readAll(char* buffer, int64_t chunk,
                          const std::function<void(const char*, int64_t)>& take) {
    ::posix_fadvise(m_fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    for (int64_t offset = 0;;) {
        const int64_t n = readAt(offset, buffer, chunk);
        if (n < 0) return false;
        if (n == 0) return true;
        take(buffer, n);
        offset += n;
    }
}

bool existsNoFollow(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

int renameNoReplace(const std::string& from, const std::string& to) {
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
}

} // namespace Platform
