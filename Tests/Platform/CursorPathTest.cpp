// The cursor themes' copy on small theme folders: the chosen theme and what it inherits are
// copied, cursor files only, each read by its bytes; a FIFO, a device link, a file that is no
// cursor or claims an image no cursor has is left out and named; inherits that name a folder
// outside the copy ("../../evil", "nest/deep") or lead back are not followed, and the copy's
// index names only themes copied after it; and programs started get the user's own cursor path.
#include "Platform/Desktop/CursorPath.h"
#include "Platform/Kernel/ChildEnvironment.h"
#include "Platform/Tools/ToolRunner.h"
#include "Tests/Support/CursorFiles.h"
#include "Tests/Support/Fifos.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/QtPrint.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

using namespace Platform;

namespace {
// Builds small icon folders on disk, has CursorPath copy themes out of them, and compares the
// resulting tree, the list of what was left out and the order of the themes. Later tests cover
// reuse of an earlier copy, limits on the inheritance chain, parsing of the search path and the
// environment handed to programs. The helpers plant the entries and read the copy back, with
// cursorFile supplying valid and invalid cursor bytes.
void put(const QString& root, const QString& relative, const QByteArray& what) {
    const QString path = root + "/" + relative;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The contents double as a small language: these words and the link: prefix make a special
    // entry, anything else is written as the file's bytes. A plain file holding just the word
    // "fifo" can therefore not be made here.
    if (what == "fifo")
        ASSERT_TRUE(makeFifo(path));
    else if (what == "zero")
        ASSERT_TRUE(QFile::link("/dev/zero", path));
    else if (what == "folder")
        ASSERT_TRUE(QDir().mkpath(path));
    else if (what.startsWith("link:"))
        ASSERT_TRUE(QFile::link(QString::fromUtf8(what.mid(5)), path));
    else
        writeFixture(path, what);
}

QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QDir::System is needed for FIFOs and broken links to be listed at all, so a stray one in a copy
// would show. Names come sorted; hidden files are not included.
QStringList names(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}
} // namespace

TEST(CursorPath, CursorFilesAreToldByTheirBytes) {
    EXPECT_TRUE(CursorPath::isCursorFile(cursorFile(24, 24)));
    EXPECT_TRUE(CursorPath::isCursorFile(cursorFile(256, 256)));
    EXPECT_FALSE(CursorPath::isCursorFile(cursorFile(16000, 16000, false)));
    // One past the limit in width and only 4 high: each side is limited by itself, however small
    // the image's area.
    EXPECT_FALSE(CursorPath::isCursorFile(cursorFile(CursorPath::kMaxCursorSide + 1, 4)));
    // A 24 by 24 image needs 2,304 bytes of pixels at four bytes each, so 200 bytes cannot hold
    // what the header promises.
    EXPECT_FALSE(CursorPath::isCursorFile(cursorFile(24, 24).left(200)));
    EXPECT_FALSE(CursorPath::isCursorFile("Xcur"));
    EXPECT_FALSE(CursorPath::isCursorFile(QByteArray(400, 'x')));
    // In an Xcursor file a 16-byte header is followed by table entries of type, subtype and
    // position, so the first image's position is at 16 + 8 = 24. Pointing it some 16 million bytes
    // in leads beyond the end of the file.
    QByteArray farToc = cursorFile(24, 24);
    qToLittleEndian<quint32>(0xffffff, farToc.data() + 24); // the image past the end
    EXPECT_FALSE(CursorPath::isCursorFile(farToc));
}

