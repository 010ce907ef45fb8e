// The Trash as the desktop keeps it, on real files: awkward names taken from the scan through the
// list text, the Trash and the bytes of its record back to their place; another drive's own
// Trash; the folder-size cache; and a failed move that leaves no record behind.
#include "Core/Storage/TrashWriter.h"
#include "Core/Base/FileName.h"
#include "Core/Cleanup/TrashEmptier.h"
#include "Core/Storage/BrowserRecords.h"
#include "Core/Storage/CleanupUndo.h"
#include "Core/Storage/SpaceHogs.h"
#include "Core/Storage/StorageActions.h"
#include "Core/Storage/TrashPaths.h"
#include "StorageFixture.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <sched.h>
#include <linux/capability.h>
#include <sys/mount.h>
#include <sys/syscall.h>

namespace {
std::string str(const QByteArray& b) {
    return b.toStdString();
}

// O_EXCL makes a second write to the same path fail, so a leftover file is reported instead of
// overwritten. The length comes from the array, so zero bytes in the content are written too.
bool writeBytes(const QByteArray& path, const QByteArray& content) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0) return false;
    // A short write counts as failure; there is no loop to finish it.
    const bool ok = ::write(fd, content.constData(), size_t(content.size())) == content.size();
    ::close(fd);
    return ok;
}

// A missing file and an empty one both give an empty array, so a check for emptiness needs a
// there() beside it where the difference matters. Reading runs until read returns 0 instead of
// asking for the size first, which is what lets it take /proc files, whose reported size is 0.
QByteArray readBytes(const QByteArray& path) {
    QByteArray out;
    const int fd = ::open(path.constData(), O_RDONLY);
    if (fd < 0) return out;
    char buf[65536];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        out.append(buf, n);
    ::close(fd);
    return out;
}

// The record's Path, decoded as a file manager decodes it; empty when the text is not the form.
QByteArray recordedPath(const QByteArray& info) {
    // The class lists the characters that may stand unescaped, plus the percent sign, so a raw
    // space, newline or high byte in Path makes the whole record fail to match.
    static const QRegularExpression form("^\\[Trash Info\\]\nPath=([A-Za-z0-9._~/%-]+)\n"
                                         "DeletionDate=(\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d)\n$");
    // Latin-1 turns each byte into one character. Decoding as UTF-8 could merge or replace bytes
    // before the form is checked.
    const QRegularExpressionMatch m = form.match(QString::fromLatin1(info));
    if (!m.hasMatch()) return {};
    // A time without a zone is parsed as local time. A record written in UTC would be off by the
    // zone's offset and miss the two-minute window, except where that offset is under two minutes.
    const QDateTime when = QDateTime::fromString(m.captured(2), Qt::ISODate);
    if (std::abs(when.secsTo(QDateTime::currentDateTime())) > 120) return {}; // local time, not UTC
    // The result stays a byte array because the name need not be valid text: "%FF" becomes the
    // single byte 0xFF.
    return QByteArray::fromPercentEncoding(m.captured(1).toLatin1());
}

// Walks the tree with its own stack and compares whole paths as bytes, so a name that lost a byte
// in the scan is not found. The empty node returned then is what the caller's isValid() check
// catches.
FileNode nodeAt(const SizeTreeBuilder::Result& r, const QByteArray& bytes) {
    std::vector<FileNode> todo{FileNode(r.tree, r.tree->root())};
    while (!todo.empty()) {
        const FileNode n = todo.back();
        todo.pop_back();
        if (FileName::toBytes(n.path()) == bytes) return n;
        for (const FileNode& c : n.children())
            todo.push_back(c);
    }
    return {};
}

struct Case {
    const char* label;
    QByteArray rel; // below the fixture folder
};

QList<Case> awkwardNames() {
    QByteArray deep;
    // Nineteen folders of 205 letters and a slash make 19 x 206 = 3914 bytes, and "deep.txt"
    // brings that to 3922. That leaves room for the fixture's own path below Linux's limit of
    // 4096, while each name stays under 255.
    for (int i = 0; i < 19; ++i)
        deep += QByteArray(205, char('a' + i)) + '/';
    // The literal with \xff is split in two because a hex escape takes every hex digit after it,
    // and the "ca" of "cache" would be read as part of the number. The long name is 251 + 4 = 255
    // bytes, the most a usual Linux file system allows.
    return {
        {"percent", "a%b.txt"},
        {"newline", "new\nline.txt"},
        {"tab", "tab\there.txt"},
        {"right-to-left override", "rtl\xe2\x80\xaetxt.exe"},
        {"not UTF-8", "bad\xff"
                      "cache.bin"},
        {"255-byte name", QByteArray(251, 'n') + ".bin"},
        {"4,000-byte path", deep + "deep.txt"},
    };
}
} // namespace

