#pragma once
// The mounted volumes with their capacities, root volume first.
#include "Platform/Kernel/LinuxVolumes.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QUrl>
#include <optional>

struct VolumeInfo {
    Q_GADGET
    Q_PROPERTY(QString id READ id)
    Q_PROPERTY(QUrl url MEMBER url)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(double total MEMBER total)
    Q_PROPERTY(double available MEMBER available)
    Q_PROPERTY(double availableImportant MEMBER availableImportant)
    Q_PROPERTY(double free MEMBER free)
    Q_PROPERTY(double used READ used)
    Q_PROPERTY(QString reservedText READ reservedText)
    Q_PROPERTY(bool isInternal MEMBER isInternal)
    Q_PROPERTY(bool isRoot MEMBER isRoot)
    Q_PROPERTY(QString format MEMBER format)
public:
    QUrl url;
    QString name;
    double total = 0;
    double available = 0;
    double availableImportant = 0;
    double free = 0; // bytes in free blocks, those kept back for root among them
    bool isInternal = false;
    bool isRoot = false;
    QString format;

    QString id() const { return url.path(); }
    bool operator==(const VolumeInfo&) const = default;

    // How the space divides, for every figure and bar that shows it; every screen reads it here
    // so they agree with each other and with df. Used is what the blocks that are not free hold:
    // the blocks a file system keeps back for root are free without being available, so
    // total − available would count them as the user's data, and a share of the total would
    // call a volume whose user space is full only 95 % used.
    struct Usage {
        double used = 0;                 // purgeable data included
        double purgeable = 0;            // space for important use beyond the available space
        double usedSegment = 0;          // used without the purgeable part, as a bar draws it
        double reserved = 0;             // free blocks only root may write
        double capacity = 0;             // used + available: what a bar is drawn over
        std::optional<double> share;     // used ÷ capacity, as df's Use%; absent without a capacity
        std::optional<double> freeShare; // space for important use ÷ capacity
    };
    Usage usage() const;
    double used() const { return usage().used; }
    // "N GB reserved for the system" where the total is shown, or empty when the file system
    // keeps nothing back worth naming.
    QString reservedText() const;
};

namespace VolumeReader {
QList<VolumeInfo> volumes();
// The list from what the system reported: unreadable, unbrowsable and empty volumes dropped,
// root first, then by name (plain, case-sensitive order), stable.
QList<VolumeInfo> fromRecords(const QList<Platform::MountedVolume>& records);
} // namespace VolumeReader

Q_DECLARE_METATYPE(VolumeInfo)
