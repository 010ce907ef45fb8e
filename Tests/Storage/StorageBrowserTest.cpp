// The browser engine on real temporary trees: navigation and history, listing, result lists,
// the search walk's rules and limits, Cancel, the move to the Trash and the start-up keys.
#include "Core/Storage/StorageBrowser.h"
#include "Core/Base/Fmt.h"
#include "Core/Storage/TrashPaths.h"
#include "Platform/Desktop/FileManager.h"
#include "Platform/Desktop/MimeCache.h"
#include "StorageFixture.h"
#include "Tests/Support/Fifos.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/Wait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>
#include <fcntl.h>

namespace {
// Adds to the shared fixture what the walks and prompts below depend on: files that own real
// blocks, files with an old date, and files made in bulk. Paths are given relative to the
// fixture's root.
struct Tree : StorageFixture {
    // Allocated without writing, so large files cost no time.
    void reserve(const QString& rel, qint64 length) const {
        // open with O_CREAT makes the file but not its parent folders, so these have to exist
        // first.
        QDir().mkpath(QFileInfo(path(rel)).absolutePath());
        const int fd = ::open(QFile::encodeName(path(rel)).constData(), O_CREAT | O_WRONLY, 0644);
        // ASSERT_ returns from the function it stands in, so reserve has to return void. A failure
        // here ends the helper, not the calling test.
        ASSERT_GE(fd, 0);
        // Gives the file real blocks, where ftruncate would leave a hole that counts as nothing in
        // the allocated size. posix_fallocate returns the error number itself and does not set
        // errno, so 0 means success.
        ASSERT_EQ(::posix_fallocate(fd, 0, length), 0);
        ::close(fd);
    }
    // Sets the access and the modification time to the same second. AT_SYMLINK_NOFOLLOW dates a
    // link itself and leaves its target alone.
    void dated(const QString& rel, qint64 seconds) const {
        const struct timespec t[2] = {{seconds, 0}, {seconds, 0}};
        ::utimensat(AT_FDCWD, QFile::encodeName(path(rel)).constData(), t, AT_SYMLINK_NOFOLLOW);
    }
    void empty(const QString& rel) const { writeFixture(path(rel)); }
};

::testing::AssertionResult settle(StorageBrowser& b, int ms = 20000) {
    // Waits for loading() to turn false and fails after `ms`. It says nothing about success: a
    // cancelled walk and a missing folder settle too, so callers check the entries themselves.
    return Wait::until([&] { return !b.loading(); }, ms);
}

// Sorts the names so that a comparison does not depend on the order the browser currently shows.
QStringList names(const QList<BrowserEntry>& list) {
    QStringList out;
    for (const BrowserEntry& e : list)
        out << e.name;
    out.sort();
    return out;
}
} // namespace

TEST(StorageBrowserEngine, NavigationAndHistory) {
    Tree t;
    t.file("a/one.txt", 10);
    t.folder("a/sub");
    t.folder("b");
    StorageBrowser b{StorageBrowser::Options{}};
    // Before the first show the location is already the home folder, but nothing is active or
    // loading, and that folder does not count in the history checked further down.
    EXPECT_EQ(b.location(), BrowserLocation::ofFolder(QDir::homePath()));
    EXPECT_FALSE(b.isActive());
    EXPECT_FALSE(b.loading());

    // The second argument is the origin label. A later show without one keeps it, and deactivate
    // clears it.
    b.show(BrowserLocation::ofFolder(t.path("a")), "Treemap");
    EXPECT_TRUE(b.isActive());
    EXPECT_EQ(b.originLabel(), "Treemap");
    EXPECT_EQ(b.sortKey(), BrowserSort::name); // a first folder sorts by name
    EXPECT_TRUE(b.ascending());
    ASSERT_TRUE(settle(b));
    EXPECT_EQ(names(b.entries()), (QStringList{"one.txt", "sub"}));
    EXPECT_EQ(b.matchCount(), 2);

    // A selection and a query are set here so that the next show can prove it drops both.
    b.setSelection({t.path("a/one.txt")});
    b.setQuery("one");
    b.show(BrowserLocation::ofFolder(t.path("b")));
    EXPECT_EQ(b.query(), "");
    EXPECT_EQ(b.selectionCount(), 0);
    EXPECT_EQ(b.originLabel(), "Treemap");
    // Location and history change within the call, so these checks need no settle; only the
    // entries arrive later.
    b.goBack();
    EXPECT_EQ(b.location().root, QUrl::fromLocalFile(t.path("a")));
    EXPECT_TRUE(b.canGoForward());
    // Showing from the middle cuts the forward history.
    b.show(BrowserLocation::ofFolder(t.path("a/sub")));
    EXPECT_FALSE(b.canGoForward());
    // The history was a, b; going back to a and then showing a/sub replaces b, which leaves a and
    // a/sub.
    EXPECT_EQ(b.historyCount(), 2);

    b.up();
    // Going up also records the folder that was left, so the location equals the parent with a/sub
    // as its second part, not the plain parent.
    EXPECT_EQ(b.location(), BrowserLocation::ofFolder(t.path("a"), t.path("a/sub")));
    b.show(BrowserLocation::ofFolder("/"));
    const int before = b.historyCount();
    // The root has no parent, so up must neither move nor add a step to the history.
    b.up();
    EXPECT_EQ(b.historyCount(), before);

    b.deactivate();
    EXPECT_FALSE(b.isActive());
    EXPECT_TRUE(b.cancelFlag());
    EXPECT_EQ(b.originLabel(), "");
    // The listing of the root folder may still be running when deactivate raises the cancel flag;
    // loading() has to fall all the same.
    ASSERT_TRUE(settle(b));
}

