/*
 * Translates a scan result into a location for the in-app browser and shows it there. A search
 * passes its filter on, while a node is first resolved to a folder that can be listed.
 */
#include "Core/Storage/StorageRoutes.h"

#include "Core/Storage/StorageBrowser.h"

namespace {
BrowserLocation folderOf(const QString& path, const QString& highlight = {}) {
    BrowserLocation l;
    l.root = QUrl::fromLocalFile(path);
    l.kind = BrowserLocation::folder;
    l.highlight = highlight;
    return l;
}
} // namespace

void StorageRoutes::search(const StorageFilterSpec& spec, const std::optional<QUrl>& root,
                           StorageBrowser& browser) {
    if (!root) return;
    browser.show(BrowserLocation::ofSearch(*root, spec));
}

void StorageRoutes::open(const FileNode& node, StorageBrowser& browser, const std::optional<QUrl>&) {
    if (!node.isValid()) return;
    if (node.isDirectory()) {
        browser.show(folderOf(node.path()));
    } else if (node.isSmallFilesBucket()) {
        const FileNode parent = node.parent();
        // A bucket has no folder of its own, and its parent may have left the tree while a view
        // still held the node.
        if (!parent.isValid() || !node.tree()->isLive(parent.index())) return;
        browser.show(folderOf(parent.path()));
    } else {
        const QString path = node.path();
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        // "/home/a.iso" gives "/home"; for "/a.iso" the slash is at 0 and the folder is "/", not
        // an empty path.
        const QString folder = slash <= 0 ? QStringLiteral("/") : path.left(slash);
        browser.show(folderOf(folder, path), QStringLiteral("Largest files"));
    }
}
