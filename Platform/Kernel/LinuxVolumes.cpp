/*
 * Combines the mount table with the sys tree to list volumes, to name the bus of the root disk and
 * to decide where no Trash is kept. rootDiskBus, keepsNoTrash and mountedVolumes each read the
 * table anew through parseMountInfo. The last two share isPseudoFileSystem and isHiddenMountPoint,
 * so a change to either list affects both the volumes shown and the Trash. diskDirectory follows a
 * device number's folder down to the disk, for the bus and for the internal test.
 */
#include "Platform/Kernel/LinuxVolumes.h"

#include "Platform/Tools/TextEscapes.h"

#include "Platform/Kernel/PathBytes.h"
#include "Platform/Kernel/Roots.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

namespace Platform {

namespace {
// mountinfo writes blanks, tabs, line ends and backslashes in names as octal escapes.
QString unescapeOctal(const QByteArray& s) {
    // Works on bytes because an escape stands for one byte, which may be part of a longer
    // character; decoding waits until the name is whole.
    QByteArray out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        // All three digits must be there, and the first is checked because toInt would also take a
        // sign. "\040" gives 32, a blank; a sequence that is not octal is kept as written.
        if (s[i] == '\\' && i + 3 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '7') {
            bool ok = false;
            const int v = s.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out.append(char(v));
                // With the loop's own step this passes the backslash and its three digits.
                i += 3;
                continue;
            }
        }
        out.append(s[i]);
    }
    return PathBytes::fromBytes(out);
}

// Device node → file-system label, from the links udev keeps.
QHash<QString, QString> labelsByDevice() {
    QHash<QString, QString> map;
    QDir dir(QStringLiteral("/dev/disk/by-label"));
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        // Keyed by the resolved node, such as /dev/sda1. mountedVolumes resolves a mount's source
        // the same way, or the two would not meet.
        const QString target = fi.canonicalFilePath();
        if (!target.isEmpty()) map.insert(target, Platform::unescapeHex(fi.fileName()));
    }
    return map;
}

// The whole disk beneath a block device: a partition's parent, a mapped device's first member.
QString diskDirectory(const QString& deviceDir, int depth = 0) {
    // Only depths 0 to 4 are followed, which bounds the recursion through stacked devices; a
    // deeper stack yields an empty path. For an encrypted volume dm-0 on nvme0n1p3, the first step
    // goes to nvme0n1p3 and the partition test then returns the folder of nvme0n1.
    if (deviceDir.isEmpty() || depth > 4) return {};
    QDir slaves(deviceDir + "/slaves");
    const QStringList members = slaves.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    if (!members.isEmpty())
        return diskDirectory(QFileInfo(sysPath("class/block/" + members.first())).canonicalFilePath(),
                             depth + 1);
    // sysfs nests a partition's folder inside that of its disk, so the parent is the disk.
    if (QFileInfo::exists(deviceDir + "/partition")) return QFileInfo(deviceDir).absolutePath();
    return deviceDir;
}

// An absent value means unknown, which callers must keep apart from false. Btrfs also mounts under
// numbers without a block device entry, so its volumes get no answer.
std::optional<bool> internalDevice(const QString& devNumber) {
    const QString dev = QFileInfo(sysPath("dev/block/" + devNumber)).canonicalFilePath();
    if (dev.isEmpty()) return std::nullopt; // not a block device: a network or virtual file system
    const QString disk = diskDirectory(dev);
    const QString removable = readLine(disk + "/removable");
    if (removable.isEmpty()) return std::nullopt;
    // Drives on USB say they are not removable media, but they are outside the machine all the same.
    return removable == QLatin1String("0") && !disk.contains(QLatin1String("/usb"));
}
} // namespace

