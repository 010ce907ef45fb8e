/*
 * Lets QML show file names through FileName and build image addresses from paths.
 */
#include "Views/Style/FileNameBridge.h"

#include "Core/Base/FileName.h"

QString FileNameBridge::display(const QString& name) const {
    return FileName::display(name);
}

QString FileNameBridge::displayLast(const QString& path) const {
    return FileName::displayLast(path);
}

QString FileNameBridge::displayPath(const QString& path) const {
    return FileName::displayPath(path);
}

namespace {
// Encodes the path's bytes rather than its text, so that the provider can restore the exact name;
// slashes are encoded too, and "/a b" becomes "%2Fa%20b".
QString byBytes(const QString& provider, const QString& path) {
    return QStringLiteral("image://") + provider + QLatin1Char('/') +
           QString::fromLatin1(FileName::toBytes(path).toPercentEncoding());
}
} // namespace

QString FileNameBridge::iconSource(const QString& path) const {
    return byBytes(QStringLiteral("appicon"), path);
}

QString FileNameBridge::imageSource(const QString& path) const {
    return byBytes(QStringLiteral("file"), path);
}
