/*
 * Turns the settings table into lists that can be searched at run time and checks values against
 * them. Each builder defines the row macros it collects and then includes the table, so the same
 * rows expand differently each time. The lists are built on first use and not changed afterwards,
 * which keeps the pointers and positions handed out by the lookups valid. A key is matched exactly
 * among the settings first, then against the families' prefixes and suffixes.
 */
#include "Core/Base/SettingKinds.h"

#include "Core/Base/Variants.h"

#include <QHash>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace {
constexpr bool registered = true;
constexpr bool unregistered = false;

constexpr SettingKind kindOf(SettingKind::Type type, double lower = 0, double upper = 0) {
    return {type, lower, upper, nullptr};
}
// These share their names with the row macros below. A macro with arguments expands only before an
// opening bracket, so the bare word in a family row still means the type.
constexpr SettingKind::Type FLAG = SettingKind::boolean;
constexpr SettingKind::Type NUMBER = SettingKind::number;
constexpr SettingKind::Type WHOLE = SettingKind::integer;

QList<SettingKinds::Setting> buildTable() {
    QList<SettingKinds::Setting> rows;
    const auto row = [&rows](const char* name, const char* key, SettingKind kind, QVariant fallback,
                             bool reg) {
        rows.append({QString::fromLatin1(name), QString::fromLatin1(key), kind, std::move(fallback), reg});
    };
// The casts give each default the type its kind calls for, however the table writes the number.
#define FLAG(name, key, fallback, reg) row(#name, key, kindOf(SettingKind::boolean), bool(fallback), reg);
#define NUMBER(name, key, lower, upper, fallback, reg)                                                       \
    row(#name, key, kindOf(SettingKind::number, lower, upper), double(fallback), reg);
#define WHOLE(name, key, lower, upper, fallback, reg)                                                        \
    row(#name, key, kindOf(SettingKind::integer, lower, upper), qint64(fallback), reg);
// The choices stay a pointer to the literal, which lives as long as the program.
#define CHOICE(name, key, fallback, reg, choices)                                                            \
    row(#name, key, SettingKind{SettingKind::choice, 0, 0, choices}, QStringLiteral(fallback), reg);
// Text and list rows have no registered column and are never registered.
#define TEXT(name, key, fallback) row(#name, key, kindOf(SettingKind::text), QStringLiteral(fallback), false);
#define TEXTS(name, key) row(#name, key, kindOf(SettingKind::texts), QStringList(), false);
#include "Core/Base/Settings.def"
    return rows;
}

QList<SettingKinds::Family> buildFamilies() {
    QList<SettingKinds::Family> rows;
#define FAMILY(name, prefix, suffix, type, lower, upper)                                                     \
    rows.append({QStringLiteral(prefix), QStringLiteral(suffix), kindOf(type, lower, upper)});
#include "Core/Base/Settings.def"
    return rows;
}

QList<SettingKinds::Other> buildOthers() {
    using O = SettingKinds::Other;
    QList<O> rows;
#define STATE(name, key) rows.append({QStringLiteral(key), O::state, {}, {}});
#define RECORD(name, key) rows.append({QStringLiteral(key), O::record, {}, {}});
#define LAUNCH(name, key, argument, help)                                                                    \
    rows.append({QStringLiteral(key), O::launch, QStringLiteral(argument), QStringLiteral(help)});
#define DEBUG(name, key) rows.append({QStringLiteral(key), O::debug, {}, {}});
#include "Core/Base/Settings.def"
    return rows;
}

// Maps a key to its position in all(); if two rows shared a key, the later one would win.
const QHash<QString, qsizetype>& index() {
    static const QHash<QString, qsizetype> table = [] {
        QHash<QString, qsizetype> out;
        const auto& rows = SettingKinds::all();
        for (qsizetype i = 0; i < rows.size(); ++i)
            out.insert(rows[i].key, i);
        return out;
    }();
    return table;
}

bool isText(const QVariant& v) {
    return v.typeId() == QMetaType::QString && v.toString().size() <= SettingKinds::kMaxTextLength;
}
} // namespace

// Checks the value as it is, without converting: the text "5" is not a number here, and a number
// is not a flag.
bool SettingKind::holds(const QVariant& v) const {
    switch (type) {
    case boolean:
        return v.typeId() == QMetaType::Bool;
    case number:
    case integer: {
        if (!Variants::isNumber(v)) return false;
        const double d = v.toDouble();
        // For a whole number from 0 to 100, 2.5 fails because its floor is 2, 101 is over the end,
        // and NaN and infinity stop at the first test.
        return std::isfinite(d) && d >= lower && d <= upper && (type == number || d == std::floor(d));
    }
    case text:
        return isText(v);
    case choice:
        return v.typeId() == QMetaType::QString && allows(v.toString());
    case texts: {
        if (v.typeId() != QMetaType::QVariantList && v.typeId() != QMetaType::QStringList) return false;
        const QVariantList items = v.toList();
        // An empty list passes; one item that is not a text, or is too long, fails the whole list.
        return items.size() <= SettingKinds::kMaxListLength &&
               std::all_of(items.begin(), items.end(), isText);
    }
    }
    return false;
}

double SettingKind::clamp(double v) const {
    // NaN compares false with everything, so std::clamp would hand it back unchanged. The lower
    // end must not exceed the upper, or std::clamp is undefined.
    if (std::isnan(v)) return lower;
    return std::clamp(v, lower, upper);
}

QStringList SettingKind::choiceList() const {
    return choices ? QString::fromLatin1(choices).split(QLatin1Char('|')) : QStringList();
}

bool SettingKind::allows(const QString& choice) const {
    // Choices are short words; the exact text, case and all, is one of them or it is not.
    return !choice.isEmpty() && choiceList().contains(choice);
}

const QList<SettingKinds::Setting>& SettingKinds::all() {
    static const QList<Setting> table = buildTable();
    return table;
}

const QList<SettingKinds::Family>& SettingKinds::families() {
    static const QList<Family> table = buildFamilies();
    return table;
}

const QList<SettingKinds::Other>& SettingKinds::others() {
    static const QList<Other> table = buildOthers();
    return table;
}

// Null for a key that is a setting or a family's; the pointer leads into the shared list and is
// not the caller's to free.
const SettingKinds::Other* SettingKinds::other(const QString& key) {
    static const QHash<QString, qsizetype> byKey = [] {
        QHash<QString, qsizetype> out;
        for (qsizetype i = 0; i < others().size(); ++i)
            out.insert(others()[i].key, i);
        return out;
    }();
    const auto it = byKey.constFind(key);
    return it == byKey.constEnd() ? nullptr : &others()[*it];
}

QList<SettingKinds::LaunchLine> SettingKinds::launchLines() {
    QList<LaunchLine> lines;
    const auto add = [&lines](const QString& key, const QString& argument, const QString& help) {
        // Rows with an empty help text get no line.
        if (!help.isEmpty()) lines.append({key, argument, help});
    };
    // In the table's order, a setting's line where the table names it.
#define LAUNCH(name, key, argument, help)                                                                    \
    add(QStringLiteral(key), QStringLiteral(argument), QStringLiteral(help));
// These rows name a setting by its C++ name, so the key is taken from SettingKey and cannot drift
// from the setting's own.
#define ARGUMENT(name, argument, help)                                                                       \
    add(QLatin1String(SettingKey::name), QStringLiteral(argument), QStringLiteral(help));
#include "Core/Base/Settings.def"
    return lines;
}

bool SettingKinds::declares(const QString& key) {
    return setting(key) || familyOf(key) || other(key);
}

const SettingKinds::Setting* SettingKinds::setting(const QString& key) {
    const auto& rows = all();
    if (auto it = index().constFind(key); it != index().constEnd()) return &rows[*it];
    return nullptr;
}

const SettingKinds::Family* SettingKinds::familyOf(const QString& key, QString* name) {
    // The first family that fits wins, so the table's order decides between overlapping ones.
    for (const Family& f : families()) {
        // What is left for the user's name: with the prefix "bt.low." and no suffix, "bt.low.AA"
        // leaves 9 - 7 = 2.
        const qsizetype middle = key.size() - f.prefix.size() - f.suffix.size();
        // The length test also stops prefix and suffix from overlapping: "alert.on" starts with
        // "alert." and ends with ".on", yet leaves 8 - 6 - 3 = -1.
        if (middle <= 0 || middle > kMaxNameLength || !key.startsWith(f.prefix) || !key.endsWith(f.suffix))
            continue;
        const QString own = key.mid(f.prefix.size(), middle);
        // A name with a suffix of its own belongs to a family that has one.
        if (!f.suffix.isEmpty() && own.contains(QLatin1Char('.'))) continue;
        // Written only on a match; otherwise the caller's text is untouched.
        if (name) *name = own;
        return &f;
    }
    return nullptr;
}

// An exact row comes before a family, so a setting whose key also fits a family keeps its own kind
// and range.
const SettingKind* SettingKinds::find(const QString& key) {
    if (const Setting* s = setting(key)) return &s->kind;
    if (const Family* f = familyOf(key)) return &f->kind;
    return nullptr;
}

QVariantMap SettingKinds::registeredDefaults() {
    QVariantMap out;
    // Rows left out here still have a fallback, which Settings::value() takes from the row itself.
    for (const Setting& s : all())
        if (s.registered) out.insert(s.key, s.fallback);
    return out;
}
