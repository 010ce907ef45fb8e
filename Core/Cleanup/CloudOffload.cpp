/*
 * Walks the provider's synced folders for large local copies and asks the provider to evict chosen
 * ones. What counts as offloadable is decided from the provider's answers, not from file
 * attributes alone.
 */
#include "Core/Cleanup/CloudOffload.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {
void walk(const CloudProvider& provider, const QString& folder, qint64 minSize, QList<CleanupItem>& out) {
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& fi : entries) {
        const QString path = fi.filePath();
        const std::optional<CloudProvider::Info> info = provider.info(path);
        // Links are not followed, which keeps the walk below its root and out of loops. A folder
        // the provider knows nothing about is still entered.
        if (fi.isDir() && !fi.isSymLink() && !(info && info->package)) walk(provider, path, minSize, out);
        if (!info || !info->regular || info->package || fi.isSymLink()) continue;
        // An unknown size excludes the file, while one exactly at minSize is kept. A copy that is
        // not current is left out.
        if (!info->allocated || *info->allocated < minSize || !info->cloudItem || !info->current) continue;
        out.append({path, fi.fileName(), *info->allocated, false, true, folder});
    }
}
} // namespace

namespace CloudOffload {
QList<CleanupItem> downloadedFiles(const CloudProvider& provider, qint64 minSize) {
    QList<CleanupItem> out;
    for (const QString& root : provider.roots()) {
        QList<CleanupItem> found;
        walk(provider, root, minSize, found);
        // The walk recorded each file's direct parent; the item must carry the synced root
        // instead.
        for (CleanupItem& i : found)
            i.root = root;
        out += found;
    }
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.size > b.size; });
    return out;
}

qint64 evict(CloudProvider& provider, const QList<CleanupItem>& items, QStringList* evicted) {
    qint64 total = 0;
    for (const CleanupItem& i : items) {
        if (!provider.evict(i.path)) continue;
        total += i.size;
        if (evicted) evicted->append(i.path);
    }
    return total;
}

bool isCloudPath(const CloudProvider& provider, const QString& path) {
    // The added slash stops a root "/a/Cloud" from matching "/a/Cloud2/x"; the root itself does
    // not match either.
    for (const QString& root : provider.roots())
        if (path.startsWith(QDir::cleanPath(root) + '/')) return true;
    return false;
}
} // namespace CloudOffload
