#pragma once
// Stand-in for the block-storage drivers and their statistics: whole disks from /proc/diskstats
// (under RURODIDA_PROCFS), with /sys/block deciding what is a whole disk.
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <optional>

namespace Platform {

struct BlockDriverStatistics {
    QString name;
    std::optional<quint64> bytesRead;
    std::optional<quint64> bytesWritten;
};

// Every whole disk, once: partitions, loop, RAM-backed (ram, zram), device-mapper and software
// RAID devices are left out, since their traffic is already counted on the disks beneath them
// (or never reaches a disk). False when the statistics cannot be read at all.
bool blockStorageDrivers(QList<BlockDriverStatistics>& out);
bool parseDiskStats(const QByteArray& text, const std::function<bool(const QString&)>& isWholeDisk,
                    QList<BlockDriverStatistics>& out);
// A whole disk of the listed block devices that is not made of other disks.
bool isWholeDisk(const QString& name, const QSet<QString>& blockDevices);
QSet<QString> blockDevices();

} // namespace Platform
