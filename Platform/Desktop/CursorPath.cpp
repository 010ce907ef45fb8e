#include "Platform/Desktop/CursorPath.h"
#include "Platform/Desktop/HomePlaces.h"
#include "Platform/Kernel/PathBytes.h"
#include "Platform/Kernel/SafeFile.h"

#include <cstdio>

namespace {
// The cursor library reads the path and the home folder by their bytes, and so does this.
QByteArray bytesOf(const QString& path) {
    return Platform::PathBytes::toBytes(path);
}
} // namespace

namespace Platform::CursorPath {

QStringList folders(const QString& path, const QString& home) {
    QStringList out;
    for (QString f : path.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (f.startsWith(QLatin1Char('~'))) f = home + f.mid(1);
        out << f;
    }
    return out;
}

QString unsafeFile(const QString& folder) {
    if (!isFolder(folder)) return {};
    // Every theme of the folder, not only the ones named now: the desktop's settings may name
    // another one while the program runs, and the library then reads that one.
    for (const QString& name : entryNames(folder)) {
        const QString theme = folder + QLatin1Char('/') + name;
        if (!isFolder(theme)) continue;
        if (const QString index = theme + QStringLiteral("/index.theme");
            !opensWithoutWaiting(index, kMaxIndexBytes))
            return index;
        const QString cursors = theme + QStringLiteral("/cursors");
        if (!isFolder(cursors)) continue;
        for (const QString& cursor : entryNames(cursors))
            if (const QString file = cursors + QLatin1Char('/') + cursor; !opensWithoutWaiting(file))
                return file;
    }
    return {};
}

QList<Left> keepToSafeFolders() {
    const QByteArray set = qgetenv("XCURSOR_PATH");
    const QString path = set.isNull() ? QString::fromLatin1(kDefaultPath) : PathBytes::fromBytes(set);
    QStringList kept;
    QList<Left> left;
    for (const QString& folder : folders(path, homeFolder())) {
        if (const QString file = unsafeFile(folder); !file.isEmpty())
            left.append({folder, file});
        else
            kept << folder;
    }
    if (left.isEmpty()) return left;
    for (const Left& l : left)
        std::fprintf(stderr, "Rurodida: the cursor themes in %s are left out: %s is no file it may open\n",
                     bytesOf(l.folder).constData(), bytesOf(l.file).constData());
    // With every folder left out, a path below which nothing can be opened: the library then
    // draws the X server's own cursors.
    const QByteArray safe =
        kept.isEmpty() ? QByteArrayLiteral("/dev/null") : bytesOf(kept.join(QLatin1Char(':')));
    qputenv("XCURSOR_PATH", safe);
    return left;
}

} // namespace Platform::CursorPath
