/*
 * Passes file names on to `FileName` for display and builds the image URLs by which QML asks for a
 * file's icon or its picture. Both URLs come from one helper and differ only in the provider's
 * name.
 */
#include "Views/Style/FileNames.h"

#include "Core/Base/FileName.h"

QString FileNames::display(const QString& name) const {
    return FileName::display(name);
}

QString FileNames::displayLast(const QString& path) const {
    return FileName::displayLast(path);
}

QString FileNames::displayPath(const QString& path) const {
    return FileName::displayPath(path);
}

namespace {
QString byBytes(const QString& provider, const QString& path) {
    return QStringLiteral("image://") + provider + QLatin1Char('/') +
           QString::fromLatin1(FileName::toBytes(path).toPercentEncoding());
}
} // namespace

QString FileNames::iconSource(const QString& path) const {
    return byBytes(QStringLiteral("appicon"), path);
}

QString FileNames::imageSource(const QString& path) const {
    return byBytes(QStringLiteral("file"), path);
}
