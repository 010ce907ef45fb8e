#pragma once
// The address list rows draw an app's or a file's icon from (the views' image://appicon
// provider); an empty path gives the generic program icon.
#include <QString>
#include <QUrl>

inline QString appIconUrl(const QString& path) {
    return QStringLiteral("image://appicon/") + QString::fromUtf8(QUrl::toPercentEncoding(path));
}
