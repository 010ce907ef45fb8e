// The cleanup's restore record against a real Trash in the test's data folder: what can be put
// back, the counts, hostile records, and a duplicate trashed and put back end to end.
#include "Core/Storage/CleanupUndo.h"
#include "Core/Base/JsonStore.h"
#include "Core/Storage/DuplicateFinder.h"
#include "Core/Storage/StorageActions.h"
#include "Core/Storage/TrashPaths.h"
#include "StorageFixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QThreadPool>

namespace {
// Moves each path to the Trash the way the cleanup does, and the entries it would record.
QList<CleanupUndo::Entry> trashed(const QStringList& paths) {
    // Callers index the result by a path's position in the argument, so a move that failed would
    // shift the later entries. The count check below reports that without stopping the test.
    QList<CleanupUndo::Entry> out;
    for (const StorageActions::Moved& m : StorageActions::moveToTrash([&] {
                                              QList<StorageActions::Item> items;
                                              for (const QString& p : paths)
                                                  items.append({p, true});
                                              return items;
                                          }())
                                              .moved)
        out.append({m.path, m.pathInTrash, 1000});
    EXPECT_EQ(out.size(), paths.size());
    return out;
}

class CleanupUndoTest : public ::testing::Test {
protected:
    // Runs before the fixture member is destroyed and keeps one test's record from reaching the
    // next. Removing a record that restore has already deleted just returns false.
    void TearDown() override { QFile::remove(CleanupUndo::file()); }
    StorageFixture f;
};
} // namespace

TEST_F(CleanupUndoTest, RecordFileAndWhatStaysRestorable) {
    f.file("a/one", 1000);
    f.file("b/one", 1000);
    f.file("c", 1000);
    f.file("d", 1000);
    const QList<CleanupUndo::Entry> entries =
        trashed({f.path("a/one"), f.path("b/one"), f.path("c"), f.path("d")});
    // The second "one" got another name in the Trash.
    EXPECT_NE(entries[0].trashed, entries[1].trashed);
    // One second of slack, because the date is stored as a number of seconds and may come back
    // slightly rounded.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    CleanupUndo::save(entries);
    CleanupUndo::save({}); // a run that moved nothing keeps the record
    const auto record = CleanupUndo::lastRecord();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->entries, entries);
    EXPECT_GE(record->date, before);

    QFile file(CleanupUndo::file());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Holds the writer to compact JSON. The search covers the recorded paths too, so the fixture's
    // own path must not contain a space.
    EXPECT_FALSE(bytes.contains(' ') || bytes.contains('\n'));
    const QJsonObject o = QJsonDocument::fromJson(bytes).object();
    EXPECT_NEAR(o["date"].toDouble(), JsonStore::toReferenceSeconds(record->date), 0.01);
    EXPECT_EQ(o["entries"].toArray()[2].toObject()["size"].toInteger(), 1000);

    QFile::remove(entries[2].trashed); // emptied from the Trash
    f.file("d", 10);                   // its place taken again
    // "c" has no file left in the Trash and the place of "d" is occupied, so the two named "one"
    // are all that can go back.
    EXPECT_EQ(CleanupUndo::restorable(), (QList<CleanupUndo::Entry>{entries[0], entries[1]}));

    QDir(f.path("a")).removeRecursively(); // the folder chain is made again
    // The pair is the number put back, then the number that failed. "c" and "d" are dropped
    // beforehand and count in neither.
    EXPECT_EQ(CleanupUndo::restore(), std::make_pair(2, 0));
    EXPECT_TRUE(there(f.path("a/one")) && there(f.path("b/one")));
    for (const CleanupUndo::Entry& e : entries.mid(0, 2)) {
        EXPECT_FALSE(there(e.trashed));
        EXPECT_FALSE(there(TrashPaths::infoFileFor(e.trashed))) << "no ghost entry in the Trash";
    }
    // A restore uses up the record, so a second one finds nothing to do and returns zeros instead
    // of failing.
    EXPECT_FALSE(there(CleanupUndo::file()));
    EXPECT_FALSE(CleanupUndo::lastRecord());
    EXPECT_EQ(CleanupUndo::restore(), std::make_pair(0, 0));
}

TEST_F(CleanupUndoTest, FiveEntriesTwoGoneOneFailing) {
    for (const char* n : {"1", "2", "3", "4", "5"})
        f.file(n, 1000);
    QList<CleanupUndo::Entry> entries =
        trashed({f.path("1"), f.path("2"), f.path("3"), f.path("4"), f.path("5")});
    // Indexes run one below the names: entries[1] is file "2" and entries[4] is file "5".
    QFile::remove(entries[1].trashed);
    f.file("3", 10);
    // Its folder cannot be made: a file stands where the folder would go.
    f.file("blocker", 10);
    // Nothing exists at this path, so the entry still passes as restorable and fails only when its
    // folder has to be made.
    entries[4].original = f.path("blocker/5");
    CleanupUndo::save(entries);
    // "1" and "4" go back, "2" is gone from the Trash and the place of "3" is taken, so both are
    // skipped, and "5" is the one failure.
    EXPECT_EQ(CleanupUndo::restore(), std::make_pair(2, 1));
    // The record goes even though an entry failed. File "5" stays in the Trash, but the undo no
    // longer knows of it.
    EXPECT_FALSE(there(CleanupUndo::file()));
    EXPECT_TRUE(there(entries[4].trashed));
}

