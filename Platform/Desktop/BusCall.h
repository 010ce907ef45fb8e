#pragma once
// A call to a peer on a bus, waited for on a worker thread (never the main one): the answer, or
// an error when the time-out passes or a quit begins, so a peer that stopped answering holds a
// worker no longer than the application lives.
#include <QDBusConnection>
#include <QDBusMessage>

class QDBusPendingCall;

namespace Platform {
QDBusMessage callUntilQuit(QDBusConnection& bus, const QDBusMessage& call, int timeoutMs);
// Waits for a call already sent; false when a quit began first.
bool finishedUnlessQuitting(const QDBusPendingCall& pending);
} // namespace Platform
