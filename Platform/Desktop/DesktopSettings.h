#pragma once
// Opens one panel of the desktop's own settings ("bluetooth", "wifi", "power"), with whichever settings
// program this desktop has.
#include <QString>

namespace Platform {
// False when no settings program for the panel is installed.
bool openDesktopSettings(const QString& panel);
// The desktop's list of applications that start at login, where it has one.
bool hasStartupApplicationsSettings();
bool openStartupApplicationsSettings();
} // namespace Platform