TEST(StorageBrowserEngine, ListingAndResults) {
    Tree t;
    t.reserve("big.bin", 3 * 1024 * 1024);
    t.file("x.txt", 10);
    t.folder("dir");
    ::symlink(QFile::encodeName(t.path("big.bin")).constData(),
              QFile::encodeName(t.path("link")).constData());
    StorageBrowser b{StorageBrowser::Options{}};
    b.show(BrowserLocation::ofFolder(t.path()));
    ASSERT_TRUE(settle(b));
    // The symbolic link is missing from the listing, though its target stands beside it as an
    // entry of its own.
    EXPECT_EQ(names(b.entries()), (QStringList{"big.bin", "dir", "x.txt"}));
    for (const BrowserEntry& e : b.entries()) {
        if (e.name == "big.bin") {
            // Sizes are the blocks a file takes on disk, not its length, so the expected value
            // comes from the file system too.
            EXPECT_EQ(e.size, t.allocated("big.bin"));
        }
        if (e.name == "dir") {
            // A folder's own row carries no size. What it holds is added up when the Trash prompt
            // asks.
            EXPECT_EQ(e.size, 0);
            EXPECT_EQ(e.kind, "Folder");
        }
    }

    // Two of five paths are gone.
    b.openResults({t.path("big.bin"), t.path("gone1"), t.path("x.txt"), t.path("gone2"), t.path("dir")},
                  "Largest");
    // The given paths lie directly in the fixture's root, and that folder is the location's root
    // at once, before the paths have been looked at.
    EXPECT_EQ(b.location().root, QUrl::fromLocalFile(t.path()));
    ASSERT_TRUE(settle(b));
    EXPECT_EQ(b.entryCount(), 3);
    EXPECT_EQ(b.refusedCount(), 2);
    EXPECT_EQ(b.matchCount(), 3);
    EXPECT_EQ(b.summary().endsWith(" · 2 no longer on disk"), true);

    // A missing folder lists nothing.
    b.show(BrowserLocation::ofFolder(t.path("nowhere")));
    // A folder that does not exist still has to end its load, otherwise the screen would wait for
    // ever.
    ASSERT_TRUE(settle(b));
    EXPECT_EQ(b.entryCount(), 0);
}

