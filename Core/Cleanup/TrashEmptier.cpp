#include "Core/Cleanup/TrashEmptier.h"

#include "Core/Base/FileName.h"

#include <QFile>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {
// Deletes everything inside the open folder `fd` (on device `device`); the folder stays.
bool clear(int fd, dev_t device) {
    const int listFd = ::dup(fd);
    if (listFd < 0) return false;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return false;
    }
    std::vector<std::string> names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string n = e->d_name;
        if (n != "." && n != "..") names.push_back(n);
    }
    ::closedir(dir);

    bool ok = true;
    for (const std::string& name : names) {
        struct stat st {};
        if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
            ok = false;
            continue;
        }
        if (!S_ISDIR(st.st_mode)) {
            ok = ::unlinkat(fd, name.c_str(), 0) == 0 && ok;
            continue;
        }
        if (st.st_dev != device) { // a mount inside the Trash is not ours to empty
            ok = false;
            continue;
        }
        const int child = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (child < 0) {
            ok = false;
            continue;
        }
        struct stat opened {};
        const bool same =
            ::fstat(child, &opened) == 0 && opened.st_dev == st.st_dev && opened.st_ino == st.st_ino;
        ok = same && clear(child, device) && ok;
        ::close(child);
        ok = same && ::unlinkat(fd, name.c_str(), AT_REMOVEDIR) == 0 && ok;
    }
    return ok;
}
} // namespace

namespace TrashEmptier {
bool empty(const QString& trash) {
    bool ok = true;
    for (const char* part : {"files", "info", "expunged"}) {
        const QByteArray path = FileName::toBytes(trash + "/" + part);
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue; // a Trash without this folder has nothing in it
        struct stat st {};
        ok = ::fstat(fd, &st) == 0 && clear(fd, st.st_dev) && ok;
        ::close(fd);
    }
    // The folder-size cache would otherwise keep the sizes of folders no longer there.
    const int sizes = ::open(FileName::toBytes(trash + "/directorysizes").constData(),
                             O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (sizes >= 0) ::close(sizes);
    return ok;
}
} // namespace TrashEmptier
