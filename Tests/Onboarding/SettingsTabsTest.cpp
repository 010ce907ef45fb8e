// The Alerts and Privacy settings tabs write the keys the alert engine reads, and the screen
// offers exactly the tabs this build has.
#include "App/AppShell.h"
#include "Core/Navigation/AppNavigation.h"
#include "Core/Navigation/Section.h"
#include "Tests/Support/QmlHarness.h"
#include "Views/Style/ModuleFiles.h"

#include "Core/Base/FileName.h"
#include "Core/Base/SettingDefaults.h"
#include "Core/Base/Settings.h"
#include "Tests/Support/HostileNames.h"

#include <gtest/gtest.h>

#include <QTest>
#include <functional>

namespace {
// The switch's track sits at the row's trailing end.
void click(QmlHarness& h, QQuickItem* item) {
    // A failed ASSERT leaves only this helper, not the calling test, which goes on to its own
    // check of the setting.
    ASSERT_TRUE(item);
    clickItem(h, item, QPointF(item->width() - 8, item->height() / 2));
}

// Wraps the settings screen in a Loader of the same size as the window the tests open, so the
// whole screen lies within reach of clicks.
QByteArray settingsScreen() {
    return "import QtQuick\nLoader { source: \"" +
           ModuleFiles::url("Onboarding/SettingsView").toString().toUtf8() +
           "\"; width: 900; height: 700 }\n";
}
} // namespace

TEST(SettingsTabs, TheAlertsAndPrivacySwitchesWriteTheirSettings) {
    SettingDefaults::registerDefaults();
    Settings& s = Settings::shared();
    // The tab's name as stored, the object name of its switch, and the setting that switch must
    // change.
    struct Case {
        const char* tab;
        const char* item;
        const char* key;
    } cases[] = {
        {"Alerts", "quietSwitch", "alerts.quiet"},
        {"Privacy", "publicIPSwitch", "privacy.publicIP"},
    };
    for (const Case& c : cases) {
        // The screen opens on the stored tab, so this has to be written before it is loaded.
        s.set("settings.tab", c.tab);
        // Comparing with the value found here keeps the test independent of what the default is.
        const bool before = s.boolean(c.key);
        QmlHarness h;
        QQuickItem* root = h.load(settingsScreen(), QSize(900, 700));
        ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
        h.settle();
        click(h, findItem(root, c.item));
        EXPECT_EQ(s.boolean(c.key), !before) << c.tab;
        h.settle(); // two clicks in a row would be one double click
        click(h, findItem(root, c.item));
        // The second click checks the way back and also leaves the shared store as it was.
        EXPECT_EQ(s.boolean(c.key), before) << c.tab;
        EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
    }
}

