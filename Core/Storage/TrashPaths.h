#pragma once
// What a path must look like before the application moves anything there or away from there,
// and where this user's Trash folders are.
#include <QString>
#include <QStringList>

namespace TrashPaths {
// Absolute, with no empty, ".", ".." or NUL component: it names one item whatever the working
// folder, and "/" or "a//b" or "a/" never pass.
bool isPlain(const QString& path);

// The home Trash's files folder: $XDG_DATA_HOME/Trash/files.
QString homeTrashFiles();

// Whether `path` is a direct child of one of this user's Trash files folders: the home Trash,
// or <mount>/.Trash/<uid>/files or <mount>/.Trash-<uid>/files on a mounted drive.
bool isInUserTrash(const QString& path);

// For <trash>/files/NAME, <trash>/info/NAME.trashinfo; empty for any other path.
QString infoFileFor(const QString& trashedPath);
} // namespace TrashPaths
