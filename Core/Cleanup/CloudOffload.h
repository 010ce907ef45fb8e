#pragma once
// Large cloud-synced files whose current content is stored here, and removing those local copies
// while the cloud keeps them. The provider stands for the desktop's on-demand cloud service.
#include "Core/Cleanup/CleanupTypes.h"

#include <QStringList>
#include <optional>

class CloudProvider {
public:
    struct Info {
        bool regular = false;
        bool package = false; // a document stored as a folder: one entry, never entered
        std::optional<qint64> allocated;
        bool cloudItem = false;
        bool current = false; // the local copy is the newest version
    };
    virtual ~CloudProvider() = default;
    // The synced folders, in walk order.
    virtual QStringList roots() const = 0;
    // Nothing when the values cannot be read.
    virtual std::optional<Info> info(const QString& path) const = 0;
    virtual bool evict(const QString& path) = 0;
};

// This desktop has no on-demand cloud provider: no roots, so nothing is ever offered.
class NoCloudProvider : public CloudProvider {
public:
    QStringList roots() const override { return {}; }
    std::optional<Info> info(const QString&) const override { return std::nullopt; }
    bool evict(const QString&) override { return false; }
};

namespace CloudOffload {
// Offloadable files of at least `minSize` bytes, largest first (walk order among equals).
QList<CleanupItem> downloadedFiles(const CloudProvider& provider, qint64 minSize);
// The summed sizes of the items evicted; their paths go to `evicted` when given.
qint64 evict(CloudProvider& provider, const QList<CleanupItem>& items, QStringList* evicted = nullptr);
// Whether the path lies below one of the provider's roots.
bool isCloudPath(const CloudProvider& provider, const QString& path);
} // namespace CloudOffload
