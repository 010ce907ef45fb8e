#pragma once
// The mounted volumes with their capacities, root volume first.
#include "Platform/Kernel/LinuxVolumes.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QUrl>

struct VolumeInfo {
    Q_GADGET
    Q_PROPERTY(QString id READ id)
    Q_PROPERTY(QUrl url MEMBER url)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(double total MEMBER total)
    Q_PROPERTY(double available MEMBER available)
    Q_PROPERTY(double availableImportant MEMBER availableImportant)
    Q_PROPERTY(bool isInternal MEMBER isInternal)
    Q_PROPERTY(bool isRoot MEMBER isRoot)
    Q_PROPERTY(QString format MEMBER format)
public:
    QUrl url;
    QString name;
    double total = 0;
    double available = 0;
    double availableImportant = 0;
    bool isInternal = false;
    bool isRoot = false;
    QString format;

    QString id() const { return url.path(); }
    bool operator==(const VolumeInfo&) const = default;
};

namespace VolumeReader {
QList<VolumeInfo> volumes();
// The list from what the system reported: unreadable, unbrowsable and empty volumes dropped,
// root first, then by name (plain, case-sensitive order), stable.
QList<VolumeInfo> fromRecords(const QList<Platform::MountedVolume>& records);
} // namespace VolumeReader

Q_DECLARE_METATYPE(VolumeInfo)