TEST(StorageBrowserEngine, SearchWalkRules) {
    Tree t;
    t.reserve("big.mov", 20 * 1000 * 1000);
    t.file("d/clip.mov", 100);
    t.file("d/e/other.txt", 100);
    ::link(QFile::encodeName(t.path("d/clip.mov")).constData(),
           QFile::encodeName(t.path("d/e/again.mov")).constData());
    // A link to the big file is neither counted nor listed.
    ::symlink(QFile::encodeName(t.path("big.mov")).constData(),
              QFile::encodeName(t.path("d/link.mov")).constData());
    // 400 days of 86,400 seconds put the file 34,560,000 seconds back. The other files are new, so
    // the Forgotten search below finds this one alone.
    t.dated("big.mov", QDateTime::currentSecsSinceEpoch() - 400 * 86400);

    StorageBrowser b{StorageBrowser::Options{}};
    b.show(BrowserLocation::ofSearch(QUrl::fromLocalFile(t.path()), StorageFilterSpec::ofExt("mov")));
    // A search starts with the largest first, where a folder starts by name in ascending order.
    EXPECT_EQ(b.sortKey(), BrowserSort::size);
    EXPECT_FALSE(b.ascending());
    ASSERT_TRUE(settle(b));
    EXPECT_EQ(b.entryCount(), 2); // big.mov and one of the hard-linked pair
    // The three are big.mov, other.txt and one name of the hard-linked pair. The second name of
    // that file is not counted, nor is the symbolic link.
    EXPECT_EQ(b.scannedCount(), 3);
    EXPECT_FALSE(b.truncated());

    b.show(BrowserLocation::ofSearch(QUrl::fromLocalFile(t.path()), StorageFilterSpec::ofForgotten()));
    ASSERT_TRUE(settle(b));
    ASSERT_EQ(b.entryCount(), 1);
    EXPECT_EQ(b.entries().first().path, t.path("big.mov"));

    // Refresh walks again from zero.
    b.refresh();
    // Has to be read before settle: the count drops to 0 inside refresh, and the new walk then
    // raises it again.
    EXPECT_EQ(b.scannedCount(), 0);
    ASSERT_TRUE(settle(b));
    EXPECT_EQ(b.entryCount(), 1);
}

TEST(StorageBrowserEngine, MatchLimit) {
    Tree t;
    // One file more than the limit. i / 1000 spreads them over folders 0 to 20, and the last, i =
    // 20000, is alone in m/20.
    for (int i = 0; i < 20001; ++i)
        t.empty(QString("m/%1/f%2.log").arg(i / 1000).arg(i));
    StorageBrowser b{StorageBrowser::Options{}};
    b.show(BrowserLocation::ofSearch(QUrl::fromLocalFile(t.path("m")), StorageFilterSpec::ofExt("log")));
    // Walking this many files may take longer than the default wait, so the limit is a minute.
    ASSERT_TRUE(settle(b, 60000));
    EXPECT_EQ(b.entryCount(), 20000);
    EXPECT_TRUE(b.truncated());
    EXPECT_TRUE(b.summary().endsWith(" · first 20,000 matches")) << b.summary().toStdString();

    // Exactly 20,000 is not cut.
    ASSERT_TRUE(QFile::remove(t.path("m/20/f20000.log")));
    // With 20,000 files left the list is as long as before but complete. The mark therefore
    // depends on a further match being there, not on the list being full.
    b.refresh();
    ASSERT_TRUE(settle(b, 60000));
    EXPECT_EQ(b.entryCount(), 20000);
    EXPECT_FALSE(b.truncated());
}

TEST(StorageBrowserEngine, CancelAndNewerNavigationStopAWalkThroughFolders) {
    Tree t;
    // i / 500 gives 100 folders of 500 each; 1234 becomes e/2/1234. Nearly all the walk passes
    // through folders without a match, so a cancel looked for only at matches would come too late.
    for (int i = 0; i < 50000; ++i)
        QDir().mkpath(t.path(QString("e/%1/%2").arg(i / 500).arg(i)));
    t.file("e/0/found.dat", 10);
    StorageBrowser b{StorageBrowser::Options{}};
    b.show(BrowserLocation::ofSearch(QUrl::fromLocalFile(t.path("e")), StorageFilterSpec::ofExt("dat")));
    // Runs the event loop for a moment so that the walk can be under way when the cancel comes.
    QTest::qWait(50);
    b.cancelSearch();
    ASSERT_TRUE(settle(b, 5000));
    EXPECT_FALSE(b.truncated());
    // The single match may or may not have been reached before the cancel, so both 0 and 1 are
    // right. A cancelled walk is not marked as truncated.
    EXPECT_LE(b.entryCount(), 1);

    // A newer location drops the older walk's results whatever order they finish in.
    b.refresh();
    b.show(BrowserLocation::ofFolder(t.path()));
    ASSERT_TRUE(settle(b, 5000));
    // settle ends with the newer listing, while the older walk may still have something to
    // deliver. After this wait, found.dat would show up among the names if its results were let
    // in.
    ASSERT_TRUE(Wait::idle());
    EXPECT_EQ(names(b.entries()), QStringList{"e"});
}

