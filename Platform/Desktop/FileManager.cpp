#include "Platform/Desktop/FileManager.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace Platform {
bool revealInFileManager(const QString& path) {
    const QString url = QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded);
    QDBusMessage call =
        QDBusMessage::createMethodCall("org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                                       "org.freedesktop.FileManager1", "ShowItems");
    call << QStringList{url} << QString();
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString service = QStringLiteral("org.freedesktop.FileManager1");
    QDBusConnectionInterface* names = bus.isConnected() ? bus.interface() : nullptr;
    const bool present = names && (names->isServiceRegistered(service).value() ||
                                   names->activatableServiceNames().value().contains(service));
    if (present && bus.send(call)) return true;
    // The desktop's opener with the folder, as one argument: no shell sees the path.
    return QProcess::startDetached("/usr/bin/xdg-open",
                                   {QUrl::fromLocalFile(QFileInfo(path).absolutePath()).toString()});
}
} // namespace Platform
