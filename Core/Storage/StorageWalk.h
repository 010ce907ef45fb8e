#pragma once
// The walk behind a storage scan: a few threads list folders at once, each queueing the
// subfolders it finds, and feed a `SizeTreeBuilder`. It stays on the scanned folder's mount:
// a folder on another mount or device (a mount point, a bind mount, a subvolume) is kept as an
// empty folder.
#include "Core/Storage/SizeTreeBuilder.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

struct StorageWalkOptions {
    std::string path; // absolute and clean; a link here is followed, nowhere else
    int64_t minBytes = 262144;
    std::vector<std::string> excluded; // absolute, clean folder paths skipped with their contents
    int64_t now = 0;                   // seconds since 1970
    int threads = 0;                   // 0: by the machine's processors
    const std::atomic<bool>* cancel = nullptr;
    double progressInterval = 0.15; // seconds between progress calls at most
    // The last file's path, files and bytes counted so far; called on a walking thread.
    std::function<void(const std::string& path, int64_t files, int64_t bytes)> progress;
};

SizeTreeBuilder::Result walkStorage(const StorageWalkOptions& options);
