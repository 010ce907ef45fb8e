// GLib's headers use words Qt defines as macros: they come first.
#include <gio/gio.h>

#include "Platform/Desktop/MimeCache.h"
#include "Platform/Kernel/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <cstdio>
#include <vector>

namespace {
// The cache's layout: a header of ten big-endian offsets after the version, each naming a list.
enum Header : quint32 {
    aliases = 4,
    parents = 8,
    literals = 12,
    suffixTree = 16,
    globs = 20,
    magic = 24,
    namespaces = 28,
    icons = 32,
    genericIcons = 36,
    headerSize = 40,
};

class Reader {
public:
    explicit Reader(const QByteArray& bytes) : m_bytes(bytes) {}

    bool word(quint32 at, quint32& out) const {
        if (quint64(at) + 4 > quint64(m_bytes.size())) return false;
        out = qFromBigEndian<quint32>(m_bytes.constData() + at);
        return true;
    }
    quint32 at(quint32 offset) const {
        quint32 v = 0;
        word(offset, v);
        return v;
    }
    // A record table of `count` records of `size` bytes starting at `offset`, inside the file.
    bool table(quint32 offset, quint32 count, quint32 size) const {
        return quint64(offset) + quint64(count) * size <= quint64(m_bytes.size());
    }
    // A string that starts inside the file and ends there.
    bool string(quint32 offset) const {
        return offset < quint32(m_bytes.size()) &&
               std::memchr(m_bytes.constData() + offset, 0, size_t(m_bytes.size()) - offset) != nullptr;
    }
    // `count` records of `stride` bytes from `offset` on, the first `fields` words of each a string.
    bool strings(quint32 offset, quint32 count, quint32 stride, quint32 fields) const {
        if (!table(offset, count, stride)) return false;
        for (quint32 i = 0; i < count; ++i)
            for (quint32 f = 0; f < fields; ++f)
                if (!string(at(offset + i * stride + f * 4))) return false;
        return true;
    }
    quint32 size() const { return quint32(m_bytes.size()); }
    const char* data() const { return m_bytes.constData(); }

private:
    const QByteArray& m_bytes;
};

// A tree of nodes, each naming its children as a count and the first child's offset; every
// node inside the file, and no more nodes than the file could hold (a loop would never end).
template <typename Node>
QString tree(const Reader& r, quint32 count, quint32 first, quint32 nodeSize, Node&& node, const char* name) {
    const QString past = QStringLiteral("its %1 runs past its end").arg(QLatin1String(name));
    std::vector<std::pair<quint32, quint32>> todo{{first, count}};
    quint64 budget = r.size() / nodeSize + 1;
    while (!todo.empty()) {
        const auto [offset, n] = todo.back();
        todo.pop_back();
        if (!r.table(offset, n, nodeSize)) return past;
        if (quint64(n) > budget) return QStringLiteral("its %1 loops").arg(QLatin1String(name));
        budget -= n;
        for (quint32 i = 0; i < n; ++i) {
            quint32 children = 0, firstChild = 0;
            if (!node(offset + i * nodeSize, children, firstChild)) return past;
            if (children > 0) todo.emplace_back(firstChild, children);
        }
    }
    return {};
}

QByteArray bytesOf(const QString& path) {
    return QFile::encodeName(path);
}

QString dataHome() {
    const QString set = qEnvironmentVariable("XDG_DATA_HOME");
    return set.startsWith(QLatin1Char('/')) ? set : QDir::homePath() + QStringLiteral("/.local/share");
}
} // namespace

