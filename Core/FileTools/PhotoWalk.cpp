#include "Core/FileTools/PhotoWalk.h"

#include "Core/Base/FileName.h"
#include "Platform/Kernel/FolderReader.h"

#include <set>
#include <sys/stat.h>
#include <utility>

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
                           if (seen.insert({st.st_dev, st.st_ino}).second)
                               out.append(FileName::fromBytes(path));
                           return true;
                       });
    if (stopped) return {};
    out.sort();
    return out;
}
