/*
 * Asks colord over the system bus for the title of an output's colour profile. colorProfileTitle
 * finds the device by its connector name, reads the device's profile paths through property, then
 * reads the title of the first path. Each call to colord waits a second at most.
 */
#include "Platform/Desktop/ColorProfiles.h"

#include "Platform/Desktop/BusCall.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace Platform {
namespace {
const QString kService = QStringLiteral("org.freedesktop.ColorManager");

QVariant property(const QString& path, const QString& interface, const QString& name) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, path, "org.freedesktop.DBus.Properties", "Get");
    call << interface << name;
    QDBusConnection bus = QDBusConnection::systemBus();
    const QDBusMessage r = callUntilQuit(bus, call, 1000);
    // An error, a time-out or a quit gives an invalid variant, which reads as an empty title
    // further on.
    if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty()) return {};
    return r.arguments().first().value<QDBusVariant>().variant();
}
} // namespace

std::optional<QString> colorProfileTitle(const QString& connector) {
    QDBusConnection bus = QDBusConnection::systemBus();
    // Asking only a running colord keeps a reload from starting the service.
    if (!bus.isConnected() || !bus.interface() || !bus.interface()->isServiceRegistered(kService))
        return std::nullopt;
    QDBusMessage find = QDBusMessage::createMethodCall(kService, "/org/freedesktop/ColorManager", kService,
                                                       "FindDeviceByProperty");
    find << QStringLiteral("XRANDR_name") << connector;
    const QDBusMessage device = callUntilQuit(bus, find, 1000);
    // An output colord does not know comes back as an error reply and ends the lookup here.
    if (device.type() != QDBusMessage::ReplyMessage || device.arguments().isEmpty()) return std::nullopt;
    const QString devicePath = device.arguments().first().value<QDBusObjectPath>().path();
    const QVariant profiles = property(devicePath, kService + ".Device", "Profiles");
    QList<QDBusObjectPath> paths;
    // The array of object paths arrives still packed in a QDBusArgument and has to be streamed
    // out.
    profiles.value<QDBusArgument>() >> paths;
    if (paths.isEmpty()) return std::nullopt;
    // Only the first profile counts; further ones are not asked for their titles.
    const QString title = property(paths.first().path(), kService + ".Profile", "Title").toString();
    if (title.isEmpty()) return std::nullopt;
    return title;
}
} // namespace Platform
