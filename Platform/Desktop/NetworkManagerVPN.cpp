/*
 * Works in two stages: one property read yields the paths of the active connections, then each
 * path is queried for its type, state and name. A failed read comes back as an invalid QVariant,
 * which turns into an empty list, empty text or zero further on, so errors need no handling of
 * their own. Nothing is kept between calls.
 */
#include "Platform/Desktop/NetworkManagerVPN.h"

#include "Platform/Desktop/BusCall.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QVariantMap>

namespace {
const char* kService = "org.freedesktop.NetworkManager";
constexpr int kCallMs = 2000;
constexpr uint kActivated = 2; // NM_ACTIVE_CONNECTION_STATE_ACTIVATED

QVariant unwrap(QVariant v) {
    while (v.userType() == qMetaTypeId<QDBusVariant>())
        v = v.value<QDBusVariant>().variant();
    return v;
}

QVariant property(QDBusConnection& bus, const QString& path, const QString& interface, const QString& name) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kService, path, "org.freedesktop.DBus.Properties", "Get");
    call << interface << name;
    const QDBusMessage reply = Platform::callUntilQuit(bus, call, kCallMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return {};
    return unwrap(reply.arguments().first());
}

// Qt delivers an array of object paths either already converted or as a QDBusArgument still to be
// read. Any other type, such as the invalid value of a failed read, gives an empty list.
QList<QDBusObjectPath> objectPaths(const QVariant& v) {
    if (v.userType() == qMetaTypeId<QList<QDBusObjectPath>>()) return v.value<QList<QDBusObjectPath>>();
    QList<QDBusObjectPath> out;
    if (v.userType() != qMetaTypeId<QDBusArgument>()) return out;
    const QDBusArgument arg = v.value<QDBusArgument>();
    arg >> out;
    return out;
}
} // namespace

QStringList Platform::activeVPNNames() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return {};
    const QString active = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
    QStringList names;
    const QVariant list = property(bus, "/org/freedesktop/NetworkManager", "org.freedesktop.NetworkManager",
                                   "ActiveConnections");
    for (const QDBusObjectPath& path : objectPaths(list)) {
        const QString type = property(bus, path.path(), active, "Type").toString();
        // Tested first, so a connection of another type costs one call instead of three.
        if (type != QLatin1String("vpn") && type != QLatin1String("wireguard")) continue;
        if (property(bus, path.path(), active, "State").toUInt() != kActivated) continue;
        names << property(bus, path.path(), active, "Id").toString();
    }
    return names;
}
