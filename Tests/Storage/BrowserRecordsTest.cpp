// The browser's records and pure rules: filters, titles, kind texts, paths, dates, the search
// grammar, and the engine's read side over entries handed in.
#include "Core/Base/FileName.h"
#include "Core/Base/Settings.h"
#include "Core/Storage/ScanStats.h"
#include "Core/Storage/StorageBrowser.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QTimeZone>

namespace {
// Passed in as the current time wherever a rule takes one, so edges of a day or a second are exact
// and do not depend on when the test runs.
constexpr qint64 kNow = 1800000000; // 2027-01-15

// The order is extension, size, modified, accessed, created. Every file is named "f", so a filter
// result can only come from these values; a test that cares about one date must still fill the
// ones before it.
FileFacts facts(const QString& ext, qint64 size = 1000, qint64 modified = kNow, qint64 accessed = kNow,
                qint64 created = kNow) {
    return FileFacts{"f", ext, size, modified, accessed, created};
}

// One time fills all three date fields, and the path is always "/data/" plus the name, which is
// the key the click and selection tests use.
BrowserEntry entry(const QString& name, qint64 size, bool folder = false, qint64 modified = kNow) {
    BrowserEntry e;
    e.name = name;
    e.path = "/data/" + name;
    e.isDirectory = folder;
    e.size = size;
    e.modified = e.accessed = e.created = modified;
    // Called last, once the fields above hold their values, so that nothing is worked out from an
    // empty entry.
    e.derive();
    return e;
}

QStringList names(const QList<BrowserEntry>& list) {
    QStringList out;
    for (const BrowserEntry& e : list)
        out << e.name;
    return out;
}
} // namespace

