/*
 * Asks the file manager over the session bus to select one path and waits for its answer.
 */
#include "Platform/Desktop/FileManagerReveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QUrl>

bool Platform::showInFileManager(const QString& path) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QDBusMessage call =
        QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                       "org.freedesktop.FileManager1", "ShowItems");
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    // Holds the calling thread for up to three seconds; an error or a timeout comes back as an
    // error message, giving false.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 3000);
    return reply.type() == QDBusMessage::ReplyMessage;
}
