#pragma once
// Where the files of the QML module "Rurodida" lie in the resources: under the engine's standard
// import path, so `import Rurodida` finds the module without any import path of ours.
#include <QFile>
#include <QString>
#include <QUrl>

namespace ModuleFiles {
// ":/…/Rurodida/Components/DualTip.qml" for "Components/DualTip".
inline QString path(const QString& file) {
    return QStringLiteral(":/qt-project.org/imports/Rurodida/") + file + QStringLiteral(".qml");
}
inline QUrl url(const QString& file) {
    return QUrl(QStringLiteral("qrc") + path(file));
}
inline bool exists(const QString& file) {
    return QFile::exists(path(file));
}
} // namespace ModuleFiles
