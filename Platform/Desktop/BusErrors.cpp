/*
 * Turns a D-Bus error's name and message into text for a person. busErrorText first asks
 * isInternalBusError whether an exception escaped from the service; if not, it chooses between a
 * fixed sentence from its table and the first line of the service's own message.
 */
#include "Platform/Desktop/BusErrors.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace Platform {

bool isInternalBusError(const QString& errorName, const QString& errorMessage) {
    // dbus-python names an escaped exception after its class; GLib services after a GError quark.
    if (errorName.startsWith(QLatin1String("org.freedesktop.DBus.Python.")) ||
        errorName.startsWith(QLatin1String("org.gtk.GDBus.UnmappedGError.")))
        return true;
    // Anchored to the start of the message: "KeyError: 'x'" matches, while "Error reading x" does
    // not, because a capital letter must come before the word Error.
    static const QRegularExpression exception(QStringLiteral("^(Traceback \\(|[A-Z][A-Za-z]*(Error|Exception)\\b)"));
    return exception.match(errorMessage.trimmed()).hasMatch();
}

QString busErrorText(const QString& errorName, const QString& errorMessage, const QString& service) {
    static const QHash<QString, const char*> bus = {
        {"org.freedesktop.DBus.Error.ServiceUnknown", "%1 isn't running"},
        {"org.freedesktop.DBus.Error.NameHasNoOwner", "%1 isn't running"},
        {"org.freedesktop.DBus.Error.NoReply", "%1 didn't answer in time"},
        {"org.freedesktop.DBus.Error.Timeout", "%1 didn't answer in time"},
        {"org.freedesktop.DBus.Error.TimedOut", "%1 didn't answer in time"},
        {"org.freedesktop.DBus.Error.UnknownMethod", "this version of %1 can't do that"},
        {"org.freedesktop.DBus.Error.AccessDenied", "this account isn't allowed to do that"},
        {"org.freedesktop.DBus.Error.AuthFailed", "this account isn't allowed to do that"},
        {"org.freedesktop.DBus.Error.InteractiveAuthorizationRequired", "this account isn't allowed to do that"},
        {"org.freedesktop.PolicyKit1.Error.NotAuthorized", "this account isn't allowed to do that"},
        {"org.freedesktop.DBus.Error.Disconnected", "the connection to the system bus was lost"},
        {"org.freedesktop.DBus.Error.NoMemory", "%1 ran out of memory"},
    };
    if (isInternalBusError(errorName, errorMessage)) return service + QStringLiteral(" failed with an internal error");
    const QString line = errorMessage.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
    // The bus's messages about names and replies are written for developers; a refusal's message
    // is meant for people, and its first line says what failed.
    static const QStringList technical = {"ServiceUnknown", "NameHasNoOwner", "NoReply",      "Timeout",
                                          "TimedOut",       "UnknownMethod",  "Disconnected", "NoMemory"};
    // The list holds only last name parts, so the prefix is tested too: another service's error
    // ending in ".Timeout" keeps its own message.
    const bool fromBus = errorName.startsWith(QLatin1String("org.freedesktop.DBus.Error.")) &&
                         technical.contains(errorName.section(QLatin1Char('.'), -1));
    // A technical error takes the table's sentence even when it has a message. AccessDenied takes
    // it only when the message is empty, so "Scanning is not permitted" would be returned as it
    // stands.
    if (const auto it = bus.constFind(errorName); it != bus.constEnd() && (fromBus || line.isEmpty())) {
        const QString text = QString::fromUtf8(*it);
        // QString::arg warns when a text has no place marker, so only sentences with one are
        // filled in.
        return text.contains(QLatin1String("%1")) ? text.arg(service) : text;
    }
    return line;
}

} // namespace Platform
