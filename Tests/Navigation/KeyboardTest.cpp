// The sections' main jobs done with the keyboard alone, through the main window: no pointer
// event is sent. Every stop Tab lands on is in sight (the page scrolls to it) and shows the
// theme's ring; after a control acts the keyboard is still on it.
#include "App/AppDelegate.h"
#include "App/MainWindowController.h"
#include "Core/Base/AppPaths.h"
#include "Core/Base/Settings.h"
#include "Core/Navigation/AppNavigation.h"
#include "Core/Navigation/Section.h"
#include "Tests/Support/HistoryFixtures.h"
#include "Tests/Support/LaunchedShell.h"
#include "Tests/Support/QtPrint.h"
#include "Tests/Support/Wait.h"
#include "Views/Onboarding/ShortcutKeys.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <functional>

namespace {
AppDelegate& shell() {
    return launchedShell();
}

void settle(QQuickWindow* w) {
    EXPECT_TRUE(Wait::settle(w));
}

QQuickItem* named(QQuickItem* root, const QString& name) {
    if (root->objectName() == name && root->isVisible()) return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = named(child, name)) return found;
    return nullptr;
}

bool within(const QQuickItem* item, const QQuickItem* ancestor) {
    for (const QQuickItem* i = item; i; i = i->parentItem())
        if (i == ancestor) return true;
    return false;
}

// Whole inside the window and inside everything that clips it: a page scrolled to show it.
bool inSight(QQuickItem* item) {
    const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).adjusted(1, 1, -1, -1);
    QRectF view(QPointF(0, 0), item->window()->size());
    for (QQuickItem* a = item->parentItem(); a; a = a->parentItem())
        if (a->clip()) view &= a->mapRectToScene(QRectF(0, 0, a->width(), a->height()));
    return view.contains(r);
}

QString describe(QQuickItem* item) {
    if (!item) return "nothing";
    return QString("%1 \"%2\" (%3)")
        .arg(QString::fromLatin1(item->metaObject()->className()).section("_QML", 0, 0), item->objectName(),
             item->property("text").toString());
}

// The window of one section, the keyboard on its sidebar row as the window comes up.
class Keys : public ::testing::Test {
protected:
    void open(Section section) {
        AppDelegate& d = shell();
        d.showMain(section);
        w = d.windows().window();
        ASSERT_TRUE(w);
        w->resize(1120, 760);
        settle(w);
        QQuickTest::qWaitForPolish(w, 2000);
        ASSERT_TRUE(inSidebar(focus())) << describe(focus()).toStdString();
    }
    QQuickItem* focus() const { return w->activeFocusItem(); }
    // The sidebar's list hands the keyboard to its current row.
    bool inSidebar(QQuickItem* item) const {
        QQuickItem* list = named(w->contentItem(), "sidebarList");
        return item && list && within(item, list);
    }
    QString focusName() const { return focus() ? focus()->objectName() : QString(); }
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(w, key, mods);
        settle(w);
    }
    // Tabs on until `found` holds of the focused control, at most `most` times; every control
    // on the way is in sight, with its ring shown.
    ::testing::AssertionResult tabTo(const std::function<bool(QQuickItem*)>& found, int most = 80) {
        for (int i = 0; i < most; ++i) {
            press(Qt::Key_Tab);
            QQuickItem* f = focus();
            if (!f) return ::testing::AssertionFailure() << "Tab " << i + 1 << " left the keyboard nowhere";
            if (!inSidebar(f)) {
                if (!inSight(f))
                    return ::testing::AssertionFailure()
                           << describe(f).toStdString() << " has the keyboard out of sight";
                if (!ringShown(f))
                    return ::testing::AssertionFailure()
                           << describe(f).toStdString() << " shows no focus ring";
            }
            if (found(f)) return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "not reached in " << most << " Tabs; last " << describe(focus()).toStdString();
    }
    ::testing::AssertionResult tabTo(const QString& name, int most = 80) {
        return tabTo([&](QQuickItem* f) { return f->objectName() == name; }, most);
    }
    // The ring is the focused control's own, or (a slider's) its handle's.
    static bool ringShown(QQuickItem* f) {
        QList<QQuickItem*> todo{f};
        while (!todo.isEmpty()) {
            QQuickItem* i = todo.takeFirst();
            if (i->objectName() == "focusRing" && i->isVisible()) return true;
            todo << i->childItems();
        }
        return false;
    }
    QQuickWindow* w = nullptr;
};
} // namespace