// Each file goes through the Trash twice. The first time StorageActions moves it and CleanupUndo
// puts it back; the second time TrashWriter moves it and the test restores it using nothing but
// the record's text, as another program would.
TEST(TrashWriter, AwkwardNamesGoToTheTrashAndComeBackByteForByte) {
    StorageFixture f;
    const QByteArray top = FileName::toBytes(f.path());
    const QList<Case> cases = awkwardNames();
    QList<QByteArray> paths, contents;
    for (int i = 0; i < cases.size(); ++i) {
        const QByteArray path = top + '/' + cases[i].rel;
        // Makes each parent folder in turn by cutting the path at the next slash: with top "/t"
        // and "a/b/deep.txt" it makes /t/a, then /t/a/b. The search starts past the top folder,
        // and for a plain name it finds no slash and makes nothing.
        for (qsizetype at = top.size() + 1; (at = path.indexOf('/', at)) > 0; ++at)
            ::mkdir(path.left(at).constData(), 0755);
        // Letter and label differ for each case, so a file that came back to another one's place
        // would show. At 300,000 bytes the content also needs several of readBytes' 64 KiB reads.
        contents << QByteArray(300000, char('A' + i)) + cases[i].label;
        ASSERT_TRUE(writeBytes(path, contents.last())) << cases[i].label;
        paths << path;
    }
    // The long path is the last case. This stops the test if a change to the names or the fixture
    // makes it too short to prove anything.
    ASSERT_GT(paths.last().size(), 3900);

    // One scan serves the whole loop. Its nodes are still asked for path and size after their
    // files have moved, so they must not depend on the file being there.
    const SizeTreeBuilder::Result scan = f.walk();
    QList<CleanupUndo::Entry> entries;
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        // The scan names the file by its own bytes.
        const FileNode node = nodeAt(scan, paths[i]);
        ASSERT_TRUE(node.isValid());
        struct stat st {};
        ASSERT_EQ(::lstat(paths[i].constData(), &st), 0);
        // st_blocks counts units of 512 bytes whatever the file system's block size is, so the
        // node's size is the space taken on disk, not the file's length.
        EXPECT_EQ(node.size(), qint64(st.st_blocks) * 512);
        ASSERT_TRUE(BrowserEntry::stat(node.path()));
        EXPECT_EQ(BrowserEntry::stat(node.path())->name, node.name());

        // The list shows one line that ends with the real extension.
        const QString shown = FileName::display(node.name());
        EXPECT_FALSE(shown.contains('\n') || shown.contains('\t') || shown.contains(QChar(0x202E)));
        const QByteArray name = paths[i].mid(paths[i].lastIndexOf('/') + 1);
        // Takes the bytes from the last dot on and shows them through the same function, so the
        // override name must end in ".exe" although the character would make a viewer draw it
        // otherwise.
        EXPECT_TRUE(shown.endsWith(FileName::display(FileName::fromBytes(name.mid(name.lastIndexOf('.'))))));
        // Only the name with the 0xFF byte may show a \x escape. Newline, tab and the override are
        // valid UTF-8 and have to be made visible in some other way.
        EXPECT_EQ(shown.contains("\\x"), !FileName::isValidUtf8(str(name)));

        const StorageActions::Result r = StorageActions::moveToTrash({{node.path(), node.pathIsExact()}});
        ASSERT_EQ(r.moved.size(), 1);
        const QString inTrash = r.moved[0].pathInTrash;
        EXPECT_TRUE(inTrash.startsWith(TrashPaths::homeTrashFiles() + '/'));
        EXPECT_FALSE(there(node.path()));
        EXPECT_EQ(readBytes(FileName::toBytes(inTrash)), contents[i]);

        // The record a file manager reads.
        const QByteArray info = readBytes(FileName::toBytes(TrashPaths::infoFileFor(inTrash)));
        // In the home Trash the record holds the absolute path, so the decoded bytes must equal
        // the full path.
        EXPECT_EQ(recordedPath(info), paths[i]) << info.constData();
        EXPECT_EQ(TrashWriter::originalPath(inTrash), node.path());
        entries.append({node.path(), inTrash, node.size()});
    }

    // Put back by the application's own record.
    CleanupUndo::save(entries);
    // All seven items must be counted in the first number and none in the second.
    EXPECT_EQ(CleanupUndo::restore(), std::make_pair(int(cases.size()), 0));
    for (int i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(readBytes(paths[i]), contents[i]) << cases[i].label;
        // A record left after the restore would make the Trash list an item it no longer holds.
        EXPECT_FALSE(there(TrashPaths::infoFileFor(entries[i].trashed))) << cases[i].label;
    }

    // And as a file manager puts back: the record's Path decoded, the item renamed there.
    for (int i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        // Goes straight to TrashWriter, with the path made from bytes again, so this round does
        // not lean on the scan's strings.
        const auto inTrash = TrashWriter::move(FileName::fromBytes(paths[i]));
        ASSERT_TRUE(inTrash);
        const QByteArray infoFile = FileName::toBytes(TrashPaths::infoFileFor(*inTrash));
        const QByteArray back = recordedPath(readBytes(infoFile));
        ASSERT_EQ(back, paths[i]);
        // rename works within one file system only, so this step also needs the item to have
        // stayed on the file system it came from. The record is read before the rename and removed
        // after it.
        ASSERT_EQ(::rename(FileName::toBytes(*inTrash).constData(), back.constData()), 0);
        ::unlink(infoFile.constData());
        EXPECT_EQ(readBytes(paths[i]), contents[i]);
    }
}

