// GLib's headers use words Qt defines as macros: they come first.
#include <glib.h>

#include "Platform/Desktop/IconThemes.h"
#include "Platform/Kernel/SafeFile.h"

#include <QFile>
#include <climits>
#include <sys/stat.h>

namespace {
// The fallback theme: made the last parent of a valid theme that does not list it, and tried by
// find when the walk from the user's theme never reached it.
const QString kHicolor = QStringLiteral("hicolor");

// A theme or folder name from an index file stays below the icon folder it is looked up in.
bool isPlainName(const QString& name) {
    return !name.isEmpty() && !name.contains('/') && name != QLatin1String(".") &&
           name != QLatin1String("..");
}

// Unlike a theme name, a folder entry may hold slashes ("48x48/apps"), so only a leading slash and
// whole ".." parts are refused; "a..b" passes.
bool isRelativeBelow(const QString& path) {
    if (path.isEmpty() || path.startsWith('/')) return false;
    const QStringList parts = path.split('/');
    return std::none_of(parts.cbegin(), parts.cend(),
                        [](const QString& p) { return p == QLatin1String(".."); });
}

QStringList stringList(GKeyFile* keys, const char* group, const char* key) {
    QStringList out;
    gsize n = 0;
    // A missing key gives null and so an empty list. The array belongs to the caller and is freed
    // once its strings are copied.
    if (gchar** list = g_key_file_get_string_list(keys, group, key, &n, nullptr)) {
        for (gsize i = 0; i < n; ++i) {
            const QString s = QString::fromUtf8(list[i]).trimmed();
            if (!s.isEmpty()) out << s;
        }
        g_strfreev(list);
    }
    return out;
}

int integer(GKeyFile* keys, const QByteArray& group, const char* key, int fallback) {
    GError* error = nullptr;
    // A failed read also returns 0, so only the error tells a missing or malformed number from a
    // real 0.
    const gint v = g_key_file_get_integer(keys, group.constData(), key, &error);
    if (error) {
        g_error_free(error);
        return fallback;
    }
    return v;
}
} // namespace

