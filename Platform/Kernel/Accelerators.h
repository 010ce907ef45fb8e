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

struct AcceleratorEntry {
    QString path;    // the card's folder under the sysfs root
    QString pciSlot; // the device's bus address ("0000:03:00.0"); matches drm-pdev in fdinfo
    // "PerformanceStatistics": absent when the device publishes none. Keys used:
    // "Device Utilization %" (gpu_busy_percent), "vramUsedBytes" (mem_info_vram_used).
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
    QVariant appUsage;           // "AppUsage": list of maps with "accumulatedGPUTime"
    QVariant accumulatedGPUTime; // the client's own GPU time in nanoseconds
};

// The open DRM clients on one accelerator, one per distinct client id of each process.
QList<AcceleratorUserClient> userClients(const AcceleratorEntry& accelerator);

} // namespace Platform