TEST(TrashWriter, SameNamesGetTheirOwnPlacesAndFoldersKeepTheSizeCache) {
    StorageFixture f;
    f.file("one/clip.mov", 1000);
    f.file("two/clip.mov", 2000);
    f.file("big dir/inside", 300000);
    // The path ends in "/files"; cutting those six characters gives the Trash folder itself, where
    // directorysizes lies beside files and info.
    const QString trash = TrashPaths::homeTrashFiles().chopped(6);
    QDir().mkpath(trash);
    QFile sizes(trash + "/directorysizes");
    ASSERT_TRUE(sizes.open(QIODevice::WriteOnly));
    // A line for a folder the test never touches. It must survive both the adding and the removal
    // of another line, and go when the Trash is emptied.
    sizes.write("4096 1700000000 kept%20folder\n");
    sizes.close();

    // The two declarators run in order, so the first clip takes the plain name and the second has
    // to step aside.
    const auto a = TrashWriter::move(f.path("one/clip.mov")), b = TrashWriter::move(f.path("two/clip.mov"));
    ASSERT_TRUE(a && b);
    EXPECT_EQ(*a, trash + "/files/clip.mov");
    // The number goes before the extension, so the file keeps its type. The record must still name
    // the original without the number, as the next check shows.
    EXPECT_EQ(*b, trash + "/files/clip.2.mov");
    EXPECT_EQ(TrashWriter::originalPath(*b), f.path("two/clip.mov"));

    const auto folder = TrashWriter::move(f.path("big dir"));
    ASSERT_TRUE(folder);
    // The cache line carries the modification time of the .trashinfo file, not that of the folder.
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(TrashPaths::infoFileFor(*folder)).constData(), &info), 0);
    const QByteArray line = QByteArray::number(SpaceHogs::size(*folder)) + ' ' +
                            QByteArray::number(qint64(info.st_mtime)) + " big%20dir\n";
    // The expected line is built with the same size function, so a function that returned 0 would
    // agree with itself; this check rules that out.
    EXPECT_GE(SpaceHogs::size(*folder), 300000);
    EXPECT_EQ(readBytes(QFile::encodeName(sizes.fileName())), "4096 1700000000 kept%20folder\n" + line);

    CleanupUndo::save({{f.path("big dir"), *folder, 0}});
    // Taking the folder out must remove its own line and leave the other one byte for byte.
    EXPECT_EQ(CleanupUndo::restore(), std::make_pair(1, 0));
    EXPECT_EQ(readBytes(QFile::encodeName(sizes.fileName())), "4096 1700000000 kept%20folder\n");

    // Emptying the Trash leaves no size behind for a folder no longer there.
    EXPECT_TRUE(TrashEmptier::empty(trash));
    EXPECT_FALSE(there(*a) || there(*b));
    // The cache file stays but is emptied. Without this check the next one would also pass for a
    // deleted file, which reads as empty too.
    EXPECT_TRUE(there(sizes.fileName()));
    EXPECT_EQ(readBytes(QFile::encodeName(sizes.fileName())), "");
}

