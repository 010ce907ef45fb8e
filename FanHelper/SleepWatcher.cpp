#include "FanHelper/SleepWatcher.h"

#include "Platform/Desktop/IdleInhibitor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <fcntl.h>
#include <unistd.h>

SleepWatcher::SleepWatcher(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)) {
    m_inhibitFd = m_options.takeInhibitor ? m_options.takeInhibitor() : -1;
}

SleepWatcher::~SleepWatcher() {
    if (m_inhibitFd >= 0) ::close(m_inhibitFd);
}

bool SleepWatcher::listen() {
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) return false;
    return bus.connect("org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
                       "PrepareForSleep", this, SLOT(prepareForSleep(bool)));
}

void SleepWatcher::prepareForSleep(bool starting) {
    if (starting) {
        m_options.beforeSleep();
        // Letting go of the delay lock is the acknowledgement: only after the fans are back.
        if (m_inhibitFd >= 0) ::close(m_inhibitFd);
        m_inhibitFd = -1;
    } else if (m_inhibitFd < 0 && m_options.takeInhibitor) {
        // Awake again: the fans stay with the system until the next "state" message; the lock
        // is taken anew for the next sleep.
        m_inhibitFd = m_options.takeInhibitor();
    }
}

int SleepWatcher::takeLogindInhibitor() {
    return Platform::takeLogindLock(QStringLiteral("sleep"), QStringLiteral("RurodidaFanHelper"),
                                    QStringLiteral("Giving the fans back to the system"),
                                    QStringLiteral("delay"));
}
