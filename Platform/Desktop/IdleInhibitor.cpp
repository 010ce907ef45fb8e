#include "Platform/Desktop/IdleInhibitor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <fcntl.h>
#include <unistd.h>

Platform::IdleInhibitor::IdleInhibitor(const QString& why) {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                                                       "org.freedesktop.login1.Manager", "Inhibit");
    call << QStringLiteral("idle") << QStringLiteral("Rurodida") << why << QStringLiteral("block");
    const QDBusMessage reply = bus.call(call, QDBus::Block, 2000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return;
    const auto fd = reply.arguments().at(0).value<QDBusUnixFileDescriptor>();
    // The lock lasts as long as a descriptor of it is open; the reply's own copy closes with it.
    if (fd.isValid()) m_fd = ::fcntl(fd.fileDescriptor(), F_DUPFD_CLOEXEC, 0);
}

Platform::IdleInhibitor::~IdleInhibitor() {
    if (m_fd >= 0) ::close(m_fd);
}
