/*
 * Drives the launched application as a user would, with clicks, drags, keys, links and settings,
 * then checks the navigation state, the stored settings and the items drawn in the window. Helpers
 * walk the window's item tree to find things by object name, type or property, so a lookup
 * reflects what is built at that moment. Input and changes of section or setting are generally
 * followed by settle(), because the screen catches up through the event loop, while model and
 * navigation values are sometimes read at once. The tests share one application and one Settings
 * store, so they set up the state they depend on, and several remove their keys at the end.
 */
#include "App/AppDelegate.h"
#include "App/AppShell.h"
#include "App/MainWindowController.h"
#include "App/SnapshotMode.h"
#include "App/StatusItems.h"
#include "Core/Base/Settings.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Core/Navigation/Section.h"
#include "Platform/Desktop/Notifier.h"
#include "Tests/Support/LaunchedShell.h"
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"
#include "Views/Alerts/AlertsPageModel.h"
#include "Views/Alerts/OverviewPageModel.h"
#include "Views/Style/ModuleFiles.h"
#include "Views/Style/Theme.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QGuiApplication>
#include <QImage>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <functional>

namespace {
AppDelegate& shell() {
    return launchedShell();
}

// A wait that fails is recorded but does not end the test, so a null item met afterwards can be a
// consequence of the failure logged here.
void settle() {
    EXPECT_TRUE(Wait::settle(shell().windows().window()));
}

// Depth first, in child order: a child is compared before its own descendants, and those come
// before the child's next sibling. The root itself is not compared, root must not be null, and
// hidden items count as found.
QQuickItem* named(QQuickItem* root, const QString& name) {
    for (QQuickItem* child : root->childItems()) {
        if (child->objectName() == name) return child;
        if (QQuickItem* found = named(child, name)) return found;
    }
    return nullptr;
}

// The item named "screen" is a loader, and the screen proper is its "item" property. The result is
// null both when there is no loader and when the loader holds nothing.
QQuickItem* currentScreen() {
    auto* loader = named(shell().windows().window()->contentItem(), "screen");
    return loader ? loader->property("item").value<QQuickItem*>() : nullptr;
}

// The file of the screen in place, for sections whose own screen is built.
QUrl currentScreenUrl() {
    auto* loader = named(shell().windows().window()->contentItem(), "screen");
    return loader ? loader->property("source").toUrl() : QUrl();
}

// The file the screen loader shows, for sections that have a screen of their own.
QString screenFile() {
    return currentScreenUrl().fileName();
}

// Matches by prefix because the class name of a type written in QML can carry a generated suffix
// after the type's own name. An empty prefix therefore matches each item below root, which the
// overview test uses to gather them all.
QList<QQuickItem*> itemsOfType(QQuickItem* root, const char* type) {
    QList<QQuickItem*> out;
    for (QQuickItem* child : root->childItems()) {
        if (QString(child->metaObject()->className()).startsWith(type)) out << child;
        out += itemsOfType(child, type);
    }
    return out;
}

// Only a visible item counts, so null can mean that the row is folded away, hidden by a setting or
// not built by the list at its present scroll position. A test expecting null should first make
// sure which of these it is looking at.
QQuickItem* sidebarItem(const char* type, const char* key, const QString& value) {
    for (QQuickItem* i : itemsOfType(shell().windows().window()->contentItem(), type))
        if (i->property(key).toString() == value && i->isVisible()) return i;
    return nullptr;
}

// Clicks the middle of the item in window coordinates, so whatever is drawn on top there receives
// the click. The item must not be null, and since the click may rebuild the list, callers look
// rows up again afterwards.
void click(QQuickItem* item) {
    const QPointF p = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(shell().windows().window(), Qt::LeftButton, {}, p.toPoint());
    settle();
}

// The call to shell() is made for its effect: the application is launched before its AppShell is
// asked for.
AppShell& bridge() {
    shell();
    return AppShell::shared();
}

// Reads the badge from the model rather than from the drawn row, so it works for folded rows too.
// A name the model does not know has to give empty text.
QString badgeText(const char* name) {
    SidebarModel* m = bridge().sidebar();
    return m->data(m->index(m->rowOf(name)), SidebarModel::BadgeTextRole).toString();
}

// What an item tells assistive technology: its Accessible role and name.
std::pair<int, QString> accessible(QQuickItem* item) {
    // The attached Accessible object is a plain QObject child of the item, not a visual child,
    // hence children() and the match on class name. Without one the role is -1, which equals no
    // real role and makes a comparison fail.
    for (QObject* o : item->children())
        if (QString(o->metaObject()->className()) == "QQuickAccessibleAttached")
            return {o->property("role").toInt(), o->property("name").toString()};
    return {-1, {}};
}

// Moves in four steps so that the item sees a drag and not one jump. For dx = 90 the offsets are
// 22, 45, 67 and 90, cut to whole pixels. They are all counted from the point of the press,
// although the item itself may move along with the pointer.
void drag(QQuickItem* item, double dx) {
    const QPoint from = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    QTest::mousePress(shell().windows().window(), Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step)
        QTest::mouseMove(shell().windows().window(), from + QPoint(int(dx * step / 4), 0));
    QTest::mouseRelease(shell().windows().window(), Qt::LeftButton, {}, from + QPoint(int(dx), 0));
    settle();
}
} // namespace

