#pragma once
// A peer that hung: it owns its name on a private bus and takes every call on every object
// without ever answering, so a caller waits out its whole time-out. It answers from a thread
// of its own, so a main thread held by a caller cannot be what keeps it quiet.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QThread>

class SilentService {
public:
    SilentService(const QString& address, const QString& name)
        : m_connection(QDBusConnection::connectToBus(address, "silent-" + name)) {
        registered = m_connection.isConnected() &&
                     m_connection.registerVirtualObject("/", &m_object, QDBusConnection::SubPath) &&
                     m_connection.registerService(name);
        // Registered first: what the bus connection hangs on the object moves with it.
        m_object.moveToThread(&m_thread);
        m_thread.start();
    }
    ~SilentService() {
        m_connection.unregisterObject("/");
        QDBusConnection::disconnectFromBus(m_connection.name());
        m_thread.quit();
        m_thread.wait();
    }
    SilentService(const SilentService&) = delete;
    SilentService& operator=(const SilentService&) = delete;

    bool registered = false;

private:
    class Swallow : public QDBusVirtualObject {
    public:
        QString introspect(const QString&) const override { return {}; }
        bool handleMessage(const QDBusMessage&, const QDBusConnection&) override { return true; }
    };
    QThread m_thread;
    Swallow m_object;
    QDBusConnection m_connection;
};
