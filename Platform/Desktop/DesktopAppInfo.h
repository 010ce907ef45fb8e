#pragma once
// GLib's reading of one desktop entry, from bytes read the safe way: GLib's own file loading
// would block on a FIFO in the entry's place and read a device without end.
#include <QString>

typedef struct _GDesktopAppInfo GDesktopAppInfo;

namespace Platform {
// A new reference (g_object_unref it), or null when the file is no readable entry.
GDesktopAppInfo* openDesktopAppInfo(const QString& file);
} // namespace Platform
