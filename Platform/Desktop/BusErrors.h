#pragma once
// A desktop service's refusal on the bus in the system's own words: the bus's own errors as
// sentences, and an exception a service's implementation let escape (a Python KeyError, a
// traceback) as the internal failure it is, never as the exception's name.
#include <QString>

namespace Platform {
// `service` names the peer in the sentence ("NetworkManager", "the Bluetooth service").
// Empty when the error names nothing a person could act on and carries no message.
QString busErrorText(const QString& errorName, const QString& errorMessage, const QString& service);
// An implementation's escaped exception rather than a refusal the service meant to give.
bool isInternalBusError(const QString& errorName, const QString& errorMessage);
} // namespace Platform
