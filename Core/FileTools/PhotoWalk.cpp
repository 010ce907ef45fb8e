#include "Core/FileTools/PhotoWalk.h"

#include <QDirIterator>
#include <set>
#include <sys/stat.h>
#include <utility>

QStringList PhotoWalk::files(const QString& root, const std::atomic<bool>* stop) {
    QStringList out;
    std::set<std::pair<dev_t, ino_t>> seen;
    // Without FollowSymlinks the iterator never descends through a linked folder; linked files
    // are refused below, since a link can lead outside the folder the user chose.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (stop && stop->load()) return {};
        const QString path = it.next();
        struct stat st {};
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (st.st_size == 0) continue;
        if (!seen.insert({st.st_dev, st.st_ino}).second) continue;
        out.append(path);
    }
    out.sort();
    return out;
}
