#include "Core/Cleanup/TrashEmptier.h"

#include "Core/Base/FileName.h"
#include "Platform/Kernel/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TrashEmptier {
bool empty(const QString& trash) {
    bool ok = true;
    for (const char* part : {"files", "info", "expunged"}) {
        const QByteArray path = FileName::toBytes(trash + "/" + part);
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue; // a Trash without this folder has nothing in it
        struct stat st {};
        ok = ::fstat(fd, &st) == 0 && Platform::clearFolder(fd, st.st_dev) && ok;
        ::close(fd);
    }
    // The folder-size cache would otherwise keep the sizes of folders no longer there.
    const int sizes = ::open(FileName::toBytes(trash + "/directorysizes").constData(),
                             O_WRONLY | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (sizes >= 0) ::close(sizes);
    return ok;
}
} // namespace TrashEmptier
