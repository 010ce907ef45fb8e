#pragma once
// What each setting of the program may hold, read from the one table (Settings.def): its type
// and, for a number, its range, for a choice, its choices. The typed reads of Settings bring
// every number into its range and every choice among its choices, whether it was stored,
// imported or given on the command line, and an import takes a value only in its key's own kind.
#include <QList>
#include <QString>
#include <QVariant>

struct SettingKind {
    enum Type { boolean, number, integer, text, texts, choice };
    Type type = text;
    double lower = 0, upper = 0;   // number and integer only
    const char* choices = nullptr; // choice only: the texts joined by "|"

    // `v` is of this kind: the right type, finite and inside the range, one of the choices, a
    // text of sane length.
    bool holds(const QVariant& v) const;
    // A number brought into the range; anything that is not a number reads as the lower end.
    double clamp(double v) const;
    bool allows(const QString& choice) const;
    QStringList choiceList() const;
    bool operator==(const SettingKind&) const = default;
};

// A family's keys: `SettingKey::btLow(address)` is "bt.low." + address.
struct SettingFamilyKey {
    const char* prefix;
    const char* suffix;
    QString operator()(const QString& name) const {
        return QLatin1String(prefix) + name + QLatin1String(suffix);
    }
};

// The names C++ gives the table's keys: `SettingKey::sidebarWidth` is "sidebar.width", and
// `SettingKey::btLow` builds the keys of its family.
namespace SettingKey {
#define FLAG(name, key, fallback, reg) inline constexpr char name[] = key;
#define NUMBER(name, key, lower, upper, fallback, reg) inline constexpr char name[] = key;
#define WHOLE(name, key, lower, upper, fallback, reg) inline constexpr char name[] = key;
#define CHOICE(name, key, fallback, reg, choices) inline constexpr char name[] = key;
#define TEXT(name, key, fallback) inline constexpr char name[] = key;
#define TEXTS(name, key) inline constexpr char name[] = key;
#define FAMILY(name, prefix, suffix, type, lower, upper)                                                     \
    inline constexpr SettingFamilyKey name{prefix, suffix};
#define STATE(name, key) inline constexpr char name[] = key;
#define RECORD(name, key) inline constexpr char name[] = key;
#define LAUNCH(name, key, argument, help) inline constexpr char name[] = key;
#define DEBUG(name, key) inline constexpr char name[] = key;
#include "Core/Base/Settings.def"
// The unit settings every formatter follows.
inline QStringList units() {
    return {unitsTemperature, unitsStorage, unitsNetwork};
}
} // namespace SettingKey

namespace SettingKinds {
// One row of the table.
struct Setting {
    QString name; // the C++ name, also the face's property
    QString key;
    SettingKind kind;
    QVariant fallback; // what the key reads as while nothing is stored
    bool registered = false;
};
// Keys made of a prefix, a name of the user's own and a suffix (`alert.<rule>.on`).
struct Family {
    QString prefix, suffix;
    SettingKind kind;
};
const QList<Setting>& all();
const QList<Family>& families();

// A key that is not the user's: what a screen keeps, what the program records, what acts at
// launch, a developer's switch.
struct Other {
    enum Use { state, record, launch, debug };
    QString key;
    Use use = state;
    QString argument, help; // launch keys: the value's name and the line of --help
};
const QList<Other>& others();
const Other* other(const QString& key);
// Each line of --help: the argument and what it does, by key.
struct LaunchLine {
    QString key, argument, help;
};
QList<LaunchLine> launchLines();
// A key of the table, of one of its families or of the other keys: the only ones the program
// stores or reads.
bool declares(const QString& key);

// The kind of a key of the table or of one of its families; null for any other.
const SettingKind* find(const QString& key);
const Setting* setting(const QString& key);
// The family a key belongs to and the user's name in it; null when none.
const Family* familyOf(const QString& key, QString* name = nullptr);
// The registered defaults: each `registered` row's default.
QVariantMap registeredDefaults();

// The longest text or list item a setting holds: a path fits, a file's worth does not.
inline constexpr int kMaxTextLength = 4096;
inline constexpr int kMaxListLength = 1000;
// The longest name of the user's own inside a family key.
inline constexpr int kMaxNameLength = 512;
} // namespace SettingKinds