namespace {
// In a child of the test: a mount namespace of its own (through a user namespace of its own when
// the test may not make one directly) and a tmpfs at `at`; a "skip: …" text when it cannot.
std::string privateTmpfs(const std::string& at) {
    if (::unshare(CLONE_NEWNS) != 0) {
        // Without the right to a mount namespace: a user namespace of our own first.
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        // With both flags in one call the kernel makes the user namespace first, so the mount
        // namespace belongs to it and the process gains the right to mount.
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return std::string("skip: no private mount namespace here (") + std::strerror(errno) + ")";
        // The text must go out in a single write, since the kernel takes an id map only once and
        // whole.
        auto put = [](const char* file, const std::string& text) {
            const int fd = ::open(file, O_WRONLY);
            const bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size());
            if (fd >= 0) ::close(fd);
            return ok;
        };
        // Has to come before gid_map: the kernel refuses a group map from an unprivileged process
        // until setgroups is denied.
        put("/proc/self/setgroups", "deny");
        // Maps the one id to itself, as in "1000 1000 1", so getuid gives the same number as
        // before and the .Trash-uid names in the checks hold.
        if (!put("/proc/self/uid_map", std::to_string(uid) + " " + std::to_string(uid) + " 1") ||
            !put("/proc/self/gid_map", std::to_string(gid) + " " + std::to_string(gid) + " 1"))
            return "skip: the user namespace's ids cannot be mapped";
    }
    // Making the mounts private comes first; a new namespace can otherwise still share mount
    // events, and the tmpfs could show outside the child. The source name given here is the one
    // passForADisk looks for.
    if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("rurodida-test", at.c_str(), "tmpfs", 0, "mode=0755") != 0)
        return std::string("skip: a tmpfs cannot be mounted here (") + std::strerror(errno) + ")";
    return {};
}

// Gives up every capability: in a user namespace of its own the process may write past a folder's
// mode inside the tmpfs it mounted, as root may.
bool dropCapabilities() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    // Version 3 spreads the 64 capability bits over two structures, so both must be passed; zeros
    // clear the effective, permitted and inheritable sets.
    __user_cap_data_struct none[2] = {};
    return ::syscall(SYS_capset, &header, none) == 0;
}

// The tmpfs at `vol` stands in for a disk: the mount table the trash reads says so.
void passForADisk(const std::string& vol) {
    // Call this after privateTmpfs: the table is copied once, so the tmpfs must already be in it,
    // and mounts made later do not appear in the copy.
    QByteArray table = readBytes("/proc/self/mountinfo");
    // In mountinfo the type and the source follow " - ". Matching the source as well changes the
    // test's own mount and leaves other tmpfs lines alone.
    table.replace(" - tmpfs rurodida-test ", " - ext4 rurodida-test ");
    ::mkdir((vol + "-proc").c_str(), 0755);
    ::mkdir((vol + "-proc/self").c_str(), 0755);
    writeBytes(QByteArray::fromStdString(vol + "-proc/self/mountinfo"), table);
    ::setenv("RURODIDA_PROCFS", (vol + "-proc").c_str(), 1);
}
} // namespace

