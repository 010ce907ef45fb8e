#include "Platform/Desktop/IdleInhibitor.h"

#include <QDBusConnection>
#include <QDBusMessage>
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
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        if (error)
            *error = reply.type() == QDBusMessage::ErrorMessage ? reply.errorName() : QStringLiteral("?");
        return -1;
    }
    const auto fd = reply.arguments().at(0).value<QDBusUnixFileDescriptor>();
    // The lock lasts as long as a descriptor of it is open; the reply's own copy closes with it.
    const int held = fd.isValid() ? ::fcntl(fd.fileDescriptor(), F_DUPFD_CLOEXEC, 0) : -1;
    if (held < 0 && error) *error = QStringLiteral("?");
    return held;
}

Platform::IdleInhibitor::IdleInhibitor(const QString& why)
    : m_fd(takeLogindLock(QStringLiteral("idle"), QStringLiteral("Rurodida"), why, QStringLiteral("block"))) {
}

Platform::IdleInhibitor::~IdleInhibitor() {
    if (m_fd >= 0) ::close(m_fd);
}