TEST(CursorPath, ThemeAndWhatItInheritsAreCopiedCursorsOnly) {
    struct Case {
        const char* file;
        QByteArray what;
        bool copied;      // the file is in the copy
        const char* left; // part of a line naming it; empty when nothing is named
    };
    // Subfolders and hidden files are passed over silently, while a FIFO, a device link or a file
    // with the wrong bytes is named with its reason. The rows under Adwaita are reached only
    // through the inherits line of the default theme.
    const Case cases[] = {
        {"default/cursors/left_ptr", cursorFile(24, 24), true, ""},
        {"default/cursors/hand2", "fifo", false, "hand2 is no regular file"},
        {"default/cursors/xterm", "zero", false, "xterm is no regular file"},
        {"default/cursors/watch", cursorFile(16000, 16000, false), false, "watch is no cursor"},
        {"default/cursors/wide", cursorFile(2000, 8), false, "wide is no cursor"},
        {"default/cursors/text", "plain words", false, "text is no cursor"},
        {"default/cursors/sub", "folder", false, ""},
        {"default/cursors/.hidden", cursorFile(24, 24), false, ""},
        {"default/index.theme", "fifo", false, "index.theme is no index"},
        {"Adwaita/cursors/crosshair", cursorFile(32, 32), true, ""},
        {"Adwaita/cursors/fleur", "fifo", false, "fleur is no regular file"},
        {"Other/cursors/left_ptr", "fifo", false, ""}, // a theme nobody inherits is never read
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString icons = dir.path() + "/icons", into = dir.path() + "/copy";
        // The case that plants a FIFO as the index needs that path free, so the ordinary index is
        // left out for it.
        if (QByteArray(c.file) != "default/index.theme")
            put(icons, "default/index.theme", "[Icon Theme]\nInherits=Adwaita\n");
        put(icons, "Adwaita/cursors/left_ptr", cursorFile(24, 24));
        put(icons, c.file, c.what);
        const auto copy = CursorPath::copyThemes({icons}, {"default"}, into);
        const QString copied = into + "/" + c.file;
        // The copy gets an index.theme of its own, so that file existing in the copy is no failure
        // even when the source's index was a FIFO.
        if (c.copied)
            EXPECT_EQ(read(copied), c.what) << c.file;
        else
            EXPECT_FALSE(QFileInfo::exists(copied) && !QFileInfo(copied).isDir() &&
                         QByteArray(c.file) != "default/index.theme")
                << c.file;
        // Where nothing should be named the whole list must be empty, which also catches
        // complaints about the other files planted here.
        const QString named = copy.left.join('\n');
        if (QByteArray(c.left).isEmpty())
            EXPECT_TRUE(copy.left.isEmpty()) << c.file << ": " << named.toStdString();
        else
            EXPECT_TRUE(named.contains(c.left)) << c.file << ": " << named.toStdString();
        // What is in the copy: regular files only.
        for (const QString& theme : names(into))
            for (const QString& f : names(into + "/" + theme + "/cursors"))
                EXPECT_TRUE(QFileInfo(into + "/" + theme + "/cursors/" + f).isFile())
                    << c.file << " " << f.toStdString();
    }
}