namespace {
// Keeps the title and text of each prompt the browser opens. The slot holds a pointer to this
// object, so it must stay where it was made while the browser can still signal.
struct Answering {
    StorageBrowser& b;
    QStringList titles, texts;
    bool accept = true;
    explicit Answering(StorageBrowser& browser) : b(browser) {
        QObject::connect(&b, &StorageBrowser::trashPromptChanged, &b, [this] {
            // The signal tells of a change, not of an opening; without this check a closing prompt
            // would be recorded as well.
            if (!b.trashPromptOpen()) return;
            titles << b.trashPromptTitle();
            texts << b.trashPromptText();
        });
    }
};
} // namespace

// A hard-linked file frees its blocks only with its last name: one name promises nothing, both
// promise the file once.
TEST(StorageBrowserEngine, TrashPromptCountsAHardLinkedFileAtItsLastName) {
    // The setting is shared by the whole process, so the test sets the unit itself and does not
    // inherit one from a test that ran before.
    Settings::shared().set("units.storage", "decimal");
    Tree t;
    t.reserve("one.bin", 2500000);
    ASSERT_EQ(::link(QFile::encodeName(t.path("one.bin")).constData(),
                     QFile::encodeName(t.path("two.bin")).constData()),
              0);
    StorageBrowser b{StorageBrowser::Options{}};
    b.show(BrowserLocation::ofFolder(t.path()));
    ASSERT_TRUE(settle(b));
    // With blocks of 4096 bytes the file takes 611 of them, 2,502,656 bytes. Either name alone
    // gives 0 because the other keeps them, and both together give that sum once, not twice.
    const struct {
        QStringList names;
        qint64 frees;
    } cases[] = {{{"one.bin"}, 0}, {{"two.bin"}, 0}, {{"one.bin", "two.bin"}, t.allocated("one.bin")}};
    for (const auto& c : cases) {
        QStringList paths;
        for (const QString& n : c.names)
            paths << t.path(n);
        b.moveToTrash(paths, true);
        EXPECT_TRUE(
            b.trashPromptText().startsWith("This frees about " + Fmt::bytes(double(c.frees), 1) + " once"))
            << b.trashPromptText().toStdString();
        // Declining closes the prompt and leaves the files, so the next case starts from the same
        // tree.
        b.answerTrash(false);
    }
}

TEST(StorageBrowserEngine, TrashAsksMovesAndRefusesSwappedPaths) {
    Settings::shared().set("units.storage", "decimal");
    Tree t;
    t.reserve("one.bin", 2500000);
    t.file("two.txt", 10);
    t.file("swap.txt", 10);
    t.file("dir/inner.bin", 4096);
    StorageBrowser b{StorageBrowser::Options{}};
    Answering ask(b);
    b.show(BrowserLocation::ofFolder(t.path()));
    ASSERT_TRUE(settle(b));

    b.moveToTrash({t.path("one.bin")}, true);
    ASSERT_TRUE(b.trashPromptOpen());
    EXPECT_EQ(b.trashPromptTitle(), "Move “one.bin” to the Trash?");
    EXPECT_TRUE(b.trashPromptText().startsWith("This frees about " + Fmt::bytes(t.allocated("one.bin"), 1) +
                                               " once"));
    b.answerTrash(false);
    EXPECT_TRUE(there(t.path("one.bin")));

    // A folder adds what it holds.
    b.moveToTrash({t.path("dir"), t.path("two.txt")}, true);
    EXPECT_EQ(b.trashPromptTitle(), "Move 2 items to the Trash?");
    // The folder's row says 0, so the sum is right only if the prompt looked inside dir for
    // inner.bin.
    EXPECT_TRUE(b.trashPromptText().startsWith(
        "This frees about " + Fmt::bytes(double(t.allocated("two.txt") + t.allocated("dir/inner.bin")), 1) +
        " once"));

    // The path is swapped for a link after listing: it is refused, the rest goes.
    ASSERT_TRUE(QFile::remove(t.path("swap.txt")));
    ::symlink(QFile::encodeName(t.path("one.bin")).constData(),
              QFile::encodeName(t.path("swap.txt")).constData());
    // This answers the prompt for dir and two.txt, which is still open. Both stay, and the next
    // request starts without a prompt.
    b.answerTrash(false);
    b.setSelection({t.path("swap.txt"), t.path("two.txt")});
    QStringList moved;
    bool finished = false;
    // Three paths with three fates: one became a link after the listing, one is as listed, and one
    // points out of the listed folder.
    b.moveToTrash({t.path("swap.txt"), t.path("two.txt"), t.path("../etc")}, true, [&](const QStringList& m) {
        moved = m;
        finished = true;
    });
    b.answerTrash(true);
    // The move reports through the callback some time after the answer, so the flag is what tells
    // that it has ended.
    ASSERT_TRUE(Wait::until([&] { return finished; }, 5000));
    EXPECT_EQ(moved, QStringList{t.path("two.txt")});
    EXPECT_TRUE(there(t.path("swap.txt")));
    EXPECT_TRUE(there(TrashPaths::homeTrashFiles() + "/two.txt"));
    EXPECT_EQ(b.failureTitle(), "2 items couldn't be moved to the Trash.");
    EXPECT_EQ(b.failureText(), "They may be in use, on a read-only volume, or protected by the system.");
    // What was moved leaves the selection, and what was refused stays selected.
    EXPECT_EQ(b.selectionList(), QStringList{t.path("swap.txt")});
    // The listing had one.bin, two.txt, swap.txt and dir. Only two.txt went; the path outside was
    // never an entry.
    EXPECT_EQ(b.matchCount(), 3);
    EXPECT_EQ(b.entryCount(), 3);
}

