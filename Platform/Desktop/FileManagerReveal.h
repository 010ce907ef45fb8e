#pragma once
// Shows one file selected in the desktop's file manager through its session-bus interface.
#include <QString>

namespace Platform {
// True when the file manager took the request; false when none answers on the session bus.
bool showInFileManager(const QString& path);
} // namespace Platform
