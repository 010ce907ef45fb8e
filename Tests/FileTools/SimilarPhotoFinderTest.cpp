// The similar-photos finder on a folder of drawn photos: copies group, broken and outside files
// never do, a photo reached twice counts once, moving to the Trash is what the user confirmed.
#include "Views/FileTools/SimilarPhotoFinder.h"
#include "Tests/FileTools/PhotoFixtures.h"

#include "Core/FileTools/PhotoHash.h"
#include "Core/Storage/StorageActions.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/Wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Reduces a group to sorted file names, so the checks depend neither on the folder nor on the
// order within the group.
QStringList paths(const QVariantList& group) {
    QStringList out;
    for (const QVariant& v : group)
        out.append(QFileInfo(v.toMap()["path"].toString()).fileName());
    out.sort();
    return out;
}

// Each test gets a fresh folder with one picture in four versions (full, half size, low quality,
// brighter), an unlike photo, a truncated and an empty file, a link leading outside and a second
// name for one copy. A scan should find one group of four in it.
class FinderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QImage base = drawnPhoto(7);
        ASSERT_TRUE(base.save(file("base.jpg"), "jpeg", 92));
        ASSERT_TRUE(
            base.scaled(400, 300, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).save(file("small.png")));
        ASSERT_TRUE(base.save(file("q40.jpg"), "jpeg", 40));
        ASSERT_TRUE(brightened(base, 40).save(file("bright.jpg"), "jpeg", 90));
        ASSERT_TRUE(drawnPhoto(12345).save(file("other.jpg"), "jpeg", 90));
        QFile whole(file("base.jpg"));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        // The first two thirds of a real JPEG: it starts like a proper photo, so only decoding
        // shows that it is incomplete.
        QFile cut(file("cut.jpg"));
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
        cut.write(whole.read(whole.size() * 2 / 3));
        cut.close();
        writeFixture(file("empty.jpg"));
        // The linked file is a copy of the base picture. If the scan followed the link, the group
        // would grow by one and the count would tell.
        ASSERT_TRUE(base.save(outside.filePath("far.jpg"), "jpeg", 92));
        ASSERT_TRUE(QFile::link(outside.filePath("far.jpg"), file("far-link.jpg")));
        QDir(dir.path()).mkpath("album");
        ASSERT_EQ(::link(QFile::encodeName(file("q40.jpg")), QFile::encodeName(file("album/q40-again.jpg"))),
                  0);
    }
    // The confirmer sits in a shared object that outlives the test, and one test's confirmer
    // refers to a local variable. It has to be taken out before the next test.
    void TearDown() override { StorageActions::shared().setConfirmer({}); }
    QString file(const QString& name) { return dir.filePath(name); }
    // Sets the folder, starts the scan and waits for its end. A failed ASSERT here leaves only
    // this helper, not the test that called it, so the tests check the groups again themselves.
    void scan(SimilarPhotoFinder& f) {
        f.setFolder(dir.path());
        f.scan();
        ASSERT_TRUE(Wait::until([&] { return f.scanned(); }, 20000));
    }
    QTemporaryDir dir, outside;
};
} // namespace

TEST_F(FinderTest, CopiesGroupAndNothingElseJoins) {
    SimilarPhotoFinder f;
    scan(f);
    ASSERT_EQ(f.groups().size(), 1);
    const QStringList group = paths(f.groups()[0].toList());
    // base, small, bright and one of the two names of the q40 file.
    EXPECT_EQ(group.size(), 4) << group.join(", ").toStdString();
    for (const char* name : {"base.jpg", "small.png", "bright.jpg"})
        EXPECT_TRUE(group.contains(name)) << name;
    EXPECT_TRUE(group.contains("q40.jpg") != group.contains("q40-again.jpg"));
    const QVariantMap first = f.groups()[0].toList()[0].toMap();
    EXPECT_GT(first["width"].toInt(), 0);
    EXPECT_GT(first["size"].toDouble(), 0);
    EXPECT_EQ(f.done(), f.total());
    // The broken files are left out, never hashed.
    EXPECT_FALSE(SimilarPhotoFinder::read(file("cut.jpg")));
    EXPECT_FALSE(SimilarPhotoFinder::read(file("empty.jpg")));
    // The copies sit well inside the threshold and the other photo well outside.
    const quint64 base = SimilarPhotoFinder::read(file("base.jpg"))->hash;
    // The margins on both sides, one bit below the threshold here and more than five above it
    // further down, keep the grouping from hanging on a single bit.
    for (const char* name : {"small.png", "q40.jpg", "bright.jpg"})
        EXPECT_LE(PhotoHash::distance(base, SimilarPhotoFinder::read(file(name))->hash),
                  PhotoHash::similarDistance - 1)
            << name;
    EXPECT_GT(PhotoHash::distance(base, SimilarPhotoFinder::read(file("other.jpg"))->hash),
              PhotoHash::similarDistance + 5);
}

