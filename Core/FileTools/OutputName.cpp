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
} // namespace

QString OutputName::free(const QString& folder, const QString& base, const QString& suffix) {
    const QDir dir(folder);
    const QString dot = suffix.isEmpty() ? QString() : "." + suffix;
    QString path = dir.filePath(base + dot);
    for (int n = 2; taken(path); ++n)
        path = dir.filePath(QStringLiteral("%1 %2%3").arg(base).arg(n).arg(dot));
    return path;
}

QString OutputName::baseOf(const QString& inputPath) {
    const QFileInfo info(inputPath);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf('.');
    return dot > 0 ? name.left(dot) : name;
}
