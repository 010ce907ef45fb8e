#pragma once
// Stand-in for the file manager's list of mounted volumes with their resource values:
// /proc/self/mountinfo (under RURODIDA_PROCFS), statvfs, and /sys for internal or removable.
#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <string>

namespace Platform {

// One mounted volume as the system describes it; a value the system does not give is absent.
struct MountedVolume {
    QString path;
    bool resourcesRead = false; // false when its values could not be read (statvfs failed)
    std::optional<QString> name;
    std::optional<double> totalCapacity;
    std::optional<double> availableCapacity;
    std::optional<double> freeCapacity; // every free block, the ones kept back for root included
    std::optional<double> availableForImportantUsage;
    std::optional<bool> isInternal;
    std::optional<bool> isRootFileSystem;
    std::optional<QString> formatDescription;
    std::optional<bool> isBrowsable;
};

// One line of mountinfo.
struct MountEntry {
    QString devNumber; // "major:minor"
    QString root;      // the part of the file system mounted here
    QString mountPoint;
    QString fsType;
    QString source;
};
QList<MountEntry> parseMountInfo(const QByteArray& text);

// File systems without a store of their own (kernel views, memory, control groups…).
bool isPseudoFileSystem(const QString& fsType);
// Mount points the system keeps out of sight (boot partitions, snap images, runtime folders).
bool isHiddenMountPoint(const QString& path);

// Whether the volume holding `path` (its file system `device`, as stat gives it) is one the
// desktop keeps no Trash on: memory (tmpfs, ramfs) and the system's own kernel and runtime mounts.
// A volume the mount table does not list is not refused.
bool keepsNoTrash(const std::string& path, unsigned long long device);

// The bus the disk holding the root file system is on, from its place in /sys.
enum class DiskBus { unknown, nvme, ata, usb, virtio, mmc };
DiskBus rootDiskBus();

// The visible volumes, hidden ones skipped; false when the mount table cannot be read.
bool mountedVolumes(QList<MountedVolume>& out);

} // namespace Platform
