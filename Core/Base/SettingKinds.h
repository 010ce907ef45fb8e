#pragma once
// What each setting of the program may hold: its type and, for a number, its range. The typed
// reads of Settings clamp every number into its range, whether it was stored, imported or given
// on the command line, and an import takes a value only in its key's own type and range.
#include <QString>

class QVariant;

struct SettingKind {
    enum Type { boolean, number, integer, text, texts };
    Type type = text;
    double lower = 0, upper = 0; // number and integer only

    // `v` is of this kind: the right type, finite and inside the range, a text of sane length.
    bool holds(const QVariant& v) const;
    // A number brought into the range; anything that is not a number reads as the lower end.
    double clamp(double v) const;
    bool operator==(const SettingKind&) const = default;
};

namespace SettingKinds {
// The kind of a key this layer knows; null for any other. The alert rules' keys
// (`alert.<rule>.on`, `alert.<rule>.threshold`) are described by the rule table itself.
const SettingKind* find(const QString& key);
// The longest text or list item a setting holds: a path fits, a file's worth does not.
inline constexpr int kMaxTextLength = 4096;
inline constexpr int kMaxListLength = 1000;
} // namespace SettingKinds
