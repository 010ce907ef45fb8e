#pragma once
// Removable disks as the disk service (UDisks2) on the system bus knows them: the mounted,
// removable filesystems that are not the system's own, and ejecting them all, one result each.
// A disk in use stays mounted, is named, and does not count as ejected.
#include <QDBusConnection>
#include <QList>
#include <QString>
#include <optional>

struct RemovableDisk {
    QString name;      // its label, else where it is mounted
    QString blockPath; // the filesystem's object
    QString drivePath; // its drive's object
    QStringList mountPoints;
    bool ejectable = false;
    bool canPowerOff = false;
};

struct EjectResult {
    QString name;
    bool ejected = false;
    QString text; // "Ejected", or why not
};

namespace DiskEject {
// None when the disk service is not on the bus.
std::optional<QList<RemovableDisk>> removableDisks(const QDBusConnection& bus);
QList<EjectResult> ejectAll(const QDBusConnection& bus);
} // namespace DiskEject
