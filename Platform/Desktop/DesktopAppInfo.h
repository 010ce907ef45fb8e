#pragma once
// GLib's reading of one desktop entry, from bytes read the safe way: GLib's own file loading
// would block on a FIFO in the entry's place and read a device without end. Its entry object
// reads the desktop's lists of default apps (every folder's mimeapps.list, defaults.list and
// mimeinfo.cache) itself, with a blocking open: each is looked at by its status first.
#include <QString>
#include <QStringList>

typedef struct _GDesktopAppInfo GDesktopAppInfo;

namespace Platform {
// A new reference (g_object_unref it), or null when the file is no readable entry or one of the
// desktop's lists is no file that may be opened.
GDesktopAppInfo* openDesktopAppInfo(const QString& file);
// Every file GLib reads for an entry object: mimeapps.list (and one per desktop that
// XDG_CURRENT_DESKTOP names), defaults.list and mimeinfo.cache in each config folder and each
// application folder; with `withEntries`, the entries of the application folders too, which
// GLib reads when it looks for the app that takes a link.
QStringList desktopListFiles(bool withEntries);
// Those of them that are there and are no regular file of a list's size (a FIFO, a device), each
// named on stderr the first time: the library may not be let read while one is there.
QStringList unsafeDesktopFiles(bool withEntries);
} // namespace Platform