TEST(TrashWriter, AnotherDriveUsesItsOwnTrash) {
    StorageFixture f;
    f.folder("vol");
    const std::string vol = f.bytes("vol");
    const std::string result = inChild([&]() -> std::string {
        if (const std::string skip = privateTmpfs(vol); !skip.empty()) return skip;
        passForADisk(vol);
        const std::string uid = std::to_string(::getuid());
        std::string out;
        // Failures are gathered as text because a test macro's result would stay in the child
        // process. The parent compares the returned text, and one run can name several failures.
        const auto check = [&out](bool ok, const std::string& what) {
            if (!ok) out += what + "; ";
        };
        const QString v = FileName::fromBytes(vol);

        ::mkdir((vol + "/dir").c_str(), 0755);
        // The percent sign must be escaped in the record, and "%1" is also a QString::arg
        // placeholder, which a path built that way would lose.
        writeBytes(QByteArray::fromStdString(vol + "/dir/clip%1.mov"), "x");
        const auto moved = TrashWriter::move(v + "/dir/clip%1.mov");
        check(moved && *moved == v + "/.Trash-" + QString::fromStdString(uid) + "/files/clip%1.mov",
              "own trash: " + (moved ? moved->toStdString() : std::string("failed")));
        if (moved) {
            const QByteArray info = readBytes(FileName::toBytes(TrashPaths::infoFileFor(*moved)));
            // On another drive Path is relative to the drive's top folder. The "%" is written as
            // "%25" with the 1 after it, hence "clip%251.mov".
            check(info.startsWith("[Trash Info]\nPath=dir/clip%251.mov\n"),
                  "relative Path: " + info.toStdString());
            check(TrashWriter::originalPath(*moved) == v + "/dir/clip%1.mov", "decoded back");
            check(TrashPaths::isInUserTrash(*moved), "a trash the restore accepts");
        }
        check(!there(TrashPaths::homeTrashFiles() + "/clip%1.mov"), "nothing copied home");

        // The administrator's shared Trash, used only with its sticky bit.
        ::mkdir((vol + "/.Trash").c_str(), 0777);
        ::chmod((vol + "/.Trash").c_str(), 01777);
        // The volume gets its .Trash only now, so the first move had to make .Trash-uid. The mode
        // is set by chmod because the umask takes bits away from the one given to mkdir.
        writeBytes(QByteArray::fromStdString(vol + "/a.txt"), "a");
        const auto shared = TrashWriter::move(v + "/a.txt");
        check(shared && *shared == v + "/.Trash/" + QString::fromStdString(uid) + "/files/a.txt",
              "sticky .Trash: " + (shared ? shared->toStdString() : std::string("failed")));
        ::chmod((vol + "/.Trash").c_str(), 0777);
        writeBytes(QByteArray::fromStdString(vol + "/b.txt"), "b");
        const auto notSticky = TrashWriter::move(v + "/b.txt");
        // The hyphen matters: a path inside the shared folder begins with "/.Trash/" and would
        // fail here.
        check(notSticky && notSticky->startsWith(v + "/.Trash-"),
              "a .Trash without the sticky bit is passed by");

        // A move the kernel refuses (a mount point) leaves no record.
        ::mkdir((vol + "/inner").c_str(), 0755);
        ::mount("rurodida-inner", (vol + "/inner").c_str(), "tmpfs", 0, "mode=0755");
        int error = 0;
        check(!TrashWriter::move(v + "/inner", &error) && error != 0, "a mount point does not move");
        // Looks in .Trash-uid because the shared folder still lacks its sticky bit. A record
        // written before the refused move has to be taken back.
        check(!there(v + "/.Trash-" + QString::fromStdString(uid) + "/info/inner.trashinfo"),
              "no record left");
        return out.empty() ? "ok" : out;
    });
    // The skip is declared here, in the test's own process; rfind from position 0 is a test for
    // the beginning of the text.
    if (result.rfind("skip:", 0) == 0) GTEST_SKIP() << result;
    EXPECT_EQ(result, "ok");
}

