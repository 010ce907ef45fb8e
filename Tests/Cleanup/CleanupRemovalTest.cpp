// Removal against the fixture home's real Trash: failures stay where they were, links move as
// links, what may never be acted on, emptying our own way, the packages row, and the restore.
#include "CleanupFixture.h"

#include "Core/Base/FileName.h"
#include "Core/Storage/CleanupUndo.h"

namespace {
class CleanupRemovalTest : public CleanupFixture {
protected:
    // Scans and collects what starts ticked, which is what a user would clean without changing
    // anything. The order of categories and items is kept.
    QList<CleanupItem> ticked(const CleanupScanner& s) const {
        QList<CleanupItem> out;
        for (const CleanupCategory& c : s.scan())
            for (const CleanupItem& i : c.items)
                if (i.selected) out << i;
        return out;
    }
    // Without a name this is the folder's path with a trailing slash, so a prefix check cannot
    // match a neighbour such as "files2".
    QString trashFiles(const QString& name = {}) const { return home(".local/share/Trash/files/" + name); }
};

TEST_F(CleanupRemovalTest, AFailedMoveIsNeitherCountedNorRecorded) {
    for (const char* n : {"a", "b", "c"})
        fill(QString(".cache/") + n + "/data", 10);
    // Runs after the files are made, because make() states a size for each path it creates. Adding
    // the letter's code gives distinct sizes, 2000097, 2000098 and 2000099, so a total reveals
    // which folders were counted.
    for (const char* n : {"a", "b", "c"})
        sizes[home(QString(".cache/") + n)] = 2000000 + n[0];
    CleanupScanner::Options o = options();
    // The real mover is copied before it is replaced, so the wrapper can still pass a and c on to
    // it.
    const auto move = o.moveToTrash;
    o.moveToTrash = [&](const QString& p, QString* t) { return !p.endsWith("/b") && move(p, t); };
    const CleanupScanner s(o);
    const QList<CleanupItem> items = ticked(s);
    ASSERT_EQ(items.size(), 3);
    const CleanupScanner::CleanResult r = s.clean(items);
    // 2000097 and 2000099 give 4000196; b failed and adds nothing.
    EXPECT_EQ(r.total, 2000000 + 'a' + 2000000 + 'c');
    // The larger folder comes first, so c stands before a, and the record below follows the same
    // order.
    EXPECT_EQ(r.handled, (QStringList{home(".cache/c"), home(".cache/a")}));
    const auto record = CleanupUndo::lastRecord();
    ASSERT_TRUE(record);
    ASSERT_EQ(record->entries.size(), 2);
    EXPECT_EQ(record->entries[0].original, home(".cache/c"));
    EXPECT_TRUE(record->entries[0].trashed.startsWith(trashFiles()));
    EXPECT_TRUE(there(home(".cache/b/data")));

    // The restore brings both back and leaves no entry in the Trash.
    EXPECT_EQ(CleanupUndo::restore(), std::make_pair(2, 0));
    EXPECT_TRUE(there(home(".cache/a/data")));
    // Each trashed file has a matching entry under info, and the restore has to clear both sides.
    EXPECT_TRUE(QDir(home(".local/share/Trash/info")).isEmpty());
    EXPECT_TRUE(QDir(trashFiles()).isEmpty());
}

TEST_F(CleanupRemovalTest, AnItemSwappedForALinkMovesAsTheLink) {
    make(".cache/swapped/", 3000000);
    const QString outside = fill("keep/precious", 100);
    const CleanupScanner s(options());
    const QList<CleanupItem> items = ticked(s);
    ASSERT_EQ(items.size(), 1);
    // The swap happens between the scan and the cleaning, so the item still describes a folder of
    // 3000000 bytes while the path now holds a link.
    QDir(home(".cache/swapped")).removeRecursively();
    ASSERT_TRUE(QFile::link(home("keep"), home(".cache/swapped")));
    EXPECT_EQ(s.clean(items).handled, QStringList{home(".cache/swapped")});
    // Following the link would have taken the folder "keep" with it. The target stays, and the
    // Trash holds the link itself.
    EXPECT_TRUE(there(outside));
    EXPECT_TRUE(QFileInfo(trashFiles("swapped")).isSymLink());
}

TEST_F(CleanupRemovalTest, WhatIsNeverActedOn) {
    const QString kept = make(".cache/kept/", 3000000);
    const QString mine = make("mine/", 10);
    make("sys/journal/", 10);
    CleanupScanner::Options o = options();
    QStringList asked;
    // Claims success for whatever it is asked to move, so an item that slipped through would show
    // up both in the total and in the list.
    o.moveToTrash = [&](const QString& p, QString*) {
        asked << p;
        return true;
    };
    const CleanupScanner s(o);
    // Each item fails for the one reason noted beside it, and its last value is the root it
    // claims. clean() therefore has to judge the items again and cannot assume they came from a
    // scan.
    const QList<CleanupItem> forged = {
        {mine, "mine", 10, true, true, home()},                                 // a root no scan uses
        {home(".cache/../mine"), "mine", 10, true, true, home(".cache")},       // ".." component
        {home(".cache/gone"), "gone", 10, true, true, home(".cache")},          // no longer there
        {home("sys/journal"), "journal", 10, true, false, home("sys/journal")}, // listed only
        {mine, "mine", 10, true, true, home(".cache")},                         // outside its root
    };
    const CleanupScanner::CleanResult r = s.clean(forged);
    EXPECT_EQ(r.total, 0);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(there(kept));
}

TEST_F(CleanupRemovalTest, EmptyAndTrashOnlyRunsKeepTheRecord) {
    // Serves as a marker: the runs below must leave this record as it is, which the original path
    // "x" shows at the end.
    CleanupUndo::save({{home("x"), trashFiles("x"), 5}});
    // Sizes are measured on disk here, not taken from the table of stated ones.
    const CleanupScanner s(options(false));
    EXPECT_EQ(s.clean({}).total, 0);
    fill(".local/share/Trash/files/old/doc", 5000);
    fill(".local/share/Trash/info/old.trashinfo", 50);
    QDir().mkpath(home(".local/share/Trash/expunged/half"));
    const QString outside = fill("outside/keep", 5000);
    // A link inside the Trash that leads to a folder outside it. Emptying has to delete the link
    // without descending into its target.
    ASSERT_TRUE(QFile::link(home("outside"), trashFiles("linked")));
    const QList<CleanupCategory> all = s.scan();
    // The Trash is the only thing with content in this home, so it is the only category and its
    // first item is the Trash itself.
    ASSERT_EQ(all.size(), 1);
    const CleanupItem trash = all[0].items[0];
    const CleanupScanner::CleanResult r = s.clean({trash});
    EXPECT_EQ(r.total, trash.size);
    EXPECT_EQ(r.handled, QStringList{trash.path});
    EXPECT_TRUE(there(outside));
    EXPECT_FALSE(there(trashFiles("linked")));
    EXPECT_TRUE(QDir(trashFiles()).isEmpty());
    EXPECT_TRUE(QDir(home(".local/share/Trash/info")).isEmpty());
    EXPECT_TRUE(QDir(home(".local/share/Trash/expunged")).isEmpty());
    // Emptying the Trash cannot be undone, so it has nothing to record, and an earlier cleaning
    // can still be restored.
    ASSERT_TRUE(CleanupUndo::lastRecord());
    EXPECT_EQ(CleanupUndo::lastRecord()->entries[0].original, home("x"));
}

// The package manager clears its own cache through the administrator; the figure is what the
// folder lost, and a run that never reached the script says why.
TEST_F(CleanupRemovalTest, DownloadedPackagesGoThroughTheAdministrator) {
    const QString archives = make("sys/apt/archives/", 9000000);
    const struct {
        CleanupScanner::AdminOutcome outcome;
        qint64 left; // what apt-get clean leaves behind
        // Null marks the run that succeeds; the expectations below choose their values by it.
        const char* reason;
    } cases[] = {
        {{127, "No administrator prompt could be shown."},
         9000000,
         "The downloaded packages were kept: No administrator prompt could be shown."},
        {{126}, 9000000, "The downloaded packages were kept: the administrator's approval was not given."},
        {{0}, 4096, nullptr},
    };
    for (const auto& c : cases) {
        // The previous round left its own remainder in the table, so the starting size is stated
        // again.
        sizes[archives] = 9000000;
        CleanupScanner::Options o = options();
        QStringList scripts;
        // Stands in for the administrator's run by changing the stated size, so the scanner sees
        // the new figure when it measures the folder again.
        o.runAdmin = [&](const QString& script) {
            scripts << script;
            sizes[archives] = c.left;
            return c.outcome;
        };
        const CleanupScanner s(o);
        const QList<CleanupCategory> all = s.scan();
        const CleanupItem apt = all[0].items[0];
        ASSERT_EQ(apt.name, "Downloaded packages");
        const CleanupScanner::CleanResult r = s.clean({apt});
        EXPECT_EQ(scripts, QStringList{"/usr/bin/apt-get clean"});
        // On success the figure is the difference, 9000000 - 4096 = 8995904, and not the size
        // found by the scan.
        EXPECT_EQ(r.total, c.reason ? 0 : 9000000 - 4096);
        EXPECT_EQ(r.handled.size(), c.reason ? 0 : 1);
        EXPECT_EQ(r.reasons, c.reason ? QStringList{c.reason} : QStringList());
        EXPECT_EQ(r.movedToTrash, 0);
    }
    EXPECT_TRUE(there(home("sys/apt/archives"))); // never moved to the Trash
}
} // namespace

