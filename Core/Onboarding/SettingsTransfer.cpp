/*
 * Exports, imports and resets the stored settings that the program's own table defines. kindOf()
 * is the gate for all three: it says whether a key is owned and what it may hold. Import collects
 * the acceptable values first, measures the store they would produce, and only then hands them
 * over in one apply() call, so a refusal before that point leaves the settings as they were.
 */
#include "Core/Onboarding/SettingsTransfer.h"
#include "Core/Base/Fmt.h"

#include "Core/Alerts/AlertRules.h"
#include "Core/Base/SettingKinds.h"
#include "Core/Base/Settings.h"
#include "Platform/Kernel/SafeFile.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
QString keysText(int n) {
    return Fmt::count(n, QStringLiteral("setting"));
}

SettingsTransfer::Result failed(const QString& message) {
    SettingsTransfer::Result r;
    r.message = message;
    return r;
}
} // namespace

// Goes from the exact to the general: launch-only keys are refused first, then a row of the table
// decides, then a family of keys sharing a prefix. For alert keys the family alone is not enough;
// the rule in the key must exist too.
std::optional<SettingKind> SettingsTransfer::kindOf(const QString& key) {
    if (Settings::isLaunchOnly(key)) return std::nullopt;
    if (const SettingKinds::Setting* row = SettingKinds::setting(key)) return row->kind;
    QString name;
    const SettingKinds::Family* family = SettingKinds::familyOf(key, &name);
    if (!family) return std::nullopt;
    if (family->prefix != QLatin1String(SettingKey::alertOn.prefix)) return family->kind;
    // `alert.<rule>.on` and `alert.<rule>.threshold`, in the range the alerts page offers.
    const AlertRule* rule = AlertRules::find(name);
    if (!rule) return std::nullopt;
    if (family->kind.type == SettingKind::boolean) return family->kind;
    // A rule without a threshold owns only its on switch, so a threshold key for it is unknown and
    // an import skips it.
    if (!rule->hasThreshold()) return std::nullopt;
    // The rule's own bounds take the place of the family's general kind: for a rule running from
    // 10 to 90, an imported 95 does not fit and is skipped.
    return SettingKind{SettingKind::number, rule->lower, rule->upper};
}

bool SettingsTransfer::isOwned(const QString& key) {
    return kindOf(key).has_value();
}

SettingsTransfer::Result SettingsTransfer::exportTo(const Settings& settings, const QString& path) {
    QJsonObject out;
    // Walks only what is stored. A setting still at its default is not in the file, so importing
    // the file elsewhere does not touch that setting there.
    for (const QString& key : settings.storedKeys())
        if (isOwned(key)) out.insert(key, QJsonValue::fromVariant(settings.storedObject(key)));
    QString why;
    if (!Platform::replaceFile(path, QJsonDocument(out).toJson(QJsonDocument::Indented), &why))
        return failed(QStringLiteral("The settings could not be exported: %1").arg(why));
    Result r;
    r.ok = true;
    r.count = int(out.size());
    r.message = QStringLiteral("Exported %1.").arg(keysText(r.count));
    return r;
}

SettingsTransfer::Result SettingsTransfer::importFrom(Settings& settings, const QString& path) {
    const Platform::FileRead read = Platform::readRegularFile(path, kMaxImportBytes);
    switch (read.status) {
    case Platform::FileRead::missing:
        return failed(QStringLiteral("The settings file was not found."));
    case Platform::FileRead::tooLarge:
        return failed(QStringLiteral("The file is too large to be a settings file."));
    case Platform::FileRead::unreadable:
        return failed(QStringLiteral("The settings file could not be read: %1").arg(read.error));
    case Platform::FileRead::read:
        break;
    }
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(read.bytes, &err);
    if (err.error != QJsonParseError::NoError)
        return failed(QStringLiteral("The file is not a settings file."));
    // Valid JSON can still be an array at the top, which has no keys to import.
    if (!doc.isObject()) return failed(QStringLiteral("The file is not a settings file."));

    QVariantMap values;
    int skipped = 0;
    const QJsonObject o = doc.object();
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QVariant value = it.value().toVariant();
        const std::optional<SettingKind> kind = kindOf(it.key());
        // One bad entry does not stop the others: with five keys, one unknown and one of the wrong
        // type, three are imported and two count as skipped.
        if (kind && kind->holds(value))
            values.insert(it.key(), value);
        else
            ++skipped;
    }
    // The store as the import would leave it, measured as it would be written.
    QJsonObject after;
    // Starts from all stored keys, owned or not, because the limit is for the whole store.
    // Imported values then overwrite their old ones, so a key present in both is measured once,
    // with its new value.
    for (const QString& key : settings.storedKeys())
        after.insert(key, QJsonValue::fromVariant(settings.storedObject(key)));
    for (auto it = values.begin(); it != values.end(); ++it)
        after.insert(it.key(), QJsonValue::fromVariant(it.value()));
    if (QJsonDocument(after).toJson(QJsonDocument::Indented).size() > kMaxStoreBytes)
        return failed(
            QStringLiteral("Nothing was imported: the settings would take more than %1 KB, far more "
                           "than any real settings need.")
                .arg(kMaxStoreBytes / 1024));
    if (!settings.apply(values)) return failed(QStringLiteral("The settings could not be saved."));
    Result r;
    r.ok = true;
    r.count = int(values.size());
    r.skipped = skipped;
    r.message =
        skipped ? QStringLiteral("Imported %1, skipped %2.").arg(keysText(r.count), QString::number(skipped))
                : QStringLiteral("Imported %1.").arg(keysText(r.count));
    return r;
}

SettingsTransfer::Result SettingsTransfer::resetAll(Settings& settings) {
    QStringList keys;
    // Stored keys the table does not own are left out of the removal and stay in the store.
    for (const QString& key : settings.storedKeys())
        if (isOwned(key)) keys << key;
    if (!settings.apply({}, keys)) return failed(QStringLiteral("The settings could not be saved."));
    Result r;
    r.ok = true;
    r.count = int(keys.size());
    r.message = QStringLiteral("Reset %1.").arg(keysText(r.count));
    return r;
}