// A volume whose shared .Trash is open to all without the sticky bit, where the user may make no
// Trash of their own: the item stays, and the alert says the volume's Trash folder is unsafe.
TEST(TrashWriter, AVolumeWithAnUnsafeTrashFolderLeavesTheItemAndSaysSo) {
    StorageFixture f;
    f.folder("vol");
    const std::string vol = f.bytes("vol");
    const std::string result = inChild([&]() -> std::string {
        if (const std::string skip = privateTmpfs(vol); !skip.empty()) return skip;
        // Must run before any rights are given up: it makes the "-proc" folder beside the volume,
        // where the changed user could not write.
        passForADisk(vol);
        ::mkdir((vol + "/.Trash").c_str(), 0777);
        ::chmod((vol + "/.Trash").c_str(), 0777);
        ::mkdir((vol + "/dir").c_str(), 0777);
        ::chmod((vol + "/dir").c_str(), 0777);
        // Folder and file are open to everyone, so a refusal can come only from the Trash and not
        // from the item's own place.
        const std::string item = vol + "/dir/c.txt";
        writeBytes(QByteArray::fromStdString(item), "kept");
        ::chmod(item.c_str(), 0666);
        // The volume's top takes no folder of the user's: root gives up root for that.
        if (::getuid() == 0) {
            ::chmod(FileName::toBytes(f.path()).constData(), 0755);
            // The group goes first, because after setuid the process may no longer change it.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) return "skip: cannot become nobody";
        } else {
            ::chmod(vol.c_str(), 0555);
            if (!dropCapabilities()) return "skip: cannot give up the namespace's capabilities";
        }
        std::string out;
        const auto check = [&out](bool ok, const std::string& what) {
            if (!ok) out += what + "; ";
        };
        int error = 0;
        check(!TrashWriter::move(FileName::fromBytes(item), &error), "moved");
        // The error differs from kNoTrash, which a volume listed as tmpfs gives; the altered mount
        // table is what leads here.
        check(error == TrashWriter::kUnsafeTrash, "error " + std::to_string(error));
        check(readBytes(QByteArray::fromStdString(item)) == "kept", "the item stays where it was");
        QList<StorageActions::Alert> shown;
        // Each alert is recorded and answered with 0, which must let the first one pass, since the
        // failure is expected as the second.
        StorageActions actions(StorageActions::answering([&shown](const StorageActions::Alert& a) {
            shown << a;
            return 0;
        }));
        StorageActions::Result r;
        actions.trash(QStringList{FileName::fromBytes(item)}, 4,
                      [&r](const StorageActions::Result& got) { r = got; });
        // r is read directly after trash(), so the callback must have run before that call
        // returns; otherwise r would still hold its defaults.
        check(!r.ok() && r.unsafeTrash == 1 && r.noTrash == 0, "the result names the reason");
        check(shown.size() == 2 && shown[1].text == StorageActions::unsafeTrashText(),
              "the failure alert says why: " +
                  (shown.size() == 2 ? shown[1].text.toStdString() : std::string()));
        return out.empty() ? "ok" : out;
    });
    if (result.rfind("skip:", 0) == 0) GTEST_SKIP() << result;
    EXPECT_EQ(result, "ok");
}

// Here the mount table is left as it is, so the volume counts as a tmpfs and the move is refused
// with kNoTrash.
TEST(TrashWriter, AVolumeThatKeepsNoTrashLeavesTheItemAndSaysSo) {
    StorageFixture f;
    f.folder("mem");
    const std::string mem = f.bytes("mem");
    const std::string result = inChild([&]() -> std::string {
        if (const std::string skip = privateTmpfs(mem); !skip.empty()) return skip;
        std::string out;
        const auto check = [&out](bool ok, const std::string& what) {
            if (!ok) out += what + "; ";
        };
        // The name carries a byte that is not UTF-8, so the refusal is also tried with a path that
        // plain text could not hold.
        const std::string item = mem + "/notes\xff.txt";
        writeBytes(QByteArray::fromStdString(item), "kept");
        int error = 0;
        check(!TrashWriter::move(FileName::fromBytes(item), &error), "moved off a tmpfs");
        check(error == TrashWriter::kNoTrash, "error " + std::to_string(error));
        check(readBytes(QByteArray::fromStdString(item)) == "kept", "the item stays where it was");
        // The refusal must come before anything is created on the volume.
        check(!there(FileName::fromBytes(mem + "/.Trash-" + std::to_string(::getuid()))),
              "no trash folder made");

        QList<StorageActions::Alert> shown;
        StorageActions actions(StorageActions::answering([&shown](const StorageActions::Alert& a) {
            shown << a;
            return 0;
        }));
        StorageActions::Result r;
        actions.trash(QStringList{FileName::fromBytes(item)}, 4,
                      [&r](const StorageActions::Result& got) { r = got; });
        check(!r.ok() && r.noTrash == 1, "the result names the reason");
        // The count is checked first, so the second alert is not read when there is none.
        check(shown.size() == 2 && shown[1].text.contains("keeps no Trash") &&
                  shown[1].text.contains("left where they are"),
              "the failure alert says why: " +
                  (shown.size() == 2 ? shown[1].text.toStdString() : std::string()));
        // The item has now been refused twice, by TrashWriter and through StorageActions, and its
        // bytes must have survived both.
        check(readBytes(QByteArray::fromStdString(item)) == "kept", "still there after the alert");
        return out.empty() ? "ok" : out;
    });
    if (result.rfind("skip:", 0) == 0) GTEST_SKIP() << result;
    EXPECT_EQ(result, "ok");
}