namespace Platform {

IconThemes::IconThemes(Options options) : m_options(std::move(options)) {}

// Sizes are compared before scaling, and the scale must be equal. A thresholded folder of size 48
// and threshold 2 takes 46 to 50.
bool IconThemes::Folder::matches(int want, int wantScale) const {
    if (scale != wantScale) return false;
    switch (type) {
    case fixed:
        return size == want;
    case scalable:
        return minSize <= want && want <= maxSize;
    case thresholded:
        return size - threshold <= want && want <= size + threshold;
    }
    return false;
}

int IconThemes::Folder::distance(int want, int wantScale) const {
    // Distance is counted in scaled pixels, so folders of other scales can compete: 24 at scale 2
    // wants 48, which a fixed folder of size 48 at scale 1 meets with distance 0.
    const int w = want * wantScale;
    auto outside = [w](int low, int high) { return w < low ? low - w : w > high ? w - high : 0; };
    switch (type) {
    case fixed:
        return std::abs(size * scale - w);
    case scalable:
        return outside(minSize * scale, maxSize * scale);
    case thresholded:
        return outside((size - threshold) * scale, (size + threshold) * scale);
    }
    return INT_MAX;
}

// Reads a theme at its first request and keeps it. The reference holds only until another theme is
// added to the hash.
const IconThemes::Theme& IconThemes::theme(const QString& name) {
    if (const auto it = m_themes.constFind(name); it != m_themes.constEnd()) return *it;
    // The entry is made before any check, so a refused name or a theme without an index is
    // remembered as invalid and not looked for on disk again.
    Theme& t = m_themes[name];
    if (!isPlainName(name)) return t;
    // The first index that can be read describes the theme; one that cannot (a FIFO, a device)
    // is passed over, as is a theme that has none.
    QStringList roots;
    QByteArray index;
    for (const QString& folder : m_options.folders) {
        const QString root = folder + "/" + name;
        if (!isFolder(root)) continue;
        roots << root;
        // The roots are still gathered after the index is found, since one theme's icons may be
        // spread over several icon folders.
        if (!index.isEmpty()) continue;
        const FileRead r = readNamedFile(root + "/index.theme", kMaxIndexBytes);
        if (r.status == FileRead::read && !r.bytes.isEmpty()) index = r.bytes;
    }
    if (index.isEmpty()) return t;
    GKeyFile* keys = g_key_file_new();
    g_key_file_set_list_separator(keys, ','); // the themes' lists, unlike desktop entries'
    if (g_key_file_load_from_data(keys, index.constData(), gsize(index.size()), G_KEY_FILE_NONE, nullptr) &&
        g_key_file_has_group(keys, "Icon Theme")) {
        t.valid = true;
        for (const QString& p : stringList(keys, "Icon Theme", "Inherits"))
            if (isPlainName(p) && p != name) t.parents << p;
        // Added at the end, so the parents the theme names itself are searched before it.
        if (name != kHicolor && !t.parents.contains(kHicolor)) t.parents << kHicolor;
        QStringList names = stringList(keys, "Icon Theme", "Directories");
        names << stringList(keys, "Icon Theme", "ScaledDirectories");
        // A folder named in both lists would otherwise be searched twice.
        names.removeDuplicates();
        for (const QString& n : names) {
            const QByteArray group = n.toUtf8();
            if (!isRelativeBelow(n) || !g_key_file_has_group(keys, group.constData())) continue;
            Folder f;
            f.name = n;
            f.size = integer(keys, group, "Size", 0);
            if (f.size <= 0) continue;
            f.scale = std::max(1, integer(keys, group, "Scale", 1));
            // Both bounds default to the size just read, so a scalable folder without them takes
            // that one size.
            f.minSize = integer(keys, group, "MinSize", f.size);
            f.maxSize = integer(keys, group, "MaxSize", f.size);
            f.threshold = integer(keys, group, "Threshold", 2);
            gchar* type = g_key_file_get_string(keys, group.constData(), "Type", nullptr);
            const QByteArray typeName = QByteArray(type ? type : "").trimmed();
            g_free(type);
            // A missing or unknown type counts as thresholded.
            f.type = typeName == "Fixed"      ? Folder::fixed
                     : typeName == "Scalable" ? Folder::scalable
                                              : Folder::thresholded;
            for (const QString& root : roots)
                if (isFolder(root + "/" + n)) f.paths << root + "/" + n;
            if (!f.paths.isEmpty()) t.folders << f;
        }
    }
    g_key_file_unref(keys);
    return t;
}

// Two passes: the first file in a folder that matches the size wins, in index order; failing that,
// the file from the nearest folder that has the icon.
QString IconThemes::inFolders(const Theme& t, const QString& icon, int size, int scale) const {
    for (const Folder& f : t.folders) {
        if (!f.matches(size, scale)) continue;
        for (const QString& path : f.paths)
            for (const QString& ext : m_options.extensions)
                if (const QString file = path + "/" + icon + "." + ext; isRegularFile(file)) return file;
    }
    QString closest;
    int best = INT_MAX;
    for (const Folder& f : t.folders) {
        const int d = f.distance(size, scale);
        // A tie keeps the earlier folder and costs no disk access. With 32 wanted and fixed
        // folders 48, 24 and 40, the distances are 16, 8 and 8, and 24 wins if it has the icon.
        if (d >= best) continue;
        for (const QString& path : f.paths)
            for (const QString& ext : m_options.extensions)
                if (const QString file = path + "/" + icon + "." + ext; d < best && isRegularFile(file)) {
                    // From here d < best is false, which stops further file checks in this folder.
                    closest = file;
                    best = d;
                }
    }
    return closest;
}

// Goes depth first through the parents. The visited list is shared by the whole walk, so themes
// that inherit each other end, and one reached by two ways is searched once.
QString IconThemes::inTheme(const QString& themeName, const QString& icon, int size, int scale,
                            QStringList& visited) {
    visited << themeName;
    const Theme& t = theme(themeName);
    if (!t.valid) return {};
    if (QString file = inFolders(t, icon, size, scale); !file.isEmpty()) return file;
    const QStringList parents = t.parents; // `t` may move as parents are read
    for (const QString& p : parents) {
        if (visited.contains(p)) continue;
        if (QString file = inTheme(p, icon, size, scale, visited); !file.isEmpty()) return file;
    }
    return {};
}

QString IconThemes::unthemed(const QString& icon) const {
    for (const QString& folder : m_options.pixmapFolders)
        for (const QString& ext : m_options.extensions)
            if (const QString file = folder + "/" + icon + "." + ext; isRegularFile(file)) return file;
    return {};
}

QString IconThemes::find(const QString& name, int size, int scale) {
    if (!isPlainName(name) || size <= 0) return {};
    // Size and scale are the last two fields, so a name with spaces in it still makes a distinct
    // key.
    const QString key = name + ' ' + QString::number(size) + ' ' + QString::number(scale);
    if (const auto it = m_found.constFind(key); it != m_found.constEnd()) return *it;
    const QString user = isPlainName(m_options.theme) ? m_options.theme : kHicolor;
    QString file;
    // Each name goes through the themes before it is shortened: "text-x-python", then "text-x",
    // then "text". A dash at the very start ends the loop, as nothing would be left before it.
    for (QString n = name; file.isEmpty() && !n.isEmpty();) {
        QStringList visited;
        file = inTheme(user, n, size, scale, visited);
        if (file.isEmpty() && !visited.contains(kHicolor)) file = inTheme(kHicolor, n, size, scale, visited);
        const qsizetype dash = n.lastIndexOf('-');
        n = dash > 0 ? n.left(dash) : QString();
    }
    // The pixmaps are tried with the full name only, after every shorter name has failed in the
    // themes.
    if (file.isEmpty()) file = unthemed(name);
    // Misses are stored as well, so an icon installed later stays unseen by this instance for the
    // same request.
    m_found.insert(key, file);
    return file;
}

} // namespace Platform