TEST(MainView, LaunchShowsTheWindowOnTheOverview) {
    AppDelegate& d = shell();
    settle();
    QQuickWindow* w = d.windows().window();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->title(), "Rurodida");
    EXPECT_EQ(w->size(), QSize(1120, 760));
    EXPECT_EQ(w->minimumSize(), QSize(880, 560));
    EXPECT_EQ(d.nav().section(), Section(Section::overview));
    ASSERT_NE(currentScreen(), nullptr);
    EXPECT_EQ(screenFile(), "OverviewView.qml");
}

// The table's page model of each section is a type of the module, and the section's screen is
// the one that uses it: a renamed or moved model cannot leave the table naming a stale one.
TEST(MainView, EachSectionsPageModelIsAModuleTypeItsScreenUses) {
    // The launch comes first because the type lookup below asks the running QML engine's registry.
    shell();
    settle();
    int named = 0;
    for (Section s : Section::allCases()) {
        const QString model = s.pageModel();
        if (model.isEmpty()) continue;
        // Counted so that the test cannot pass by skipping: if the table lost most of its model
        // names, the loop would check little and the last expectation would fail.
        ++named;
        // qmlTypeId gives -1 when no type of that name is registered in the module at that
        // version.
        EXPECT_NE(qmlTypeId("Rurodida", 1, 0, model.toUtf8().constData()), -1) << model.toStdString();
        QFile screen(ModuleFiles::path(s.screen()));
        ASSERT_TRUE(screen.open(QIODevice::ReadOnly)) << s.screen().toStdString();
        // The word boundaries keep a longer identifier that merely contains the model's name from
        // counting as a use of it.
        EXPECT_TRUE(QString::fromUtf8(screen.readAll()).contains(QRegularExpression("\\b" + model + "\\b")))
            << s.screen().toStdString() << " does not use " << model.toStdString();
    }
    EXPECT_GT(named, Section::count / 2);
}

TEST(MainView, OnlyTheCurrentScreenExists) {
    AppDelegate& d = shell();
    d.showMain(Section::checkup);
    settle();
    // A QPointer turns null when its object is destroyed, which is how the end of the test tells a
    // discarded screen from one that is only hidden.
    QPointer<QQuickItem> first = currentScreen();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->objectName(), "checkupView");

    d.nav().setSection(Section::checkup); // the same section again keeps the screen and its state
    settle();
    EXPECT_EQ(currentScreen(), first.data());

    d.nav().setSection(Section::storage);
    settle();
    EXPECT_TRUE(first.isNull()) << "leaving a section discards its screen";
    EXPECT_EQ(currentScreen()->objectName(), "storageView") << "the section's own screen";
}

