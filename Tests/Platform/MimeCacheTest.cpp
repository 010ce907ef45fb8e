// The MIME cache check: the system's own cache and a large well-formed one pass; one cut short
// (as an interrupted update leaves it), with an offset past its end, an unknown version, a loop
// in a tree, an alias or a parent list that leads a lookup back where it was, or records shared
// so that reading it would cost more than its size fails; a FIFO or a device link in the
// database's folder fails without being opened; a folder whose types loop with an earlier one's
// is left out; and once a folder is left out, type lookups answer from the others.
#include "Platform/Desktop/MimeCache.h"
#include "Platform/Desktop/MimeTypes.h"
#include "Tests/Support/Fifos.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/MimeCacheBuilder.h"
#include "Tests/Support/QtPrint.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

using namespace Platform;

namespace {
const QString kSystemCache = "/usr/share/mime/mime.cache";

using Cache = MimeCacheBuilder;

QByteArray systemCache() {
    QFile f(kSystemCache);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST(MimeCache, SystemCachePassesAndItsPiecesDoNot) {
    const QByteArray real = systemCache();
    if (real.isEmpty()) GTEST_SKIP() << "no MIME cache on this machine";
    EXPECT_EQ(MimeCache::fault(real), "");
    for (qsizetype cut : {qsizetype(0), qsizetype(20), real.size() / 3, real.size() / 2})
        EXPECT_NE(MimeCache::fault(real.left(cut)), "") << "cut at " << cut;
}

TEST(MimeCache, EveryListAndOffsetIsChecked) {
    EXPECT_EQ(MimeCache::fault(Cache().bytes), "");
    struct Case {
        const char* what;
        std::function<void(Cache&)> damage;
        const char* fault; // part of the reason; empty when the cache passes
    };
    const Case cases[] = {
        {"version 2.0", [](Cache& c) { c.put(0, 0x00020000); }, "version"},
        {"version 1.0", [](Cache& c) { c.put(0, 0x00010000); }, "version"},
        {"header past the end", [](Cache& c) { c.put(20, 4000); }, "header"},
        {"globs past the end",
         [](Cache& c) {
             c.put(20, c.append({1000, 0, 0, 0}));
         },
         "glob"},
        {"a glob's string past the end",
         [](Cache& c) {
             c.put(20, c.append({1, 5000, c.string("text/plain"), 50}));
         },
         "glob"},
        {"a glob's type without its end",
         [](Cache& c) {
             const quint32 list = c.append({1, c.string("*.txt"), 0, 50});
             c.put(20, list);
             c.put(list + 8, quint32(c.bytes.size()));
             c.bytes.append("text/plain"); // no terminating zero
         },
         "glob"},
        {"a good glob",
         [](Cache& c) {
             const quint32 glob = c.string("*.txt"), type = c.string("text/plain");
             c.put(20, c.append({1, glob, type, 50}));
         },
         ""},
        {"a parent list past the end",
         [](Cache& c) {
             c.put(8, c.append({1, c.string("text/x-c"), 9000}));
         },
         "parent"},
        {"a suffix tree that loops",
         [](Cache& c) {
             const quint32 root = quint32(c.bytes.size()) + 8;
             c.put(16, c.append({1, root, 't', 1, root}));
         },
         "loops"},
        {"a suffix leaf past the end",
         [](Cache& c) {
             const quint32 root = quint32(c.bytes.size()) + 8;
             c.put(16, c.append({1, root, 0, 7000, 50}));
         },
         "suffix"},
        {"a content rule's value past the end",
         [](Cache& c) {
             const quint32 type = c.string("image/png");
             const quint32 matchlet = quint32(c.bytes.size());
             c.append({0, 1, 1, 4, 8000, 0, 0, 0});
             const quint32 match = c.append({50, type, 1, matchlet});
             c.put(24, c.append({1, 4, match}));
         },
         "content"},
        {"icons past the end", [](Cache& c) { c.put(32, c.append({3})); }, "icon"},
        {"two types each the other's parent",
         [](Cache& c) {
             c.parents({{"a/a", {"b/b"}}, {"b/b", {"a/a"}}});
         },
         "own ancestor"},
        {"a type its own parent",
         [](Cache& c) {
             c.parents({{"a/a", {"a/a"}}});
         },
         "own ancestor"},
        {"a parent that is an alias of the type",
         [](Cache& c) {
             c.parents({{"a/a", {"x/x"}}});
             c.aliases({{"x/x", "a/a"}});
         },
         "own ancestor"},
        {"an alias that leads back to itself",
         [](Cache& c) {
             c.aliases({{"a/a", "b/b"}, {"b/b", "a/a"}});
         },
         "leads back"},
        {"a chain of parents",
         [](Cache& c) {
             c.parents({{"a/a", {"b/b", "text/plain"}}, {"b/b", {"c/c"}}});
         },
         ""},
        {"an alias to a type with parents",
         [](Cache& c) {
             c.parents({{"a/a", {"b/b"}}});
             c.aliases({{"x/x", "a/a"}});
         },
         ""},
        {"a ladder of types, each with both of the next two as parents",
         [](Cache& c) {
             // No loop, but a lookup walks 2^20 types.
             std::vector<QByteArray> names;
             for (int i = 0; i <= 21; ++i)
                 names.push_back("l/" + QByteArray::number(i));
             std::vector<std::pair<quint32, quint32>> entries;
             for (int i = 0; i < 20; ++i) {
                 const quint32 name = c.string(names[size_t(i)]);
                 const quint32 p1 = c.string(names[size_t(i) + 1]), p2 = c.string(names[size_t(i) + 2]);
                 entries.emplace_back(name, c.append({2, p1, p2}));
             }
             const quint32 list = c.append({quint32(entries.size())});
             for (const auto& [t, l] : entries)
                 c.append({t, l});
             c.put(8, list);
         },
         "walk more than"},
        {"a type name longer than any type's",
         [](Cache& c) {
             c.parents({{"a/a", {QByteArray(300, 'x').constData()}}});
         },
         "longer name"},
        {"a parent list that every entry shares",
         [](Cache& c) {
             // Each of 2000 entries names the same list of 2000 parents: four million reads
             // from a file of a few kilobytes.
             const quint32 type = c.string("a/a"), parent = c.string("b/b");
             const quint32 shared = c.append({2000});
             for (int i = 0; i < 2000; ++i)
                 c.append({parent});
             const quint32 list = c.append({2000});
             for (int i = 0; i < 2000; ++i)
                 c.append({type, shared});
             c.put(8, list);
         },
         "more than a cache of its size"},
        {"content rules whose matches share one long chain of matchlets",
         [](Cache& c) {
             const quint32 type = c.string("image/png"), value = c.string("v");
             const quint32 chain = quint32(c.bytes.size());
             for (quint32 m = 0; m < 200; ++m)
                 c.append({0, 1, 1, 1, value, 0, m + 1 < 200 ? 1u : 0u, chain + 32 * (m + 1)});
             const quint32 matches = quint32(c.bytes.size());
             for (int i = 0; i < 200; ++i)
                 c.append({50, type, 1, chain});
             c.put(24, c.append({200, 4, matches}));
         },
         "loops"},
    };
    for (const Case& k : cases) {
        Cache c;
        k.damage(c);
        const QString f = MimeCache::fault(c.bytes);
        if (QByteArray(k.fault).isEmpty())
            EXPECT_EQ(f, "") << k.what;
        else
            EXPECT_TRUE(f.contains(k.fault)) << k.what << ": " << f.toStdString();
    }
}

TEST(MimeCache, LargeWellFormedCachePasses) {
    const QByteArray large = MimeCacheBuilder::large(8 << 20);
    ASSERT_GT(large.size(), 7 << 20);
    EXPECT_EQ(MimeCache::fault(large), "");
}

TEST(MimeCache, FolderHoldingAFifoOrADeviceIsLeftOutUnopened) {
    struct Case {
        const char* file;
        const char* what;
    };
    const Case cases[] = {{"mime.cache", "fifo"},
                          {"mime.cache", "zero"},
                          {"globs2", "fifo"},
                          {"text/plain.xml", "fifo"},
                          {"magic", "zero"}};
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.path() + "/mime/" + c.file;
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(QByteArray(c.what) == "fifo" ? makeFifo(path) : QFile::link("/dev/zero", path));
        EXPECT_TRUE(MimeCache::folderFault(dir.path() + "/mime").contains(path)) << c.file;
    }
    QTemporaryDir none;
    EXPECT_EQ(MimeCache::folderFault(none.path() + "/mime"), "");
    writeFixture(none.path() + "/mime/packages/x.xml", "<x/>");
    EXPECT_EQ(MimeCache::folderFault(none.path() + "/mime"), "");
}

TEST(MimeCache, LookupsAnswerFromTheFoldersLeftIn) {
    const QByteArray real = systemCache();
    if (real.isEmpty()) GTEST_SKIP() << "no MIME cache on this machine";
    // The first third of a real cache in the user's data folder, as an interrupted update
    // leaves it: read, it would crash the lookups.
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    ASSERT_FALSE(data.isEmpty());
    writeFixture(data + "/mime/mime.cache", real.left(real.size() / 3));
    qputenv("XDG_DATA_DIRS", "/usr/share");
    EXPECT_EQ(MimeCache::folders(), QStringList({data + "/mime", "/usr/share/mime"}));
    EXPECT_EQ(MimeCache::keepToSafeFolders(), QStringList{data + "/mime"});

    const auto png = MimeTypes::forFileName("x.png");
    EXPECT_EQ(png.name, "image/png");
    EXPECT_FALSE(png.comment.isEmpty());
    EXPECT_EQ(png.iconName, "image-png");
    EXPECT_EQ(png.genericIconName, "image-x-generic");
    EXPECT_TRUE(MimeTypes::forFileName("x.no-such-extension").isDefault());
    EXPECT_TRUE(MimeTypes::inherits(MimeTypes::forNameAndData("notes", "plain words\n").name, "text/plain"));
    EXPECT_FALSE(
        MimeTypes::inherits(MimeTypes::forNameAndData("x.png", "\x89PNG\r\n\x1a\n").name, "text/plain"));
}

TEST(MimeCache, FolderWhoseTypesLoopWithAnEarlierOnesIsLeftOut) {
    // Each cache is sound alone; read together, as the lookups read them, a/a and b/b are each
    // the other's parent. The later folder is left out, and type questions walk the first.
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    ASSERT_FALSE(data.isEmpty());
    QTemporaryDir system;
    Cache user, other;
    user.parents({{"a/a", {"b/b"}}, {"c/c", {"a/a"}}});
    other.parents({{"b/b", {"a/a"}}});
    writeFixture(data + "/mime/mime.cache", user.bytes);
    writeFixture(system.path() + "/mime/mime.cache", other.bytes);
    qputenv("XDG_DATA_DIRS", QFile::encodeName(system.path()));
    EXPECT_EQ(MimeCache::fault(user.bytes), "");
    EXPECT_EQ(MimeCache::fault(other.bytes), "");
    EXPECT_EQ(MimeCache::keepToSafeFolders(), QStringList{system.path() + "/mime"});
    EXPECT_TRUE(MimeCache::isA("c/c", "b/b"));
    EXPECT_TRUE(MimeCache::isA("c/c", "c/c"));
    EXPECT_FALSE(MimeCache::isA("b/b", "a/a"));
    EXPECT_FALSE(MimeCache::isA("c/c", "d/d"));
    EXPECT_TRUE(MimeCache::isA("c/c", "application/octet-stream"));
}