TEST_F(Keys, OverviewExplainsItselfAndOpensACard) {
    Settings::shared().set("overview.startCardDismissed", false);
    open(Section::overview);
    // The start card goes once answered; the keyboard goes on to what follows it.
    ASSERT_TRUE(tabTo([](QQuickItem* f) { return f->property("text").toString() == "Just look around"; }));
    press(Qt::Key_Space);
    EXPECT_TRUE(Wait::equal([&] { return focusName(); }, QString("explainerToggle")));
    press(Qt::Key_Space);
    EXPECT_NE(named(w->contentItem(), "explainerToggle"), nullptr);
    EXPECT_EQ(focusName(), "explainerToggle") << "the keyboard stays on the control that acted";
    ASSERT_TRUE(tabTo("scoreDetailButton", 3));
    const QString before = focus()->property("text").toString();
    press(Qt::Key_Space);
    EXPECT_EQ(focusName(), "scoreDetailButton");
    EXPECT_NE(focus()->property("text").toString(), before) << "the breakdown opened";
    ASSERT_TRUE(tabTo("memoryCard"));
    press(Qt::Key_Return);
    EXPECT_TRUE(Wait::equal([] { return AppNavigation::shared().sectionName(); }, QString("performance")));
}

TEST_F(Keys, FileToolsLeavesTheSidebarOpensAToolAndComesBack) {
    open(Section::fileTools);
    // The tool cards are the screen's first stops.
    ASSERT_TRUE(tabTo([](QQuickItem* f) { return f->objectName().startsWith("toolCard_"); }, 3));
    ASSERT_TRUE(tabTo("toolCard_archive", 6));
    press(Qt::Key_Return);
    ASSERT_NE(named(w->contentItem(), "toolPage"), nullptr) << "the tool opened";
    EXPECT_EQ(focusName(), "allToolsButton") << describe(focus()).toStdString();
    ASSERT_TRUE(tabTo("chooseInputButton", 2));
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(focusName(), "allToolsButton");
    press(Qt::Key_Space);
    ASSERT_NE(named(w->contentItem(), "toolGrid"), nullptr);
    EXPECT_EQ(focusName(), "toolCard_archive") << "back on the card of the tool left";
}

TEST_F(Keys, WiFiShowsEachStopOnItsWayToTheSpeedTest) {
    open(Section::wifi);
    ASSERT_TRUE(tabTo("goButton"));
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    press(Qt::Key_Tab);
    EXPECT_EQ(focusName(), "goButton");
}

TEST_F(Keys, CPUAndMemoryRangePickerAndEveryStopInSight) {
    // A month of minutes, for the history cards and their range pickers.
    QDir().mkpath(AppPaths::dataDir());
    ASSERT_TRUE(writeFixtureHistory(AppPaths::dataDir(), double(QDateTime::currentSecsSinceEpoch()), 30));
    open(Section::performance);
    ASSERT_TRUE(tabTo("rangePicker"));
    const QString range = focus()->property("current").toString();
    press(focus()->property("options").toList().last().toMap().value("value").toString() == range
              ? Qt::Key_Left
              : Qt::Key_Right);
    EXPECT_NE(focus()->property("current").toString(), range) << "the arrows choose another range";
    EXPECT_EQ(focusName(), "rangePicker");
    // Round the whole screen and back to the sidebar, each stop in sight.
    ASSERT_TRUE(tabTo([&](QQuickItem* f) { return inSidebar(f); }));
}

TEST_F(Keys, NetworkEveryStopInSightAndTheFilterTakesTyping) {
    open(Section::network);
    ASSERT_TRUE(tabTo("connectionFilter"));
    for (const char c : {'z', 'z'})
        QTest::keyClick(w, c);
    settle(w);
    EXPECT_EQ(focus()->property("text").toString(), "zz");
    ASSERT_TRUE(tabTo([&](QQuickItem* f) { return inSidebar(f); }));
}

