#include "Platform/Desktop/CursorPath.h"

#include <QDir>
#include <QFile>
#include <cstdio>
#include <dirent.h>
#include <sys/stat.h>

namespace {
QByteArray bytesOf(const QString& path) {
    return QFile::encodeName(path);
}

// What stat says, links followed; false when there is nothing (a dangling link included).
bool statOf(const QString& path, struct stat& st) {
    return ::stat(bytesOf(path).constData(), &st) == 0;
}

bool isFolder(const QString& path) {
    struct stat st {};
    return statOf(path, st) && S_ISDIR(st.st_mode);
}

// The entries of a folder, as names; a folder that cannot be read has none.
QStringList entries(const QString& folder) {
    QStringList out;
    DIR* d = ::opendir(bytesOf(folder).constData());
    if (!d) return out;
    while (const dirent* e = ::readdir(d)) {
        const char* n = e->d_name;
        if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0))) continue;
        out << QFile::decodeName(n);
    }
    ::closedir(d);
    return out;
}

// A file the library opens with fopen and reads: nothing there, a folder (the read fails at
// once) or a regular file are harmless; anything else (a FIFO, a device, a socket) is not.
bool harmless(const QString& path, qint64 maxBytes = -1) {
    struct stat st {};
    if (!statOf(path, st) || S_ISDIR(st.st_mode)) return true;
    return S_ISREG(st.st_mode) && (maxBytes < 0 || st.st_size <= maxBytes);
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
    for (const QString& name : entries(folder)) {
        const QString theme = folder + QLatin1Char('/') + name;
        if (!isFolder(theme)) continue;
        if (const QString index = theme + QStringLiteral("/index.theme"); !harmless(index, kMaxIndexBytes))
            return index;
        const QString cursors = theme + QStringLiteral("/cursors");
        if (!isFolder(cursors)) continue;
        for (const QString& cursor : entries(cursors))
            if (const QString file = cursors + QLatin1Char('/') + cursor; !harmless(file)) return file;
    }
    return {};
}

QList<Left> keepToSafeFolders() {
    const QByteArray set = qgetenv("XCURSOR_PATH");
    const QString path = set.isNull() ? QString::fromLatin1(kDefaultPath) : QFile::decodeName(set);
    QStringList kept;
    QList<Left> left;
    for (const QString& folder : folders(path, QDir::homePath())) {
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
