/*
 * Maps a file name to its kind in two steps: the name's bytes give a lower-case extension, and one
 * fixed table turns that extension into a category, with "other" for whatever the table lacks. The
 * name and both extension lookups end in the same table, so they can't disagree. The titles and
 * symbols are plain switches over the category, and a title is turned back into its category by
 * comparing it with each title in turn. Nothing here changes after the table is built on first
 * use.
 */
#include "Core/Storage/FileCategory.h"

#include <QByteArrayView>
#include <string>
#include <unordered_map>

namespace FileCategories {
namespace {
// Built once, on the first call, and only read afterwards; the language makes that first build run
// once even when several threads arrive together. The keys are views of string literals, which
// live as long as the program, so no key can dangle.
const std::unordered_map<std::string_view, FileCategory>& table() {
    static const std::unordered_map<std::string_view, FileCategory> map = [] {
        std::unordered_map<std::string_view, FileCategory> m;
        // emplace keeps an entry that is already there, so an extension listed under two kinds
        // would belong to the first one added.
        const auto add = [&m](FileCategory c, std::initializer_list<std::string_view> exts) {
            for (std::string_view e : exts)
                m.emplace(e, c);
        };
        add(FileCategory::video, {"mp4", "mov", "m4v", "mkv", "avi", "wmv", "flv", "webm", "mpg", "mpeg",
                                  "3gp", "prproj", "fcpbundle", "braw", "mts"});
        add(FileCategory::audio, {"mp3", "m4a", "aac", "wav", "flac", "aiff", "aif", "ogg", "opus", "alac",
                                  "caf", "logicx", "band"});
        add(FileCategory::image,
            {"jpg", "jpeg", "png", "heic", "heif", "gif", "tiff", "tif", "raw",    "cr2", "cr3",
             "nef", "arw",  "dng", "psd",  "webp", "bmp", "svg",  "ai",  "sketch", "fig", "photoslibrary"});
        add(FileCategory::document, {"pdf", "doc", "docx", "xls", "xlsx", "ppt", "pptx", "pages", "numbers",
                                     "key", "txt", "rtf", "md", "csv", "epub", "odt"});
        add(FileCategory::archive,
            {"zip", "rar", "7z",  "tar", "gz",   "tgz",      "bz2",         "xz",
             "dmg", "iso", "pkg", "img", "ipsw", "xip",      "sparseimage", "sparsebundle",
             "pup", "deb", "rpm", "zst", "lz4",  "squashfs", "snap"});
        // This system's libraries, kernel modules, launchers and bundled apps are its apps.
        add(FileCategory::app, {"app", "dylib", "framework", "bundle", "plugin", "appex", "kext", "so", "ko",
                                "desktop", "appimage", "flatpak"});
        add(FileCategory::code,
            {"swift", "c",  "h",  "m",     "mm",   "cpp", "hpp",  "js",    "ts",      "tsx", "jsx",
             "py",    "rb", "go", "rs",    "java", "kt",  "json", "yaml",  "yml",     "xml", "html",
             "css",   "o",  "a",  "class", "jar",  "pyc", "map",  "lock",  "sqlite",  "db",  "log",
             "cc",    "hh", "sh", "pl",    "pm",   "pc",  "la",   "cmake", "typelib", "gir", "pyi"});
        return m;
    }();
    return map;
}
} // namespace

// Relies on the enumerators running from 0 without gaps and on kCount matching them: a new kind
// needs kCount raised too, or it is missing here and fromRawValue can't find it.
QList<FileCategory> allCases() {
    QList<FileCategory> all;
    for (int i = 0; i < kCount; ++i)
        all.append(FileCategory(i));
    return all;
}

QString rawValue(FileCategory c) {
    switch (c) {
    case FileCategory::video:
        return QStringLiteral("Videos");
    case FileCategory::audio:
        return QStringLiteral("Music & Audio");
    case FileCategory::image:
        return QStringLiteral("Photos & Images");
    case FileCategory::document:
        return QStringLiteral("Documents");
    case FileCategory::archive:
        return QStringLiteral("Archives & Disk Images");
    case FileCategory::app:
        return QStringLiteral("Apps");
    case FileCategory::code:
        return QStringLiteral("Code & Developer");
    case FileCategory::other:
        return QStringLiteral("Other");
    case FileCategory::folder:
        return QStringLiteral("Folders");
    }
    // Reached only by a number cast to the enum that names no enumerator.
    return {};
}

// The match is exact, so changing a title also changes which text is recognized: "videos" gives
// nullopt where "Videos" gives video.
std::optional<FileCategory> fromRawValue(const QString& text) {
    for (FileCategory c : allCases())
        if (rawValue(c) == text) return c;
    return std::nullopt;
}

namespace {
// Returns a view into the name, still in its original case. "libz.so.1.2.13" steps over 13, 2 and
// 1 and stops at "so"; "report.2024" runs out of dots and "photo.jpg.2" stops at "jpg", so both
// keep the text after the last dot, "2024" and "2".
std::string_view extensionIn(std::string_view name) {
    const size_t last = name.rfind('.');
    if (last == std::string_view::npos) return {};
    // Walks back over the all-digit version parts after the last dot.
    size_t end = name.size();
    size_t dot = last;
    bool versioned = false;
    while (dot != std::string_view::npos) {
        const std::string_view part = name.substr(dot + 1, end - dot - 1);
        const bool digits = !part.empty() && part.find_first_not_of("0123456789") == std::string_view::npos;
        if (!digits) return versioned && (part == "so" || part == "SO") ? part : name.substr(last + 1);
        versioned = true;
        end = dot;
        // With the dot at 0, dot - 1 would wrap to the largest size_t and the search would start
        // again from the end of the name.
        dot = dot == 0 ? std::string_view::npos : name.rfind('.', dot - 1);
    }
    return name.substr(last + 1);
}
} // namespace

std::string extensionOf(std::string_view name) {
    const std::string_view found = extensionIn(name);
    // The view points into the name, so starting at its second byte means that the dot before it
    // leads the name. The empty test comes first because a name without a dot gives a view with no
    // data.
    if (found.empty() || found.data() == name.data() + 1) return {};
    std::string ext(found);
    bool ascii = true;
    for (char& c : ext) {
        if (uint8_t(c) >= 0x80)
            ascii = false;
        else if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    // Bytes that are not UTF-8 stay as they are: lower-casing them as text would name another
    // extension.
    const QByteArrayView bytes(ext.data(), qsizetype(ext.size()));
    // ASCII letters are already lowered by now; the conversion to text is needed only for letters
    // such as "Ü", and plain extensions skip its cost.
    if (!ascii && bytes.isValidUtf8()) {
        const QByteArray lower = QString::fromUtf8(bytes).toLower().toUtf8();
        ext.assign(lower.constData(), size_t(lower.size()));
    }
    return ext;
}

FileCategory ofName(std::string_view name) {
    // The temporary string lives until the end of this full expression, so the view stays valid
    // during the lookup.
    return of(std::string_view(extensionOf(name)));
}

FileCategory of(std::string_view ext) {
    const auto& t = table();
    const auto it = t.find(ext);
    // An empty extension isn't in the table either, so a name without one is "other".
    return it == t.end() ? FileCategory::other : it->second;
}

FileCategory of(const QString& ext) {
    // The keys are bytes, so the text is compared as UTF-8. The array needs a name of its own
    // because the view points into it.
    const QByteArray bytes = ext.toUtf8();
    return of(std::string_view(bytes.constData(), size_t(bytes.size())));
}
} // namespace FileCategories

QString FileCategories::symbol(FileCategory c) {
    switch (c) {
    case FileCategory::video:
        return QStringLiteral("film");
    case FileCategory::audio:
        return QStringLiteral("music.note");
    case FileCategory::image:
        return QStringLiteral("photo");
    case FileCategory::document:
        return QStringLiteral("doc.text");
    case FileCategory::archive:
        return QStringLiteral("archivebox");
    case FileCategory::app:
        return QStringLiteral("app.badge");
    case FileCategory::code:
        return QStringLiteral("chevron.left.forwardslash.chevron.right");
    case FileCategory::other:
        return QStringLiteral("questionmark.folder");
    case FileCategory::folder:
        return QStringLiteral("folder");
    }
    // A value outside the enum gets the same symbol as "other".
    return QStringLiteral("questionmark.folder");
}