TEST_F(Keys, AlertsSwitchARuleOnAndSetItsThreshold) {
    open(Section::alerts);
    const QString rule = "ruleSwitch.appMemoryGrowth";
    ASSERT_TRUE(tabTo(rule));
    if (focus()->property("checked").toBool()) press(Qt::Key_Space);
    ASSERT_FALSE(focus()->property("checked").toBool());
    press(Qt::Key_Space);
    EXPECT_TRUE(Wait::until([&] { return focus() && focus()->property("checked").toBool(); }));
    EXPECT_EQ(focusName(), rule) << "the keyboard stays on the switch: " << describe(focus()).toStdString();
    ASSERT_TRUE(tabTo("ruleThreshold.appMemoryGrowth", 1));
    const double value = focus()->property("value").toDouble();
    press(Qt::Key_Right);
    EXPECT_GT(focus()->property("value").toDouble(), value);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    press(Qt::Key_Space);
    EXPECT_EQ(focusName(), rule);
    EXPECT_FALSE(focus()->property("checked").toBool());
}

TEST_F(Keys, InspectionMarksATestFarDownThePage) {
    open(Section::inspection);
    ASSERT_TRUE(tabTo("worksCharger"));
    const bool before = focus()->property("tinted").toBool();
    press(Qt::Key_Space);
    EXPECT_EQ(focusName(), "worksCharger");
    EXPECT_NE(focus()->property("tinted").toBool(), before);
    press(Qt::Key_Space); // and cleared again
    EXPECT_EQ(focus()->property("tinted").toBool(), before);
}

TEST_F(Keys, SettingsAccentColourByKeys) {
    Settings::shared().set(SettingKey::settingsTab, "Appearance");
    open(Section::settings);
    ASSERT_TRUE(tabTo([](QQuickItem* f) {
        return f->objectName().startsWith("accent.") && f->objectName() != "accent.blue";
    }));
    const QString swatch = focusName();
    press(Qt::Key_Space);
    EXPECT_EQ(Settings::shared().string(SettingKey::appearanceAccent), swatch.mid(7));
    EXPECT_TRUE(Wait::equal([&] { return focusName(); }, swatch))
        << "the keyboard stays on the swatch chosen";
    Settings::shared().remove(SettingKey::appearanceAccent);
}

// A setting given on the command line says so beside its control, which cannot change it for
// this run.
TEST_F(Keys, ASettingGivenAtLaunchSaysSoBesideItsControl) {
    Settings::shared().setArguments({"Rurodida", "-menubar.mode", "separate"});
    Settings::shared().set(SettingKey::settingsTab, "Menu Bar");
    open(Section::settings);
    QQuickItem* note = named(w->contentItem(), "launchNote");
    QQuickItem* page = named(w->contentItem(), "launchSettingsNote");
    Settings::shared().setArguments({"Rurodida"});
    ASSERT_NE(note, nullptr) << "no note beside the control";
    EXPECT_TRUE(note->property("text").toString().contains("launch argument"));
    // Every tab names what the command line holds.
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->property("text").toString().endsWith(": menubar.mode"))
        << page->property("text").toString().toStdString();
}

// Return presses the focused button, as Space does.
TEST_F(Keys, ReturnPressesTheFocusedButton) {
    open(Section::fileTools);
    ASSERT_TRUE(tabTo("toolCard_archive", 8));
    press(Qt::Key_Return);
    ASSERT_EQ(focusName(), "allToolsButton");
    press(Qt::Key_Return);
    EXPECT_NE(named(w->contentItem(), "toolGrid"), nullptr) << "the button took Return";
}

// The shortcut recorder is a stop of Tab: Space starts recording, Escape gives up.
TEST_F(Keys, ShortcutRecorderStartsByKeys) {
    Settings::shared().set(SettingKey::settingsTab, "General");
    Settings::shared().remove("hotkey.enabled");
    open(Section::settings);
    ASSERT_TRUE(tabTo("shortcutRecorder"));
    for (const Qt::Key start : {Qt::Key_Space, Qt::Key_Return}) {
        SCOPED_TRACE(start);
        press(start);
        EXPECT_TRUE(ShortcutKeys::shared().recording());
        EXPECT_EQ(focusName(), "shortcutRecorder");
        press(Qt::Key_Escape);
        EXPECT_FALSE(ShortcutKeys::shared().recording());
        EXPECT_EQ(focusName(), "shortcutRecorder") << "the keyboard stays on it";
    }
}
