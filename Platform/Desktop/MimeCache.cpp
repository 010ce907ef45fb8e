// GLib's headers use words Qt defines as macros: they come first.
#include <gio/gio.h>

#include "Platform/Desktop/HomePlaces.h"
#include "Platform/Desktop/MimeCache.h"
#include "Platform/Kernel/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QtEndian>
#include <cstdio>
#include <cstring>
#include <memory>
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

// No type's name is longer (a media type and a subtype of at most 127 bytes each).
constexpr quint32 kMaxTypeName = 255;

// The types the caches name, each by a number, with what the lookups walk: each alias and each
// type's parents, in the order the folders are looked up in.
struct TypeGraph {
    QHash<QByteArray, int> ids;
    std::vector<QByteArray> names;
    std::vector<std::pair<int, int>> aliases; // alias, type
    std::vector<std::pair<int, int>> parents; // type, parent
    int id(const QByteArray& name) {
        const auto it = ids.constFind(name);
        if (it != ids.constEnd()) return *it;
        names.push_back(name);
        return *ids.insert(name, int(names.size()) - 1);
    }
    // The same for a name inside bytes that outlive the call: copied only when it is new.
    int id(const char* name, qsizetype size) {
        const auto it = ids.constFind(QByteArray::fromRawData(name, size));
        return it != ids.constEnd() ? *it : id(QByteArray(name, size));
    }
};

class Reader {
public:
    Reader(const QByteArray& bytes, TypeGraph& graph) : m_bytes(bytes), m_graph(graph) {
        // A string ends inside the file when a zero byte follows its start somewhere: where the
        // last one is tells it for every string at once.
        const void* last = ::memrchr(bytes.constData(), 0, size_t(bytes.size()));
        m_stringsEnd = last ? quint32(static_cast<const char*>(last) - bytes.constData()) + 1 : 0;
        // Every record of a cache lies in it once and every type name is read once: a check that
        // would read more than twice the file is one that records sharing or looping make.
        m_budget = 2 * quint64(bytes.size()) + 1024;
    }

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
    bool string(quint32 offset) const { return offset < m_stringsEnd; }
    // `count` records of `stride` bytes from `offset` on, the first `fields` words of each a string.
    bool strings(quint32 offset, quint32 count, quint32 stride, quint32 fields) const {
        if (!table(offset, count, stride)) return false;
        for (quint32 i = 0; i < count; ++i)
            for (quint32 f = 0; f < fields; ++f)
                if (!string(at(offset + i * stride + f * 4))) return false;
        return true;
    }
    // Takes `bytes` of reading from the one budget of the cache; false once it is spent.
    bool spend(quint64 bytes) {
        if (bytes > m_budget) {
            m_budget = 0;
            m_spent = true;
            return false;
        }
        m_budget -= bytes;
        return true;
    }
    bool spent() const { return m_spent; }
    // The type named at `offset`, read once whatever number of records name it; -1 when it runs
    // past the end or is longer than any type's name.
    int type(quint32 offset) {
        if (const auto it = m_types.constFind(offset); it != m_types.constEnd()) return *it;
        if (!string(offset)) return -1;
        const quint32 room = std::min<quint32>(kMaxTypeName + 1, quint32(m_bytes.size()) - offset);
        const void* end = std::memchr(m_bytes.constData() + offset, 0, room);
        if (!end || !spend(quint64(static_cast<const char*>(end) - m_bytes.constData()) - offset + 1))
            return -1;
        const int id = m_graph.id(m_bytes.constData() + offset,
                                  qsizetype(static_cast<const char*>(end) - m_bytes.constData()) - offset);
        m_types.insert(offset, id);
        return id;
    }
    quint32 size() const { return quint32(m_bytes.size()); }
    const char* data() const { return m_bytes.constData(); }
    TypeGraph& graph() { return m_graph; }

private:
    const QByteArray& m_bytes;
    TypeGraph& m_graph;
    QHash<quint32, int> m_types;
    quint32 m_stringsEnd = 0;
    quint64 m_budget = 0;
    bool m_spent = false;
};

