#include "NodeActions.h"

#include "Core/Base/FileName.h"
#include "Core/Storage/NodeColor.h"
#include "Platform/Desktop/FileManager.h"
#include "Views/Style/Theme.h"

#include <QDesktopServices>
#include <QUrl>

void NodeActions::reveal(const QString& path) const {
    if (path.isEmpty()) return;
    const QString folder = path.section(QLatin1Char('/'), 0, -2);
    Platform::showInFileManager({path}, [folder] {
        QDesktopServices::openUrl(FileName::url(folder.isEmpty() ? QStringLiteral("/") : folder));
    });
}

void NodeActions::revealFolderOf(const FileNode& node) const {
    reveal(node.parent().path());
}

void NodeActions::open(const QString& path) const {
    QDesktopServices::openUrl(FileName::url(path));
}

QColor NodeActions::color(int topIndex, int depth) const {
    return Theme::color(NodeColor::color(topIndex, depth));
}