TEST_F(CleanupUndoTest, UnreadableOrHostileRecordsMoveNothing) {
    QFile bad(CleanupUndo::file());
    // No record has been saved in this test yet and QFile does not make parent folders, so the
    // open could fail without this.
    QDir().mkpath(QFileInfo(bad).absolutePath());
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(R"({"date": 1, "entries": [{"original": "/x", "trashed": "/y"}]})"); // no size
    bad.close();
    // One entry without a size is enough to reject the whole record, and after the restore below
    // the file is gone as well.
    EXPECT_FALSE(CleanupUndo::lastRecord());
    EXPECT_EQ(CleanupUndo::restore(), std::make_pair(0, 0));
    EXPECT_FALSE(there(CleanupUndo::file()));

    f.file("outside", 1000);
    f.file("t1", 1000);
    f.file("t2", 1000);
    f.file("t3", 1000);
    f.file("same1", 1000);
    f.file("same2", 1000);
    const QList<CleanupUndo::Entry> t = trashed({f.path("t1"), f.path("t2"), f.path("t3")});
    const QList<CleanupUndo::Entry> same = trashed({f.path("same1"), f.path("same2")});
    const QString before = QDir::currentPath();
    // A relative original would resolve against the current folder. Pointing that at the fixture
    // makes a wrongly accepted entry land where the checks below look for it.
    QDir::setCurrent(f.path());
    // The first four rows each break one rule: a relative place, a ".." part, a source that is not
    // in the Trash, and a "." part. The recorded size of 1 does not match the 1000-byte files, yet
    // the first "one-place" row still goes back, so a wrong size does not stop a restore.
    const QList<CleanupUndo::Entry> hostile{
        {"relative-place", t[0].trashed, 1},
        {f.path("x/../dotdot"), t[1].trashed, 1},
        {f.path("taken-from-outside"), f.path("outside"), 1},
        {f.path("nested/./dot"), t[2].trashed, 1},
        // Both free when checked: the second finds the first there and fails.
        {f.path("one-place"), same[0].trashed, 1},
        {f.path("one-place"), same[1].trashed, 1},
    };
    CleanupUndo::save(hostile);
    // Four refused rows and the second "one-place" make five failures. Refused rows count as
    // failed, unlike entries whose file is gone or whose place is taken beforehand.
    EXPECT_EQ(CleanupUndo::restore(), std::make_pair(1, 5));
    QDir::setCurrent(before);
    for (const CleanupUndo::Entry& e : t)
        EXPECT_TRUE(there(e.trashed));
    EXPECT_TRUE(there(f.path("outside")));
    EXPECT_FALSE(there(f.path("relative-place")) || there(f.path("dotdot")) ||
                 there(f.path("taken-from-outside")));
    EXPECT_TRUE(there(same[1].trashed)) << "not moved over the first";
}

TEST_F(CleanupUndoTest, ADuplicateGoesToTheTrashAndComesBack) {
    QByteArray bytes(1500000, Qt::Uninitialized);
    // The product needs 64 bits: the last index gives 1499999 * 7919, about 11.9 billion, which
    // overflows an int. Index 1 gives 7919 >> 5 = 247.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = char((qint64(i) * 7919) >> 5);
    for (const char* n : {"photos/a.jpg", "backup/a copy.jpg"}) {
        QDir().mkpath(QFileInfo(f.path(n)).absolutePath());
        // Closed at the end of each pass, which flushes its buffer before the sync and the scan.
        QFile out(f.path(n));
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    ::sync(); // sizes are the blocks allocated, which a busy disk may not have yet
    const SizeTreeBuilder::Result scan = f.walk();
    QThreadPool pool;
    DuplicateSearch::Options o;
    o.pool = &pool;
    const QList<DuplicateGroup> groups = DuplicateSearch::run(scan.stats.sizeGroups, o);
    ASSERT_EQ(groups.size(), 1);
    // Taking the last path leaves the group's first copy in place.
    const QString copy = groups[0].paths.last();

    StorageActions actions(StorageActions::answering([](const StorageActions::Alert&) { return 0; }));
    StorageActions::Result r;
    // The result is read straight after this call, so the test relies on the callback having run
    // before trash returns.
    actions.trash(QStringList{copy}, groups[0].size, [&](const StorageActions::Result& done) { r = done; });
    ASSERT_TRUE(r.ok());
    EXPECT_FALSE(there(copy));
    EXPECT_TRUE(there(TrashPaths::infoFileFor(r.moved[0].pathInTrash)));
    CleanupUndo::save({{copy, r.moved[0].pathInTrash, groups[0].size}});
    EXPECT_EQ(CleanupUndo::restore(), std::make_pair(1, 0));
    EXPECT_TRUE(there(copy));
    EXPECT_FALSE(there(TrashPaths::infoFileFor(r.moved[0].pathInTrash)));
}