const QString kTooCostly = QStringLiteral("checking it would read more than a cache of its size holds");

// A tree of nodes, each naming its children as a count and the first child's offset; every
// node inside the file, and each paid for from the cache's one budget (a loop or nodes shared
// by many parents would never end, or end only after far more reading than the file holds).
template <typename Node>
QString tree(Reader& r, quint32 count, quint32 first, quint32 nodeSize, Node&& node, const char* name) {
    const QString past = QStringLiteral("its %1 runs past its end").arg(QLatin1String(name));
    std::vector<std::pair<quint32, quint32>> todo{{first, count}};
    while (!todo.empty()) {
        const auto [offset, n] = todo.back();
        todo.pop_back();
        if (!r.table(offset, n, nodeSize)) return past;
        if (!r.spend(quint64(n) * nodeSize)) return QStringLiteral("its %1 loops").arg(QLatin1String(name));
        for (quint32 i = 0; i < n; ++i) {
            quint32 children = 0, firstChild = 0;
            if (!node(offset + i * nodeSize, children, firstChild)) return past;
            if (children > 0) todo.emplace_back(firstChild, children);
        }
    }
    return {};
}

// What the type lookups walk, read from the caches: each type's alias (the first folder's) and
// its parents, each parent's alias resolved as the lookups resolve it when they look it up in turn.
struct Walks {
    QHash<QByteArray, int> ids;
    std::vector<QByteArray> names;
    std::vector<int> alias;
    std::vector<int> first, to; // the parents of type t are to[first[t]] .. to[first[t + 1] - 1]

    explicit Walks(const TypeGraph& g) : ids(g.ids), names(g.names) {
        const size_t n = names.size();
        alias.assign(n, -1);
        for (const auto& [a, t] : g.aliases)
            if (alias[size_t(a)] < 0) alias[size_t(a)] = t;
        first.assign(n + 1, 0);
        to.resize(g.parents.size());
        for (const auto& [t, p] : g.parents)
            ++first[size_t(t) + 1];
        for (size_t i = 0; i < n; ++i)
            first[i + 1] += first[i];
        std::vector<int> fill(first.begin(), first.end() - 1);
        for (const auto& [t, p] : g.parents)
            to[size_t(fill[size_t(t)]++)] = resolved(p);
    }
    int size() const { return int(names.size()); }
    int resolved(int t) const { return alias[size_t(t)] >= 0 ? alias[size_t(t)] : t; }
    QString name(int t) const { return QString::fromUtf8(names[size_t(t)]); }
};

// Why the lookups would not end on the types read: an alias that leads back to itself, a type
// that is its own ancestor (the library's subclass lookup recurses on each parent without
// remembering where it has been), or a type whose ancestors it would walk too many times.
QString loops(const TypeGraph& g) {
    const Walks w(g);
    const int n = w.size();
    std::vector<char> state(size_t(n), 0); // 0 not seen, 1 on the current walk, 2 done
    for (int s = 0; s < n; ++s) {
        std::vector<int> path;
        int v = s;
        while (v >= 0 && state[size_t(v)] == 0) {
            state[size_t(v)] = 1;
            path.push_back(v);
            v = w.alias[size_t(v)];
        }
        if (v >= 0 && state[size_t(v)] == 1)
            return QStringLiteral("the alias %1 leads back to itself").arg(w.name(v));
        for (int p : path)
            state[size_t(p)] = 2;
    }
    // How many types a lookup that never finds its answer walks from each type: one for the type
    // and the walks of its parents, counted up to just past the bound.
    std::vector<quint32> walk(size_t(n), 0);
    state.assign(size_t(n), 0);
    std::vector<std::pair<int, int>> stack; // type, next parent
    for (int s = 0; s < n; ++s) {
        if (state[size_t(s)] != 0) continue;
        stack.emplace_back(s, w.first[size_t(s)]);
        state[size_t(s)] = 1;
        while (!stack.empty()) {
            auto& [u, next] = stack.back();
            if (next < w.first[size_t(u) + 1]) {
                const int v = w.to[size_t(next++)];
                if (state[size_t(v)] == 1)
                    return QStringLiteral("the type %1 is its own ancestor").arg(w.name(v));
                if (state[size_t(v)] == 0) {
                    state[size_t(v)] = 1;
                    stack.emplace_back(v, w.first[size_t(v)]);
                }
                continue;
            }
            quint64 total = 1;
            for (int e = w.first[size_t(u)]; e < w.first[size_t(u) + 1]; ++e)
                total += walk[size_t(w.to[size_t(e)])];
            if (total > Platform::MimeCache::kMaxWalk)
                return QStringLiteral("a lookup from the type %1 would walk more than %2 types")
                    .arg(w.name(u))
                    .arg(Platform::MimeCache::kMaxWalk);
            walk[size_t(u)] = quint32(total);
            state[size_t(u)] = 2;
            stack.pop_back();
        }
    }
    return {};
}

