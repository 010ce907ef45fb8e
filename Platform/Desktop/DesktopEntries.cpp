// GLib's headers use words Qt defines as macros: they come first.
#include <gio/gdesktopappinfo.h>

#include "Platform/Desktop/DesktopAppInfo.h"
#include "Platform/Desktop/DesktopEntries.h"
#include "Platform/Desktop/HomePlaces.h"
#include "Platform/Kernel/PathBytes.h"
#include "Platform/Kernel/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace {
// Far above any real entry with all its translations.
constexpr qint64 kMaxEntryBytes = 1 << 20;
// Far above any desktop's list of default apps or its cache of the types entries take.
constexpr qint64 kMaxListBytes = 16 << 20;

// Takes over a string GLib allocated: the text is copied and the original freed here, so a GLib
// call can be nested straight into this one without a leak. Null becomes an empty string, which is
// how callers notice a failed lookup.
QString take(char* text) {
    const QString s = text ? QString::fromUtf8(text) : QString();
    g_free(text);
    return s;
}

// A bare name is looked up in PATH first, and a path that starts with "/" skips that step. Links
// are then followed to the real file, so two names for one program compare equal.
// canonicalFilePath is empty for a file that is not there, and in that case the unresolved path is
// kept.
QString resolvedProgram(const QString& program) {
    if (program.isEmpty()) return {};
    QString path = program;
    if (!program.startsWith('/')) {
        path = take(g_find_program_in_path(program.toUtf8().constData()));
        if (path.isEmpty()) return {};
    }
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

QString keyString(GKeyFile* keys, const char* key) {
    return take(g_key_file_get_string(keys, G_KEY_FILE_DESKTOP_GROUP, key, nullptr));
}

bool keyFlag(GKeyFile* keys, const char* key) {
    return g_key_file_get_boolean(keys, G_KEY_FILE_DESKTOP_GROUP, key, nullptr);
}

// Read as the desktop's library reads an entry (the same key file parser, the same entries
// refused: no application, or a TryExec or Exec program that is not there), but from the bytes
// read the safe way alone: the library's own entry object first reads every folder's
// mimeapps.list, defaults.list and mimeinfo.cache with a blocking open.
std::optional<Platform::DesktopEntry> readEntry(const QString& file, const QString& id) {
    const Platform::FileRead read = Platform::readNamedFile(file, kMaxEntryBytes);
    if (read.status != Platform::FileRead::read) return std::nullopt;
    GKeyFile* keys = g_key_file_new();
    // Frees the key file on every way out below, the early refusals included.
    const auto done = qScopeGuard([keys] { g_key_file_unref(keys); });
    if (!g_key_file_load_from_data(keys, read.bytes.constData(), gsize(read.bytes.size()), G_KEY_FILE_NONE,
                                   nullptr))
        return std::nullopt;
    // Desktop Entry has to be the first group of the file; finding it further down is not enough.
    if (take(g_key_file_get_start_group(keys)) != QLatin1String(G_KEY_FILE_DESKTOP_GROUP) ||
        keyString(keys, G_KEY_FILE_DESKTOP_KEY_TYPE) != QLatin1String(G_KEY_FILE_DESKTOP_TYPE_APPLICATION))
        return std::nullopt;
    if (const QString tryExec = keyString(keys, G_KEY_FILE_DESKTOP_KEY_TRY_EXEC);
        !tryExec.isEmpty() && take(g_find_program_in_path(tryExec.toUtf8().constData())).isEmpty())
        return std::nullopt;
    Platform::DesktopEntry e;
    e.file = file;
    e.id = id;
    // A null locale makes GLib choose the translation for the process's current locale, falling
    // back to the plain Name.
    e.name = take(g_key_file_get_locale_string(keys, G_KEY_FILE_DESKTOP_GROUP, G_KEY_FILE_DESKTOP_KEY_NAME,
                                               nullptr, nullptr));
    if (e.name.isEmpty()) e.name = QStringLiteral("Unnamed");
    e.icon = keyString(keys, G_KEY_FILE_DESKTOP_KEY_ICON);
    // GLib reports a missing or malformed boolean as false, so an entry without these keys is
    // shown.
    e.shown = !keyFlag(keys, G_KEY_FILE_DESKTOP_KEY_NO_DISPLAY) &&
              !keyFlag(keys, G_KEY_FILE_DESKTOP_KEY_HIDDEN) &&
              !keyFlag(keys, G_KEY_FILE_DESKTOP_KEY_TERMINAL);
    const QString exec = keyString(keys, G_KEY_FILE_DESKTOP_KEY_EXEC);
    gint argc = 0;
    gchar** argv = nullptr;
    // An entry with no Exec is still returned, with an empty program and no fixed arguments. One
    // whose Exec cannot be split, or whose program is not in PATH, is refused.
    if (!exec.isEmpty()) {
        if (!g_shell_parse_argv(exec.toUtf8().constData(), &argc, &argv, nullptr)) return std::nullopt;
        const auto freed = qScopeGuard([argv] { g_strfreev(argv); });
        if (argc < 1 || take(g_find_program_in_path(argv[0])).isEmpty()) return std::nullopt;
        e.program = resolvedProgram(QString::fromUtf8(argv[0]));
        for (int i = 1; i < argc; ++i) {
            const QString arg = QString::fromUtf8(argv[i]);
            // Collecting ends at the first argument with a percent sign anywhere in it: "app
            // --new-window %U --quiet" keeps only "--new-window", and "--file=%f" ends it just the
            // same.
            if (arg.contains('%')) break;
            e.fixedArgs << arg;
        }
    }
    return e;
}
} // namespace