// A tick whose readings judge the machine as before hands on no new verdict: the attention
// card's rows and every other item of the overview stay the ones already built.
TEST(MainView, OverviewKeepsItsItemsAcrossATickThatChangesNothing) {
    AppDelegate& d = shell();
    d.nav().setSection(Section::overview);
    settle();
    QQuickItem* screen = currentScreen();
    ASSERT_NE(screen, nullptr);
    const auto items = [&] {
        // The empty type name matches each item, so the set holds the whole tree below the screen.
        const QList<QQuickItem*> all = itemsOfType(screen, "");
        return QSet<QQuickItem*>(all.begin(), all.end());
    };
    // The screens' Overview is the one the shell listens to (the start card's checkup).
    QQmlExpression overview(qmlContext(screen), screen, "OverviewPageModel");
    EXPECT_EQ(overview.evaluate().value<QObject*>(), &OverviewPageModel::shared());

    const QSet<QQuickItem*> before = items();
    // The spies are made after the screen has settled, so that signals from building it are not
    // counted.
    QSignalSpy verdict(&OverviewPageModel::shared(), &OverviewPageModel::assessmentChanged);
    // Every key of the header and the cards, and of each card, is a property with a signal of
    // its own.
    std::vector<std::unique_ptr<QSignalSpy>> keys;
    // A std::function, since the lambda calls itself for a property that holds another object.
    // Starting at propertyOffset() leaves out inherited properties such as objectName. The maps
    // must form a tree: one that led back to itself would recurse without end. The spies sit
    // behind unique_ptr because a QSignalSpy cannot be moved when the vector grows.
    std::function<void(QObject*)> spyOn = [&](QObject* map) {
        const QMetaObject* meta = map->metaObject();
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            keys.push_back(std::make_unique<QSignalSpy>(map, meta->property(i).notifySignal()));
            if (QObject* inner = meta->property(i).read(map).value<QObject*>()) spyOn(inner);
        }
    };
    spyOn(OverviewPageModel::shared().headerMap());
    spyOn(OverviewPageModel::shared().cardsMap());
    // Guards the loop further down, which would pass without checking anything if no keys had been
    // found.
    ASSERT_GT(keys.size(), 40u);
    emit SystemMonitor::shared().published();
    emit SystemMonitor::shared().published();
    settle();
    EXPECT_EQ(verdict.count(), 0);
    for (const auto& k : keys)
        EXPECT_EQ(k->count(), 0) << k->signal().toStdString();
    // The sets hold addresses, so an item destroyed, added or replaced by a new object shows as a
    // difference even if it looks the same.
    EXPECT_EQ(items(), before);
}

TEST(MainView, EnteringASectionOpensItsGroup) {
    AppDelegate& d = shell();
    Settings::shared().set("sidebar.collapsed", SidebarCollapse::defaultRaw());
    d.nav().setSection(Section::ports);
    settle();
    // The whole stored string is compared, so the order of the groups and the comma between them
    // are part of the check.
    EXPECT_EQ(Settings::shared().string("sidebar.collapsed"),
              "Checkup & Tools,Control,File Tools,Rurodida,Storage");
    EXPECT_NE(sidebarItem("SidebarRow", "name", "ports"), nullptr);
    EXPECT_EQ(sidebarItem("SidebarRow", "name", "checkup"), nullptr) << "its group is folded";
}

TEST(MainView, SidebarClicksSelectAndFold) {
    AppDelegate& d = shell();
    d.showMain(Section::overview);
    settle();
    QQuickItem* battery = sidebarItem("SidebarRow", "name", "battery");
    ASSERT_NE(battery, nullptr);
    click(battery);
    EXPECT_EQ(d.nav().section(), Section(Section::battery));

    QQuickItem* monitor = sidebarItem("SidebarGroupHeader", "title", "Monitor");
    ASSERT_NE(monitor, nullptr);
    click(monitor);
    EXPECT_TRUE(SidebarList::read(Settings::shared().string("sidebar.collapsed")).contains("Monitor"));
    EXPECT_EQ(d.nav().section(), Section(Section::battery)) << "a header click changes no section";
    EXPECT_EQ(sidebarItem("SidebarRow", "name", "battery"), nullptr);
    // Folding the group takes the row out of the sidebar but must leave the screen it opened in
    // place.
    EXPECT_EQ(currentScreenUrl(), AppShell::shared().screenUrl("battery"));

    // Looked up afresh, since the list may have rebuilt its headers when the group was folded.
    monitor = sidebarItem("SidebarGroupHeader", "title", "Monitor");
    ASSERT_NE(monitor, nullptr);
    click(monitor);
    EXPECT_NE(sidebarItem("SidebarRow", "name", "battery"), nullptr);

    // Folding a group while the list is scrolled keeps the list where it is.
    Settings::shared().set("sidebar.collapsed", "");
    settle();
    QQuickItem* list = named(d.windows().window()->contentItem(), "sidebarList");
    ASSERT_NE(list, nullptr);
    // The list has to have more than 300 pixels to scroll, otherwise 300 would not be a position
    // it can rest at. A list 700 high, for example, needs content taller than 1000.
    ASSERT_GT(list->property("contentHeight").toReal(), list->height() + 300);
    list->setProperty("contentY", 300);
    settle();
    QQuickItem* checkup = sidebarItem("SidebarGroupHeader", "title", "Checkup & Tools");
    ASSERT_NE(checkup, nullptr);
    click(checkup);
    EXPECT_TRUE(
        SidebarList::read(Settings::shared().string("sidebar.collapsed")).contains("Checkup & Tools"));
    EXPECT_EQ(sidebarItem("SidebarRow", "name", "backup"), nullptr);
    EXPECT_NEAR(list->property("contentY").toReal(), 300, 2);
}