TEST(SettingsTabs, AnUnknownTabShowsGeneralAndResetAsksFirst) {
    SettingDefaults::registerDefaults();
    Settings& s = Settings::shared();
    s.set("settings.tab", "Updates");
    {
        QmlHarness h;
        QQuickItem* root = h.load(settingsScreen(), QSize(900, 700));
        ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
        h.settle();
        // These two switches belong to General, so finding them shows which tab the unknown name
        // led to.
        EXPECT_TRUE(findItem(root, "hotKeySwitch"));
        EXPECT_TRUE(findItem(root, "loginSwitch"));
    }

    s.set("settings.tab", "Advanced");
    // One value that the reset must change and, on the next line, one that it must keep.
    s.set("appearance.theme", "dark");
    s.set("onboarded", true);
    QmlHarness h;
    QQuickItem* root = h.load(settingsScreen(), QSize(900, 700));
    ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
    h.settle();
    QQuickItem* reset = findItem(root, "resetAll");
    ASSERT_TRUE(reset);
    clickItem(h, reset, QPointF(reset->width() / 2, reset->height() / 2));
    h.settle();
    EXPECT_EQ(s.string("appearance.theme"), "dark"); // only asked so far
    // The screen in use is Settings; the default folds would close its group in the sidebar.
    AppNavigation::shared().setSection(Section::settings);
    const QString group = *SidebarCollapse::groupOf(Section::settings);
    // The check after the reset means something only if the default folds would close this group;
    // should they change, the test stops here.
    ASSERT_TRUE(SidebarList::read(SidebarCollapse::defaultRaw()).contains(group));
    QQuickItem* confirm = findItem(h.window()->contentItem(), "sheetButton0"); // "Reset"
    ASSERT_TRUE(confirm && confirm->isVisible());
    clickItem(h, confirm, QPointF(confirm->width() / 2, confirm->height() / 2));
    h.settle();
    // The reset restores the default folds except for the group in use, which stays open.
    EXPECT_FALSE(SidebarList::read(AppShell::shared().collapsed()).contains(group));
    // The theme is back at its default, while the finished first-run sheet and the tab in view are
    // kept.
    EXPECT_EQ(s.string("appearance.theme"), "system");
    EXPECT_EQ(s.storedObject("onboarded"), QVariant(true));
    EXPECT_EQ(s.string("settings.tab"), "Advanced");
    QQuickItem* line = findItem(root, "settingsResult");
    ASSERT_TRUE(line);
    EXPECT_TRUE(line->property("text").toString().startsWith("Reset "))
        << line->property("text").toString().toStdString();
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

// Every drop-down of the settings tabs is the shared one, not the plain style's, and it chooses
// by mouse: a click opens its list, a click on a choice writes the setting.
TEST(SettingsTabs, DropDownsAreTheSharedOneAndChooseByClicks) {
    SettingDefaults::registerDefaults();
    Settings& s = Settings::shared();
    for (const char* tab : {"General", "Monitoring", "Alerts", "Storage"}) {
        s.set("settings.tab", tab);
        QmlHarness h;
        QQuickItem* root = h.load(settingsScreen(), QSize(900, 700));
        ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
        h.settle();
        QList<QQuickItem*> boxes;
        // Visits the whole tree of visual items. It is a std::function because a lambda held in
        // auto can't call itself by name.
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* i) {
            // Matches by base type, so it finds a plain combo box as well as one derived from it;
            // the class name below then tells them apart.
            if (i->inherits("QQuickComboBox")) boxes << i;
            for (QQuickItem* c : i->childItems())
                walk(c);
        };
        walk(root);
        // Without this, a tab with no drop-downs would pass the loop below without checking
        // anything.
        EXPECT_FALSE(boxes.isEmpty()) << tab;
        // The engine adds a suffix to the class name of a type written in QML, so only the start
        // is compared.
        for (QQuickItem* b : boxes)
            EXPECT_TRUE(QString(b->metaObject()->className()).startsWith("DropDown"))
                << tab << " " << b->objectName().toStdString() << " " << b->metaObject()->className();
    }

    s.set("settings.tab", "General");
    // A known starting value, so that any other choice shows up as a change. The third choice must
    // therefore not be "overview".
    s.set("launch.section", "overview");
    QmlHarness h;
    QQuickItem* root = h.load(settingsScreen(), QSize(900, 700));
    ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
    h.settle();
    QQuickItem* box = findItem(root, "launchSection");
    ASSERT_TRUE(box);
    clickItem(h, box, QPointF(box->width() / 2, box->height() / 2));
    h.settle();
    QObject* popup = box->property("popup").value<QObject*>();
    ASSERT_TRUE(popup && popup->property("visible").toBool());
    // The popup's items aren't children of the box itself, so the list is reached through the
    // popup's own property.
    QQuickItem* list = popup->property("contentItem").value<QQuickItem*>();
    ASSERT_TRUE(list);
    QQuickItem* third = nullptr;
    // Choices are numbered from zero, so "choice 2" is the third.
    const std::function<void(QQuickItem*)> find = [&](QQuickItem* i) {
        if (i->objectName() == "choice 2") third = i;
        for (QQuickItem* c : i->childItems())
            find(c);
    };
    find(list);
    ASSERT_TRUE(third);
    // Read before the click, while the list is still open.
    const QString label = third->property("label").toString();
    clickItem(h, third, QPointF(third->width() / 2, third->height() / 2));
    h.settle();
    EXPECT_FALSE(popup->property("visible").toBool());
    EXPECT_NE(s.string("launch.section"), "overview");
    // The closed box must show the label of the choice that was clicked, not just store some new
    // value.
    EXPECT_EQ(box->property("displayText").toString(), label);
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

// The speed test's own server: typed into its field on the Privacy tab, kept once Return is
// pressed, and cleared the same way (the system tool is then used again).
TEST(SettingsTabs, TheSpeedTestServerFieldWritesItsSetting) {
    Settings& s = Settings::shared();
    s.set("settings.tab", "Privacy");
    QmlHarness h;
    QQuickItem* root = h.load(settingsScreen(), QSize(900, 700));
    ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
    h.settle();
    QQuickItem* field = findItem(root, "speedTestServerField");
    ASSERT_TRUE(field);
    // The click gives the field the focus; the keys below go to the window and reach whichever
    // item has it.
    clickItem(h, field);
    // Typed with a space at both ends; the stored value must come out without them.
    for (const QChar c : QStringLiteral(" http://127.0.0.1:8765/ "))
        QTest::keyClick(h.window(), c.toLatin1());
    QTest::keyClick(h.window(), Qt::Key_Return);
    h.settle();
    EXPECT_EQ(s.string("speedtest.server"), "http://127.0.0.1:8765/");
    // Select all, delete and Return: emptying the field counts as a change too and stores an empty
    // text.
    QTest::keyClick(h.window(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(h.window(), Qt::Key_Backspace);
    QTest::keyClick(h.window(), Qt::Key_Return);
    h.settle();
    EXPECT_EQ(s.string("speedtest.server"), "");
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

// The folders the Storage tab names, each on one line as the helper shows a path: the folder a
// scan starts on and every skipped one.
TEST(SettingsTabs, StorageFoldersShowAsTheHelperShowsAPath) {
    SettingDefaults::registerDefaults();
    Settings& s = Settings::shared();
    s.set("settings.tab", "Storage");
    // Built from raw bytes, because some of these names aren't valid text and an ordinary string
    // conversion would change them.
    QStringList folders;
    for (const HostileName& n : hostileFolders())
        folders << FileName::fromBytes("/home/user/" + n.rel);
    // All folders are skipped at once, while the loop below makes each in turn the starting folder
    // and loads a new screen for it.
    s.set("storage.excluded", folders);
    for (const QString& chosen : folders) {
        SCOPED_TRACE(chosen.toStdString());
        s.set("storage.defaultLocation", chosen);
        QmlHarness h;
        QQuickItem* root = h.load(settingsScreen(), QSize(900, 700));
        ASSERT_TRUE(root) << h.warnings().join('\n').toStdString();
        h.settle();
        QQuickItem* shown = findItem(root, "chosenFolder");
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->property("text").toString(), FileName::displayPath(chosen));
        QStringList skipped;
        for (QQuickItem* t : itemsNamed(root, "excludedFolder"))
            skipped << t->property("text").toString();
        QStringList wanted;
        for (const QString& f : folders)
            wanted << FileName::displayPath(f);
        // The order counts as well: the rows must follow the order of the stored list.
        EXPECT_EQ(skipped, wanted);
        // Checks the visible text directly, so the test doesn't rest on the helper alone. A line
        // break would split the row, U+202E would reverse the text after it, U+DCFF is half a
        // surrogate pair and no character by itself, and a space at the end can't be seen.
        for (const QString& line : skipped + QStringList{shown->property("text").toString()})
            EXPECT_FALSE(line.contains('\n') || line.contains(QChar(0x202E)) ||
                         line.contains(QChar(0xDCFF)) || line.endsWith(' '))
                << line.toStdString();
        EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
    }
    // The store is shared by the whole process, so both settings are removed again for whatever
    // runs next.
    s.remove("storage.excluded");
    s.remove("storage.defaultLocation");
}
