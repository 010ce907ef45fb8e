#include "Views/Style/FileNameBridge.h"

#include "Core/Base/FileName.h"

QString FileNameBridge::display(const QString& name) const {
    return FileName::display(name);
}

QString FileNameBridge::displayLast(const QString& path) const {
    return FileName::displayLast(path);
}

QString FileNameBridge::iconSource(const QString& path) const {
    return QStringLiteral("image://appicon/") +
           QString::fromLatin1(FileName::toBytes(path).toPercentEncoding());
}