TEST(MainView, SidebarRebuildsOnlyForItsOwnSettings) {
    shell();
    QSignalSpy spy(bridge().sidebar(), &SidebarModel::versionChanged);
    QSignalSpy tint(&bridge(), &AppShell::accentChanged);
    // Neither of these two writes may touch the sidebar's version: folding is handled without a
    // rebuild, and the temperature unit is not a sidebar setting. The counts are read with no
    // settle() between, so the signals have to be sent while the setting is being written.
    Settings::shared().set("sidebar.collapsed", "Monitor");
    Settings::shared().set("units.temperature", "F");
    EXPECT_EQ(spy.count(), 0);
    // This setting stores section titles such as "GPU", while rows are looked up by name, "gpu"
    // further down. Each of these three writes must raise the version once, giving 3.
    Settings::shared().set("sidebar.hidden", "GPU");
    Settings::shared().set("appearance.accent", "pink");
    Settings::shared().set("sidebar.order", "Battery");
    EXPECT_EQ(spy.count(), 3);
    EXPECT_EQ(tint.count(), 3);
    Settings::shared().remove("sidebar.collapsed");
    settle();
    // Entering the overview opens its group. Finding the battery row then shows that rows are on
    // display, so the missing GPU row is due to the hidden setting and not to folding.
    shell().nav().setSection(Section::overview);
    settle();
    EXPECT_EQ(sidebarItem("SidebarRow", "name", "gpu"), nullptr) << "hidden";
    EXPECT_NE(sidebarItem("SidebarRow", "name", "battery"), nullptr);
    for (const char* key : {"sidebar.hidden", "appearance.accent", "sidebar.order", "units.temperature"})
        Settings::shared().remove(key);
}

TEST(MainView, HiddenSectionCanStillBeShown) {
    AppDelegate& d = shell();
    Settings::shared().set("sidebar.hidden", "Backup");
    d.showMain(Section::backup);
    settle();
    EXPECT_EQ(screenFile(), "BackupView.qml");
    EXPECT_EQ(sidebarItem("SidebarRow", "name", "backup"), nullptr);
    // The group is open although the section that was entered has no row in it.
    EXPECT_FALSE(
        SidebarList::read(Settings::shared().string("sidebar.collapsed")).contains("Checkup & Tools"));
    Settings::shared().remove("sidebar.hidden");
}

TEST(MainView, OutsideWaysInSwitchTheSection) {
    AppDelegate& d = shell();
    // The list is laid out like a command line, with the program's name first and the links after
    // it.
    d.handOffReceived({"Rurodida", "rurodida://open/ssd"});
    settle();
    EXPECT_EQ(d.nav().section(), Section(Section::ssd));
    // The section is already ssd, so this shows that the first link does not have the last word.
    // It also shows that a percent-encoded title, "SSD%20Health", reaches the same section as the
    // short form "ssd".
    d.handOffReceived({"Rurodida", "rurodida://clean", "rurodida://SSD%20Health"});
    EXPECT_EQ(d.nav().section(), Section(Section::ssd)) << "the second link decides";

    // The id of the clicked notification picks the section, and an empty id falls back to the
    // alerts. The section is read straight after the signal, so the handler has to act at once and
    // not through the event loop.
    emit Notifier::shared().clicked("cpuHot");
    EXPECT_EQ(d.nav().section(), Section(Section::sensors));
    emit Notifier::shared().clicked("");
    EXPECT_EQ(d.nav().section(), Section(Section::alerts));
}

