#pragma once
// Well-known places in the home folder that tend to grow large, and the measure of how much disk
// any file or folder takes (every link of a file counted, no other mount entered).
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

struct SpaceHog {
    Q_GADGET
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString detail MEMBER detail)
    Q_PROPERTY(QString path MEMBER path)
    Q_PROPERTY(qint64 size MEMBER size)
    Q_PROPERTY(bool safeToClean MEMBER safeToClean)
public:
    QString title;
    QString detail;
    QString path;
    qint64 size = 0;
    bool safeToClean = false;
    bool operator==(const SpaceHog&) const = default;
};

namespace SpaceHogs {
// The places that exist under `home` (the user's home folder when empty), in table order.
QList<SpaceHog> candidates(const QString& home = {});
// Allocated bytes below `path`, blocking. A link given as the path is followed; below it links,
// devices and unreadable entries add nothing and other mounts are not entered.
qint64 size(const QString& path);
// The bytes removing all of these paths would give back to their volume once the Trash is
// emptied: a file's blocks count once, and only when each of its names is among them or already
// in a Trash of this user's. A link given as a path is itself. Every estimate of what a removal
// frees is this one: the trash prompts, the node menu, the file lists and the cleanup's items.
qint64 freedBy(const QStringList& paths);
// Whether something exists at the path, a link followed.
bool exists(const QString& path);
} // namespace SpaceHogs
