#include "Platform/Desktop/FileManager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QProcess>
#include <QUrl>

#include "Platform/Tools/ToolPaths.h"

void Platform::showInFileManager(const QStringList& paths, std::function<void()> unavailable) {
    QStringList uris;
    for (const QString& p : paths)
        uris << QUrl::fromLocalFile(p).toString(QUrl::FullyEncoded);
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << uris << QString();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        if (unavailable) unavailable();
        return;
    }
    // Asynchronous: a file manager that is slow to start must not hold the window.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [watcher, unavailable = std::move(unavailable)] {
                         if (watcher->isError() && unavailable) unavailable();
                         watcher->deleteLater();
                     });
}

void Platform::revealInFileManager(const QStringList& paths, const QString& opener) {
    QStringList folders;
    for (const QString& p : paths) {
        QString folder = p.section(QLatin1Char('/'), 0, -2);
        if (folder.isEmpty()) folder = QStringLiteral("/");
        if (!folders.contains(folder)) folders << folder;
    }
    const QString program = opener.isEmpty() ? toolPath(QStringLiteral("/usr/bin/xdg-open")) : opener;
    showInFileManager(paths, [folders, program] {
        for (const QString& f : folders)
            QProcess::startDetached(program, {f});
    });
}