namespace Platform::MimeCache {

QString fault(const QByteArray& bytes) {
    const Reader r(bytes);
    if (r.size() < headerSize) return QStringLiteral("it is shorter than its header");
    const quint16 major = qFromBigEndian<quint16>(r.data()), minor = qFromBigEndian<quint16>(r.data() + 2);
    if (major != 1 || minor < 1 || minor > 2)
        return QStringLiteral("its version %1.%2 is unknown").arg(major).arg(minor);
    for (quint32 h = aliases; h < headerSize; h += 4)
        if (r.at(h) >= r.size()) return QStringLiteral("an offset in its header lies past its end");

    // The plain lists: a count, then records whose first `strings` words each name a string.
    struct List {
        Header header;
        quint32 stride, strings;
        const char* name;
    };
    for (const List& l : {List{aliases, 8, 2, "alias"}, List{literals, 12, 2, "literal"},
                          List{globs, 12, 2, "glob"}, List{namespaces, 12, 3, "namespace"},
                          List{icons, 8, 2, "icon"}, List{genericIcons, 8, 2, "generic icon"}}) {
        const quint32 list = r.at(l.header);
        quint32 count = 0;
        if (!r.word(list, count) || !r.strings(list + 4, count, l.stride, l.strings))
            return QStringLiteral("its %1 list runs past its end").arg(QLatin1String(l.name));
    }

    // Each type's parents: the type, then a list of parent types.
    {
        const quint32 list = r.at(parents);
        quint32 count = 0;
        const QString past = QStringLiteral("its parent list runs past its end");
        if (!r.word(list, count) || !r.table(list + 4, count, 8)) return past;
        for (quint32 i = 0; i < count; ++i) {
            const quint32 entry = list + 4 + i * 8;
            quint32 n = 0;
            const quint32 of = r.at(entry + 4);
            if (!r.string(r.at(entry)) || !r.word(of, n) || !r.strings(of + 4, n, 4, 1)) return past;
        }
    }

    // The file names' suffixes, read backwards: a node is a character, its children's count and
    // the first child; a leaf (character 0) holds a type and a weight instead.
    {
        const quint32 root = r.at(suffixTree);
        quint32 count = 0, first = 0;
        if (!r.word(root, count) || !r.word(root + 4, first))
            return QStringLiteral("its suffix tree runs past its end");
        if (QString f = tree(
                r, count, first, 12,
                [&r](quint32 node, quint32& children, quint32& firstChild) {
                    if (r.at(node) == 0) {
                        children = 0;
                        return r.string(r.at(node + 4));
                    }
                    children = r.at(node + 4);
                    firstChild = r.at(node + 8);
                    return true;
                },
                "suffix tree");
            !f.isEmpty())
            return f;
    }

    // The content rules: matches, each a type and a tree of matchlets with value and mask.
    {
        const quint32 list = r.at(magic);
        quint32 count = 0, first = 0;
        const QString past = QStringLiteral("its content rules run past their end");
        if (!r.word(list, count) || !r.word(list + 8, first) || !r.table(first, count, 16)) return past;
        for (quint32 i = 0; i < count; ++i) {
            const quint32 match = first + i * 16;
            if (!r.string(r.at(match + 4))) return past;
            if (QString f = tree(
                    r, r.at(match + 8), r.at(match + 12), 32,
                    [&r](quint32 m, quint32& children, quint32& firstChild) {
                        const quint32 length = r.at(m + 12), value = r.at(m + 16), mask = r.at(m + 20);
                        if (!r.table(value, length, 1) || (mask != 0 && !r.table(mask, length, 1)))
                            return false;
                        children = r.at(m + 24);
                        firstChild = r.at(m + 28);
                        return true;
                    },
                    "content rules");
                !f.isEmpty())
                return f;
        }
    }
    return {};
}

QString folderFault(const QString& folder) {
    if (!isFolder(folder)) return {};
    const QString cache = folder + QStringLiteral("/mime.cache");
    // Told by its status first: a FIFO or a device is never opened, not even without waiting.
    if (!isRegularFile(cache) && !opensWithoutWaiting(cache))
        return QStringLiteral("%1 is no file it may read").arg(cache);
    const FileRead read = readNamedFile(cache, kMaxCacheBytes);
    switch (read.status) {
    case FileRead::missing:
        break;
    case FileRead::tooLarge:
        return QStringLiteral("%1 is too large to be a cache").arg(cache);
    case FileRead::unreadable:
        return QStringLiteral("%1 is no file it may read").arg(cache);
    case FileRead::read:
        if (QString f = fault(read.bytes); !f.isEmpty()) return cache + QStringLiteral(": ") + f;
        break;
    }
    // Without a cache the lookups read the plain lists; with one, each type's description.
    for (const char* list : {"globs2", "globs", "magic", "aliases", "subclasses", "icons", "generic-icons",
                             "XMLnamespaces", "types"})
        if (const QString file = folder + QLatin1Char('/') + QLatin1String(list); !opensWithoutWaiting(file))
            return QStringLiteral("%1 is no file it may read").arg(file);
    for (const QString& media : entryNames(folder)) {
        const QString types = folder + QLatin1Char('/') + media;
        if (media == QLatin1String("packages") || !isFolder(types)) continue;
        for (const QString& type : entryNames(types))
            if (const QString file = types + QLatin1Char('/') + type; !opensWithoutWaiting(file))
                return QStringLiteral("%1 is no file it may read").arg(file);
    }
    return {};
}

QStringList folders() {
    QStringList data{dataHome()};
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty()) dirs = QStringLiteral("/usr/local/share/:/usr/share/");
    for (const QString& d : dirs.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        if (d.startsWith(QLatin1Char('/'))) data << d;
    QStringList out;
    for (QString d : data) {
        while (d.size() > 1 && d.endsWith(QLatin1Char('/')))
            d.chop(1);
        out << d + QStringLiteral("/mime");
    }
    out.removeDuplicates();
    return out;
}

QStringList keepToSafeFolders() {
    QStringList kept, left;
    for (const QString& folder : folders()) {
        const QString f = folderFault(folder);
        if (f.isEmpty()) {
            kept << folder;
            continue;
        }
        left << folder;
        std::fprintf(stderr, "Rurodida: the MIME database in %s is left out: %s\n",
                     bytesOf(folder).constData(), f.toLocal8Bit().constData());
    }
    if (left.isEmpty()) return left;
    std::vector<QByteArray> bytes;
    std::vector<const gchar*> dirs;
    for (const QString& k : kept)
        bytes.push_back(bytesOf(k));
    for (const QByteArray& b : bytes)
        dirs.push_back(b.constData());
    dirs.push_back(nullptr);
    // Copied by the library; set before anything has looked up a type.
    g_content_type_set_mime_dirs(dirs.data());
    return left;
}

} // namespace Platform::MimeCache
