#pragma once
// Reading the files that describe startup jobs (desktop autostart entries and service units)
// into the few facts the startup list needs, and switching an autostart entry off or on the
// way the desktop expects: a same-named entry in the user's autostart folder that hides it.
#include <QString>
#include <QStringList>
#include <optional>

namespace StartupFiles {
struct Job {
    QStringList arguments; // what it runs; empty when the file names nothing
    bool runAtLoad = false;
    bool keepAlive = false;
    bool disabled = false;
    // What an autostart entry says of itself beside its command line: its names in every
    // language, and the other files it names (TryExec, Icon).
    QStringList says;
};

// A ".desktop" or ".service" file; none when it cannot be read or is no such file.
std::optional<Job> read(const QString& path);

// Hides (or shows again) the entry at `entryPath` through `userDir`, the user's autostart
// folder: the entry itself when it lives there, else a same-named override written there.
// Refuses (false) when the place to write holds a link or anything but a regular file.
bool setAutostartHidden(const QString& userDir, const QString& entryPath, bool hidden);

// Marks an override file this program wrote, so showing the entry again can remove it.
inline constexpr auto kOverrideKey = "X-Rurodida-Override";
} // namespace StartupFiles