DiskBus rootDiskBus() {
    const QList<MountEntry> entries = parseMountInfo(readFile(procPath("self/mountinfo"), 4 << 20));
    // The last mount of "/" is the one in sight.
    QString devNumber;
    for (const MountEntry& e : entries)
        if (e.mountPoint == QLatin1String("/")) devNumber = e.devNumber;
    if (devNumber.isEmpty()) return DiskBus::unknown;
    const QString disk = diskDirectory(QFileInfo(sysPath("dev/block/" + devNumber)).canonicalFilePath());
    if (disk.isEmpty()) return DiskBus::unknown;
    const QString name = QFileInfo(disk).fileName();
    // The path is tested before the names because USB and virtio disks can also be called sda,
    // which the last test would report as ata. That test goes by name alone, so a SAS disk ends up
    // there too.
    if (disk.contains(QLatin1String("/usb"))) return DiskBus::usb;
    if (disk.contains(QLatin1String("/virtio")) || name.startsWith(QLatin1String("vd")))
        return DiskBus::virtio;
    if (name.startsWith(QLatin1String("nvme"))) return DiskBus::nvme;
    if (name.startsWith(QLatin1String("mmcblk"))) return DiskBus::mmc;
    if (name.startsWith(QLatin1String("sd")) || name.startsWith(QLatin1String("hd"))) return DiskBus::ata;
    return DiskBus::unknown;
}

QList<MountEntry> parseMountInfo(const QByteArray& text) {
    QList<MountEntry> out;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        // The number of optional fields before the "-" varies, so type and source are counted from
        // it. In "25 1 8:2 / / rw shared:1 - ext4 /dev/sda2 rw" it is field 7, the type 8 and the
        // source 9. Without optional fields it is 6, the lowest index accepted.
        const qsizetype sep = f.indexOf("-");
        if (f.size() < 10 || sep < 6 || sep + 2 >= f.size()) continue;
        MountEntry e;
        e.devNumber = QString::fromLatin1(f[2]);
        e.root = unescapeOctal(f[3]);
        e.mountPoint = unescapeOctal(f[4]);
        e.fsType = QString::fromUtf8(f[sep + 1]);
        e.source = unescapeOctal(f[sep + 2]);
        out.append(e);
    }
    return out;
}

bool isPseudoFileSystem(const QString& t) {
    // Names are matched whole, so a type missing here, such as nfs or overlay, counts as a real
    // volume.
    static const QSet<QString> pseudo = {"proc",
                                         "sysfs",
                                         "devtmpfs",
                                         "devpts",
                                         "tmpfs",
                                         "ramfs",
                                         "cgroup",
                                         "cgroup2",
                                         "securityfs",
                                         "pstore",
                                         "bpf",
                                         "debugfs",
                                         "tracefs",
                                         "configfs",
                                         "fusectl",
                                         "mqueue",
                                         "hugetlbfs",
                                         "autofs",
                                         "binfmt_misc",
                                         "efivarfs",
                                         "rpc_pipefs",
                                         "nsfs",
                                         "selinuxfs",
                                         "squashfs",
                                         "fuse.gvfsd-fuse",
                                         "fuse.portal",
                                         "overlay_internal",
                                         "nfsd",
                                         "devfs"};
    return pseudo.contains(t);
}

bool keepsNoTrash(const std::string& path, unsigned long long device) {
    // Written the way mountinfo writes device numbers, so the two can be compared as text.
    const QString number = QStringLiteral("%1:%2").arg(major(dev_t(device))).arg(minor(dev_t(device)));
    const QString where = PathBytes::fromBytes(path);
    const MountEntry* best = nullptr;
    const QList<MountEntry> mounts = parseMountInfo(readFile(procPath("self/mountinfo"), 4 << 20));
    for (const MountEntry& m : mounts) {
        if (m.devNumber != number) continue;
        // The added slash stops /media/disk from claiming a path in /media/disk2.
        const bool under = m.mountPoint == QLatin1String("/") || where == m.mountPoint ||
                           where.startsWith(m.mountPoint + QLatin1Char('/'));
        // The longest mount point is the one nearest the path: for /home/a, a mount at /home wins
        // over "/". `best` points into `mounts`, so that list must stay unchanged while it is
        // used.
        if (under && (!best || m.mountPoint.size() > best->mountPoint.size())) best = &m;
    }
    if (!best) return false; // unknown: trashed as before rather than refused
    return isPseudoFileSystem(best->fsType) || isHiddenMountPoint(best->mountPoint);
}

