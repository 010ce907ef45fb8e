#pragma once
// The graphics accelerators as a registry would list them, built from /sys/class/drm, and their
// user clients, built from the DRM file descriptors in /proc/<pid>/fdinfo. Properties keep the
// loose types a registry hands out (QVariant) so the readers in Core check them as they must.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <optional>

namespace Platform {

// The keys of an accelerator's performance statistics, as the GPU reader takes them: written from
// the card's files and read with the same. Those marked "read only" are other drivers' names for
// the same figures, which no file here gives.
namespace AcceleratorStatistics {
constexpr const char* kDeviceUtilization = "Device Utilization %"; // percent, from gpu_busy_percent
constexpr const char* kGPUActivity = "GPU Activity(%)";            // percent, read only
constexpr const char* kVramUsedBytes = "vramUsedBytes";            // bytes, from mem_info_vram_used
constexpr const char* kInUseSystemMemory = "In use system memory"; // bytes, read only
} // namespace AcceleratorStatistics

// A client's GPU time in nanoseconds, in each map of its "AppUsage" list; read only: the clients
// built here carry their time in accumulatedGPUTime instead.
constexpr const char* kAppUsageGPUTime = "accumulatedGPUTime";

struct AcceleratorEntry {
    QString path;    // the card's folder under the sysfs root
    QString pciSlot; // the device's bus address ("0000:03:00.0"); matches drm-pdev in fdinfo
    // "PerformanceStatistics", a map with the AcceleratorStatistics keys: absent when the device
    // publishes none.
    QVariant performanceStatistics;
    // "model" of the entry, its parent and its grandparent, nearest first; an invalid QVariant
    // where an entry has none, QByteArray for binary data, QString for text.
    QList<QVariant> models;
    QString className; // the kernel driver's name
    QStringList nodes; // its device nodes ("card0", "renderD128"), for clients without drm-pdev
};

// Every DRM card that is an accelerator (it has a render node), in card order. The PCI names come
// from the system's pci.ids ($RURODIDA_PCI_IDS moves it for tests).
QList<AcceleratorEntry> accelerators();

struct AcceleratorUserClient {
    QVariant creator;            // "IOUserClientCreator": "pid <pid>, <process name>"
    QVariant api;                // "API": text when known
    QVariant appUsage;           // "AppUsage": list of maps with kAppUsageGPUTime
    QVariant accumulatedGPUTime; // the client's own GPU time in nanoseconds
};

// The open DRM clients on one accelerator, one per distinct client id of each process.
QList<AcceleratorUserClient> userClients(const AcceleratorEntry& accelerator);

} // namespace Platform
