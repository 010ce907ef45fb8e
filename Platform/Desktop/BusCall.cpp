/*
 * Waits for D-Bus answers in short sleeps, so that a quit can end the wait early. callUntilQuit
 * sends the call and leaves the polling to finishedUnlessQuitting.
 */
#include "Platform/Desktop/BusCall.h"

#include "Platform/Kernel/Quitting.h"

#include <QDBusError>
#include <QDBusPendingCall>
#include <QThread>
#include <algorithm>

bool Platform::finishedUnlessQuitting(const QDBusPendingCall& pending) {
    // The answer is taken in by the bus connection's own thread; this one only looks.
    for (int nap = 1; !pending.isFinished(); nap = std::min(nap * 2, 16)) {
        if (Quitting::begun()) return false;
        // Naps of 1, 2, 4, 8, then 16 ms: a quick answer is seen quickly.
        QThread::msleep(nap);
    }
    return true;
}

QDBusMessage Platform::callUntilQuit(QDBusConnection& bus, const QDBusMessage& call, int timeoutMs) {
    const QDBusPendingCall pending = bus.asyncCall(call, timeoutMs);
    if (!finishedUnlessQuitting(pending))
        return QDBusMessage::createError(QDBusError::NoReply, QStringLiteral("The application is quitting."));
    return pending.reply();
}
