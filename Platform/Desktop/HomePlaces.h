#pragma once
// The home folder and the desktop's folders (the XDG base folders, their search paths and the
// user folders of user-dirs.dirs), every one read from the environment and the files by its
// bytes: a home such as "h\xE9me" is that folder, never a twin "h\uFFFDme" that Qt's own
// QDir::homePath and QStandardPaths would name and create. Every folder the application derives
// from the home comes from here.
// Also where this desktop keeps the well-known places of a home folder that the storage lists
// name in the other platform's layout ("Library/Caches", ".Trash", "Downloads"). A place Linux has
// no counterpart for keeps its given path, so it is simply absent.
#include <QString>
#include <QStringList>

namespace Platform {
// $HOME, else the account's home folder; "/" when neither names one.
QString homeFolder();

enum class XdgBase { data, config, cache, state };
// $XDG_DATA_HOME, $XDG_CONFIG_HOME, … when it holds an absolute path, else its default below
// `home` (.local/share, .config, .cache, .local/state).
QString xdgHome(XdgBase base, const QString& home);
inline QString xdgHome(XdgBase base) {
    return xdgHome(base, homeFolder());
}
// $XDG_DATA_DIRS (default /usr/local/share:/usr/share) and $XDG_CONFIG_DIRS (default /etc/xdg),
// their absolute entries in order.
QStringList xdgDataDirs();
QStringList xdgConfigDirs();

// The absolute path of `relative` (a path below the home folder) on this desktop. `home` is the
// home folder; the XDG variables are read from the environment, relative values ignored.
QString homePlace(const QString& home, const QString& relative);

enum class UserDir { desktop, documents, downloads, music, pictures, videos };
// A user folder as user-dirs.dirs under the config folder names it (XDG_DOWNLOAD_DIR, …), or its
// usual name below the home folder (Downloads, …) when it names none.
QString userFolder(UserDir dir, const QString& home);
inline QString userFolder(UserDir dir) {
    return userFolder(dir, homeFolder());
}
} // namespace Platform
