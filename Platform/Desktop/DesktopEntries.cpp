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
#include <QSet>
#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace {
// Far above any real entry with all its translations.
constexpr qint64 kMaxEntryBytes = 1 << 20;

QString take(char* text) {
    const QString s = text ? QString::fromUtf8(text) : QString();
    g_free(text);
    return s;
}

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

// The entry files below a folder by their bytes, so that no name is passed over; sub-folders too,
// never through a link; hidden ones left out.
void collectEntryFiles(const QString& dir, int depth, QStringList& out) {
    for (const QString& name : Platform::entryNames(dir)) {
        if (name.startsWith('.')) continue;
        const QString path = dir + '/' + name;
        struct stat st {};
        if (::lstat(Platform::PathBytes::toBytes(path).constData(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            if (depth < 8) collectEntryFiles(path, depth + 1, out);
        } else if (name.endsWith(QLatin1String(".desktop")) && Platform::isRegularFile(path)) {
            out << path;
        }
    }
}

std::optional<Platform::DesktopEntry> readEntry(const QString& file, const QString& id) {
    GDesktopAppInfo* info = Platform::openDesktopAppInfo(file);
    if (!info) return std::nullopt;
    Platform::DesktopEntry e;
    e.file = file;
    e.id = id;
    e.name = QString::fromUtf8(g_app_info_get_name(G_APP_INFO(info)));
    e.icon = take(g_desktop_app_info_get_string(info, "Icon"));
    e.shown = !g_desktop_app_info_get_nodisplay(info) && !g_desktop_app_info_get_is_hidden(info) &&
              !g_desktop_app_info_get_boolean(info, "Terminal");
    const QString exec = take(g_desktop_app_info_get_string(info, "Exec"));
    gint argc = 0;
    gchar** argv = nullptr;
    if (!exec.isEmpty() && g_shell_parse_argv(exec.toUtf8().constData(), &argc, &argv, nullptr)) {
        if (argc > 0) e.program = resolvedProgram(QString::fromUtf8(argv[0]));
        for (int i = 1; i < argc; ++i) {
            const QString arg = QString::fromUtf8(argv[i]);
            if (arg.contains('%')) break;
            e.fixedArgs << arg;
        }
        g_strfreev(argv);
    }
    g_object_unref(info);
    return e;
}
} // namespace

GDesktopAppInfo* Platform::openDesktopAppInfo(const QString& file) {
    const FileRead read = readNamedFile(file, kMaxEntryBytes);
    if (read.status != FileRead::read) return nullptr;
    GKeyFile* keys = g_key_file_new();
    GDesktopAppInfo* info = nullptr;
    if (g_key_file_load_from_data(keys, read.bytes.constData(), gsize(read.bytes.size()), G_KEY_FILE_NONE,
                                  nullptr))
        info = g_desktop_app_info_new_from_keyfile(keys);
    g_key_file_unref(keys);
    return info;
}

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
    for (const QString& given : dirs) {
        const QString dir = QDir::cleanPath(given);
        QStringList files;
        collectEntryFiles(dir, 0, files);
        files.sort();
        for (const QString& file : files) {
            // Entries in sub-folders are known by their relative path with "-" for "/".
            QString id = file.mid(dir.size() + 1);
            id.chop(8);
            id.replace('/', '-');
            if (seen.contains(id)) continue;
            seen.insert(id);
            if (auto e = readEntry(file, id)) out.append(std::move(*e));
        }
    }
    return out;
}

namespace {
void stampInto(QByteArray& out, const QByteArray& dir, int depth) {
    out += dir;
    struct stat st {};
    if (::stat(dir.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        out += '\n';
        return;
    }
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

std::optional<Platform::DesktopEntry> Platform::desktopEntry(const QString& file) {
    QString id = QFileInfo(file).fileName();
    if (id.endsWith(QLatin1String(".desktop"))) id.chop(8);
    return readEntry(file, id);
}