namespace {
// The config folders in lookup order: the user's, then $XDG_CONFIG_DIRS.
QStringList configDirs() {
    return QStringList{Platform::xdgHome(Platform::XdgBase::config)} + Platform::xdgConfigDirs();
}

// Collects into `out` every path ending in .desktop, going at most eight levels below the starting
// folder. The suffix is tested first, so a folder with such a name is listed and not entered.
void filesOf(const QString& dir, QStringList& out, int depth) {
    for (const QString& name : Platform::entryNames(dir)) {
        const QString path = dir + QLatin1Char('/') + name;
        if (name.endsWith(QLatin1String(".desktop")))
            out << path;
        else if (depth < 8 && Platform::isFolder(path))
            filesOf(path, out, depth + 1);
    }
}

// Each file named once on stderr, however often it is met.
void nameOnce(const QStringList& files) {
    // The set lives as long as the process and is shared by all callers, so the lock covers both
    // the lookup and the insert.
    static QMutex lock;
    static QSet<QString> named;
    QMutexLocker l(&lock);
    for (const QString& f : files)
        if (!named.contains(f)) {
            named.insert(f);
            std::fprintf(stderr, "Rurodida: the desktop's %s is left out: it is no file that may be opened\n",
                         QFile::encodeName(f).constData());
        }
}
} // namespace

QStringList Platform::desktopListFiles(bool withEntries) {
    QStringList names;
    // The variable is a colon-separated list: "ubuntu:GNOME" gives ubuntu-mimeapps.list and
    // gnome-mimeapps.list, placed ahead of the general names.
    for (const QString& desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(':', Qt::SkipEmptyParts))
        names << desktop.toLower() + QStringLiteral("-mimeapps.list");
    names << QStringLiteral("mimeapps.list") << QStringLiteral("defaults.list")
          << QStringLiteral("mimeinfo.cache");
    QStringList files;
    for (const QStringList& dirs : {configDirs(), applicationDirs()})
        for (const QString& dir : dirs)
            for (const QString& n : names)
                files << dir + QLatin1Char('/') + n;
    if (withEntries)
        for (const QString& dir : applicationDirs())
            filesOf(dir, files, 0);
    return files;
}

QStringList Platform::unsafeDesktopFiles(bool withEntries) {
    QStringList out;
    for (const QString& f : desktopListFiles(withEntries))
        if (!opensWithoutWaiting(f, kMaxListBytes)) out << f;
    nameOnce(out);
    return out;
}

