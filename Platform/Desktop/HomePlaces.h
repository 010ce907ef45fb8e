#pragma once
// Where this desktop keeps the well-known places of a home folder that the storage lists name in
// the other platform's layout ("Library/Caches", ".Trash", "Downloads"): the XDG folders here.
// A place Linux has no counterpart for keeps its given path, so it is simply absent.
#include <QString>

namespace Platform {
// The absolute path of `relative` (a path below the home folder) on this desktop. `home` is the
// home folder; the XDG variables are read from the environment, relative values ignored.
QString homePlace(const QString& home, const QString& relative);
// An XDG user folder ("DOWNLOAD", "MUSIC") from user-dirs.dirs under the config folder, or
// `fallback` below the home folder when it names none.
QString userFolder(const QString& home, const QString& key, const QString& fallback);
} // namespace Platform
