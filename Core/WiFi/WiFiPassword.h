#pragma once
// How a password request ends, read from what answered it: the keychain tool's exit status and
// output (the original command-line form), or NetworkManager's settings, secrets and error name.
#include <QMap>
#include <QString>
#include <QVariantMap>

namespace WiFiPassword {
struct Outcome {
    enum Kind { found, failed, notSaved, refused, timedOut };
    Kind kind = failed;
    QString text; // the password when found, the message when failed
    bool operator==(const Outcome&) const = default;
};
using SettingsMap = QMap<QString, QVariantMap>;

Outcome outcome(int status, const QString& out, const QString& err, bool timedOut);
// A connection's key from its settings and its "802-11-wireless-security" secrets: the PSK, or
// the WEP key that wep-tx-keyidx names; open and Enterprise networks have none.
Outcome ofSecrets(const SettingsMap& settings, const SettingsMap& secrets);
// Whether the settings describe a network whose key the secrets can hold at all.
bool hasKey(const SettingsMap& settings);
// A D-Bus error of the settings service, by its name.
Outcome ofError(const QString& errorName);
Outcome couldNotStart();
// The message the sheet shows for an outcome that is not `found`.
QString message(const Outcome& o);
} // namespace WiFiPassword