TEST(StorageBrowserEngine, LaunchKeys) {
    Tree t;
    t.file("f/a.txt", 10);
    t.file("f/b.txt", 20000);
    t.folder("f/sub");
    QVariantMap keys;
    QStringList lines;
    StorageBrowser::Options o;
    // The map is captured by reference, so each block below gives its browser new start-up keys by
    // assigning to `keys`.
    o.argument = [&keys](const QString& k) { return keys.value(k); };
    o.print = [&lines](const QString& l) { lines << l; };
    // Stands in for the preview window and reports success, which is where panel=true in the
    // printed line comes from.
    o.quickLook = [](const QStringList&) { return true; };

    {
        StorageBrowser b{o};
        keys = {{"browserRoot", t.path()}};
        // A root alone names nothing to show, so the flags report that they did not start the
        // browser.
        EXPECT_FALSE(b.applyDebugFlags());
        keys = {{"browserSearch", "Forgotten"}};
        EXPECT_FALSE(b.applyDebugFlags());
    }
    {
        StorageBrowser b{o};
        keys = {{"browserFolder", t.path("f")}, {"browserNavTest", "YES"}};
        EXPECT_TRUE(b.applyDebugFlags());
        ASSERT_TRUE(Wait::until([&] { return lines.size() == 4; }, 5000));
        // The three entries are a.txt, b.txt and sub. The run then opens sub, goes back to f and
        // forward to sub, with a line for each step.
        EXPECT_EQ(lines[0], "nav: start=f entries=3 back=false");
        EXPECT_EQ(lines[1], "nav: opened=sub back=true");
        EXPECT_EQ(lines[2], "nav: after back=f forward=true");
        EXPECT_EQ(lines[3], "nav: after forward=sub");
        settle(b);
    }
    lines.clear();
    {
        StorageBrowser b{o};
        // The chip text is split at commas: ".TXT" loses its dot and its capitals, "Documents"
        // becomes a file category, and the unknown word is ignored.
        keys = {{"browserFolder", t.path("f")},
                {"browserSort", "size"},
                {"browserChip", ".TXT, Documents, nonsense"},
                {"browserSelect", "5"},
                {"browserAction", "quicklook"}};
        EXPECT_TRUE(b.applyDebugFlags());
        EXPECT_EQ(b.extFilter(), QSet<QString>{"txt"});
        EXPECT_EQ(b.typeFilter(), QSet<FileCategory>{FileCategory::document});
        ASSERT_TRUE(Wait::until([&] { return !lines.isEmpty(); }, 5000));
        EXPECT_EQ(b.sortKey(), BrowserSort::size);
        // Five were asked for but just a.txt and b.txt pass the filters, so the selection stops at
        // two.
        EXPECT_EQ(lines.last(), "browserAction: quick look panel=true items=2");
    }
    // Trash from a key: never the first entry by default, always asked.
    struct Gate {
        QVariantMap keys;
        bool asks;
    };
    // Only the last case names a root, an order and a count of one, and only it may reach the
    // prompt. By name its first entry is a.txt; in a search's usual order, largest first, it would
    // be b.txt.
    const std::vector<Gate> gates{
        {{{"browserFolder", t.path("f")}, {"browserSelect", "0"}, {"browserAction", "trash"}}, false},
        {{{"browserSearch", "ext=txt"}, {"browserSelect", "1"}, {"browserAction", "trash"}}, false},
        {{{"browserSearch", "ext=txt"},
          {"browserRoot", t.path("f")},
          {"browserSort", "Name"},
          {"browserSelect", "1"},
          {"browserAction", "trash"}},
         true},
    };
    for (const Gate& g : gates) {
        // A line left from the case before would end the wait below at once.
        lines.clear();
        keys = g.keys;
        StorageBrowser b{o};
        bool asked = false;
        QObject::connect(&b, &StorageBrowser::trashPromptChanged, &b, [&] {
            if (b.trashPromptOpen()) {
                asked = true;
                // Answers from inside the signal, so an accepted move runs through without anyone
                // at the prompt.
                b.answerTrash(true);
            }
        });
        EXPECT_TRUE(b.applyDebugFlags());
        ASSERT_TRUE(Wait::until([&] { return !lines.isEmpty(); }, 8000));
        EXPECT_EQ(asked, g.asks);
        if (g.asks)
            EXPECT_EQ(lines.last(), "browserAction: trashed 1 of 1 → " + t.path("f/a.txt"));
        else
            EXPECT_EQ(lines.last(), "browserAction: trashed 0 of 0 → ");
    }
    // Checked after all the cases: a.txt went in the last one, and b.txt shows that none took a
    // file it was not given.
    EXPECT_FALSE(there(t.path("f/a.txt")));
    EXPECT_TRUE(there(t.path("f/b.txt")));
}

