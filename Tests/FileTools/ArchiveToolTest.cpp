// The archive tool: a round trip keeps names and bytes, names never replace files, and a hostile
// archive writes nothing outside the folder it is extracted into.
#include "Core/FileTools/ArchiveTool.h"
#include "Core/FileTools/OutputName.h"
#include "Tests/Support/Fixtures.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {
void write(const QString& path, const QByteArray& bytes) {
    writeFixture(path, bytes);
}
// An unopenable file reads as "<missing>", so a missing file never compares equal to an empty one
// and the failed check shows which it was.
QByteArray read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
// Relative path → content ("/" for a folder) of everything under `root`.
QMap<QString, QByteArray> tree(const QString& root) {
    QMap<QString, QByteArray> out;
    // Hidden lets the `.hidden` file of the round trip be seen, and System lets broken links and
    // special files be seen. Links to folders are listed but not entered, as the iterator is not
    // told to follow them.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        // Keys are relative to `root`, so trees in two different places can compare equal. A
        // folder gets an entry of its own; without it, an empty folder lost on the way would go
        // unnoticed.
        out[QDir(root).relativeFilePath(p)] = it.fileInfo().isDir() ? QByteArray("/") : read(p);
    }
    return out;
}
} // namespace

TEST(ArchiveTool, ZipOfNestedNonAsciiNamesExtractsEqual) {
    QTemporaryDir dir;
    const QString src = dir.filePath(QString::fromUtf8("Fotos für Oma"));
    write(src + QString::fromUtf8("/Ünterordner/日本語.txt"), "konnichiwa");
    // A body of 200000 equal bytes, three folders down: the comparison below covers the whole
    // content, not just the names.
    write(src + "/a/b/c/deep.bin", QByteArray(200000, '\x7f'));
    write(src + "/.hidden", "h");
    QDir(src).mkpath("empty");
    const QString zip = OutputName::free(dir.path(), OutputName::baseOf(src), "zip");
    const ArchiveTool::Result made = ArchiveTool::compress({src}, zip);
    ASSERT_EQ(made.error, QString());
    const QString out = dir.filePath("out");
    QDir().mkpath(out);
    const ArchiveTool::Result got = ArchiveTool::extract(made.path, out);
    ASSERT_EQ(got.error, QString());
    EXPECT_EQ(got.path, QDir(out).filePath(OutputName::baseOf(zip)));
    // The source folder itself is in the archive, so there is one level more than one might
    // expect: out/Fotos für Oma/Fotos für Oma/… The inner folder is the one to compare with `src`.
    EXPECT_EQ(tree(got.path + "/" + QFileInfo(src).fileName()), tree(src));
    // Nothing of the temporary names is left beside.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Hidden | QDir::Files | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(zip).fileName()});
}

TEST(ArchiveTool, NamesNeverReplaceAFile) {
    QTemporaryDir dir;
    write(dir.filePath("name.png"), "1");
    EXPECT_EQ(OutputName::free(dir.path(), "name", "png"), dir.filePath("name 2.png"));
    write(dir.filePath("name 2.png"), "2");
    // A link that leads nowhere still takes its name. A check that follows links would call "name
    // 3.png" free, so the answer below has to be "name 4.png".
    QFile::link("/nonexistent", dir.filePath("name 3.png"));
    EXPECT_EQ(OutputName::free(dir.path(), "name", "png"), dir.filePath("name 4.png"));
    // With no suffix given, the name gets no trailing dot.
    EXPECT_EQ(OutputName::free(dir.path(), "fresh", {}), dir.filePath("fresh"));
    write(dir.filePath("a.txt"), "a");
    const QString first =
        ArchiveTool::compress({dir.filePath("a.txt")}, OutputName::free(dir.path(), "a", "zip")).path;
    // The free name is looked up again after the first archive is on disk. That is why the same
    // input now gives "a 2.zip" where the first call gave "a.zip".
    const QString second =
        ArchiveTool::compress({dir.filePath("a.txt")}, OutputName::free(dir.path(), "a", "zip")).path;
    EXPECT_EQ(QFileInfo(first).fileName(), "a.zip");
    EXPECT_EQ(QFileInfo(second).fileName(), "a 2.zip");
    // Without a target folder, the extraction goes beside the archive, into a folder named after
    // it. "a.txt" does not stand in the way of a folder named "a", since the whole name counts.
    EXPECT_EQ(QFileInfo(ArchiveTool::extract(first).path).fileName(), "a");
    EXPECT_EQ(QFileInfo(ArchiveTool::extract(second).path).fileName(), "a 2");
}

