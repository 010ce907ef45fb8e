#pragma once
// Shows a file or folder selected in the desktop's file manager.
#include <QString>

namespace Platform {
// Through the file manager's D-Bus service; without one, the folder holding the item is opened.
// Returns whether the request was handed on.
bool revealInFileManager(const QString& path);
} // namespace Platform
