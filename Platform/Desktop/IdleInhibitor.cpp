/*
 * Takes logind locks over the system bus in two ways. takeLogindLock waits for the reply and hands
 * the caller a descriptor to close; IdleInhibitor sends its call without waiting and closes the
 * descriptor itself. The object owns the slot for that descriptor and the reply handler refers to
 * it weakly, so the handler can run after the object is gone.
 */
#include "Platform/Desktop/IdleInhibitor.h"

#include "Platform/Desktop/BusCall.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusUnixFileDescriptor>
#include <fcntl.h>
#include <unistd.h>

int Platform::takeLogindLock(const QString& what, const QString& who, const QString& why, const QString& mode,
                             int timeoutMs, QString* error) {
    if (error) error->clear();
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return -1;
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                                                       "org.freedesktop.login1.Manager", "Inhibit");
    call << what << who << why << mode;
    const QDBusMessage reply = callUntilQuit(bus, call, timeoutMs);
    // A reply without arguments has no error name, so it is reported as "?".
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        if (error)
            *error = reply.type() == QDBusMessage::ErrorMessage ? reply.errorName() : QStringLiteral("?");
        return -1;
    }
    // The duplicate is close-on-exec, so a program started later does not inherit the lock and
    // keep it alive.
    const auto fd = reply.arguments().at(0).value<QDBusUnixFileDescriptor>();
    // The lock lasts as long as a descriptor of it is open; the reply's own copy closes with it.
    const int held = fd.isValid() ? ::fcntl(fd.fileDescriptor(), F_DUPFD_CLOEXEC, 0) : -1;
    if (held < 0 && error) *error = QStringLiteral("?");
    return held;
}

// The slot starts at -1 and stays so on every failure, which held() reports as no lock.
Platform::IdleInhibitor::IdleInhibitor(const QString& why) : m_fd(std::make_shared<int>(-1)) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                                                       "org.freedesktop.login1.Manager", "Inhibit");
    call << QStringLiteral("idle") << QStringLiteral("Rurodida") << why << QStringLiteral("block");
    // The watcher has no parent and is its own connection context, so destroying the inhibitor
    // does not cut the handler off.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 2000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [watcher, held = std::weak_ptr<int>(m_fd)] {
                         // Asked for first so that every return below is covered; deletion waits
                         // for the event loop, so the reply can still be read.
                         watcher->deleteLater();
                         const QDBusMessage reply = watcher->reply();
                         if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
                             return;
                         const auto fd = reply.arguments().at(0).value<QDBusUnixFileDescriptor>();
                         if (!fd.isValid()) return;
                         // The reply's own copy closes with it; a lock nobody wants any more goes too.
                         if (const auto slot = held.lock())
                             *slot = ::fcntl(fd.fileDescriptor(), F_DUPFD_CLOEXEC, 0);
                     });
}

Platform::IdleInhibitor::~IdleInhibitor() {
    if (*m_fd >= 0) ::close(*m_fd);
}