TEST(MainView, ClosingKeepsTheSameWindow) {
    AppDelegate& d = shell();
    // Held by QPointer so that a window deleted on closing would read as null instead of leaving a
    // dangling pointer.
    QPointer<QQuickWindow> w = d.windows().window();
    w->close();
    settle();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(Settings::shared().string("window.frame.RurodidaMain").isEmpty()) << "the frame is kept";
    d.showMain(Section::alerts);
    settle();
    EXPECT_EQ(d.windows().window(), w.data());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(screenFile(), "AlertsView.qml");

    // Folding the current section's group lasts until the window next comes on screen.
    bridge().toggleGroup("System");
    settle();
    EXPECT_TRUE(SidebarList::read(Settings::shared().string("sidebar.collapsed")).contains("System"));
    w->close();
    settle();
    // With no section given, the current one stays. Coming on screen is then the only thing that
    // can open the folded group again.
    d.showMain(std::nullopt);
    settle();
    EXPECT_FALSE(SidebarList::read(Settings::shared().string("sidebar.collapsed")).contains("System"));
    EXPECT_NE(sidebarItem("SidebarRow", "name", "alerts"), nullptr);
}

TEST(MainView, BadgesFollowTheTable) {
    shell();
    EXPECT_TRUE(badgeText("performance").endsWith("%"));
    EXPECT_TRUE(badgeText("network").startsWith(QString::fromUtf8("↓")));
    EXPECT_TRUE(badgeText("overview").isEmpty());
    EXPECT_TRUE(badgeText("keepAwake").isEmpty());
    EXPECT_TRUE(badgeText("nothing").isEmpty());
    // The row on screen shows the model's badge.
    shell().showMain(Section::overview);
    settle();
    QQuickItem* row = sidebarItem("SidebarRow", "name", "performance");
    ASSERT_NE(row, nullptr);
    // Both texts are read without returning to the event loop in between, so a new reading does
    // not come between them and make them differ.
    EXPECT_EQ(row->property("badgeText").toString(), badgeText("performance"));
}

