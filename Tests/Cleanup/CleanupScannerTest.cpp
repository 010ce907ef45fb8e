// What the scan finds in a fixture home: thresholds, the skip list, Downloads, logs among the
// apps' state, the journal that is only listed, names from desktop entries.
#include "CleanupFixture.h"

#include <QRegularExpression>

namespace {
// One hundred days in seconds, 8,640,000. The Downloads cases use it as an age that counts as old.
constexpr qint64 kOld = 100 * 86400;

class CleanupScannerTest : public CleanupFixture {};

// The sizes sit on each limit or one byte to either side of it. Caches include their limit, so
// 1,000,000 bytes are listed and 999,999 are not. The other three exclude theirs: dev drops
// 1,000,000 and lists 1,000,001, and AI and downloads do the same around 50,000,000 and 5,000,000.
TEST_F(CleanupScannerTest, ThresholdsOfEachCategory) {
    struct Case {
        const char* place;
        const char* category;
        qint64 size;
        bool listed;
    };
    const Case cases[] = {
        {".cache/app-a/", "caches", 1000000, true},         {".cache/app-b/", "caches", 999999, false},
        {".npm/_cacache/", "dev", 1000000, false},          {".gradle/caches/", "dev", 1000001, true},
        {".ollama/models/", "ai", 50000000, false},         {".lmstudio/models/", "ai", 50000001, true},
        {"Downloads/five", "olddownloads", 5000000, false}, {"Downloads/more", "olddownloads", 5000001, true},
    };
    make("Downloads/");
    for (const Case& c : cases) {
        const QString path = make(c.place, c.size);
        // Only the Downloads places are aged, because that category asks for age as well as size.
        // The others have to be listed by size alone.
        if (QString(c.place).startsWith("Downloads/")) age(path, kOld);
    }
    const QList<CleanupCategory> all = CleanupScanner(options()).scan();
    for (const Case& c : cases) {
        // Rows carry paths without a trailing slash, so ".cache/app-a/" is looked up as
        // ".cache/app-a".
        const QString path = home(QString(c.place).remove(QRegularExpression("/$")));
        const CleanupCategory* cat = categoryOf(all, c.category);
        // A category with no rows may be absent from the result. The null test makes that count as
        // "not listed" instead of reading through a null pointer.
        const bool found = cat && std::any_of(cat->items.begin(), cat->items.end(),
                                              [&](const CleanupItem& i) { return i.path == path; });
        EXPECT_EQ(found, c.listed) << c.place;
    }
    // Ticks follow the category: caches and dev are ticked, AI and downloads are not.
    EXPECT_TRUE(categoryOf(all, "caches")->items[0].selected);
    EXPECT_TRUE(categoryOf(all, "dev")->items[0].selected);
    EXPECT_FALSE(categoryOf(all, "ai")->items[0].selected);
    EXPECT_FALSE(categoryOf(all, "olddownloads")->items[0].selected);
}

// Several folders under .cache belong to a dev or AI row. Each of them must appear there and not a
// second time among the caches, or its size would be counted twice.
TEST_F(CleanupScannerTest, EachPlaceIsReportedByOneRowOnly) {
    make(".cache/Homebrew/", 2000000);
    make(".cache/huggingface/", 60000000);
    make(".cache/pipx-stuff/", 3000000); // the skip test is by prefix
    // At 500 bytes this folder is under the limits, so neither the caches nor the dev list may
    // name it.
    make(".cache/go-build/", 500);
    make(".cache/thumbnails/", 4000000);
    const QList<CleanupCategory> all = CleanupScanner(options()).scan();
    EXPECT_EQ(namesIn(all, "caches"), QStringList{"thumbnails"});
    EXPECT_EQ(namesIn(all, "dev"), QStringList{"Homebrew downloads"});
    EXPECT_EQ(namesIn(all, "ai"), QStringList{"Hugging Face cache"});
}

// Caches are sorted by size across their sources, so the 5 MB app cache lands between the 9 MB and
// 2 MB folders. Dev rows keep a fixed order whatever their size: 2 MB, 9 MB, then 8 MB.
TEST_F(CleanupScannerTest, OrderWithinCategories) {
    make(".cache/small/", 2000000);
    make(".cache/big/", 9000000);
    make(".var/app/org.example.Viewer/cache/", 5000000);
    make(".npm/_cacache/", 2000000);
    make(".cargo/registry/cache/", 9000000); // a later, larger row stays after
    make("sys/apt/archives/", 8000000);
    const QList<CleanupCategory> all = CleanupScanner(options()).scan();
    EXPECT_EQ(namesIn(all, "caches"), (QStringList{"big", "org.example.Viewer", "small"}));
    EXPECT_EQ(namesIn(all, "dev"), (QStringList{"npm cache", "Rust crate cache", "Downloaded packages"}));
    EXPECT_FALSE(categoryOf(all, "dev")->items.last().selected); // the packages are never ticked for you
    EXPECT_EQ(all[0].id, "caches");
    EXPECT_EQ(all[1].id, "dev");
}

TEST_F(CleanupScannerTest, InstallersAndOldDownloads) {
    make("Downloads/");
    // An empty file with an upper-case ending still counts as an installer, so that category has
    // no minimum size and ignores letter case.
    make("Downloads/FOO.ZIP", 0);
    age(make("Downloads/old.dmg", 20000000), kOld);
    // An age of zero and ten bytes are enough for an installer; neither the age nor the size limit
    // of old downloads applies to it.
    age(make("Downloads/tool.AppImage", 10), 0);
    age(make("Downloads/old-folder/", 8000000), kOld);
    age(make("Downloads/.hidden-old", 9000000), kOld);
    // Large enough for the old downloads at 9 MB but not aged, so it must stay out of them.
    make("Downloads/fresh", 9000000);
    const QList<CleanupCategory> all = CleanupScanner(options()).scan();
    EXPECT_EQ(namesIn(all, "installers"), (QStringList{"old.dmg", "tool.AppImage", "FOO.ZIP"}));
    EXPECT_EQ(categoryOf(all, "installers")->items.last().size, 0);
    // old.dmg is both old and 20 MB, yet it is missing here because the installers already list
    // it. Hidden files and whole folders do count, largest first.
    EXPECT_EQ(namesIn(all, "olddownloads"), (QStringList{".hidden-old", "old-folder"}));
}

TEST_F(CleanupScannerTest, DownloadsThatIsHomeOrOutsideGivesNoRows) {
    // Both entries are old and 90 MB, so they would turn up as downloads if the home itself were
    // read as the Downloads folder.
    age(make(".config/", 90000000), kOld);
    age(make("bigfile.iso", 90000000), kOld);
    // The home is given with and without a trailing slash, since a plain text comparison would
    // miss the second form.
    for (const QString& downloads : {home(), home() + "/", QDir::tempPath()}) {
        CleanupScanner::Options o = options();
        o.downloads = downloads;
        const QList<CleanupCategory> all = CleanupScanner(o).scan();
        EXPECT_FALSE(categoryOf(all, "installers")) << downloads.toStdString();
        EXPECT_FALSE(categoryOf(all, "olddownloads")) << downloads.toStdString();
    }
}

TEST_F(CleanupScannerTest, LogsAmongAppsStateAndTheJournal) {
    make(".local/state/editor.log", 200000);
    make(".local/state/app/logs/", 300000);
    make(".local/state/app/history", 900000);  // state, not a log
    make(".local/state/wireplumber/", 900000); // volume settings
    make(".local/state/deep/a/b.log", 900000); // two levels down
    make("sys/crash/_usr_bin_x.0.crash", 400000);
    make("sys/journal/abc/user-" + QString::number(::getuid()) + ".journal", 800000);
    // The added 7 makes a longer user number that begins with this user's own. A match by prefix
    // would take both files and report 1,600,000 bytes instead of 800,000.
    make("sys/journal/abc/user-" + QString::number(::getuid()) + "7.journal", 800000); // another user
    const QList<CleanupCategory> all = CleanupScanner(options()).scan();
    const CleanupCategory* logs = categoryOf(all, "logs");
    ASSERT_TRUE(logs);
    // Four rows remain of the eight entries made: the crash report, the logs folder, the log file
    // and the journal. The first three go by size, 400,000, 300,000 and 200,000, while the journal
    // comes last although it is larger.
    ASSERT_EQ(logs->items.size(), 4);
    EXPECT_EQ(logs->items[0].name, "_usr_bin_x.0.crash");
    EXPECT_EQ(logs->items[1].name, "app/logs");
    EXPECT_EQ(logs->items[2].name, "editor.log");
    const CleanupItem& journal = logs->items[3];
    EXPECT_EQ(journal.size, 800000);
    EXPECT_FALSE(journal.removable);
    EXPECT_FALSE(journal.selected);
}

TEST_F(CleanupScannerTest, TrashCategoryAndEmptyHome) {
    // An empty home yields no categories at all, not categories without rows.
    EXPECT_TRUE(CleanupScanner(options()).scan().isEmpty());
    make(".local/share/Trash/", 3000);
    const QList<CleanupCategory> all = CleanupScanner(options()).scan();
    ASSERT_EQ(all.size(), 1);
    // The Trash is one row for the whole folder, and 3,000 bytes are enough to list it. The whole
    // item is compared, so a new field in CleanupItem has to be added here too.
    EXPECT_EQ(all[0].items, (QList<CleanupItem>{{home(".local/share/Trash"), "Everything in the Trash", 3000,
                                                 false, true, home(".local/share/Trash")}}));
}

TEST_F(CleanupScannerTest, ALinkedItemMeasuresNothing) {
    const QString outside = fill("outside/data", 200000);
    QDir().mkpath(home(".cache"));
    // The link points at a folder with 200,000 bytes in it. Following it would credit the cache
    // with space that removing the link does not give back.
    ASSERT_TRUE(QFile::link(home("outside"), home(".cache/linked")));
    EXPECT_EQ(CleanupScanner::allocatedSize(home(".cache/linked")), 0);
    EXPECT_GT(CleanupScanner::allocatedSize(outside), 0);
}

TEST_F(CleanupScannerTest, PrettyNameFromDesktopEntries) {
    QDir().mkpath(home(".local/share/applications"));
    QFile f(home(".local/share/applications/org.example.Viewer.desktop"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The action group comes first and has a Name of its own, so a reader that takes the first
    // Name in the file would answer "Wrong". The translated Name[de] must not replace the plain
    // one either.
    f.write("[Desktop Action x]\nName=Wrong\n[Desktop "
            "Entry]\nType=Application\nName=Viewer\nName[de]=Betrachter\n");
    // Closing writes out the buffered text, so the entry is complete on disk before a name is
    // looked up.
    f.close();
    const CleanupScanner s(options());
    EXPECT_EQ(s.prettyName("org.example.Viewer"), QString::fromUtf8("Viewer — org.example.Viewer"));
    // Without a desktop entry the identifier comes back unchanged, as does a plain folder name.
    EXPECT_EQ(s.prettyName("org.example.Missing"), "org.example.Missing");
    EXPECT_EQ(s.prettyName("thumbnails"), "thumbnails");
}
} // namespace