TEST(BrowserRecords, FilterMatchesAndTitles) {
    // The text in what is printed on failure, since the loop gives each row the same source line.
    struct Case {
        const char* what;
        StorageFilterSpec spec;
        FileFacts facts;
        bool matches;
    };
    const qint64 day = 86400;
    // Rows sit in pairs on both sides of a limit. Size bucket 0 ends just below 100,000 bytes. A
    // forgotten file needs 10,000,000 bytes and more than 365 days: 9,999,999 bytes fails even
    // with dates of 0, and exactly 365 days fails where one more second passes. The yesterday row
    // shows that ofAccessed reads the opened date and not the changed one.
    const std::vector<Case> cases{
        {"JPG matches .jpg", StorageFilterSpec::ofExt("JPG"), facts("jpg"), true},
        {"JPG not .jpeg", StorageFilterSpec::ofExt("JPG"), facts("jpeg"), false},
        {"(none) matches no extension", StorageFilterSpec::ofExt("(none)"), facts(""), true},
        {"(none) not .txt", StorageFilterSpec::ofExt("(none)"), facts("txt"), false},
        {"empty matches no extension", StorageFilterSpec::ofExt(""), facts(""), true},
        {"99,999 B in size 0", StorageFilterSpec::ofSize(0), facts("a", 99999), true},
        {"100,000 B not in size 0", StorageFilterSpec::ofSize(0), facts("a", 100000), false},
        {"100,000 B in size 1", StorageFilterSpec::ofSize(1), facts("a", 100000), true},
        {"size bucket 9 matches nothing", StorageFilterSpec::ofSize(9), facts("a", qint64(1) << 60), false},
        {"size bucket -1 matches nothing", StorageFilterSpec::ofSize(-1), facts("a", 0), false},
        {"category of pdf", StorageFilterSpec::ofCategory(FileCategory::document), facts("pdf"), true},
        {"no extension is other", StorageFilterSpec::ofCategory(FileCategory::other), facts(""), true},
        {"opened yesterday, changed 10 years ago", StorageFilterSpec::ofAccessed(0),
         facts("a", 1, kNow - 3650 * day, kNow - day), true},
        {"age 10 years", StorageFilterSpec::ofAge(6), facts("a", 1, kNow - 3650 * day), true},
        {"forgotten 9,999,999 B", StorageFilterSpec::ofForgotten(), facts("a", 9999999, 0, 0), false},
        {"forgotten exactly 365 days", StorageFilterSpec::ofForgotten(),
         facts("a", 10000000, kNow - 365 * day, kNow - 365 * day), false},
        {"forgotten 365 days and a second", StorageFilterSpec::ofForgotten(),
         facts("a", 10000000, kNow - 365 * day - 1, kNow - 365 * day - 1), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.spec.matches(c.facts, kNow), c.matches) << c.what;

    // The title keeps the letter case it was given, although matching ignores case.
    EXPECT_EQ(StorageFilterSpec::ofExt("JPG").title(), "All .JPG files");
    EXPECT_EQ(StorageFilterSpec::ofExt("(none)").title(), "Files with no extension");
    EXPECT_EQ(StorageFilterSpec::ofExt("").title(), "Files with no extension");
    EXPECT_EQ(StorageFilterSpec::ofCategory(FileCategory::image).title(), "All Photos & Images");
    // A bucket index out of range is still given a title, that of the nearest end of the scale,
    // while matches() accepts no file for it. So 9 reads as the top bucket and -1 as the bottom
    // one.
    EXPECT_EQ(StorageFilterSpec::ofSize(9).title(), "Size: > 10 GB");
    EXPECT_EQ(StorageFilterSpec::ofSize(-1).title(), "Size: < 100 KB");
    EXPECT_EQ(StorageFilterSpec::ofAge(1).title(), "Changed: Last 30 days");
    EXPECT_EQ(StorageFilterSpec::ofAccessed(3).title(), "Last opened: Last year");
    EXPECT_EQ(StorageFilterSpec::ofForgotten().title(), "Not opened in over a year");
}

TEST(BrowserRecords, MonthAcrossDaylightSaving) {
    // March 2026 in Berlin starts at UTC+1 and ends at UTC+2: the bounds are local midnights.
    const QByteArray tz = qgetenv("TZ");
    // ofMonth takes no time zone and works in the local one, so the process itself is moved to
    // Berlin. The old value is kept above, and tzset makes the C library read the new one.
    qputenv("TZ", "Europe/Berlin");
    tzset();
    const QTimeZone berlin("Europe/Berlin");
    // A moment in the middle of the month, so the month bounds have to be worked out and cannot
    // just be the input.
    const qint64 mid = QDateTime(QDate(2026, 3, 15), QTime(12, 0), berlin).toSecsSinceEpoch();
    const StorageFilterSpec march = StorageFilterSpec::ofMonth(mid);
    const qint64 first = QDateTime(QDate(2026, 3, 1), QTime(0, 0), berlin).toSecsSinceEpoch();
    const qint64 april = QDateTime(QDate(2026, 4, 1), QTime(0, 0), berlin).toSecsSinceEpoch();
    EXPECT_EQ(march.monthStart, first);
    EXPECT_EQ(march.monthEnd, april);
    // The clocks skip one hour in March: 31 days are 2,678,400 seconds, less 3,600 gives
    // 2,674,800. Adding whole days of 86,400 seconds would overshoot local midnight.
    EXPECT_EQ(april - first, 31 * 86400 - 3600);
    // The start belongs to the month and the end does not, so neighbouring months never share a
    // second. Modified and accessed are 0 here, which leaves the created date to decide.
    EXPECT_TRUE(march.matches(facts("a", 1, 0, 0, first), kNow));
    EXPECT_TRUE(march.matches(facts("a", 1, 0, 0, april - 1), kNow));
    EXPECT_FALSE(march.matches(facts("a", 1, 0, 0, april), kNow));
    EXPECT_FALSE(march.matches(facts("a", 1, 0, 0, first - 1), kNow));
    // Any moment of the month gives an equal spec, its very first second included.
    EXPECT_EQ(march, StorageFilterSpec::ofMonth(first));
    // A null value means TZ was not set at all, which differs from set but empty. The checks above
    // are EXPECT and not ASSERT, because an early return would leave later tests running in Berlin
    // time.
    if (tz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", tz);
    tzset();
}

TEST(BrowserRecords, KindTexts) {
    EXPECT_EQ(BrowserEntry::kindText("Notes", false), "File");
    EXPECT_EQ(BrowserEntry::kindText("Pictures", true), "Folder");
    // A given description wins. With none, an empty one or the bare word "data", the text falls
    // back to the extension in capitals plus "file".
    EXPECT_EQ(BrowserEntry::kindTextFrom("pdf", QString("PDF document")), "PDF document");
    EXPECT_EQ(BrowserEntry::kindTextFrom("qqq", std::nullopt), "QQQ file");
    EXPECT_EQ(BrowserEntry::kindTextFrom("bin", QString("data")), "BIN file");
    EXPECT_EQ(BrowserEntry::kindTextFrom("x", QString("")), "X file");
    EXPECT_EQ(BrowserEntry::kindText("a.qqqzzz", false), "QQQZZZ file");
    // Only the part after the last dot counts, in lower case. A name without a dot and a name
    // ending in one both give an empty extension.
    EXPECT_EQ(BrowserEntry::extensionOf("Archive.TAR.GZ"), "gz");
    EXPECT_EQ(BrowserEntry::extensionOf("README"), "");
    EXPECT_EQ(BrowserEntry::extensionOf("trailing."), "");
}

TEST(BrowserRecords, LocationsAndPaths) {
    const QString home = QDir::homePath();
    EXPECT_EQ(StorageBrowser::abbrev(home), "~");
    EXPECT_EQ(StorageBrowser::abbrev(home + "/Documents"), "~/Documents");
    // The home path must end at a slash or at the end of the text. A sibling folder that merely
    // starts with the same letters is left whole.
    EXPECT_EQ(StorageBrowser::abbrev(home + "x/Documents"), home + "x/Documents");
    EXPECT_EQ(StorageBrowser::abbrev("/usr/share"), "/usr/share");

    BrowserLocation r;
    r.kind = BrowserLocation::results;
    r.title = "Largest files";
    r.paths = {"/a"};
    EXPECT_EQ(r.heading(), "Largest files");
    EXPECT_EQ(r.subtitle(), "1 files");
    // A search location takes its heading from the filter's title and its subtitle from the
    // shortened folder path.
    const BrowserLocation s =
        BrowserLocation::ofSearch(QUrl::fromLocalFile(home + "/Movies"), StorageFilterSpec::ofExt("mov"));
    EXPECT_EQ(s.heading(), "All .mov files");
    EXPECT_EQ(s.subtitle(), "across ~/Movies");
    // The root has no last path part to show, so its heading is the path itself.
    EXPECT_EQ(BrowserLocation::ofFolder("/").heading(), "/");
    EXPECT_EQ(BrowserLocation::ofFolder("/usr/share").heading(), "share");
    // The second argument takes part in equality, so the same folder with and without it counts as
    // two locations.
    EXPECT_NE(BrowserLocation::ofFolder("/usr"), BrowserLocation::ofFolder("/usr", "/usr/bin"));
}

TEST(BrowserRecords, ShortDates) {
    struct Case {
        qint64 ago;
        const char* text;
    };
    // Units are cut down, not rounded: 3599 seconds is 59 whole minutes. A time in the future, the
    // -3600 row, reads as just now.
    const std::vector<Case> cases{{59, "just now"},    {60, "1 min ago"},   {3599, "59 min ago"},
                                  {3600, "1 h ago"},   {86399, "23 h ago"}, {86400, "1 d ago"},
                                  {604799, "6 d ago"}, {-3600, "just now"}};
    for (const Case& c : cases)
        EXPECT_EQ(BDate::shortText(kNow - c.ago, kNow), c.text) << c.ago;
    // From exactly seven days on, the calendar day takes over. Comparing with day() keeps this
    // check free of the machine's locale.
    EXPECT_EQ(BDate::shortText(kNow - 604800, kNow), BDate::day(kNow - 604800));
    EXPECT_EQ(BDate::shortText(BrowserTime::kDistantPast, kNow), "—");
    // The month name and the order of the parts follow the default locale, so it is fixed for the
    // literal below and then set back to the system's.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(BDate::day(QDateTime(QDate(2023, 3, 4), QTime(12, 0)).toSecsSinceEpoch()), "4 Mar 2023");
    QLocale::setDefault(QLocale::system());
}

TEST(BrowserRecords, SearchGrammar) {
    struct Case {
        const char* text;
        std::optional<StorageFilterSpec> spec;
    };
    // The text is split at the first equals sign, so "ext=a=b" asks for the extension "a=b".
    // Numbers are not checked against the buckets, so "size=-1" parses, while words in their place
    // do not. "ext=" is refused, although ofExt itself takes an empty text. Case is ignored in
    // "Cat=VIDEOS" but not in the bare word "forgotten".
    const std::vector<Case> cases{
        {"ext=MOV", StorageFilterSpec::ofExt("mov")},
        {"cat=videos", StorageFilterSpec::ofCategory(FileCategory::video)},
        {"Cat=VIDEOS", StorageFilterSpec::ofCategory(FileCategory::video)},
        {"cat=nothing", std::nullopt},
        {"age=3", StorageFilterSpec::ofAge(3)},
        {"access=0", StorageFilterSpec::ofAccessed(0)},
        {"size=-1", StorageFilterSpec::ofSize(-1)},
        {"size=big", std::nullopt},
        {"month=2024-02", StorageFilterSpec::ofMonth(QDate(2024, 2, 1).startOfDay().toSecsSinceEpoch())},
        {"month=February", std::nullopt},
        {"forgotten", StorageFilterSpec::ofForgotten()},
        {"Forgotten", std::nullopt},
        {"ext=", std::nullopt},
        {"ext=a=b", StorageFilterSpec::ofExt("a=b")},
        {"colour=red", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StorageBrowser::parseSpec(c.text), c.spec) << c.text;
}

// The framework builds a new fixture for each test, so sorting, filters and selection start fresh
// every time.
class BrowserReadSide : public ::testing::Test {
protected:
    StorageBrowser browser{StorageBrowser::Options{}};
    // Takes its own copy of the list, so a test can go on adding to its list and load it again.
    void load(QList<BrowserEntry> list) { browser.setEntries(std::move(list)); }
};

TEST_F(BrowserReadSide, SortOrders) {
    load({entry("File 10", 500), entry("banana", 200), entry("File 2", 500), entry("apple", 900),
          entry("Docs", 0, true), entry("Art", 0, true)});
    browser.setSort(BrowserSort::name, true);
    // Folders come first, case is ignored and digits compare as numbers, which puts "File 2"
    // before "File 10".
    EXPECT_EQ(names(browser.visible()), (QStringList{"Art", "Docs", "apple", "banana", "File 2", "File 10"}));
    browser.setSort(BrowserSort::size, false);
    // Folders stay in front in descending order too, although their size is 0 here.
    EXPECT_EQ(names(browser.visible()), (QStringList{"Docs", "Art", "apple", "File 10", "File 2", "banana"}));

    // Toggling: the same key flips, another takes its default direction.
    browser.setSort(BrowserSort::name, true);
    // Size starts out descending and accessed ascending; a second call with the current key only
    // turns the direction round.
    browser.sortBy(BrowserSort::size);
    EXPECT_EQ(browser.sortKey(), BrowserSort::size);
    EXPECT_FALSE(browser.ascending());
    browser.sortBy(BrowserSort::size);
    EXPECT_TRUE(browser.ascending());
    browser.sortBy(BrowserSort::accessed);
    EXPECT_EQ(browser.sortKey(), BrowserSort::accessed);
    EXPECT_TRUE(browser.ascending());
}

TEST_F(BrowserReadSide, QueryChipsAndCounts) {
    // The age filter is given no current time, so the entries that matter are dated from the real
    // clock.
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    load({entry("Report.pdf", 5000, false, now - 3600), entry("photo.jpg", 200000, false, now - 86400 * 40),
          entry("notes", 10), entry("pdfs", 0, true, now - 86400), entry("Archive.TAR.GZ", 300)});
    // The query is trimmed and ignores case, and it matches folder names as well as files.
    browser.setQuery("  PDF ");
    EXPECT_EQ(names(browser.searchScoped()), (QStringList{"Report.pdf", "pdfs"}));
    // A query of blanks hides nothing, yet still counts as a filter until it is emptied.
    browser.setQuery("   ");
    EXPECT_EQ(browser.visibleCount(), 5);
    EXPECT_TRUE(browser.hasFilters());
    browser.setQuery({});

    // Unlike the age and size chips below, a type chip does hide folders.
    browser.setTypeFilter({FileCategory::document});
    EXPECT_EQ(names(browser.visible()).contains("pdfs"), false);
    browser.setTypeFilter({});
    browser.setAgeFilter({0});
    EXPECT_TRUE(names(browser.visible()).contains("pdfs")); // folders stay under age chips
    // Three of the four files: photo.jpg is 40 days old and falls outside bucket 0.
    EXPECT_EQ(browser.ageCounts().value(0), 3);             // but are never counted
    browser.setAgeFilter({});
    browser.setSizeFilter({0});
    EXPECT_TRUE(names(browser.visible()).contains("pdfs"));
    browser.setSizeFilter({});

    const auto exts = browser.extCounts();
    EXPECT_EQ(exts.value("gz"), 1);
    // This is "notes" alone. The folder "pdfs" has no extension either, and would make it 2 if
    // folders were counted.
    EXPECT_EQ(exts.value(""), 1);
    EXPECT_EQ(browser.typeCounts().value(FileCategory::other), 1);

    browser.setExtFilter({"pdf"});
    EXPECT_EQ(browser.extCounts(), exts); // chips never change the counts
    // The query, unlike the chips, does narrow the counts: only jpg is left.
    browser.setQuery("photo");
    EXPECT_EQ(browser.extCounts().size(), 1);
    // Clears the query along with the chips, since both are set at this point.
    browser.clearFilters();
    EXPECT_FALSE(browser.hasFilters());
}

TEST_F(BrowserReadSide, OfferedExtensions) {
    QList<BrowserEntry> list;
    for (int i = 0; i < 9; ++i)
        list << entry(QString("d%1.pdf").arg(i), 1);
    for (int i = 0; i < 5; ++i)
        list << entry(QString("p%1.png").arg(i), 1) << entry(QString("j%1.jpg").arg(i), 1);
    load(list);
    // Ordered by number of files, then by name: 9 pdf come first, and jpg goes before png at 5
    // each although png was loaded first.
    EXPECT_EQ(browser.topExtensions(8), (QStringList{"pdf", "jpg", "png"}));
    // A chosen extension is offered even when no file has it, as long as there is room.
    browser.setExtFilter({"zip"});
    EXPECT_EQ(browser.topExtensions(8), (QStringList{"pdf", "jpg", "png", "zip"}));
    // Five more extensions make eight in all, which fills the limit and leaves no place for zip.
    for (const char* e : {"a", "b", "c", "d", "e"})
        list << entry(QString("x.") + e, 1);
    load(list);
    EXPECT_EQ(browser.topExtensions(8).contains("zip"), false);
}

TEST_F(BrowserReadSide, ClickRules) {
    QList<BrowserEntry> list;
    // Two-digit names make name order the same as number order, so a range can be counted from its
    // indexes.
    for (int i = 0; i < 12; ++i)
        list << entry(QString("f%1").arg(i, 2, 10, QChar('0')), 1);
    load(list);
    browser.setSort(BrowserSort::name, true);
    auto path = [](int i) { return QString("/data/f%1").arg(i, 2, 10, QChar('0')); };

    // The flags are shift and then toggle. The anchor is held by the caller: each click returns
    // the one to pass to the next.
    QString anchor = browser.handleClick(path(5), false, false, {});
    EXPECT_EQ(anchor, path(5));
    // Shift selects from the anchor, 5, to the click and leaves the anchor alone. The first range
    // is 5 to 10 and the second adds 3 to 5, giving eight files.
    anchor = browser.handleClick(path(10), true, false, anchor);
    anchor = browser.handleClick(path(3), true, false, anchor);
    EXPECT_EQ(browser.selectionCount(), 8); // 3 to 10: a range extends, never shrinks
    EXPECT_EQ(anchor, path(5));

    // A toggle click moves the anchor to its row even when it deselects that row.
    anchor = browser.handleClick(path(4), false, true, anchor);
    EXPECT_FALSE(browser.isSelected(path(4)));
    EXPECT_EQ(anchor, path(4));

    browser.setQuery("f1"); // hides the anchor: shift acts as a plain click
    anchor = browser.handleClick(path(11), true, false, anchor);
    // The click also replaces the old selection, so the earlier range is gone.
    EXPECT_EQ(browser.selectionList(), QStringList{path(11)});
    browser.setQuery({});

    browser.selectAll();
    EXPECT_TRUE(browser.allVisibleSelected());
    // With everything visible already selected, the same call clears the selection.
    browser.selectAll();
    EXPECT_EQ(browser.selectionCount(), 0);
    EXPECT_EQ(browser.selectionSummary(), "0 selected · 0 B");
}

TEST_F(BrowserReadSide, Summary) {
    EXPECT_EQ(browser.summary(), "0 items");
    load({entry("one", 2500000)});
    // The expected texts count in thousands, so 2,500,000 bytes must read as 2.5 MB whatever the
    // unit setting was before.
    Settings::shared().set("units.storage", "decimal");
    EXPECT_EQ(browser.summary(), "1 item · 2.5 MB");
    load({entry("a", 0, true), entry("b", 0, true), entry("c", 3000)});
    EXPECT_EQ(browser.summary(), "3 items · 3.0 KB");
    // A ticked folder's size is not known here, so the selection names no sum.
    browser.setSelectionList({"/data/c"});
    EXPECT_EQ(browser.selectionSummary(), "1 selected · 3.0 KB");
    browser.setSelectionList({"/data/a", "/data/b"});
    EXPECT_EQ(browser.selectionSummary(), "2 selected");
    // One folder among the ticked items is enough to drop the sum, even though the file's size is
    // known.
    browser.setSelectionList({"/data/a", "/data/c"});
    EXPECT_EQ(browser.selectionSummary(), "2 selected");
    load({entry("a", 0, true), entry("b", 0, true)});
    // With folders alone the size part is left out, not shown as zero.
    EXPECT_EQ(browser.summary(), "2 items");
}

// Extension chips are names: two that differ never read alike, in the label or its tip.
TEST_F(BrowserReadSide, ExtensionChipsReadAsTheHelperShowsThem) {
    // Each label holds something that is easy to misread. A trailing space, a line break, a
    // separate combining accent and a byte that is not valid UTF-8 are spelled out as escapes,
    // while the single-character accented letter stays as it is. Without that, the two "café"
    // spellings would look the same.
    const struct {
        QString name, label;
    } cases[] = {
        {"a.txt", ".txt"},
        {"b.txt ", ".txt\\x20"},
        {"c.t\nxt", ".t\\nxt"},
        {QString::fromUtf8("d.caf\xc3\xa9"), QString::fromUtf8(".caf\xc3\xa9")},
        {QString::fromUtf8("e.cafe\xcc\x81"), ".cafe\\u0301"},
        {FileName::fromBytes(QByteArray("f.\xff")), ".\\xFF"},
    };
    QList<BrowserEntry> entries;
    for (const auto& c : cases)
        entries << entry(c.name, 10);
    load(entries);
    QMap<QString, QString> labels, tips;
    for (const QVariant& v : browser.chips()) {
        const QVariantMap chip = v.toMap();
        // chips() returns the chips of all groups in one list, so the others are passed over.
        if (chip["group"] != "ext") continue;
        labels[chip["key"].toString()] = chip["label"].toString();
        tips[chip["key"].toString()] = chip["help"].toString();
    }
    // The maps are keyed by extension, so this also proves that no two cases share a key. ASSERT
    // stops here, since the lookups below would mean little with chips missing.
    ASSERT_EQ(labels.size(), int(std::size(cases)));
    QSet<QString> distinct;
    for (const auto& c : cases) {
        // The chip's key is the raw extension; escaping touches only the label and the tip.
        const QString key = BrowserEntry::extensionOf(c.name);
        EXPECT_EQ(labels.value(key), c.label) << c.name.toStdString();
        EXPECT_EQ(tips.value(key), "Only " + c.label + " files");
        distinct.insert(labels.value(key));
    }
    // A set drops repeats, so a full count means no two labels are equal.
    EXPECT_EQ(distinct.size(), int(std::size(cases)));
}
