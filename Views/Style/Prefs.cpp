/*
 * Connects the settings store with the properties of `Prefs`. Reads and writes go straight to
 * `Settings`, so no value is held here. When a setting changes, by whatever route,
 * `Settings::changed` brings its key, and the tables below turn that key into the one signal to
 * emit. Keys of a family, which contain a name of the user's own, are matched by prefix and suffix
 * instead.
 */
#include "Views/Style/Prefs.h"

#include "Core/Base/SettingKinds.h"
#include "Core/Base/Settings.h"
#include "Core/Base/Variants.h"
#include "Views/SharedForQml.h"

#include <QHash>
#include <QJSEngine>
#include <cmath>
#include <tuple>

namespace {
using Signal = void (Prefs::*)();

// The macros turn each row of the settings table into a pair of key and signal, so a new row there
// is announced without a change here. Families have no fixed key and are left to `familyNotifier`.
const QHash<QString, Signal>& notifiers() {
    static const QHash<QString, Signal> table = {
#define FLAG(name, key, fallback, reg) {QStringLiteral(key), &Prefs::name##Changed},
#define NUMBER(name, key, lower, upper, fallback, reg) {QStringLiteral(key), &Prefs::name##Changed},
#define WHOLE(name, key, lower, upper, fallback, reg) {QStringLiteral(key), &Prefs::name##Changed},
#define CHOICE(name, key, fallback, reg, choices) {QStringLiteral(key), &Prefs::name##Changed},
#define TEXT(name, key, fallback) {QStringLiteral(key), &Prefs::name##Changed},
#define TEXTS(name, key) {QStringLiteral(key), &Prefs::name##Changed},
#include "Core/Base/Settings.def"
    };
    return table;
}

// Each family's signal, by its prefix and suffix.
Signal familyNotifier(const QString& key) {
    static const QList<std::tuple<QString, QString, Signal>> families = {
#define FAMILY(name, prefix, suffix, type, lower, upper)                                                     \
    {QStringLiteral(prefix), QStringLiteral(suffix), &Prefs::name##Changed},
#include "Core/Base/Settings.def"
    };
    const SettingKinds::Family* family = SettingKinds::familyOf(key);
    if (!family) return nullptr;
    // Prefix and suffix must both match, as either alone could fit more than one family. A null
    // result means the key belongs to no family and no signal is sent.
    for (const auto& [prefix, suffix, signal] : families)
        if (prefix == family->prefix && suffix == family->suffix) return signal;
    return nullptr;
}
} // namespace

// Held by a plain pointer, so no destructor runs for it when the program's statics are torn down.
Prefs& Prefs::shared() {
    static Prefs* face = new Prefs;
    return *face;
}

bool Prefs::givenAtLaunch(const QString& key) const {
    return Settings::shared().argument(key).isValid();
}

QStringList Prefs::givenAtLaunchKeys() const {
    QStringList out;
    for (auto it = notifiers().cbegin(); it != notifiers().cend(); ++it)
        if (givenAtLaunch(it.key())) out << it.key();
    // A hash yields its keys in no fixed order; sorting makes the list the same on each call.
    out.sort();
    return out;
}

Prefs* Prefs::create(QQmlEngine*, QJSEngine*) {
    return sharedForQml(shared());
}

Prefs::Prefs(QObject* parent) : QObject(parent) {
    connect(&Settings::shared(), &Settings::changed, this, [this](const QString& key) {
        // A key missing from the table yields a null member pointer, which tests false and passes
        // the key on to the families. A key known to neither is ignored.
        if (const Signal s = notifiers().value(key))
            (this->*s)();
        else if (const Signal f = familyNotifier(key))
            (this->*f)();
    });
}

QVariant Prefs::read(const char* key) {
    return Settings::shared().value(QLatin1String(key));
}

// Builds the map anew on each read. `familyOf` also fills in `member`, the part of the key that
// becomes the map's key.
QVariantMap Prefs::family(const char* prefix, const char* suffix) {
    const Settings& settings = Settings::shared();
    QVariantMap out;
    for (const QString& key : settings.keysUnder(QLatin1String(prefix))) {
        QString member;
        const SettingKinds::Family* f = SettingKinds::familyOf(key, &member);
        if (!f || f->prefix != QLatin1String(prefix) || f->suffix != QLatin1String(suffix)) continue;
        // As the engines read them: a switch only as a Boolean, a number only as a number.
        const QVariant v = settings.object(key);
        // A stored value of the wrong type is left out, not converted, so QML sees that member as
        // having no value. Numbers are brought into the family's range on reading; the stored
        // value stays as it is.
        if (f->kind.type == SettingKind::boolean ? v.typeId() == QMetaType::Bool : Variants::isNumber(v))
            out.insert(member,
                       f->kind.type == SettingKind::boolean ? v : QVariant(f->kind.clamp(v.toDouble())));
    }
    return out;
}

void Prefs::write(const QString& key, const QVariant& value) {
    Settings::shared().set(key, value);
}

void Prefs::writeWhole(const char* key, double value) {
    if (std::isfinite(value)) write(key, qint64(std::llround(value)));
}