// The walks of the folders the check kept, for the program's own type questions.
QMutex publishedLock;
std::shared_ptr<const Walks> published;

void publish(const TypeGraph& g) {
    auto w = std::make_shared<const Walks>(g);
    QMutexLocker l(&publishedLock);
    published = std::move(w);
}

// The types of `from` added to `into`, by their names.
void merge(const TypeGraph& from, TypeGraph& into) {
    std::vector<int> ids(from.names.size());
    for (size_t i = 0; i < from.names.size(); ++i)
        ids[i] = into.id(from.names[i]);
    for (const auto& [a, t] : from.aliases)
        into.aliases.emplace_back(ids[size_t(a)], ids[size_t(t)]);
    for (const auto& [t, p] : from.parents)
        into.parents.emplace_back(ids[size_t(t)], ids[size_t(p)]);
}

// Why the bytes are not a cache the lookups may read, its own types' walks left aside; the
// aliases and parents it names are added to `graph`.
QString readCache(const QByteArray& bytes, TypeGraph& graph) {
    Reader r(bytes, graph);
    if (r.size() < headerSize) return QStringLiteral("it is shorter than its header");
    const quint16 major = qFromBigEndian<quint16>(r.data()), minor = qFromBigEndian<quint16>(r.data() + 2);
    if (major != 1 || minor < 1 || minor > 2)
        return QStringLiteral("its version %1.%2 is unknown").arg(major).arg(minor);
    for (quint32 h = aliases; h < headerSize; h += 4)
        if (r.at(h) >= r.size()) return QStringLiteral("an offset in its header lies past its end");
    // A type name that could not be read: the budget spent, past the end, or too long.
    const auto badType = [&r](quint32 offset, const char* list) {
        if (r.spent()) return kTooCostly;
        if (!r.string(offset))
            return QStringLiteral("its %1 list runs past its end").arg(QLatin1String(list));
        return QStringLiteral("a type in its %1 list has a longer name than any type")
            .arg(QLatin1String(list));
    };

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
        if (!r.word(list, count) || !r.table(list + 4, count, l.stride))
            return QStringLiteral("its %1 list runs past its end").arg(QLatin1String(l.name));
        if (!r.spend(4 + quint64(count) * l.stride)) return kTooCostly;
        if (!r.strings(list + 4, count, l.stride, l.strings))
            return QStringLiteral("its %1 list runs past its end").arg(QLatin1String(l.name));
    }
    // The aliases the lookups resolve each name through.
    {
        const quint32 list = r.at(aliases);
        const quint32 count = r.at(list);
        for (quint32 i = 0; i < count; ++i) {
            const quint32 a = r.at(list + 4 + i * 8), t = r.at(list + 8 + i * 8);
            const int from = r.type(a);
            if (from < 0) return badType(a, "alias");
            const int into = r.type(t);
            if (into < 0) return badType(t, "alias");
            graph.aliases.emplace_back(from, into);
        }
    }

    // Each type's parents: the type, then a list of parent types.
    {
        const quint32 list = r.at(parents);
        quint32 count = 0;
        const QString past = QStringLiteral("its parent list runs past its end");
        if (!r.word(list, count) || !r.table(list + 4, count, 8)) return past;
        if (!r.spend(4 + quint64(count) * 8)) return kTooCostly;
        for (quint32 i = 0; i < count; ++i) {
            const quint32 entry = list + 4 + i * 8;
            quint32 n = 0;
            const quint32 of = r.at(entry + 4);
            const int type = r.type(r.at(entry));
            if (type < 0) return badType(r.at(entry), "parent");
            if (!r.word(of, n) || !r.table(of + 4, n, 4)) return past;
            if (!r.spend(4 + quint64(n) * 4)) return kTooCostly;
            for (quint32 p = 0; p < n; ++p) {
                const quint32 at = r.at(of + 4 + p * 4);
                const int parent = r.type(at);
                if (parent < 0) return badType(at, "parent");
                graph.parents.emplace_back(type, parent);
            }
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

    // The content rules: matches, each a type and a tree of matchlets with value and mask, all
    // paid for from the same budget.
    {
        const quint32 list = r.at(magic);
        quint32 count = 0, first = 0;
        const QString past = QStringLiteral("its content rules run past their end");
        if (!r.word(list, count) || !r.word(list + 8, first) || !r.table(first, count, 16)) return past;
        if (!r.spend(12 + quint64(count) * 16)) return kTooCostly;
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

QByteArray bytesOf(const QString& path) {
    return QFile::encodeName(path);
}

// Why the folder may not be read, its cache's types added to `graph` when it may.
QString folderFault(const QString& folder, TypeGraph& graph) {
    if (!Platform::isFolder(folder)) return {};
    const QString cache = folder + QStringLiteral("/mime.cache");
    // Told by its status first: a FIFO or a device is never opened, not even without waiting.
    if (!Platform::isRegularFile(cache) && !Platform::opensWithoutWaiting(cache))
        return QStringLiteral("%1 is no file it may read").arg(cache);
    const Platform::FileRead read = Platform::readNamedFile(cache, Platform::MimeCache::kMaxCacheBytes);
    switch (read.status) {
    case Platform::FileRead::missing:
        break;
    case Platform::FileRead::tooLarge:
        return QStringLiteral("%1 is too large to be a cache").arg(cache);
    case Platform::FileRead::unreadable:
        return QStringLiteral("%1 is no file it may read").arg(cache);
    case Platform::FileRead::read:
        QString f = readCache(read.bytes, graph);
        if (f.isEmpty()) f = loops(graph);
        if (!f.isEmpty()) return cache + QStringLiteral(": ") + f;
        break;
    }
    // Without a cache the lookups read the plain lists; with one, each type's description.
    for (const char* list : {"globs2", "globs", "magic", "aliases", "subclasses", "icons", "generic-icons",
                             "XMLnamespaces", "types"})
        if (const QString file = folder + QLatin1Char('/') + QLatin1String(list);
            !Platform::opensWithoutWaiting(file))
            return QStringLiteral("%1 is no file it may read").arg(file);
    for (const QString& media : Platform::entryNames(folder)) {
        const QString types = folder + QLatin1Char('/') + media;
        if (media == QLatin1String("packages") || !Platform::isFolder(types)) continue;
        for (const QString& type : Platform::entryNames(types))
            if (const QString file = types + QLatin1Char('/') + type; !Platform::opensWithoutWaiting(file))
                return QStringLiteral("%1 is no file it may read").arg(file);
    }
    return {};
}
} // namespace

namespace {
// What the check of every folder found: the folders kept and left out (with why), and the types
// of the ones kept. The lookups walk every folder's aliases and parents together: a folder whose
// types close a loop with those of the folders before it is left out as one that does alone.
struct Checked {
    QStringList kept, left, why;
    TypeGraph together;
};

Checked checked() {
    Checked c;
    for (const QString& folder : Platform::MimeCache::folders()) {
        TypeGraph own;
        QString f = folderFault(folder, own);
        if (f.isEmpty()) {
            TypeGraph with = c.together;
            merge(own, with);
            if (const QString l = loops(with); !l.isEmpty())
                f = QStringLiteral("with the folders before it, ") + l;
            else
                c.together = std::move(with);
        }
        if (f.isEmpty()) {
            c.kept << folder;
        } else {
            c.left << folder;
            c.why << f;
        }
    }
    return c;
}
} // namespace

namespace Platform::MimeCache {

QString fault(const QByteArray& bytes) {
    TypeGraph graph;
    const QString f = readCache(bytes, graph);
    return f.isEmpty() ? loops(graph) : f;
}

QString folderFault(const QString& folder) {
    TypeGraph graph;
    return ::folderFault(folder, graph);
}

QStringList folders() {
    QStringList out;
    for (const QString& d : QStringList{xdgHome(XdgBase::data)} + xdgDataDirs())
        out << d + QStringLiteral("/mime");
    out.removeDuplicates();
    return out;
}

QStringList keepToSafeFolders() {
    const Checked c = checked();
    for (qsizetype i = 0; i < c.left.size(); ++i)
        std::fprintf(stderr, "Rurodida: the MIME database in %s is left out: %s\n",
                     bytesOf(c.left[i]).constData(), c.why[i].toLocal8Bit().constData());
    publish(c.together);
    if (c.left.isEmpty()) return c.left;
    std::vector<QByteArray> bytes;
    std::vector<const gchar*> dirs;
    for (const QString& k : c.kept)
        bytes.push_back(bytesOf(k));
    for (const QByteArray& b : bytes)
        dirs.push_back(b.constData());
    dirs.push_back(nullptr);
    // Copied by the library; set before anything has looked up a type.
    g_content_type_set_mime_dirs(dirs.data());
    return c.left;
}

bool isA(const QString& type, const QString& parent) {
    std::shared_ptr<const Walks> w;
    {
        QMutexLocker l(&publishedLock);
        if (!published) published = std::make_shared<const Walks>(checked().together);
        w = published;
    }
    const auto resolved = [&w](const QByteArray& name) {
        const auto it = w->ids.constFind(name);
        return it == w->ids.constEnd() ? name : w->names[size_t(w->resolved(*it))];
    };
    const QByteArray base = resolved(parent.toUtf8());
    // The lookups' own rules, asked of the type and of each ancestor in turn: a type is itself,
    // "text/*" takes every text type, every text type is plain text and every type but the
    // file system's kinds is a stream of bytes.
    const auto answers = [&base](const QByteArray& t) {
        return t == base || (base.endsWith("/*") && t.startsWith(base.left(base.size() - 1))) ||
               (base == "text/plain" && t.startsWith("text/")) ||
               (base == "application/octet-stream" && !t.startsWith("inode/"));
    };
    const QByteArray start = resolved(type.toUtf8());
    if (answers(start)) return true;
    const auto it = w->ids.constFind(start);
    if (it == w->ids.constEnd()) return false;
    // Each ancestor once, and no more of them than the check lets a walk have.
    std::vector<char> seen(size_t(w->size()), 0);
    std::vector<int> todo{*it};
    seen[size_t(*it)] = 1;
    for (quint32 walked = 0; !todo.empty() && walked < kMaxWalk; ++walked) {
        const int t = todo.back();
        todo.pop_back();
        for (int e = w->first[size_t(t)]; e < w->first[size_t(t) + 1]; ++e) {
            const int p = w->to[size_t(e)];
            if (seen[size_t(p)]) continue;
            if (answers(w->names[size_t(p)])) return true;
            seen[size_t(p)] = 1;
            todo.push_back(p);
        }
    }
    return false;
}

} // namespace Platform::MimeCache
