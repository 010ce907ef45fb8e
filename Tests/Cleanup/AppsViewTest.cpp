// The apps screen over a fixture machine: the list, sizes filling in, the selected app's
// leftovers with their first ticks, and the uninstall's confirmation, cancel, success and failure.
#include "AppsFixture.h"
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"
#include "Views/Cleanup/AppsPageModel.h"
#include "Views/Style/ModuleFiles.h"
#include "Views/Style/Theme.h"

#include <QTest>

class AppsScreenTest : public AppsFixture {
protected:
    // Keeps the alerts in the order they were raised, so a test can read the confirmation first
    // and a failure after it.
    QList<StorageActions::Alert> alerts;
    // An index into the alert's buttons, which are "Uninstall" and then "Cancel": 0 goes ahead, 1
    // backs out.
    int answerWith = 1; // Cancel

    // The answer is read when the question comes up, so a test can change answerWith after the
    // screen has been built. The callback holds a pointer to the fixture and must not outlive it.
    AppsPageModel::Alert alert() {
        return StorageActions::answering([this](const StorageActions::Alert& a) {
            alerts << a;
            return answerWith;
        });
    }
    // Tool gets three leftovers, two named by its id and one only by its name. Other gets none, so
    // a test that needs one writes it itself.
    void SetUp() override {
        entry(home(".local/share/applications/org.user.Tool.desktop"), "Tool");
        entry(home(".local/share/applications/org.user.Other.desktop"), "Other");
        write(home(".cache/org.user.Tool/a"), "12345");
        write(home(".config/org.user.Tool"), "1");
        write(home(".local/share/Tool/b"), "xy");
    }
};

// The program's own link-handler entry is no app to remove; an app without a reverse-DNS
// identifier shows its path alone, not its desktop id in the identifier's place.
TEST_F(AppsScreenTest, LeavesOutItsOwnEntryAndShowsNoMadeUpIdentifier) {
    AppsScanner::Options o = options();
    // entry() returns the path it wrote, which is the form ownEntry is given in.
    o.ownEntry = entry(home(".local/share/applications/rurodida.desktop"), "Rurodida",
                       "Exec=/opt/rurodida/Rurodida %u\nMimeType=x-scheme-handler/rurodida;\n");
    const QString plain = entry(home(".local/share/applications/plain.desktop"), "Plain");
    EXPECT_FALSE(names(AppsScanner(o).list()).contains("Rurodida"));
    EXPECT_TRUE(AppsScanner::Options::system().ownEntry.endsWith("/applications/rurodida.desktop"));
    AppsPageModel screen(AppsScanner(o), alert());
    screen.appear();
    ASSERT_TRUE(Wait::until([&] { return !screen.loading(); }, 20000));
    // Tool and Other from SetUp plus Plain; the program's own entry would make it four.
    EXPECT_EQ(screen.appCount(), 3);
    screen.setSelection(plain);
    EXPECT_EQ(screen.selected().value("detail").toString(), plain);
}

TEST_F(AppsScreenTest, ListsMeasuresAndUninstallsWithTickedLeftovers) {
    AppsScanner::Options o = options();
    o.moveToTrash = AppsScanner::Options::system().moveToTrash; // the fixture home's own Trash
    AppsPageModel screen(AppsScanner(o), alert());
    EXPECT_EQ(screen.subtitle(), "0 apps · 0 B total");
    screen.appear();
    // Loading is set before appear() returns, while the list itself arrives later. Without that,
    // the wait below could end before anything was read.
    EXPECT_TRUE(screen.loading());
    ASSERT_TRUE(Wait::until([&] { return !screen.loading(); }, 20000));
    EXPECT_EQ(screen.appCount(), 2);
    // A size below zero marks an app not measured yet. The list is shown first and the sizes
    // follow, so the end of loading is not enough to wait for.
    ASSERT_TRUE(Wait::until(
        [&] {
            for (const InstalledApp& a : screen.apps())
                if (a.size < 0) return false;
            return true;
        },
        20000));
    auto* rows = static_cast<KeyedListModel*>(screen.rows());
    // The rows are waited for separately, since they show the ellipsis until the measured size has
    // reached them.
    ASSERT_TRUE(Wait::until(
        [&] { return rows->count() == 2 && rows->get(0).value("item").toMap().value("sizeText") != "…"; },
        20000));

    const QString tool = home(".local/share/applications/org.user.Tool.desktop");
    screen.setSelection(tool);
    EXPECT_TRUE(screen.leftovers().isEmpty()); // emptied at once
    // Two places found by the id and one by the name, as written in SetUp.
    ASSERT_TRUE(Wait::until([&] { return screen.leftovers().size() == 3; }, 20000));
    QStringList ticked;
    for (const QVariant& v : screen.leftovers())
        if (v.toMap().value("chosen").toBool()) ticked << v.toMap().value("shortPath").toString();
    // Name-based places start unticked: another app may use the name.
    EXPECT_EQ(ticked, (QStringList{"~/.cache/org.user.Tool", "~/.config/org.user.Tool"}));
    // The id is a reverse-DNS name here, so it stands before the path, unlike for the plain entry
    // in the test above.
    EXPECT_EQ(screen.selected().value("detail").toString(), "org.user.Tool · " + tool);

    screen.uninstall(); // cancelled
    ASSERT_TRUE(Wait::until([&] { return !screen.busy(); }, 20000));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].title, "Uninstall Tool?");
    EXPECT_TRUE(alerts[0].text.startsWith("The app and 2 leftover items will be moved to the Trash."));
    EXPECT_EQ(alerts[0].buttons, (QStringList{"Uninstall", "Cancel"}));
    EXPECT_TRUE(QFileInfo::exists(tool));

    // Of the two places ticked at first only the cache remains, so the next confirmation has to
    // speak of 1 leftover item, in the singular.
    screen.setChosen(home(".config/org.user.Tool"), false);
    screen.setChosen("/etc/passwd", true); // not a leftover of this app: ignored
    answerWith = 0;
    screen.uninstall();
    ASSERT_TRUE(Wait::until([&] { return screen.appCount() == 1; }, 20000));
    EXPECT_TRUE(alerts.last().text.startsWith("The app and 1 leftover item will be moved"));
    EXPECT_FALSE(QFileInfo::exists(tool));
    EXPECT_FALSE(QFileInfo::exists(home(".cache/org.user.Tool")));
    EXPECT_TRUE(QFileInfo::exists(home(".config/org.user.Tool")));
    EXPECT_TRUE(QFileInfo::exists(home(".local/share/Tool")));
    // The selected app is gone, so the selection and its panel have to be empty and not point at a
    // removed entry.
    EXPECT_TRUE(screen.selection().isEmpty());
    EXPECT_TRUE(screen.selected().isEmpty());
    EXPECT_EQ(rows->count(), 1);
}

