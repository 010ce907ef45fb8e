#include "Core/FileTools/OutputName.h"

#include "Core/Base/FileName.h"

#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>

namespace {
bool taken(const QString& path) {
    struct stat st {};
    // A dangling link still holds the name.
    return ::lstat(FileName::toBytes(path).constData(), &st) == 0;
}

// The file system takes names of up to 255 bytes: a long base is shortened, a whole character at
// a time, until the name with its number and suffix fits.
constexpr qsizetype kNameMax = 255;

QString fitted(QString base, const QString& tail) {
    const qsizetype room = kNameMax - FileName::toBytes(tail).size();
    while (!base.isEmpty() && FileName::toBytes(base).size() > room)
        base.chop(base.size() > 1 && base.back().isLowSurrogate() && base[base.size() - 2].isHighSurrogate()
                      ? 2
                      : 1);
    return base + tail;
}
} // namespace

QString OutputName::free(const QString& folder, const QString& base, const QString& suffix) {
    const QDir dir(folder);
    const QString dot = suffix.isEmpty() ? QString() : "." + suffix;
    QString path = dir.filePath(fitted(base, dot));
    for (int n = 2; taken(path); ++n)
        path = dir.filePath(fitted(base, QStringLiteral(" %1%2").arg(n).arg(dot)));
    return path;
}

QString OutputName::baseOf(const QString& inputPath) {
    const QFileInfo info(inputPath);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf('.');
    return dot > 0 ? name.left(dot) : name;
}
