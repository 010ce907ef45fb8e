#pragma once
// The one place that acts on Bluetooth: connect, disconnect and forget a paired device, and the
// controller's power, through BlueZ; each request answered with one sentence for the user.
#include "Core/Bluetooth/BTDevice.h"

#include <QString>
#include <functional>

class QDBusConnection;

namespace BluetoothControl {

enum class Action { connect, disconnect, forget };

struct BTResult {
    bool ok = false;
    QString message;
    bool operator==(const BTResult&) const = default;
};
using Completion = std::function<void(const BTResult&)>;

// Where BlueZ is asked: the system bus unless a test names another.
void setBusAddress(const QString& address);
QDBusConnection bus();

// No per-application Bluetooth permission exists on this system.
bool usageDescriptionPresent();
// The "btAssume" switch, read once per process.
bool assumeForScreenshots();
// False when this desktop has no Bluetooth settings program.
bool openSystemSettings();

// Completions run once, on the main thread; refusals found before asking BlueZ come at once.
void perform(Action action, const BTDevice& device, Completion completion);
void setPower(bool on, Completion completion);

// A BlueZ or bus error as a plain clause for the messages' parentheses ("it isn't connected").
QString describe(const QString& errorName);

// The developers' dump of what can be done here and what was read; printed and returned.
QString debugDump(const QList<BTDevice>& devices, const BTController& controller, bool adapterPresent);

extern const char* const kAccessMessage;

} // namespace BluetoothControl
