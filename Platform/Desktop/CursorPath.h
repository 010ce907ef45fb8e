#pragma once
// The folders the X cursor library reads cursor themes from, kept to those where it can read
// nothing that would hold it. The library opens a theme's index and cursor files on the main
// thread, with a blocking open, the first time a window or tray icon takes a cursor: one FIFO or
// device link in any theme (the user's own, one it inherits, "default" or hicolor) freezes the
// program for good. Looked at with status calls only, before the first window is made.
#include <QString>
#include <QStringList>

namespace Platform::CursorPath {

// The library's own list when XCURSOR_PATH is not set.
inline constexpr char kDefaultPath[] = "~/.icons:/usr/share/icons:/usr/share/pixmaps";
// An index larger than this is no theme's, and would be read line by line on the main thread.
inline constexpr qint64 kMaxIndexBytes = 1 << 20;

// The path's folders in order, "~" at the front of one read as `home`, as the library reads it.
QStringList folders(const QString& path, const QString& home);

struct Left {
    QString folder;
    QString file; // what made it unsafe
};

// The first file in `folder` the library could be stopped by: a theme's index.theme or a
// cursor that is not a regular file (links followed), or an index too large; empty when none.
QString unsafeFile(const QString& folder);

// Before the first window: when a folder of the cursor path holds such a file, the process's
// XCURSOR_PATH is set to the other folders, and each folder left out is named on stderr. The
// folders left out are returned.
QList<Left> keepToSafeFolders();

} // namespace Platform::CursorPath
