#pragma once
// The breadcrumb bar over the hierarchy charts: the chain of folders from the scanned root to the
// focus, and the text at its right end.
#include "Core/Storage/FileTree.h"

#include <QList>
#include <QString>

namespace StorageCrumbs {
struct Crumb {
    QString title;
    FileNode node;
    bool isFocus = false;
};
// Root first, focus last; empty without a focus.
QList<Crumb> crumbs(const FileNode& focus);
// The hovered node's share of the focus, or the focus's size and the hint when nothing is hovered.
QString info(const FileNode& hovered, const FileNode& focus, const QString& hint);
} // namespace StorageCrumbs