TEST(CursorPath, InheritsStayInsideTheCopyAndNeverLeadBack) {
    QTemporaryDir dir;
    // From share/icons, "../../evil" climbs to the temporary folder itself, where a real theme of
    // that name is waiting. Following the name would thus succeed and be noticed.
    const QString icons = dir.path() + "/share/icons", home = dir.path() + "/home",
                  into = dir.path() + "/copy";
    // A theme outside the path that "../../evil" would reach from the path's folder.
    put(dir.path(), "evil/cursors/left_ptr", cursorFile(24, 24));
    // Mixes a comma and a semicolon, as both separate names in an inherits line.
    put(home, "default/index.theme", "[Icon Theme]\nInherits=../../evil,nest/deep;A\n");
    // This theme exists as well, so it is left out for the slash in its name and not because
    // nothing was found.
    put(icons, "nest/deep/cursors/left_ptr", cursorFile(24, 24));
    put(home, "default/cursors/left_ptr", cursorFile(24, 24));
    put(icons, "default/cursors/left_ptr", "fifo"); // hidden by the first folder's cursor
    put(icons, "default/cursors/hand2", cursorFile(16, 16));
    put(icons, "A/index.theme", "[Icon Theme]\nInherits=B\n");
    put(icons, "A/cursors/xterm", cursorFile(24, 24));
    put(icons, "A/cursors/ibeam", "link:xterm");
    // Closes two loops, B back to A and B back to default; the copy has to end all the same.
    put(icons, "B/index.theme", "[Icon Theme]\nInherits=A,default\n");
    put(icons, "B/cursors/fleur", cursorFile(24, 24));
    const auto copy = CursorPath::copyThemes({home, icons}, {"default"}, into);
    // Themes are listed in the order they were reached, the chosen one first. The folder listing
    // below is sorted by name instead.
    EXPECT_EQ(copy.themes, QStringList({"default", "A", "B"}));
    EXPECT_EQ(names(into), QStringList({"A", "B", "default"}));
    // The two folders of the default theme are merged: left_ptr comes from home, hand2 from the
    // second folder.
    EXPECT_EQ(names(into + "/default/cursors"), QStringList({"hand2", "left_ptr"}));
    EXPECT_EQ(read(into + "/default/cursors/left_ptr"), cursorFile(24, 24));
    EXPECT_EQ(read(into + "/A/cursors/ibeam"), cursorFile(24, 24));
    // The link in the source becomes a regular file in the copy, so the copy does not depend on
    // where a link leads.
    EXPECT_TRUE(QFileInfo(into + "/A/cursors/ibeam").isFile() &&
                !QFileInfo(into + "/A/cursors/ibeam").isSymLink());
    // The index is rewritten, not copied. Default keeps only A, A keeps B, and B keeps nothing,
    // because both names it inherits were copied before it; following these lines can never loop.
    EXPECT_EQ(read(into + "/default/index.theme"), "[Icon Theme]\nInherits=A\n");
    EXPECT_EQ(read(into + "/A/index.theme"), "[Icon Theme]\nInherits=B\n");
    EXPECT_EQ(read(into + "/B/index.theme"), "[Icon Theme]\nInherits=\n");
    const QString named = copy.left.join('\n');
    EXPECT_TRUE(named.contains("../../evil")) << named.toStdString();
    EXPECT_TRUE(named.contains("nest/deep")) << named.toStdString();
    // Four files hold the 24 by 24 cursor, but ibeam and its target xterm count once, which leaves
    // three of that size and one of 16 by 16.
    EXPECT_EQ(copy.bytes, 3 * cursorFile(24, 24).size() + cursorFile(16, 16).size());
}

