/*
 * Checks how AppsRows filters, searches and sorts app records and words the texts shown for them.
 * The records are made by hand and the time is passed in, so neither a scanner nor the clock
 * affects the results.
 */
#include "Core/Cleanup/AppsRows.h"
#include "AppsFixture.h"

#include <gtest/gtest.h>

namespace {
// A size of -1 means not measured yet, and an empty lastUsed means no known use. The bundleID
// shares "org.example." across all records so that a search matching ids would be noticed.
InstalledApp app(const QString& name, qint64 size, std::optional<qint64> lastUsed = {},
                 const QString& version = {}) {
    InstalledApp a;
    a.path = "/apps/" + name;
    a.name = name;
    a.bundleID = "org.example." + name.toLower() + "x";
    a.size = size;
    a.lastUsed = lastUsed;
    a.version = version;
    return a;
}
constexpr qint64 kNow = 2000000000;
} // namespace

TEST(AppsRowsTest, FiltersSearchAndSort) {
    // The values sit on the limits: beta has exactly 1000000000 bytes and Gamma one more, and
    // Gamma was last used 7776001 seconds ago, one second past 90 * 86400 = 7776000.
    const QList<InstalledApp> apps = {
        app("Alpha", -1, kNow - 100, "1.10"), app("beta", 1000000000, {}, "1.9"),
        app("Gamma", 1000000001, kNow - 7776001, "2.0"), app("Delta", -1, {}, "")};
    using F = AppsRows::Filter;
    using K = AppsRows::SortKey;
    // The default sort with nothing measured keeps the scanner's order; unmeasured apps stay last.
    EXPECT_EQ(names(AppsRows::rows(apps, F::all, {}, K::size, true, kNow)),
              (QStringList{"Gamma", "beta", "Alpha", "Delta"}));
    EXPECT_EQ(names(AppsRows::rows(apps, F::big, {}, K::size, true, kNow)),
              QStringList{"Gamma"}); // 1e9 is not over
    EXPECT_EQ(names(AppsRows::rows(apps, F::unused, {}, K::name, false, kNow)),
              (QStringList{"Delta", "Gamma", "beta"})); // never opened counts as unused; plain text order
    EXPECT_EQ(names(AppsRows::rows(apps, F::all, "ALP", K::name, false, kNow)), QStringList{"Alpha"});
    EXPECT_TRUE(AppsRows::rows(apps, F::all, "org.example", K::name, false, kNow).isEmpty()); // names only
    // Versions sort as text here: "1.9" ranks above "1.10" because '9' is greater than '1', and
    // the empty version comes last when descending.
    EXPECT_EQ(names(AppsRows::rows(apps, F::all, {}, K::version, true, kNow)),
              (QStringList{"Gamma", "beta", "Alpha", "Delta"}));
    EXPECT_EQ(AppsRows::offeredFilters(false).size(), 3);
    EXPECT_EQ(AppsRows::filterTitle(F::unused), "Unused 90+ days");
}

TEST(AppsRowsTest, Texts) {
    QList<InstalledApp> apps = {app("A", -1), app("B", -1)};
    // The two sizes of -1 must add up to 0 and not to a negative total.
    EXPECT_EQ(AppsRows::subtitle(apps), "2 apps · 0 B total");
    apps[0].size = 1500000;
    EXPECT_EQ(AppsRows::subtitle(apps), "2 apps · 1.5 MB total");
    EXPECT_EQ(AppsRows::sizeCell(apps[1]), "…");
    EXPECT_EQ(AppsRows::sizeCell(apps[0]), "1.5 MB");
    // The copy keeps its size of 1500000, so the next check shows that the system text wins over a
    // known size.
    InstalledApp base = apps[0];
    base.owner = InstalledApp::Owner::dpkg;
    base.essential = true;
    EXPECT_EQ(AppsRows::sizeCell(base), "Part of the system");
    EXPECT_EQ(AppsRows::lastOpened(apps[1]), "Never / unknown");
    // The size comes from the argument, not from the unmeasured record, and uses units of 1000:
    // 2000 bytes read as 2.0 KB.
    EXPECT_EQ(AppsRows::uninstallLabel(apps[1], 2000), "Uninstall (2.0 KB)…");
    EXPECT_EQ(AppsRows::confirmTitle(apps[0]), "Uninstall A?");
    // With one leftover the item is singular but the ending says "them", since the app goes to the
    // Trash too.
    const struct {
        int n;
        const char* text;
    } cases[] = {
        {0,
         "The app will be moved to the Trash. You can put it back from the Trash if you change your mind."},
        {1, "The app and 1 leftover item will be moved to the Trash. You can put them back from the Trash if "
            "you "
            "change your mind."},
        {3, "The app and 3 leftover items will be moved to the Trash. You can put them back from the Trash "
            "if you "
            "change your mind."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AppsRows::confirmDetail({}, c.n), c.text) << c.n;
    // When a package text is given, only the leftovers go to the Trash, so a single one is "it".
    EXPECT_EQ(
        AppsRows::confirmDetail("The package x will be removed.", 1),
        "The package x will be removed. The 1 leftover item will be moved to the Trash. You can put it back "
        "from the Trash if you change your mind.");
    EXPECT_EQ(AppsRows::failure(apps[0]), "Couldn't move A to the Trash. It may be protected by the system.");
    EXPECT_EQ(AppsRows::failure(base), "Couldn't remove A.");
    EXPECT_EQ(AppsRows::shortPath("/home/u/.cache/x", "/home/u"), "~/.cache/x");
}