GDesktopAppInfo* Platform::openDesktopAppInfo(const QString& file) {
    const FileRead read = readNamedFile(file, kMaxEntryBytes);
    if (read.status != FileRead::read) return nullptr;
    // The library's entry object reads the desktop's lists first, with a blocking open.
    if (!unsafeDesktopFiles(false).isEmpty()) return nullptr;
    // The reference held here is dropped whether or not an object was made, since the entry object
    // keeps its own. `info` stays null when the text does not parse or GLib refuses the entry.
    GKeyFile* keys = g_key_file_new();
    GDesktopAppInfo* info = nullptr;
    if (g_key_file_load_from_data(keys, read.bytes.constData(), gsize(read.bytes.size()), G_KEY_FILE_NONE,
                                  nullptr))
        info = g_desktop_app_info_new_from_keyfile(keys);
    g_key_file_unref(keys);
    return info;
}

// The user's folder must stay first: desktopEntries keeps the first entry of an id, which is how a
// user's file overrides the system's.
QStringList Platform::applicationDirs() {
    QStringList dirs{xdgHome(XdgBase::data) + "/applications"};
    for (const QString& d : xdgDataDirs())
        dirs << d + "/applications";
    return dirs;
}

QList<Platform::DesktopEntry> Platform::desktopEntries(const QStringList& given) {
    const QStringList dirs = given.isEmpty() ? applicationDirs() : given;
    QList<DesktopEntry> out;
    QSet<QString> seen;
    for (const QString& listed : dirs) {
        // A trailing slash has to go, because the id is cut at the folder's length plus one; with
        // "/usr/share/applications/" the first letter of each id would be lost.
        const QString dir = QDir::cleanPath(listed);
        QStringList files;
        filesOf(dir, files, 0);
        // Sorting makes the winner of a clash inside one folder predictable: "a-b.desktop" and
        // "a/b.desktop" both have the id "a-b", and the first wins because "-" sorts before "/".
        files.sort();
        for (const QString& file : files) {
            // Entries in sub-folders are known by their relative path with "-" for "/".
            QString id = file.mid(dir.size() + 1);
            // Eight is the length of ".desktop"; "kde/foo.desktop" ends up as "kde-foo".
            id.chop(8);
            id.replace('/', '-');
            if (seen.contains(id)) continue;
            // The id is taken before the entry is read, so a file that readEntry refuses still
            // hides entries of the same id in later folders.
            seen.insert(id);
            if (auto e = readEntry(file, id)) out.append(std::move(*e));
        }
    }
    return out;
}

namespace {
// Adds one line for the folder, then the lines of its sub-folders. A folder that is not there
// leaves its bare path, so the stamp changes once it appears.
void stampInto(QByteArray& out, const QByteArray& dir, int depth) {
    out += dir;
    struct stat st {};
    if (::stat(dir.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        out += '\n';
        return;
    }
    // Device and inode tell a folder from another put in its place, even if both carry the same
    // modification time.
    out += ' ' + QByteArray::number(qint64(st.st_dev)) + ' ' + QByteArray::number(qint64(st.st_ino)) + ' ' +
           QByteArray::number(qint64(st.st_mtim.tv_sec)) + '.' +
           QByteArray::number(qint64(st.st_mtim.tv_nsec)) + '\n';
    // The entry reader descends into sub-folders, but not through links; nor does this.
    if (depth >= 8) return;
    DIR* d = ::opendir(dir.constData());
    if (!d) return;
    QList<QByteArray> subs;
    while (const dirent* e = ::readdir(d)) {
        if (e->d_type != DT_DIR || std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0)
            continue;
        subs << dir + '/' + e->d_name;
    }
    ::closedir(d);
    // readdir gives names in no set order; without the sort, an unchanged tree could yield
    // different stamps.
    std::sort(subs.begin(), subs.end());
    for (const QByteArray& sub : subs)
        stampInto(out, sub, depth + 1);
}
} // namespace

QByteArray Platform::applicationDirsStamp(const QStringList& given) {
    QByteArray out;
    for (const QString& dir : given.isEmpty() ? applicationDirs() : given)
        stampInto(out, PathBytes::toBytes(dir), 0);
    return out;
}

// The id comes from the file name alone, so an entry in a sub-folder has the id "foo" here where
// desktopEntries would give "kde-foo".
std::optional<Platform::DesktopEntry> Platform::desktopEntry(const QString& file) {
    QString id = QFileInfo(file).fileName();
    if (id.endsWith(QLatin1String(".desktop"))) id.chop(8);
    return readEntry(file, id);
}
