#include "Platform/Kernel/PrivateFolder.h"
#include "Platform/Kernel/PathBytes.h"
#include "Platform/Kernel/SafeFile.h"

#include <QDir>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Deep enough for every store the application keeps; a tree deeper than this is not its own.
constexpr int kMaxDepth = 8;

// Mends the entry `name` in the folder `parent` (an open descriptor), opened without following
// a link or waiting on a FIFO, and its contents if it is a folder.
void mend(int parent, const char* name, int depth) {
    struct stat st {};
    if (::fstatat(parent, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return;
    if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) return;
    const int fd = ::openat(parent, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return;
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid()) {
        ::close(fd);
        return;
    }
    if (S_ISREG(st.st_mode)) {
        if (st.st_mode & 077) ::fchmod(fd, st.st_mode & 07700);
        ::close(fd);
        return;
    }
    if (!S_ISDIR(st.st_mode)) {
        ::close(fd);
        return;
    }
    if ((st.st_mode & 07777) != 0700) ::fchmod(fd, 0700);
    if (depth >= kMaxDepth) {
        ::close(fd);
        return;
    }
    DIR* d = ::fdopendir(fd); // takes the descriptor
    if (!d) {
        ::close(fd);
        return;
    }
    while (const dirent* e = ::readdir(d)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
        mend(::dirfd(d), n, depth + 1);
    }
    ::closedir(d);
}
} // namespace

namespace Platform {

void keepPrivate(const QString& folder) {
    const QString clean = QDir::cleanPath(folder);
    const qsizetype slash = clean.lastIndexOf(QLatin1Char('/'));
    if (slash <= 0) return;
    const QString parent = clean.left(slash);
    makeFolders(parent);
    const QByteArray parentBytes = PathBytes::toBytes(parent),
                     name = PathBytes::toBytes(clean.mid(slash + 1));
    const int p = ::open(parentBytes.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (p < 0) return;
    // Created private, so it is never readable by others for a moment.
    ::mkdirat(p, name.constData(), 0700);
    mend(p, name.constData(), 0);
    ::close(p);
}

} // namespace Platform
