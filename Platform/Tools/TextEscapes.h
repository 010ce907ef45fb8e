#pragma once
// Undoing the \xHH escapes that system tools (udev, iw) write for unusual bytes in names.
#include <QString>

namespace Platform {
// Each \xHH becomes its byte; the bytes are then read as UTF-8.
QString unescapeHex(const QString& s);
} // namespace Platform
