#pragma once
// A private message bus for one test: a dbus-daemon of the test's own, so stand-ins for system
// services (the login manager, the notification service, NetworkManager) answer there and
// nothing reaches the machine's real buses. `address` is empty when no daemon could start.
#include <QDeadlineTimer>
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
        // A blocking read: a bus may be made before the event loop runs, or where there is none.
        const QDeadlineTimer deadline(5000);
        while (!m_daemon.canReadLine() && !deadline.hasExpired())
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
