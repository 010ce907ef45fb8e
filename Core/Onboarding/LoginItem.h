#pragma once
// Opening this program at login: an entry in the user's autostart folder. The file is the
// state, so a user who removes it by hand sees the switch off.
#include <QString>

namespace LoginItem {
// $XDG_CONFIG_HOME/autostart/rurodida.desktop (default ~/.config).
QString entryPath();
// The entry that starts the program at `executable`.
QString entryText(const QString& executable);
// On when a regular file (no link) is there, runs `executable`, and is not hidden.
bool isEnabled(const QString& executable, const QString& path = entryPath());
// Writes or removes the entry; refuses (false) when a link or anything but a regular file is
// in its place. Switching off removes only that regular file.
bool setEnabled(const QString& executable, bool on, const QString& path = entryPath());
} // namespace LoginItem
