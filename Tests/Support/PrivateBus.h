#pragma once
// A private message bus for one test: a dbus-daemon of the test's own, so stand-ins for system
// services (the login manager, the notification service, NetworkManager) answer there and
// nothing reaches the machine's real buses. `address` is empty when no daemon could start.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QString>

class PrivateBus {
public:
    PrivateBus() {
        const QString exe = QStringLiteral("/usr/bin/dbus-daemon");
        if (!QFileInfo(exe).isExecutable()) return;
        m_daemon.start(exe, {"--session", "--nofork", "--print-address=1"});
        if (!m_daemon.waitForStarted(5000)) return;
        QElapsedTimer t;
        t.start();
        while (!m_daemon.canReadLine() && t.elapsed() < 5000)
            m_daemon.waitForReadyRead(100);
        address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus() {
        m_daemon.kill();
        m_daemon.waitForFinished(3000);
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Makes this bus the system bus for what the process opens from now on.
    void becomeSystemBus() const { qputenv("DBUS_SYSTEM_BUS_ADDRESS", address.toUtf8()); }

    QString address;

private:
    QProcess m_daemon;
};

// Runs the event loop until `done` holds or `ms` have passed, so replies from the bus arrive.
template <typename F> bool spinUntil(F done, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}