TEST(ArchiveTool, AHostileArchiveWritesNothingOutsideItsFolder) {
    QTemporaryDir dir, outside;
    const QString tar = dir.filePath("evil.tar");
    {
        archive* a = archive_write_new();
        archive_write_set_format_pax_restricted(a);
        ASSERT_EQ(archive_write_open_filename(a, QFile::encodeName(tar).constData()), ARCHIVE_OK);
        // Entries land in the archive in the order of the calls, and the order matters: a link has
        // to come before the entry whose path leads through it.
        auto add = [&](const QByteArray& name, mode_t type, const QByteArray& body,
                       const char* link = nullptr, mode_t perm = 0644) {
            archive_entry* e = archive_entry_new();
            archive_entry_set_pathname(e, name.constData());
            archive_entry_set_filetype(e, type);
            archive_entry_set_perm(e, perm);
            archive_entry_set_size(e, body.size());
            if (link) archive_entry_set_symlink(e, link);
            archive_write_header(a, e);
            if (!body.isEmpty()) archive_write_data(a, body.constData(), size_t(body.size()));
            archive_entry_free(e);
        };
        const QByteArray out = QFile::encodeName(outside.path());
        add("../x", AE_IFREG, "dotdot");
        add(out + "/abs", AE_IFREG, "absolute");
        // A link to "/" followed by a path through it. `out` begins with a slash, so the next name
        // reads root/<outside folder>/through, and following the link would put that file into the
        // outside folder.
        add("root", AE_IFLNK, {}, "/");
        add("root" + out + "/through", AE_IFREG, "through root");
        // The shorter form of the same trick: the link leads straight to the outside folder, and
        // the next entry names a file below the link.
        add("near", AE_IFLNK, {}, out.constData());
        add("near/through", AE_IFREG, "through link");
        add("fifo", AE_IFIFO, {});
        add("setuid", AE_IFREG, "s", nullptr, 04755);
        add("fine/ok.txt", AE_IFREG, "ok");
        archive_write_close(a);
        archive_write_free(a);
    }
    // The archive goes into a new folder beside it in `dir`, so "../x" would come out as `x`
    // directly in `dir`, where it is looked for below.
    const ArchiveTool::Result r = ArchiveTool::extract(tar);
    // Entries that are refused are no failure of the extraction: the error stays empty and the
    // rest is written.
    ASSERT_EQ(r.error, QString());
    // One check covers the absolute path and both paths through links, as each of them would end
    // in this folder.
    EXPECT_TRUE(QDir(outside.path()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("x")));
    EXPECT_EQ(read(r.path + "/fine/ok.txt"), "ok");
    EXPECT_FALSE(QFileInfo::exists(r.path + "/fifo"));
    struct stat st {};
    // The file must be there, only without its special bits: 04755 goes in, and the mask 07000
    // picks out setuid, setgid and sticky.
    ASSERT_EQ(::stat(QFile::encodeName(r.path + "/setuid").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07000, 0u);
    // What was kept out is reported, not passed over as if the archive came out whole.
    EXPECT_EQ(r.refused, (QStringList{"../x", outside.path() + "/abs", "root" + outside.path() + "/through",
                                      "near/through", "fifo"}));
}

TEST(ArchiveTool, AFailureLeavesNothingBehind) {
    QTemporaryDir dir;
    write(dir.filePath("not.zip"), "this is no archive");
    const ArchiveTool::Result r = ArchiveTool::extract(dir.filePath("not.zip"));
    EXPECT_TRUE(r.path.isEmpty());
    EXPECT_TRUE(r.error.contains("not.zip"));
    // Hidden names and folders are listed too, so neither a half-made target folder nor a
    // temporary name could stay unnoticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"not.zip"});
}
