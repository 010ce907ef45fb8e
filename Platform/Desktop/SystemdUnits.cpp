/*
 * Looks up a unit's ActiveState with two D-Bus calls on the system bus: GetUnit turns the unit's
 * name into an object path, and Properties.Get reads the state from that object. A failure at
 * either step gives nullopt, except the error for a unit that is not loaded, which counts as a
 * definite answer.
 */
#include "Platform/Desktop/SystemdUnits.h"

#include "Platform/Desktop/BusCall.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace {
const QString kService = QStringLiteral("org.freedesktop.systemd1");
constexpr int kTimeoutMs = 3000;
} // namespace

std::optional<QString> Platform::systemUnitState(const QString& unit) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return std::nullopt;
    // GetUnit answers only for loaded units and never loads one: "not loaded" means not running.
    QDBusMessage get = QDBusMessage::createMethodCall(kService, QStringLiteral("/org/freedesktop/systemd1"),
                                                      QStringLiteral("org.freedesktop.systemd1.Manager"),
                                                      QStringLiteral("GetUnit"));
    get << unit;
    const QDBusMessage reply = Platform::callUntilQuit(bus, get, kTimeoutMs);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        if (reply.errorName() == QLatin1String("org.freedesktop.systemd1.NoSuchUnit"))
            return QStringLiteral("inactive");
        // Other errors, such as a time-out or an absent service, say nothing about the unit, so
        // its state stays unknown rather than "inactive".
        return std::nullopt;
    }
    if (reply.arguments().isEmpty()) return std::nullopt;
    const QString path = reply.arguments().first().value<QDBusObjectPath>().path();
    if (path.isEmpty()) return std::nullopt;
    QDBusMessage prop = QDBusMessage::createMethodCall(
        kService, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    prop << QStringLiteral("org.freedesktop.systemd1.Unit") << QStringLiteral("ActiveState");
    const QDBusMessage state = Platform::callUntilQuit(bus, prop, kTimeoutMs);
    if (state.type() == QDBusMessage::ErrorMessage || state.arguments().isEmpty()) return std::nullopt;
    // Properties.Get wraps its value in a D-Bus variant, which has to be unwrapped before it
    // becomes text.
    return state.arguments().first().value<QDBusVariant>().variant().toString();
}
