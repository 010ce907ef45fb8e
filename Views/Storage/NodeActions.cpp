/*
 * Hands paths and files over to the desktop and turns a node's place in the chart into a theme
 * colour; no state is kept between calls.
 */
#include "NodeActions.h"

#include "Core/Storage/NodeColor.h"
#include "Views/Components/FileHandoff.h"
#include "Views/Style/Theme.h"

void NodeActions::reveal(const QString& path) const {
    FileHandoff::reveal(path);
}

void NodeActions::revealFolderOf(const FileNode& node) const {
    reveal(node.parent().path());
}

void NodeActions::open(const QString& path) const {
    FileHandoff::open({path});
}

QColor NodeActions::color(int topIndex, int depth) const {
    return Theme::color(NodeColor::color(topIndex, depth));
}