TEST_F(AppsScreenTest, FailedRemovalKeepsTheAppAndSays) {
    AppsScanner::Options o = options();
    // Refuses each move, so the uninstall fails after the user has agreed to it.
    o.moveToTrash = [](const QString&) { return false; };
    AppsPageModel screen(AppsScanner(o), alert());
    screen.load();
    ASSERT_TRUE(Wait::until([&] { return !screen.loading(); }, 20000));
    screen.setSelection(home(".local/share/applications/org.user.Other.desktop"));
    answerWith = 0;
    screen.uninstall();
    // The first alert is the confirmation and the second the failure. Waiting for busy to end as
    // well lets the model settle before its state is checked.
    ASSERT_TRUE(Wait::until([&] { return alerts.size() == 2 && !screen.busy(); }, 20000));
    EXPECT_EQ(alerts[1].title, "Couldn't move Other to the Trash. It may be protected by the system.");
    EXPECT_EQ(screen.appCount(), 2);
    // The app stays listed and selected after the failure.
    EXPECT_FALSE(screen.selection().isEmpty());
}

TEST_F(AppsScreenTest, LeftoversOfAnAppNoLongerSelectedAreDropped) {
    // Gives Other one leftover, so a list that is no longer empty shows that a search has
    // delivered.
    write(home(".cache/org.user.Other/x"), "1");
    AppsPageModel screen(AppsScanner(options()), alert());
    screen.load();
    ASSERT_TRUE(Wait::until([&] { return !screen.loading(); }, 20000));
    bool sawFirst = false;
    // Looks at the list on each change of the panel, because Tool's leftovers might appear briefly
    // and be replaced before the final check.
    QObject::connect(&screen, &AppsPageModel::panelChanged, [&] {
        for (const QVariant& v : screen.leftovers())
            sawFirst |= v.toMap().value("path").toString().contains("org.user.Tool");
    });
    // Both searches are queued; the first one ends after the second app is selected.
    screen.setSelection(home(".local/share/applications/org.user.Tool.desktop"));
    screen.setSelection(home(".local/share/applications/org.user.Other.desktop"));
    ASSERT_TRUE(Wait::until([&] { return !screen.leftovers().isEmpty(); }, 20000));
    // Keeps the event loop running a little longer, so a late result of the first search would
    // still be caught.
    QTest::qWait(50);
    ASSERT_EQ(screen.leftovers().size(), 1);
    EXPECT_EQ(screen.leftovers()[0].toMap().value("shortPath"), "~/.cache/org.user.Other");
    EXPECT_FALSE(sawFirst);
}

// In the dark appearance the search field is dark too, and what is typed into it reads light on
// it, as the rest of the screen does.
TEST(AppsView, SearchFieldFollowsTheDarkAppearance) {
    Theme::shared().setDark(true);
    QmlHarness h;
    QQuickItem* root = h.loadUrl(ModuleFiles::url("Cleanup/AppsView"), {1000, 600});
    ASSERT_NE(root, nullptr) << h.warnings().join('\n').toStdString();
    h.settle();
    QQuickItem* field = findItem(root, "searchField");
    ASSERT_NE(field, nullptr);
    // The click gives the field the keyboard focus; the keys are sent to the window and not to the
    // field.
    clickItem(h, field);
    for (const char key : QByteArray("vim"))
        QTest::keyClick(h.window(), key);
    h.settle();
    EXPECT_EQ(field->property("text").toString(), "vim");
    const QImage shot = h.grab();
    // Samples six units from the right edge at half height, away from the three letters typed at
    // the left, so the pixel shows the background and not the text.
    const QPoint inside = field->mapToScene(QPointF(field->width() - 6, field->height() / 2)).toPoint();
    EXPECT_LT(shot.pixelColor(inside).lightness(), 90) << "the field is drawn light";
    EXPECT_EQ(field->property("color").value<QColor>(), Theme::shared().label());
    // The theme is one shared object, so it is set back to light for the tests that follow in the
    // same process.
    Theme::shared().setDark(false);
}
