#include "Core/FileTools/PhotoWalk.h"

#include "Core/Base/FileName.h"
#include "Platform/Desktop/MimeTypes.h"
#include "Platform/Kernel/FolderReader.h"

#include <cerrno>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {
// Whether a file is a picture by its name, or else by its first bytes, read without touching
// the file's access time: a search for photos leaves the documents and texts beside them as
// they were.
bool looksLikeImage(const std::string& path) {
    const QString name = FileName::fromBytes(path.substr(path.rfind('/') + 1));
    const Platform::MimeTypes::Type byName = Platform::MimeTypes::forFileName(name);
    if (byName.name.startsWith(QLatin1String("image/"))) return true;
    // Read without moving its access time, which the kernel allows for the user's own files;
    // another's file is a picture only by its name.
    const int fd =
        ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NOATIME);
    if (fd < 0) return false;
    char head[256];
    ssize_t n;
    while ((n = ::read(fd, head, sizeof head)) < 0 && errno == EINTR) {
    }
    ::close(fd);
    if (n <= 0) return false;
    return Platform::MimeTypes::forNameAndData(QString(), QByteArray(head, qsizetype(n)))
        .name.startsWith(QLatin1String("image/"));
}
} // namespace

QStringList PhotoWalk::files(const QString& root, const std::atomic<bool>* stop) {
    QStringList out;
    std::set<std::pair<dev_t, ino_t>> seen;
    bool stopped = false;
    // By the names' bytes, so a photo whose name is not UTF-8 is found like any other. The walk
    // never descends through a linked folder, and linked files come back as links, refused
    // here, since a link can lead outside the folder the user chose.
    Platform::walkTree(FileName::toStd(root),
                       [&](const std::string& path, const Platform::EntryStatus& e, bool known) {
                           if (stop && stop->load()) return !(stopped = true);
                           if (!known || e.kind != Platform::EntryStatus::file) return true;
                           struct stat st {};
                           if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size == 0)
                               return true;
                           if (seen.insert({st.st_dev, st.st_ino}).second && looksLikeImage(path))
                               out.append(FileName::fromBytes(path));
                           return true;
                       });
    if (stopped) return {};
    out.sort();
    return out;
}