TEST(StorageBrowserEngine, RevealWithoutAFileManagerOpensEachFolderOnce) {
    // No session bus at all: the folders are handed to the opener as URIs, one call per distinct
    // parent.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/rurodida-bus");
    Tree t;
    const QString log = t.path("opened.log");
    const QString opener = t.path("opener.sh");
    {
        // The inner block closes the script before it is run, so its text is complete on disk.
        QFile s(opener);
        ASSERT_TRUE(s.open(QIODevice::WriteOnly));
        // Appends its first argument as one line. With a plain > the second call would wipe out
        // the first.
        s.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + log.toUtf8() + "'\n");
    }
    QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // None of the three files is made, since just their parents matter here: two distinct folders,
    // so two calls.
    Platform::revealInFileManager({t.path("a/x.txt"), t.path("a/y.txt"), t.path("b/z.txt")}, opener);
    QStringList lines;
    ASSERT_TRUE(Wait::until(
        [&] {
            QFile f(log);
            // Until the first opener has written there is no log, which means wait on, not fail.
            if (!f.open(QIODevice::ReadOnly)) return false;
            lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
            return lines.size() >= 2;
        },
        5000));
    QTest::qWait(200);
    // The openers are separate processes and may write in either order.
    lines.sort();
    EXPECT_EQ(lines, (QStringList{"file://" + t.path("a"), "file://" + t.path("b")}));
}

// A FIFO as the user's MIME cache, checked at start as the application does: the kinds of the
// files come from the other folders and the listing ends.
TEST(StorageBrowserEngine, ListsBesideAFifoAsTheMimeCache) {
    const QString cache = qEnvironmentVariable("XDG_DATA_HOME") + "/mime/mime.cache";
    QDir().mkpath(QFileInfo(cache).absolutePath());
    // Opening a FIFO for reading blocks until a writer comes, so a listing that read this cache
    // would hang.
    ASSERT_TRUE(makeFifo(cache));
    FifoReleaser release({cache}, 30000); // only so a failing run ends
    // Returns the folders it leaves out, here the one with the FIFO. It has to run before the
    // listing asks for the kinds of the files.
    EXPECT_EQ(Platform::MimeCache::keepToSafeFolders(), QStringList{QFileInfo(cache).absolutePath()});
    Tree t;
    t.file("notes.txt", 10);
    t.file("picture.png", 10);
    StorageBrowser b{StorageBrowser::Options{}};
    b.show(BrowserLocation::ofFolder(t.path()));
    ASSERT_TRUE(settle(b));
    ASSERT_EQ(names(b.entries()), (QStringList{"notes.txt", "picture.png"}));
    // Without an answer from the database the kind is built from the extension, such as "TXT
    // file". Seeing that form would mean the other folders were not used.
    for (const BrowserEntry& e : b.entries())
        EXPECT_NE(e.kind, e.ext.toUpper() + " file")
            << e.name.toStdString() << " has no kind from the database";
}
