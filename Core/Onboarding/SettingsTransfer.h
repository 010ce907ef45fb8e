#pragma once
// Moving the user's settings out and back in: the settings of the table (Settings.def) written
// to a file of their own, read back from one, or removed so the registered defaults show again.
// Fan speeds, the records of tests, where the window and screen were, and launch-only keys are
// not in the table, not the user's preferences, and never carried by a file.
#include "Core/Base/SettingKinds.h"

#include <QString>
#include <QStringList>
#include <optional>

class Settings;

namespace SettingsTransfer {
// A key of the table or of one of its families (an alert rule's key only for a rule that exists).
bool isOwned(const QString& key);
// What an owned key may hold; none for a key the program does not define, which no file sets.
std::optional<SettingKind> kindOf(const QString& key);

// The file name offered when exporting.
inline constexpr auto kFileName = "Rurodida Settings.json";
// The largest settings file read; the owned keys fit many times over.
inline constexpr qint64 kMaxImportBytes = 1024 * 1024;
// The largest store an import may leave: every setting of a real user, with a few hundred
// devices and apps of their own, takes a few tens of KB. An import past it is refused whole.
inline constexpr qint64 kMaxStoreBytes = 256 * 1024;

struct Result {
    bool ok = false;
    int count = 0;   // keys written, imported or removed
    int skipped = 0; // keys of an imported file that are not owned or not of their kind
    QString message; // one line for the user
};

// The stored owned values, pretty-printed, written atomically.
Result exportTo(const Settings& settings, const QString& path);
// A JSON object of at most kMaxImportBytes; any other file changes nothing. Of its keys only
// those the program defines are taken, each only in its own type and range or among its
// choices; the others keep the user's value and count as skipped. An import that would take the
// store past kMaxStoreBytes changes nothing.
Result importFrom(Settings& settings, const QString& path);
// Removes every stored owned key.
Result resetAll(Settings& settings);
} // namespace SettingsTransfer