// Documents and texts beside the photos are never opened: their access times stay (set older
// than their modification times, which the kernel's relatime rule would move on any read). A
// photo whose name says nothing is still found by its first bytes.
TEST_F(FinderTest, OpensOnlyWhatNameOrFirstBytesSayIsAPicture) {
    ASSERT_TRUE(drawnPhoto(7).save(file("unnamed"), "jpeg", 92));
    ASSERT_TRUE(writeFixture(file("report.pdf"), "%PDF-1.4\n1 0 obj\n<<>>\nendobj\n"));
    ASSERT_TRUE(writeFixture(file("notes.txt"), "plain words\n"));
    ASSERT_TRUE(writeFixture(file("README"), "plain words without a name that says so\n"));
    // The first time is the access time, the second the modification time. They are set after the
    // files are written, since writing would change them.
    const timespec times[2] = {{1700000000, 0}, {1710000000, 0}};
    for (const char* name : {"report.pdf", "notes.txt", "README"})
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(file(name)).constData(), times, 0), 0) << name;
    SimilarPhotoFinder f;
    scan(f);
    ASSERT_EQ(f.groups().size(), 1);
    // "unnamed" has no suffix, so it can only have joined the group by its content.
    EXPECT_TRUE(paths(f.groups()[0].toList()).contains("unnamed"));
    for (const char* name : {"report.pdf", "notes.txt", "README"}) {
        struct stat st {};
        // Asking for a file's status does not change its access time, so the check does not
        // disturb what it measures.
        ASSERT_EQ(::stat(QFile::encodeName(file(name)).constData(), &st), 0);
        EXPECT_EQ(st.st_atim.tv_sec, 1700000000) << name << " was opened";
    }
}

TEST_F(FinderTest, TrashMovesOnlyWhatWasConfirmedAndTicked) {
    SimilarPhotoFinder f;
    scan(f);
    ASSERT_EQ(f.groups().size(), 1);
    // The spy starts after the scan, so it counts only the changes that come from moving photos.
    QSignalSpy changed(&f, &SimilarPhotoFinder::groupsChanged);
    int asked = 0;
    // The comma counts the question and then answers -1, which declines. The file must stay and
    // the groups must not report a change.
    StorageActions::shared().setConfirmer(
        StorageActions::answering([&](const StorageActions::Alert&) { return ++asked, -1; }));
    f.trash({file("bright.jpg")});
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(QFileInfo::exists(file("bright.jpg")));
    EXPECT_EQ(changed.count(), 0);

    // From here on the answer is 0, which confirms.
    StorageActions::shared().setConfirmer(
        StorageActions::answering([](const StorageActions::Alert&) { return 0; }));
    f.trash({file("bright.jpg"), file("small.png")});
    EXPECT_FALSE(QFileInfo::exists(file("bright.jpg")));
    EXPECT_FALSE(QFileInfo::exists(file("small.png")));
    EXPECT_TRUE(QFileInfo::exists(file("base.jpg")));
    ASSERT_EQ(f.groups().size(), 1);
    // Four photos less two leaves base.jpg and one name of the q40 file, still enough for a group.
    EXPECT_EQ(f.groups()[0].toList().size(), 2);
    // A group left with one photo goes.
    f.trash({file("base.jpg")});
    EXPECT_FALSE(QFileInfo::exists(file("base.jpg")));
    EXPECT_TRUE(f.groups().isEmpty());
}

TEST_F(FinderTest, NothingArrivesAfterTheFinderIsGone) {
    // Thirty large photos give the scan enough work to be still running when the finder is
    // destroyed a few milliseconds later.
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(
            drawnPhoto(100 + quint32(i), {1200, 900}).save(file(QString("many%1.jpg").arg(i)), "jpeg", 90));
    int progress = 0;
    // The receiver outlives the finder, so the count stays valid to read after the finder has
    // gone.
    QObject watcher;
    {
        SimilarPhotoFinder f;
        QObject::connect(&f, &SimilarPhotoFinder::progressChanged, &watcher, [&] { ++progress; });
        f.setFolder(dir.path());
        f.scan();
        // Waiting this way runs the event loop, so progress can already arrive while the finder
        // lives.
        QTest::qWait(5);
    }
    const int before = progress;
    // The count is compared only once the background work has run out; a late report would have
    // had its chance by then.
    ASSERT_TRUE(Wait::idle());
    EXPECT_EQ(progress, before);
}

// The first finder is gone before the second is made, so the folder can only come from a stored
// setting. The results of the scan are not kept with it.
TEST_F(FinderTest, AFreshFinderStartsEmptyAndKeepsTheFolderSetting) {
    {
        SimilarPhotoFinder f;
        scan(f);
    }
    SimilarPhotoFinder again;
    EXPECT_FALSE(again.scanned());
    EXPECT_TRUE(again.groups().isEmpty());
    EXPECT_EQ(again.folder(), dir.path());
}