TEST(MainView, SidebarWorksFromTheKeyboard) {
    AppDelegate& d = shell();
    Settings::shared().set("sidebar.collapsed", SidebarCollapse::defaultRaw());
    d.showMain(Section::overview);
    settle();
    QQuickItem* list = named(d.windows().window()->contentItem(), "sidebarList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(accessible(list).first, int(QAccessible::List));
    click(sidebarItem("SidebarRow", "name", "overview")); // the list takes the keyboard
    ASSERT_TRUE(list->hasActiveFocus());
    SidebarModel& m = *bridge().sidebar();
    // Rows and group headers share one index in the list, so the same value is compared with
    // rowOf() and headerOf().
    auto current = [&] { return list->property("currentIndex").toInt(); };
    auto key = [&](Qt::Key k) {
        QTest::keyClick(d.windows().window(), k);
        settle();
    };
    auto folded = [](const char* group) {
        return SidebarList::read(Settings::shared().string("sidebar.collapsed")).contains(group);
    };
    EXPECT_EQ(current(), m.rowOf("overview"));

    key(Qt::Key_Down);
    key(Qt::Key_Down);
    EXPECT_EQ(current(), m.rowOf("performance"));
    EXPECT_EQ(d.nav().section(), Section(Section::overview)) << "moving does not open";
    QQuickItem* performance = sidebarItem("SidebarRow", "name", "performance");
    ASSERT_NE(performance, nullptr);
    // "current" marks where the keyboard stands. It is separate from the selected section, which
    // is still the overview here.
    EXPECT_TRUE(performance->property("current").toBool());
    key(Qt::Key_Return);
    EXPECT_EQ(d.nav().section(), Section(Section::performance));

    key(Qt::Key_Left); // folds the row's group, the keyboard goes to its header
    EXPECT_TRUE(folded("Monitor"));
    EXPECT_EQ(current(), m.headerOf("Monitor"));
    EXPECT_EQ(d.nav().section(), Section(Section::performance));
    key(Qt::Key_Down); // over the folded rows to the next header
    EXPECT_EQ(current(), m.headerOf("Control"));
    key(Qt::Key_Right);
    EXPECT_FALSE(folded("Control"));
    key(Qt::Key_Down);
    EXPECT_EQ(current(), m.rowOf("sound"));
    // The first Up goes from the sound row to its header, Control; the second passes over
    // Monitor's folded rows to Monitor's header.
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(current(), m.headerOf("Monitor"));
    key(Qt::Key_Return); // a header opens and shuts with Return too
    EXPECT_FALSE(folded("Monitor"));
    // Right only opens, unlike Return, which toggles: pressed on an open group it must change
    // nothing.
    key(Qt::Key_Right);
    EXPECT_FALSE(folded("Monitor")) << "an open group stays open";

    // What assistive technology hears of rows and headers.
    QQuickItem* monitor = sidebarItem("SidebarGroupHeader", "title", "Monitor");
    QQuickItem* storage = sidebarItem("SidebarGroupHeader", "title", "Storage");
    QQuickItem* network = sidebarItem("SidebarRow", "name", "network");
    QQuickItem* overview = sidebarItem("SidebarRow", "name", "overview");
    // Storage is still folded from the default set at the start, and Monitor was opened again just
    // above, so the two headers cover both spoken states.
    ASSERT_TRUE(monitor && storage && network && overview);
    EXPECT_EQ(accessible(monitor), std::pair(int(QAccessible::Button), QString("Monitor, expanded")));
    EXPECT_EQ(accessible(storage), std::pair(int(QAccessible::Button), QString("Storage, collapsed")));
    // The spoken name includes the live badge, so the expected text is built from the model at the
    // moment of comparison.
    EXPECT_EQ(accessible(network), std::pair(int(QAccessible::ListItem), "Network, " + badgeText("network")));
    EXPECT_EQ(accessible(overview), std::pair(int(QAccessible::ListItem), QString("Overview")));
}

// Tabbing into the sidebar lands on the selected row, whose fill must still show the ring.
TEST(MainView, SidebarShowsTheKeyboardOnTheSelectedRow) {
    AppDelegate& d = shell();
    Settings::shared().set("sidebar.collapsed", SidebarCollapse::defaultRaw());
    d.showMain(Section::overview);
    settle();
    QQuickItem* list = named(d.windows().window()->contentItem(), "sidebarList");
    QQuickItem* overview = sidebarItem("SidebarRow", "name", "overview");
    ASSERT_TRUE(list && overview);
    // The ring is searched for inside the fill of this one row, so another control's ring cannot
    // be taken for it.
    QQuickItem* fill = named(overview, "sidebarRowFill");
    ASSERT_NE(fill, nullptr);
    QQuickItem* focusRing = named(fill, "focusRing");
    ASSERT_NE(focusRing, nullptr) << "the theme's ring, as every control has";
    // isVisible() also takes the parents into account, so a ring inside a hidden fill counts as
    // not shown.
    auto ring = [&] { return focusRing->isVisible() ? 1 : 0; };
    click(overview);
    ASSERT_TRUE(list->hasActiveFocus());
    EXPECT_GT(ring(), 0) << "the keyboard is on the selected row";
    QTest::keyClick(d.windows().window(), Qt::Key_Tab);
    settle();
    ASSERT_FALSE(list->hasActiveFocus());
    EXPECT_EQ(ring(), 0);
    // Shift+Tab reaches a Qt window as Key_Backtab with Shift held, not as Key_Tab.
    QTest::keyClick(d.windows().window(), Qt::Key_Backtab, Qt::ShiftModifier);
    settle();
    ASSERT_TRUE(list->hasActiveFocus());
    EXPECT_GT(ring(), 0);
}

TEST(MainView, SidebarWidthIsDraggedAndKept) {
    AppDelegate& d = shell();
    Settings::shared().remove("sidebar.width");
    // An empty list leaves no group folded, so the rows of all groups can be checked for cut
    // titles later on.
    Settings::shared().set("sidebar.collapsed", "");
    d.showMain(Section::overview);
    settle();
    QQuickItem* sidebar = named(d.windows().window()->contentItem(), "sidebar");
    QQuickItem* edge = named(d.windows().window()->contentItem(), "sidebarEdge");
    ASSERT_TRUE(sidebar && edge);
    const double fitted = sidebar->property("fittedWidth").toReal();
    EXPECT_GE(fitted, 210);
    // The ideal is 230 unless the widest row needs more: a fitted width of 214 gives 230, one of
    // 245 gives 245.
    EXPECT_EQ(sidebar->width(), std::max(230.0, fitted)) << "the ideal width while none is kept";

    drag(edge, 90);
    EXPECT_NEAR(sidebar->width(), std::max(230.0, fitted) + 90, 1);
    // The width is stored as a whole number, so the expected value is rounded in the same way.
    EXPECT_EQ(Settings::shared().number("sidebar.width"), std::round(sidebar->width()));

    // Never narrower than the widest row: no title is cut short, whichever rows are built.
    drag(edge, -400);
    EXPECT_NEAR(sidebar->width(), fitted, 1);
    EXPECT_NEAR(Settings::shared().number("sidebar.width"), fitted, 1);
    QQuickItem* list = named(d.windows().window()->contentItem(), "sidebarList");
    // Looks at the top of the list and then far past its end, because a list view builds only the
    // rows near what it shows.
    for (double y : {0.0, 10000.0}) {
        list->setProperty("contentY", y);
        settle();
        for (QQuickItem* row : itemsOfType(list, "SidebarRow")) {
            QQuickItem* title = named(row, "titleText");
            ASSERT_NE(title, nullptr);
            EXPECT_FALSE(title->property("truncated").toBool())
                << row->property("title").toString().toStdString();
        }
    }
    list->setProperty("contentY", 0);

    // A width from the settings (another window, an import) applies at once.
    Settings::shared().set("sidebar.width", 300);
    settle();
    EXPECT_EQ(sidebar->width(), 300);

    // A stored or imported width the window cannot give leaves the screen its minimum.
    QQuickItem* screen = named(d.windows().window()->contentItem(), "screen");
    ASSERT_TRUE(screen);
    for (double stored : {10000.0, 1e9}) {
        Settings::shared().set("sidebar.width", stored);
        settle();
        // The screen's 640 wins over the stored width. In a window 1120 wide the sidebar can get
        // at most 480, whatever the setting says.
        EXPECT_GE(screen->width(), 640) << stored;
        // The two must still fill the window together, so the limit leaves neither a gap nor an
        // overlap.
        EXPECT_NEAR(sidebar->width() + screen->width(), d.windows().window()->width(), 1) << stored;
    }
    Settings::shared().remove("sidebar.width");
    settle();
    // Once the setting is gone the sidebar returns to its ideal width, so the limited width was
    // not kept as a new choice.
    EXPECT_EQ(sidebar->width(), std::max(230.0, fitted));
    Settings::shared().remove("sidebar.collapsed");
}

TEST(MainView, ABadgeKeepsItsOwnColourOnTheSelectedRow) {
    // A row is drawn as selected when its name is that of the current section. The harness rows
    // named "sensors" are therefore selected and those named "performance" are not.
    shell().nav().setSection(Section::sensors);
    QmlHarness h;
    ASSERT_TRUE(h.load(R"(import QtQuick
import Rurodida
Column {
    SidebarRow { objectName: "hotSelected"; width: 230; name: "sensors"; title: "Temperatures & Fans"
                 badgeText: "95°"; badgeColor: "#ff3b30" }
    SidebarRow { objectName: "hot"; width: 230; name: "performance"; title: "CPU & Memory"
                 badgeText: "95°"; badgeColor: "#ff3b30" }
    SidebarRow { objectName: "plainSelected"; width: 230; name: "sensors"; title: "Temperatures & Fans"
                 badgeText: "23%" }
    SidebarRow { objectName: "plain"; width: 230; name: "performance"; title: "CPU & Memory"
                 badgeText: "23%" }
    SidebarRow { objectName: "symbolSelected"; width: 230; name: "sensors"; title: "Keep Awake"
                 badgeSymbol: "cup.and.saucer.fill"; badgeColor: "#34c759" }
})"));
    // White at 85 percent is what a badge without a colour of its own takes on the selected fill;
    // elsewhere it takes the theme's secondary label colour.
    const QColor selectedText = QColor::fromRgbF(1, 1, 1, 0.85);
    struct Case {
        const char* row;
        const char* part;
        QColor colour;
    } cases[] = {
        {"hotSelected", "badgeText", QColor("#ff3b30")},
        {"hot", "badgeText", QColor("#ff3b30")},
        {"plainSelected", "badgeText", selectedText},
        {"plain", "badgeText", Theme::shared().secondaryLabel()},
        {"symbolSelected", "badgeSymbol", QColor("#34c759")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        QQuickItem* row = h.find(c.row);
        ASSERT_NE(row, nullptr);
        QQuickItem* part = named(row, c.part);
        ASSERT_NE(part, nullptr);
        // Compared as 8-bit channels, alpha included, so that small rounding differences between
        // the QML colour and the one built here do not matter.
        EXPECT_EQ(part->property("color").value<QColor>().rgba(), c.colour.rgba());
    }
    // QML reports a bad binding as a warning while the item still loads, so the colours alone
    // would not reveal it.
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
}

TEST(MainView, PopoverOpensBesideTheTrayAndLeadsIntoTheWindow) {
    AppDelegate& d = shell();
    d.showMain(Section::network);
    settle();
    d.statusItems().togglePopover();
    settle();
    // The popover is recognised as the visible top-level window that is not the main one, so no
    // other window may be open here. The pointer is used again after each toggle, which requires
    // the popover to be hidden and shown, not built anew.
    QQuickWindow* popover = nullptr;
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w != d.windows().window() && w->isVisible()) popover = qobject_cast<QQuickWindow*>(w);
    ASSERT_NE(popover, nullptr);
    EXPECT_TRUE(popover->flags() & Qt::FramelessWindowHint);
    d.statusItems().togglePopover();
    settle();
    EXPECT_FALSE(popover->isVisible()) << "a second toggle closes it";
    d.statusItems().togglePopover();
    settle();
    ASSERT_TRUE(popover->isVisible());
    QTest::keyClick(popover, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(popover->isVisible()) << "Escape closes it";

    d.statusItems().togglePopover();
    settle();
    bridge().openMain("");
    settle();
    EXPECT_FALSE(popover->isVisible());
    EXPECT_EQ(d.nav().section(), Section(Section::network)) << "no section keeps the current one";
    // No settle() here: a section asked for straight after the toggle must still leave the popover
    // closed.
    d.statusItems().togglePopover();
    bridge().openMain("battery");
    settle();
    EXPECT_FALSE(popover->isVisible());
    EXPECT_EQ(d.nav().section(), Section(Section::battery));
}

TEST(MainView, SnapshotOfAWindowThatIsNotOnScreen) {
    AppDelegate& d = shell();
    d.showMain(Section::battery);
    settle();
    d.windows().window()->hide();
    settle();
    QTemporaryDir dir;
    const QString path = dir.filePath("hidden.png");
    // Capturing starts just before the save and its results are read right after, so save() has to
    // have written the file and its messages by the time it returns.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    d.snapshot().save(path);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "");
    EXPECT_EQ(out, "snapshot: section " + d.nav().sectionName().toStdString() +
                       "\nsnapshot: " + path.toStdString() + "\n");
    const QImage img(path);
    // The second size is the same window at a device pixel ratio of 2. An image that failed to
    // load has an empty size and fails here.
    EXPECT_TRUE(img.size() == QSize(1120, 760) || img.size() == QSize(2240, 1520)) << img.width();
    QSet<QRgb> colours;
    // Sampling each seventh pixel both ways takes 160 by 109 points of a 1120 by 760 image, enough
    // to tell a drawn window from a blank one, which would give a single colour.
    for (int y = 0; y < img.height(); y += 7)
        for (int x = 0; x < img.width(); x += 7)
            colours.insert(img.pixel(x, y));
    EXPECT_GT(colours.size(), 8) << "the drawn window is blank";
}
