#pragma once
// Moving the user's settings out and back in: the settings this program owns written to a file
// of their own, read back from one, or removed so the registered defaults show again. Fan
// speeds, the records of tests, where the window and screen were, and launch-only keys are not
// the user's preferences and are never carried by a file.
#include "Core/Base/SettingKinds.h"

#include <QString>
#include <QStringList>
#include <optional>

class Settings;

namespace SettingsTransfer {
// The prefixes of the keys a settings file carries.
const QStringList& ownedPrefixes();
bool isOwned(const QString& key);
// What an owned key may hold; none for a key the program does not define, which no file sets.
std::optional<SettingKind> kindOf(const QString& key);

// The file name offered when exporting.
inline constexpr auto kFileName = "Rurodida Settings.json";
// The largest settings file read; the owned keys fit many times over.
inline constexpr qint64 kMaxImportBytes = 1024 * 1024;

struct Result {
    bool ok = false;
    int count = 0;   // keys written, imported or removed
    int skipped = 0; // keys of an imported file that are not owned
    QString message; // one line for the user
};

// The stored owned values, pretty-printed, written atomically.
Result exportTo(const Settings& settings, const QString& path);
// A JSON object of at most kMaxImportBytes; any other file changes nothing. Of its keys only
// those the program defines are taken, each only in its own type and range.
Result importFrom(Settings& settings, const QString& path);
// Removes every stored owned key.
Result resetAll(Settings& settings);
} // namespace SettingsTransfer
