/*
 * Finds mounted removable filesystems through UDisks2, unmounts them and then ejects or powers off
 * their drives. removableDisks fetches the service's objects in one call, joins each filesystem
 * with its drive by object path and filters the result; ejectAll works through that list one disk
 * at a time. No state is kept between calls, so each ejectAll starts from a fresh listing. A
 * failure with one disk is recorded in its result and doesn't stop the others.
 */
#include "Core/Toggles/DiskEject.h"

#include "Platform/Desktop/BusCall.h"
#include "Platform/Desktop/BusErrors.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFileInfo>
#include <QMap>
#include <QVariantMap>

namespace {
const QString kService = QStringLiteral("org.freedesktop.UDisks2");
const QString kBlock = QStringLiteral("org.freedesktop.UDisks2.Block");
const QString kFilesystem = QStringLiteral("org.freedesktop.UDisks2.Filesystem");
const QString kDrive = QStringLiteral("org.freedesktop.UDisks2.Drive");

using Interfaces = QMap<QString, QVariantMap>;

// Decodes a list of byte-array paths, each cut at the NUL that UDisks2 ends it with. Qt hands over
// such a nested list still packed in a QDBusArgument; an already unpacked list is taken too, and a
// missing property gives an empty list.
QStringList byteStrings(const QVariant& v) {
    QStringList out;
    if (!v.canConvert<QDBusArgument>()) {
        for (const QByteArray& b : v.value<QList<QByteArray>>())
            out << QString::fromLocal8Bit(b.left(b.indexOf('\0')));
        return out;
    }
    const QDBusArgument a = v.value<QDBusArgument>();
    a.beginArray();
    while (!a.atEnd()) {
        QByteArray b;
        a >> b;
        out << QString::fromLocal8Bit(b.left(b.indexOf('\0')));
    }
    a.endArray();
    return out;
}

QString objectPath(const QVariant& v) {
    return v.value<QDBusObjectPath>().path();
}

QDBusMessage call(const QDBusConnection& bus, const QString& path, const QString& iface,
                  const QString& method) {
    QDBusMessage m = QDBusMessage::createMethodCall(kService, path, iface, method);
    // The UDisks2 methods called here take one options map, which must be sent even when empty or
    // the call's signature doesn't match.
    m.setArguments({QVariant::fromValue(QVariantMap{})});
    // Ejecting may ask for a password where the policy wants one.
    m.setInteractiveAuthorizationAllowed(true);
    QDBusConnection c(bus);
    // The limit is six times that of the listing below, because the reply can wait for a password
    // prompt or for data still being written to the disk.
    return Platform::callUntilQuit(c, m, 60000);
}
} // namespace

std::optional<QList<RemovableDisk>> DiskEject::removableDisks(const QDBusConnection& bus) {
    // nullopt means that the service couldn't be asked; an empty list means that it answered and
    // nothing qualified.
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(kService))
        return std::nullopt;
    QDBusMessage m = QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/UDisks2"),
                                                    QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                                    QStringLiteral("GetManagedObjects"));
    QDBusConnection c(bus);
    const QDBusMessage reply = Platform::callUntilQuit(c, m, 10000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return std::nullopt;
    // The objects are collected before any is judged: a block device names its drive only by path,
    // and the drive's entry may come later in the reply.
    QMap<QString, Interfaces> objects;
    const QDBusArgument arg = reply.arguments().first().value<QDBusArgument>();
    arg.beginMap();
    while (!arg.atEnd()) {
        QDBusObjectPath path;
        Interfaces ifaces;
        arg.beginMapEntry();
        arg >> path >> ifaces;
        arg.endMapEntry();
        objects.insert(path.path(), ifaces);
    }
    arg.endMap();

    QList<RemovableDisk> out;
    for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
        const Interfaces& o = it.value();
        if (!o.contains(kFilesystem) || !o.contains(kBlock)) continue;
        const QStringList mounts = byteStrings(o[kFilesystem].value("MountPoints"));
        const QVariantMap& block = o[kBlock];
        // Dropping unmounted filesystems here is also what makes mounts.first() valid further
        // down.
        if (mounts.isEmpty() || block.value("HintSystem").toBool() || block.value("HintIgnore").toBool())
            continue;
        const QString drivePath = objectPath(block.value("Drive"));
        // A path that isn't in the map, such as the "/" UDisks2 gives a block device without a
        // drive, yields an empty map, and the filesystem is skipped.
        const QVariantMap drive = objects.value(drivePath).value(kDrive);
        if (drive.isEmpty() || !(drive.value("Removable").toBool() || drive.value("MediaRemovable").toBool()))
            continue;
        // There is one entry per filesystem, so two mounted partitions of one stick appear as two
        // disks with the same drivePath.
        RemovableDisk d;
        d.blockPath = it.key();
        d.drivePath = drivePath;
        d.mountPoints = mounts;
        const QString label = block.value("IdLabel").toString();
        // Without a label, a mount at /media/usb gives the name usb. A path that ends in a slash
        // has no file name, so the whole path is used instead.
        d.name = !label.isEmpty() ? label : QFileInfo(mounts.first()).fileName();
        if (d.name.isEmpty()) d.name = mounts.first();
        d.ejectable = drive.value("Ejectable").toBool();
        d.canPowerOff = drive.value("CanPowerOff").toBool();
        out << d;
    }
    return out;
}

QList<EjectResult> DiskEject::ejectAll(const QDBusConnection& bus) {
    QList<EjectResult> out;
    const auto disks = removableDisks(bus);
    // A missing service and an absence of removable disks give the caller the same empty list.
    if (!disks) return out;
    for (const RemovableDisk& d : *disks) {
        EjectResult r{d.name, false, {}};
        const QDBusMessage un = call(bus, d.blockPath, kFilesystem, QStringLiteral("Unmount"));
        if (un.type() == QDBusMessage::ErrorMessage) {
            // Only the end of the error name is compared, so
            // org.freedesktop.UDisks2.Error.DeviceBusy matches.
            r.text = un.errorName().endsWith(QLatin1String(".DeviceBusy"))
                         ? QStringLiteral("%1 is in use: quit the apps using it and try again.").arg(d.name)
                         : QStringLiteral("%1 couldn't be ejected: %2")
                               .arg(d.name, Platform::busErrorText(un.errorName(), un.errorMessage(),
                                                                   QStringLiteral("The disk service")));
            out << r;
            continue;
        }
        // Unmounted is safe to unplug; the drive is also ejected or powered off where it allows.
        if (d.ejectable || d.canPowerOff) {
            // Eject wins when the drive offers both, so PowerOff is sent only to a drive that
            // can't eject. This call goes to the drive's object, not the filesystem's, and comes
            // after the unmount because the filesystem keeps the drive in use until then.
            const QDBusMessage off = call(bus, d.drivePath, kDrive,
                                          d.ejectable ? QStringLiteral("Eject") : QStringLiteral("PowerOff"));
            if (off.type() == QDBusMessage::ErrorMessage) {
                // This still counts as ejected, since the unmount went through; only the text
                // differs from that of a full eject.
                r.ejected = true;
                r.text = QStringLiteral("%1 was unmounted and is safe to unplug.").arg(d.name);
                out << r;
                continue;
            }
        }
        r.ejected = true;
        r.text = QStringLiteral("%1 was ejected.").arg(d.name);
        out << r;
    }
    return out;
}