TEST_F(CleanupRemovalTest, ACacheWhoseNameIsNotUtf8IsMeasuredTrashedAndPutBack) {
    // The byte 0xff cannot occur in UTF-8. The literal is split after it because "c" and "a" are
    // hex digits too and would be read as part of the escape.
    const QByteArray folder = FileName::toBytes(home(".cache")) + "/bad\xff"
                                                                  "cache";
    QDir().mkpath(home(".cache"));
    // The folder and its file are made with system calls, which take the raw bytes of the name as
    // they are.
    ASSERT_EQ(::mkdir(folder.constData(), 0755), 0);
    const int fd = ::open((folder + "/blob").constData(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    const QByteArray blob(1500000, 'x');
    ASSERT_EQ(::write(fd, blob.constData(), size_t(blob.size())), blob.size());
    ::close(fd);
    ::sync();

    // The measure reads the real disk, and the sync above has the data written out before it does.
    const CleanupScanner s(options(false));
    const QList<CleanupItem> items = ticked(s);
    ASSERT_EQ(items.size(), 1);
    // The path has to turn back into the same bytes, or the later steps would address a name that
    // does not exist.
    EXPECT_EQ(FileName::toBytes(items[0].path), folder);
    EXPECT_GE(items[0].size, 1500000);
    EXPECT_EQ(s.clean(items).total, items[0].size);
    struct stat st {};
    EXPECT_NE(::lstat(folder.constData(), &st), 0);
    EXPECT_EQ(CleanupUndo::restore(), std::make_pair(1, 0));
    // Looks the file up under its raw name, so a restore to a similar but re-encoded name would
    // fail here.
    EXPECT_EQ(::lstat((folder + "/blob").constData(), &st), 0);
    EXPECT_EQ(st.st_size, 1500000);
}
