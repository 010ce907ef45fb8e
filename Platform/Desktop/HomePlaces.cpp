/*
 * Works out where a home folder's places lie from environment variables, the account database and
 * user-dirs.dirs. The lookups build on each other: userFolder finds its settings file below the
 * config base that xdgHome gives, and homePlace turns a path relative to the home into one of
 * these folders or leaves it below the home. Relative settings are refused in favour of a default.
 * Nothing is cached here, so a changed variable or file shows at the next call.
 */
#include "Platform/Desktop/HomePlaces.h"

#include "Platform/Kernel/PathBytes.h"
#include "Platform/Kernel/SafeFile.h"

#include <QDir>
#include <pwd.h>
#include <unistd.h>

namespace Platform {
namespace {
// An empty rest gives the base itself, without a trailing slash.
QString joined(const QString& base, const QString& rest) {
    return rest.isEmpty() ? base : base + "/" + rest;
}

// A search path of the environment, by its bytes: its absolute entries, else the default.
QStringList searchPath(const char* variable, const QStringList& fallback) {
    QStringList out;
    for (const QString& d : PathBytes::environment(variable).split(':', Qt::SkipEmptyParts))
        if (d.startsWith('/')) out << QDir::cleanPath(d);
    return out.isEmpty() ? fallback : out;
}
} // namespace

QString homeFolder() {
    QByteArray home = qgetenv("HOME");
    // The account database is asked only when HOME is unset or empty. Its record lies in storage
    // that a later getpwuid may overwrite, so the path is copied at once.
    if (home.isEmpty())
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = QByteArray(pw->pw_dir);
    if (home.isEmpty()) return QStringLiteral("/");
    return QDir::cleanPath(PathBytes::fromBytes(home));
}

QString xdgHome(XdgBase base, const QString& home) {
    struct Row {
        const char* variable;
        const char* fallback;
    };
    static constexpr Row rows[] = {{"XDG_DATA_HOME", ".local/share"},
                                   {"XDG_CONFIG_HOME", ".config"},
                                   {"XDG_CACHE_HOME", ".cache"},
                                   {"XDG_STATE_HOME", ".local/state"}};
    // The enumerator is the index, so the rows must stay in the order of XdgBase.
    const Row& row = rows[int(base)];
    const QString value = PathBytes::environment(row.variable);
    if (value.startsWith('/')) return QDir::cleanPath(value);
    return home + "/" + QLatin1String(row.fallback);
}

QStringList xdgDataDirs() {
    return searchPath("XDG_DATA_DIRS", {QStringLiteral("/usr/local/share"), QStringLiteral("/usr/share")});
}

QStringList xdgConfigDirs() {
    return searchPath("XDG_CONFIG_DIRS", {QStringLiteral("/etc/xdg")});
}

QString userFolder(UserDir dir, const QString& home) {
    struct Row {
        const char* key;
        const char* fallback;
    };
    static constexpr Row rows[] = {{"DESKTOP", "Desktop"},    {"DOCUMENTS", "Documents"},
                                   {"DOWNLOAD", "Downloads"}, {"MUSIC", "Music"},
                                   {"PICTURES", "Pictures"},  {"VIDEOS", "Videos"}};
    // The rows follow the order of UserDir in the same way.
    const Row& row = rows[int(dir)];
    const FileRead dirs = readNamedFile(xdgHome(XdgBase::config, home) + "/user-dirs.dirs", 65535);
    if (dirs.status == FileRead::read) {
        // Lines of the form XDG_DOWNLOAD_DIR="$HOME/Downloads"; only $HOME is expanded. The value
        // is the folder's bytes, whatever they are.
        const QByteArray name = QByteArray("XDG_") + row.key + "_DIR";
        for (const QByteArray& raw : dirs.bytes.split('\n')) {
            const QByteArray l = raw.trimmed();
            if (!l.startsWith(name)) continue;
            // What follows the name must be an equals sign, so a longer key such as XDG_MUSIC_DIRS
            // is passed over.
            const QByteArray rest = l.mid(name.size()).trimmed();
            if (!rest.startsWith('=')) continue;
            const QByteArray quoted = rest.mid(1).trimmed();
            // A single quote mark both starts and ends with one, hence the length test.
            if (quoted.size() < 2 || !quoted.startsWith('"') || !quoted.endsWith('"')) continue;
            const QByteArray bytes = quoted.mid(1, quoted.size() - 2);
            if (bytes.contains('"')) continue;
            // With the home /home/u, "$HOME/Music" loses its first five characters and becomes
            // /home/u/Music. A value refused below does not end the search: a later line for the
            // same key can still answer.
            QString value = PathBytes::fromBytes(bytes);
            if (bytes.startsWith("$HOME")) value = home + value.mid(5);
            // A user folder set to the home folder itself means the folder is switched off.
            if (value.startsWith('/') && QDir::cleanPath(value) != QDir::cleanPath(home))
                return QDir::cleanPath(value);
        }
    }
    return home + "/" + QLatin1String(row.fallback);
}

QString homePlace(const QString& home, const QString& relative) {
    // The prefix with its slash is 15 characters: "Library/Caches/app" leaves "app", and the bare
    // name leaves nothing, which gives the cache base itself. "Library/CachesOld" does not match.
    if (relative == "Library/Caches" || relative.startsWith("Library/Caches/"))
        return joined(xdgHome(XdgBase::cache, home), relative.mid(15));
    if (relative == ".Trash") return xdgHome(XdgBase::data, home) + "/Trash";
    if (relative == "Downloads") return userFolder(UserDir::downloads, home);
    if (relative == "Music") return userFolder(UserDir::music, home);
    return home + "/" + relative;
}
} // namespace Platform
