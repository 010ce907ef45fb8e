#pragma once
// The browser's blocking loads, run on a worker: one folder's items, and the recursive search
// of a folder tree for the files a filter selects.
#include "Core/Storage/BrowserRecords.h"

#include <QList>
#include <functional>

namespace BrowserLoad {
// The items directly inside the folder in the order the directory gives them; links and items
// whose status cannot be read are left out; empty when the folder cannot be read.
QList<BrowserEntry> listDirectory(const QString& folder);

struct WalkResult {
    QList<BrowserEntry> matches; // in walk order
    bool truncated = false;      // a match beyond `limit` exists
    qint64 scanned = 0;
};
// Every regular file under `root` that the filter selects, without following a link or entering
// another mount, a hard-linked file once. `shouldStop(scanned, matched)` is asked at most every
// `tick` seconds, after any walked item; true ends the walk with what it has.
WalkResult walk(const QString& root, const StorageFilterSpec& spec, int limit, qint64 now,
                const std::function<bool(qint64, qint64)>& shouldStop, double tick = 0.2);
} // namespace BrowserLoad