bool isHiddenMountPoint(const QString& p) {
    if (p == QLatin1String("/")) return false;
    // Removable drives are mounted under /run/media or /media: those are the user's.
    if (p.startsWith(QLatin1String("/run/media/"))) return false;
    static const char* const hidden[] = {"/boot",          "/proc", "/sys",      "/dev",
                                         "/run",           "/snap", "/var/snap", "/var/lib/docker",
                                         "/var/lib/snapd", "/efi"};
    for (const char* h : hidden) {
        const QLatin1String prefix(h);
        // Matches whole components: /boot/efi is hidden with /boot, but /bootstrap is not.
        if (p == prefix || p.startsWith(prefix + QLatin1Char('/'))) return true;
    }
    return false;
}

bool mountedVolumes(QList<MountedVolume>& out) {
    const QByteArray text = readFile(procPath("self/mountinfo"), 4 << 20);
    // On failure `out` keeps what it held; it is cleared only once there is a table to read.
    if (text.isEmpty()) return false;
    const QList<MountEntry> entries = parseMountInfo(text);
    QHash<QString, QString> labels;
    bool labelsRead = false;
    QSet<QString> seenDevices;
    out.clear();
    for (const MountEntry& e : entries) {
        if (isPseudoFileSystem(e.fsType) || isHiddenMountPoint(e.mountPoint)) continue;
        MountedVolume v;
        v.path = e.mountPoint;
        struct statvfs st {};
        if (::statvfs(QFile::encodeName(e.mountPoint).constData(), &st) != 0) {
            // The entry carries only its path. Its device is not marked as seen, so a later mount
            // of it can still be browsable.
            out.append(v); // the values could not be read
            continue;
        }
        v.resourcesRead = true;
        // statvfs counts blocks in f_frsize units, with f_bsize as the fallback when that is zero:
        // 25,000,000 blocks of 4096 are 102,400,000,000 bytes.
        const double unit = double(st.f_frsize ? st.f_frsize : st.f_bsize);
        v.totalCapacity = double(st.f_blocks) * unit;
        v.availableCapacity = double(st.f_bavail) * unit;
        v.freeCapacity = double(st.f_bfree) * unit;
        // Linux keeps no purgeable space, so what important work can use is what is available.
        v.availableForImportantUsage = v.availableCapacity;
        v.isRootFileSystem = e.mountPoint == QLatin1String("/");
        v.isInternal = internalDevice(e.devNumber);
        v.formatDescription = e.fsType;
        if (e.source.startsWith(QLatin1String("/dev/"))) {
            // The label folder is read at most once per call, and only if some mount has a source
            // under /dev.
            if (!labelsRead) {
                labels = labelsByDevice();
                labelsRead = true;
            }
            const QString node = QFileInfo(e.source).canonicalFilePath();
            if (auto it = labels.constFind(node.isEmpty() ? e.source : node); it != labels.constEnd())
                v.name = *it;
        }
        // The same file system mounted a second time (a bind mount) would show its space twice;
        // a file mounted over a file is no volume to browse.
        const bool repeat = seenDevices.contains(e.devNumber);
        seenDevices.insert(e.devNumber);
        // A repeated mount stays in the list, marked as not browsable. Table order decides which
        // mount counts as the first.
        v.isBrowsable = !repeat && QFileInfo(e.mountPoint).isDir();
        out.append(v);
    }
    return true;
}

} // namespace Platform
