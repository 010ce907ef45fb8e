#include "Core/WiFi/WiFiPassword.h"

#include <QStringList>

using WiFiPassword::Outcome;

namespace {
QString trimLineBreaks(const QString& s) {
    qsizetype b = 0, e = s.size();
    auto lineBreak = [](QChar c) { return c == u'\n' || c == u'\r'; };
    while (b < e && lineBreak(s[b]))
        ++b;
    while (e > b && lineBreak(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

bool endsWithAny(const QString& name, const QStringList& tails) {
    for (const QString& t : tails)
        if (name.endsWith("." + t)) return true;
    return false;
}

const QString kSecurity = QStringLiteral("802-11-wireless-security");
} // namespace

Outcome WiFiPassword::outcome(int status, const QString& out, const QString& err, bool timedOut) {
    if (timedOut) return {Outcome::timedOut, {}};
    const QString p = trimLineBreaks(out);
    if (status == 0)
        return p.isEmpty()
                   ? Outcome{Outcome::failed, QStringLiteral("The system returned an empty password.")}
                   : Outcome{Outcome::found, p};
    if (status == 44) return {Outcome::notSaved, {}};
    const QString e = err.toLower();
    if (e.contains("could not be found")) return {Outcome::notSaved, {}};
    if (status == 1 || status == 51 || status == 128) return {Outcome::refused, {}};
    if (e.contains("interaction is not allowed") || e.contains("cancel") || e.contains("denied"))
        return {Outcome::refused, {}};
    return {Outcome::failed,
            "The system didn't hand the password over (error " + QString::number(status) + ")."};
}

bool WiFiPassword::hasKey(const SettingsMap& settings) {
    if (!settings.contains(kSecurity)) return false;
    const QString keyMgmt = settings.value(kSecurity).value("key-mgmt").toString();
    // Enterprise networks sign in with a user name and their own credentials, not one key.
    return !(keyMgmt.startsWith("wpa-eap") || keyMgmt == "ieee8021x");
}

Outcome WiFiPassword::ofSecrets(const SettingsMap& settings, const SettingsMap& secrets) {
    if (!hasKey(settings)) return {Outcome::notSaved, {}};
    const QVariantMap s = secrets.value(kSecurity);
    const QVariantMap conf = settings.value(kSecurity);
    QString key;
    if (conf.value("key-mgmt").toString() == "none") {
        const uint index = conf.value("wep-tx-keyidx", s.value("wep-tx-keyidx", 0)).toUInt();
        key = s.value("wep-key" + QString::number(index)).toString();
    } else {
        key = s.value("psk").toString();
    }
    return key.isEmpty() ? Outcome{Outcome::notSaved, {}} : Outcome{Outcome::found, key};
}

Outcome WiFiPassword::couldNotStart() {
    return {Outcome::failed, QStringLiteral("The system's own security tool couldn't be started.")};
}

Outcome WiFiPassword::ofError(const QString& name) {
    if (endsWithAny(name, {"ServiceUnknown", "NameHasNoOwner", "Disconnected", "NoServer"}))
        return couldNotStart();
    if (endsWithAny(name, {"NoReply", "Timeout", "TimedOut"})) return {Outcome::timedOut, {}};
    if (endsWithAny(name,
                    {"PermissionDenied", "AccessDenied", "UserCanceled", "InteractiveAuthorizationRequired"}))
        return {Outcome::refused, {}};
    // The connection was removed meanwhile, or holds no such secret.
    if (endsWithAny(name,
                    {"UnknownObject", "UnknownMethod", "InvalidConnection", "InvalidSetting", "NoSecrets"}))
        return {Outcome::notSaved, {}};
    return {Outcome::failed, "The system didn't hand the password over (error " + name + ")."};
}

QString WiFiPassword::message(const Outcome& o) {
    switch (o.kind) {
    case Outcome::notSaved:
        return QStringLiteral(
            "The system has no saved password for this network. Open networks and ones that "
            "need a username as well don't have one.");
    case Outcome::refused:
        return QStringLiteral("The system's permission prompt wasn't approved, so the password stays hidden. "
                              "Click “Show password” to try again.");
    case Outcome::timedOut:
        return QStringLiteral("The system's prompt wasn't answered, so Rurodida gave up.");
    case Outcome::failed:
        return o.text;
    case Outcome::found:
        break;
    }
    return {};
}
