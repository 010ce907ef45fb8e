#pragma once
// Makes the desktop deliver `rurodida:` links to this program: a desktop entry declaring the
// scheme in the user's applications folder, registered as the scheme's default handler.
#include <QString>

namespace SchemeHandler {
// One argument of an entry's Exec line, quoted and escaped so it reads back as the same text.
QString execArgument(const QString& arg);
// The desktop entry for a program at `executable`.
QString desktopEntry(const QString& executable);
// $XDG_DATA_HOME/applications/rurodida.desktop
QString desktopFilePath();
// Writes the entry when it is missing or names another program, then asks xdg-mime to make it
// the handler; true when the entry is in place.
bool install(const QString& executable);
} // namespace SchemeHandler
