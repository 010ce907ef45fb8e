#pragma once
// Starting an app from its desktop entry, and handing a link to the desktop's handler of its
// scheme, as the menus would.
#include <QString>

namespace Platform {
// False when the entry cannot be read or the app does not start.
bool launchDesktopEntry(const QString& file);
// False when no handler takes the link.
bool openUri(const QString& uri);
} // namespace Platform
