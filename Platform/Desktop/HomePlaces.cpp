#include "Platform/Desktop/HomePlaces.h"

#include "Platform/Kernel/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace Platform {
namespace {
// An XDG base folder: the variable when it holds an absolute path, else its default in the home.
QString xdgFolder(const char* variable, const QString& home, const QString& fallback) {
    const QString value = QString::fromLocal8Bit(qgetenv(variable));
    if (value.startsWith('/')) return QDir::cleanPath(value);
    return home + "/" + fallback;
}

QString joined(const QString& base, const QString& rest) {
    return rest.isEmpty() ? base : base + "/" + rest;
}
} // namespace

QString userFolder(const QString& home, const QString& key, const QString& fallback) {
    const FileRead dirs =
        readNamedFile(xdgFolder("XDG_CONFIG_HOME", home, ".config") + "/user-dirs.dirs", 65535);
    if (dirs.status == FileRead::read) {
        // Lines of the form XDG_DOWNLOAD_DIR="$HOME/Downloads"; only $HOME is expanded.
        const QRegularExpression line("^\\s*XDG_" + key + "_DIR\\s*=\\s*\"([^\"]*)\"\\s*$");
        for (const QString& l : QString::fromUtf8(dirs.bytes).split('\n')) {
            const QRegularExpressionMatch m = line.match(l);
            if (!m.hasMatch()) continue;
            QString value = m.captured(1);
            if (value.startsWith("$HOME")) value = home + value.mid(5);
            // A user folder set to the home folder itself means the folder is switched off.
            if (value.startsWith('/') && QDir::cleanPath(value) != QDir::cleanPath(home))
                return QDir::cleanPath(value);
        }
    }
    return home + "/" + fallback;
}

QString homePlace(const QString& home, const QString& relative) {
    if (relative == "Library/Caches" || relative.startsWith("Library/Caches/"))
        return joined(xdgFolder("XDG_CACHE_HOME", home, ".cache"), relative.mid(15));
    if (relative == ".Trash") return xdgFolder("XDG_DATA_HOME", home, ".local/share") + "/Trash";
    if (relative == "Downloads") return userFolder(home, "DOWNLOAD", "Downloads");
    if (relative == "Music") return userFolder(home, "MUSIC", "Music");
    return home + "/" + relative;
}
} // namespace Platform
