// The cursor path check on small theme folders: a FIFO or a device link where the cursor library
// would open an index or a cursor leaves the folder out, whatever theme it belongs to; plain
// files, folders and dangling links do not; the path is read as the library reads it.
#include "Platform/Desktop/CursorPath.h"
#include "Tests/Support/Fifos.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/QtPrint.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace Platform;

namespace {
void put(const QString& root, const QString& relative, const QString& what) {
    const QString path = root + "/" + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (what == "fifo")
        ASSERT_TRUE(makeFifo(path));
    else if (what == "zero")
        ASSERT_TRUE(QFile::link("/dev/zero", path));
    else if (what == "dangling")
        ASSERT_TRUE(QFile::link(root + "/nothing", path));
    else if (what == "folder")
        ASSERT_TRUE(QDir().mkpath(path));
    else if (what == "huge") {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(CursorPath::kMaxIndexBytes + 1));
    } else
        writeFixture(path, what.toUtf8());
}
} // namespace

TEST(CursorPath, FolderWithAnythingButPlainFilesIsUnsafe) {
    struct Case {
        const char* file;
        const char* what;
        bool unsafe;
    };
    const Case cases[] = {
        {"default/index.theme", "fifo", true},
        {"Adwaita/index.theme", "zero", true},
        {"hicolor/index.theme", "fifo", true},
        {"default/cursors/left_ptr", "fifo", true},
        {"SomeTheme/cursors/hand2", "zero", true},
        {"default/index.theme", "huge", true},
        {"default/index.theme", "[Icon Theme]\nInherits=Adwaita\n", false},
        {"default/cursors/left_ptr", "Xcur", false},
        {"default/cursors/left_ptr", "dangling", false},
        {"default/index.theme", "folder", false},
        {"default/cursors/hand2", "folder", false},
        // Only what the library opens: a theme's other files and loose files are never read.
        {"default/icons/x.png", "fifo", false},
        {"loose.theme", "fifo", false},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        put(dir.path(), "Adwaita/cursors/left_ptr", "Xcur");
        put(dir.path(), c.file, c.what);
        const QString found = CursorPath::unsafeFile(dir.path());
        EXPECT_EQ(found.isEmpty(), !c.unsafe) << c.file << " as " << c.what;
        if (c.unsafe) EXPECT_EQ(found, dir.path() + "/" + c.file);
    }
}

TEST(CursorPath, MissingOrNonFolderPathsAreHarmless) {
    QTemporaryDir dir;
    EXPECT_TRUE(CursorPath::unsafeFile(dir.path() + "/none").isEmpty());
    ASSERT_TRUE(makeFifo(dir.path() + "/icons"));
    EXPECT_TRUE(CursorPath::unsafeFile(dir.path() + "/icons").isEmpty());
}

TEST(CursorPath, PathIsReadAsTheLibraryReadsIt) {
    EXPECT_EQ(CursorPath::folders(CursorPath::kDefaultPath, "/home/u"),
              QStringList({"/home/u/.icons", "/usr/share/icons", "/usr/share/pixmaps"}));
    EXPECT_EQ(CursorPath::folders("::/a:~:/b::", "/h"), QStringList({"/a", "/h", "/b"}));
}

TEST(CursorPath, StartsWithTheSafeFoldersOnly) {
    QTemporaryDir dir;
    const QString bad = dir.path() + "/bad", good = dir.path() + "/good";
    put(bad, "default/index.theme", "fifo");
    put(good, "default/cursors/left_ptr", "Xcur");
    qputenv("XCURSOR_PATH", QFile::encodeName(bad + ":" + good));
    const auto left = CursorPath::keepToSafeFolders();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left[0].folder, bad);
    EXPECT_EQ(qEnvironmentVariable("XCURSOR_PATH"), good);

    // Nothing safe: a path below which nothing opens.
    qputenv("XCURSOR_PATH", QFile::encodeName(bad));
    EXPECT_EQ(CursorPath::keepToSafeFolders().size(), 1);
    EXPECT_EQ(qEnvironmentVariable("XCURSOR_PATH"), "/dev/null");

    // All safe: the path the user set stays as it is.
    qputenv("XCURSOR_PATH", QFile::encodeName(good + "::"));
    EXPECT_TRUE(CursorPath::keepToSafeFolders().isEmpty());
    EXPECT_EQ(qEnvironmentVariable("XCURSOR_PATH"), good + "::");
}
