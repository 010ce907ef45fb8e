#pragma once
// What the storage charts do with a node outside the application: reveal it in the file manager,
// open it with its default application, and its chart colour.
#include "Core/Storage/FileTree.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class NodeActions : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit NodeActions(QObject* parent = nullptr) : QObject(parent) {}

    // Selects the path in a file-manager window, or opens its folder when no file manager answers.
    Q_INVOKABLE void reveal(const QString& path) const;
    // The node's own folder for a small-files node, which stands for files, not a path.
    Q_INVOKABLE void revealFolderOf(const FileNode& node) const;
    Q_INVOKABLE void open(const QString& path) const;
    // NodeColor: the hue of the top-level position, fading with depth.
    Q_INVOKABLE QColor color(int topIndex, int depth) const;
};
