#pragma once
// A private X server for tests that need a real display, so nobody's desktop is touched.
#include <QFileInfo>
#include <QProcess>
#include <QString>

// The display ":N" an X server started with "-displayfd 1" writes once it is ready; empty when it
// never did.
inline QString displayOf(QProcess& server, int startMs) {
    if (!server.waitForStarted(startMs)) return {};
    for (int i = 0; i < 100 && !server.canReadLine(); ++i)
        server.waitForReadyRead(100);
    const QString n = QString::fromUtf8(server.readLine()).trimmed();
    return n.isEmpty() ? QString() : ":" + n;
}

struct PrivateX {
    QProcess server;
    QString display; // ":N", empty when no server could be started
    explicit PrivateX(const QString& screen = "1024x768x24") {
        if (!QFileInfo("/usr/bin/Xvfb").isExecutable()) return;
        server.start("/usr/bin/Xvfb", {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", screen});
        display = displayOf(server, 3000);
    }
    ~PrivateX() {
        server.terminate();
        if (!server.waitForFinished(3000)) server.kill();
    }
};
