// The MIME cache check: the system's own cache passes; one cut short (as an interrupted update
// leaves it), with an offset past its end, an unknown version or a loop in a tree fails; a FIFO
// or a device link in the database's folder fails without being opened; and once a folder is
// left out, type lookups answer from the others.
#include "Platform/Desktop/MimeCache.h"
#include "Platform/Desktop/MimeTypes.h"
#include "Tests/Support/Fifos.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/QtPrint.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

using namespace Platform;

namespace {
const QString kSystemCache = "/usr/share/mime/mime.cache";

// A cache built word by word: the header's nine lists all start at `lists` unless set.
struct Cache {
    QByteArray bytes;
    Cache() {
        bytes.fill(0, 40);
        put(0, 0x00010002);
        bytes.append(QByteArray(12, 0)); // an empty list, and the content rules' empty header
        for (quint32 h = 4; h < 40; h += 4)
            put(h, 40);
    }
    void put(quint32 at, quint32 v) {
        if (quint32(bytes.size()) < at + 4) bytes.resize(at + 4, 0);
        qToBigEndian<quint32>(v, bytes.data() + at);
    }
    quint32 append(std::initializer_list<quint32> words) {
        const quint32 at = quint32(bytes.size());
        for (quint32 w : words)
            put(quint32(bytes.size()), w);
        return at;
    }
    quint32 string(const char* s) {
        const quint32 at = quint32(bytes.size());
        bytes.append(s).append('\0');
        return at;
    }
};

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
