/*
 * Sends notifications without waiting and matches the service's later signals to them by id. The
 * id is known only when the asynchronous reply arrives; from then on m_rules maps it to the rule,
 * until a click or a closing signal removes the entry. A failed send adds no entry and emits
 * nothing.
 */
#include "Platform/Desktop/Notifier.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace {
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
const QString iface = QStringLiteral("org.freedesktop.Notifications");
} // namespace

// Created on first use and never deleted, so no destructor runs while the program's statics are
// torn down.
Notifier& Notifier::shared() {
    static Notifier* n = new Notifier(QDBusConnection::sessionBus());
    return *n;
}

Notifier::Notifier(const QDBusConnection& bus, QObject* parent) : QObject(parent), m_bus(bus) {
    if (!m_bus.isConnected()) return;
    m_bus.connect(service, path, iface, "ActionInvoked", this, SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(service, path, iface, "NotificationClosed", this, SLOT(onClosed(uint, uint)));
}

bool Notifier::available() const {
    return m_bus.isConnected() && m_bus.interface() &&
           m_bus.interface()->isServiceRegistered(service).value();
}

void Notifier::post(const QString& title, const QString& body, const QString& rule) {
    if (!m_bus.isConnected()) return;
    QDBusMessage msg = QDBusMessage::createMethodCall(service, path, iface, "Notify");
    QVariantMap hints;
    hints.insert("desktop-entry", QStringLiteral("rurodida"));
    hints.insert("sound-name", QStringLiteral("message-new-instant"));
    // The cast makes this a D-Bus byte, the type the notification standard gives this hint; a
    // plain int would travel as a 32-bit integer.
    hints.insert("urgency", QVariant::fromValue(uchar(1)));
    // "default" is the action a click on the notification body invokes.
    msg << QStringLiteral("Rurodida") << uint(0) << QString() << title << body
        << QStringList{QStringLiteral("default"), QStringLiteral("Open")} << hints << int(-1);
    auto* watch = new QDBusPendingCallWatcher(m_bus.asyncCall(msg), this);
    connect(watch, &QDBusPendingCallWatcher::finished, this, [this, rule](QDBusPendingCallWatcher* w) {
        QDBusPendingReply<uint> reply = *w;
        w->deleteLater();
        if (reply.isError()) return;
        m_rules.insert(reply.value(), rule);
        emit posted(reply.value());
    });
}

void Notifier::onActionInvoked(uint id, const QString&) {
    // Only our own notifications are in the table; other applications' clicks are not ours.
    auto it = m_rules.find(id);
    if (it == m_rules.end()) return;
    // Copied and erased before the signal goes out: erasing invalidates the iterator, and a slot
    // may change the table by leading back into this object.
    const QString rule = *it;
    m_rules.erase(it);
    emit clicked(rule);
}

void Notifier::onClosed(uint id, uint) {
    m_rules.remove(id);
}