TEST(CursorPath, CopyAgainLinksWhatTheLastCopyHoldsAsItIs) {
    QTemporaryDir dir;
    const QString icons = dir.path() + "/icons";
    put(icons, "default/cursors/left_ptr", cursorFile(24, 24));
    put(icons, "default/cursors/hand2", cursorFile(16, 16));
    CursorPath::copyThemes({icons}, {"default"}, dir.path() + "/first");
    // Changed between the two copies, so the second run meets one file that is the same as in the
    // first copy and one that is not.
    writeFixture(icons + "/default/cursors/hand2", cursorFile(32, 32));
    CursorPath::copyThemes({icons}, {"default"}, dir.path() + "/second", dir.path() + "/first");
    const auto inode = [](const QString& p) {
        struct stat st {};
        return ::stat(QFile::encodeName(p).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    // Equal inode numbers mean both names are hard links to one file, so the unchanged cursor
    // takes no further space.
    EXPECT_EQ(inode(dir.path() + "/second/default/cursors/left_ptr"),
              inode(dir.path() + "/first/default/cursors/left_ptr"));
    EXPECT_NE(inode(dir.path() + "/second/default/cursors/hand2"),
              inode(dir.path() + "/first/default/cursors/hand2"));
    EXPECT_EQ(read(dir.path() + "/second/default/cursors/hand2"), cursorFile(32, 32));
}

TEST(CursorPath, UnlistableFolderGivesNothingAndTheChainIsBounded) {
    QTemporaryDir dir;
    const QString icons = dir.path() + "/icons", into = dir.path() + "/copy";
    put(icons, "default/index.theme", "fifo");
    put(icons, "default/cursors/left_ptr", "fifo");
    // A chain of forty themes, each inheriting the next, far longer than the copy is willing to
    // follow.
    for (int i = 0; i < 40; ++i)
        put(icons, QString("t%1/index.theme").arg(i),
            QString("[Icon Theme]\nInherits=t%1\n").arg(i + 1).toUtf8());
    // Mode 0311 lets the owner enter the folder but not list it. The mode is put back right after
    // the copy so that the temporary folder can be removed.
    ASSERT_EQ(::chmod(QFile::encodeName(icons + "/default/cursors").constData(), 0311), 0);
    const auto copy = CursorPath::copyThemes({icons}, {"t0", "default"}, into);
    ::chmod(QFile::encodeName(icons + "/default/cursors").constData(), 0755);
    EXPECT_LE(copy.themes.size(), CursorPath::kMaxThemes);
    // Eight themes of the chain are taken, and default still gets its place: the depth is counted
    // for each chosen theme and not over the whole list.
    EXPECT_EQ(copy.themes.size(), CursorPath::kMaxDepth + 1); // t0..t7 and default
    // Other themes come after all the chosen ones inherit, while there is room.
    const auto more = CursorPath::copyThemes({icons}, {"t30"}, dir.path() + "/more", {}, {"t0", "t1"});
    // Eight from the chosen t30 and then eight from t0 make sixteen. t1 was asked for by name too,
    // but it is already there through t0 and appears once.
    EXPECT_EQ(more.themes, QStringList({"t30", "t31", "t32", "t33", "t34", "t35", "t36", "t37", "t0", "t1",
                                        "t2", "t3", "t4", "t5", "t6", "t7"}));
    // Root may list a folder whatever its mode, so the check is made only for other users.
    if (::geteuid() != 0) EXPECT_FALSE(QFileInfo::exists(into + "/default/cursors/left_ptr"));
}

TEST(CursorPath, PathIsReadAsTheLibraryReadsIt) {
    EXPECT_EQ(CursorPath::folders(CursorPath::kDefaultPath, "/home/u"),
              QStringList({"/home/u/.icons", "/usr/share/icons", "/usr/share/pixmaps"}));
    // Empty entries are dropped and a leading tilde is replaced by the home folder as plain text,
    // with no slash added: with home "/h", "~cur" becomes "/hcur".
    EXPECT_EQ(CursorPath::folders("::/a:~:/b::~cur", "/h"), QStringList({"/a", "/h", "/b", "/hcur"}));
    // A theme name must be a single path component, so it cannot be empty, point at the current or
    // parent folder, or contain a slash.
    for (const char* bad : {"", ".", "..", "../../evil", "nest/deep", "/abs"})
        EXPECT_FALSE(CursorPath::isThemeName(bad)) << bad;
    EXPECT_TRUE(CursorPath::isThemeName("Adwaita"));
}

TEST(CursorPath, LibraryReadsTheCopyAndProgramsGetTheUsersPath) {
    // Both variables must be set before useOwnCopy, which keeps the user's values for later and
    // changes this process's own environment.
    qputenv("XCURSOR_PATH", "/user/icons");
    qputenv("XCURSOR_THEME", "../../evil");
    CursorPath::useOwnCopy();
    EXPECT_EQ(qEnvironmentVariable("XCURSOR_PATH"), CursorPath::copyFolder());
    // The expected start is built from XDG_CACHE_HOME, so the test run needs that variable set.
    EXPECT_TRUE(CursorPath::copyFolder().startsWith(qEnvironmentVariable("XDG_CACHE_HOME") + "/Rurodida/"));
    EXPECT_FALSE(qEnvironmentVariableIsSet("XCURSOR_THEME"));
    // The kept values are put back for programs, including the theme name that this process itself
    // no longer has set.
    const auto env = ChildEnvironment::forPrograms();
    EXPECT_EQ(env.value("XCURSOR_PATH"), "/user/icons");
    EXPECT_EQ(env.value("XCURSOR_THEME"), "../../evil");
    // Through the command runner: the program sees the user's own values.
    const auto r = Platform::runTool("/usr/bin/env", {}, ToolOutput::standardOutput, 5000);
    // The env tool prints the environment it was really given, which proves the values reach a
    // started process. The line break in the searched text makes the whole value match, not just
    // its beginning.
    ASSERT_TRUE(r.started);
    EXPECT_TRUE(r.output.contains("XCURSOR_PATH=/user/icons\n")) << r.output.toStdString();
    EXPECT_TRUE(r.output.contains("XCURSOR_THEME=../../evil\n")) << r.output.toStdString();
}
