#pragma once
// The two roads from a chart or a list into the in-app browser: a filtered search under the
// scanned folder, and the folder of one scan-tree node.
#include "Core/Storage/FileTree.h"

#include <QUrl>
#include <optional>

class StorageBrowser;
class StorageFilterSpec;

namespace StorageRoutes {
// The filtered search under `root`. Without a root nothing is shown and the browser's history
// stays as it was.
void search(const StorageFilterSpec& spec, const std::optional<QUrl>& root, StorageBrowser& browser);
// A folder opens as itself, a small-files bucket as its folder (nothing when that is gone), a
// file as its folder with the file marked, under the title "Largest files". The root does not
// enter the location: a folder location is rooted at the folder it lists.
void open(const FileNode& node, StorageBrowser& browser, const std::optional<QUrl>& root = std::nullopt);
} // namespace StorageRoutes
