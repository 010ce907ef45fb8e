/*
 * Judges paths mostly by their text and derives the Trash locations that belong to them; nothing
 * on disk is changed.
 */
#include "Core/Storage/TrashPaths.h"

#include "Platform/Desktop/HomePlaces.h"

#include <QDir>
#include <QStorageInfo>
#include <unistd.h>

bool TrashPaths::isPlain(const QString& path) {
    if (!path.startsWith(QLatin1Char('/')) || path.contains(QChar(0))) return false;
    // Dropping the leading slash first means "/" leaves one empty part and is refused, as is a
    // trailing slash.
    const QStringList parts = path.mid(1).split(QLatin1Char('/'));
    for (const QString& p : parts)
        if (p.isEmpty() || p == QLatin1String(".") || p == QLatin1String("..")) return false;
    return true;
}

QString TrashPaths::homeTrashFiles() {
    return Platform::xdgHome(Platform::XdgBase::data) + QStringLiteral("/Trash/files");
}

// The plain check comes first, so ".." cannot make the text comparison below misleading.
bool TrashPaths::isInUserTrash(const QString& path) {
    if (!isPlain(path)) return false;
    const QString folder = path.section(QLatin1Char('/'), 0, -2);
    if (folder == QDir::cleanPath(homeTrashFiles())) return true;
    const QString uid = QString::number(::getuid());
    for (const QString& tail : {QStringLiteral("/.Trash/") + uid + QStringLiteral("/files"),
                                QStringLiteral("/.Trash-") + uid + QStringLiteral("/files")}) {
        if (!folder.endsWith(tail)) continue;
        QString top = folder.chopped(tail.size());
        // For a drive mounted at "/", removing the tail from "/.Trash-1000/files" leaves nothing.
        if (top.isEmpty()) top = QStringLiteral("/");
        // The drive's own top folder, not any folder that happens to hold such names.
        if (QStorageInfo(top).rootPath() == top) return true;
    }
    return false;
}

QString TrashPaths::infoFileFor(const QString& trashedPath) {
    const QString folder = trashedPath.section(QLatin1Char('/'), 0, -2);
    if (!folder.endsWith(QLatin1String("/files"))) return {};
    // Removes "files" but keeps its slash: "/t/files/a" becomes "/t/info/a.trashinfo".
    return folder.chopped(5) + QStringLiteral("info/") + trashedPath.section(QLatin1Char('/'), -1) +
           QStringLiteral(".trashinfo");
}
