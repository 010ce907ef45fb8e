// The main popover in the window the tray opens it in: its rows stay inside its width in every
// state of its switches, and Escape closes it, also after an item of a menu in it was chosen.
#include "Core/Base/SettingDefaults.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Tests/Support/Fixtures.h"
#include "Tests/Support/MenuBarFixtures.h"
#include "Tests/Support/PrivateBus.h"
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"
#include "Views/MenuBar/MenuBar.h"

#include <gtest/gtest.h>

namespace {

// Visits an item before its children, following the visual tree (childItems) rather than QObject
// ownership, so items are reached by where they are drawn.
void walk(QQuickItem* item, const std::function<void(QQuickItem*)>& f) {
    f(item);
    for (QQuickItem* child : item->childItems())
        walk(child, f);
}

// The popover as the tray opens it: its host window, with the popover inside.
struct PopoverWindow {
    // Must stay declared before the window: members are destroyed in reverse order, so the window
    // and its QML objects go while their engine still exists.
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    // Belongs to the window's item tree and is not deleted here. It stays null when loading fails,
    // so each test asserts it before going on.
    QQuickItem* content = nullptr;
    // The image sources are installed before the host is created, so they are in place when its
    // QML first asks for a picture. A load error is recorded with ADD_FAILURE and a plain return,
    // because GoogleTest's ASSERT macros cannot be used in a constructor.
    PopoverWindow() {
        SymbolImages::install(engine);
        FileImages::install(engine);
        IconCache::install(engine);
        QQmlComponent host(&engine, ModuleFiles::url("Navigation/PopoverHost"));
        window.reset(qobject_cast<QQuickWindow*>(
            host.createWithInitialProperties({{"contentUrl", ModuleFiles::url("MenuBar/PopoverView")},
                                              {"contentProperties", QVariantMap()}})));
        if (!window) {
            ADD_FAILURE() << host.errorString().toStdString();
            return;
        }
        window->show();
        window->requestActivate();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        content = window->findChild<QQuickItem*>("popoverContent");
        // The object found by name is only the holder. The popover itself is in its "item"
        // property, and that is what the tests set properties on and measure.
        if (content) content = content->property("item").value<QQuickItem*>();
        settle();
    }
    // Layouts place their items during polish, so positions read earlier may be out of date. Waits
    // up to five seconds.
    void settle() { QQuickTest::qWaitForPolish(window.get(), 5000); }
    QQuickItem* named(const char* name) const { return findItem(window->contentItem(), name); }
    void click(QQuickItem* item) const {
        // Mouse events take window coordinates, so the item's centre is mapped to the scene first.
        QTest::mouseClick(window.get(), Qt::LeftButton, {},
                          item->mapToScene({item->width() / 2, item->height() / 2}).toPoint());
    }
    // A shown item of the open menu by its text.
    QQuickItem* menuItem(const QString& text) const {
        QQuickItem* found = nullptr;
        // Starts one level above the content item when there is one, so that items beside it are
        // searched too.
        walk(window->contentItem()->parentItem() ? window->contentItem()->parentItem()
                                                 : window->contentItem(),
             [&](QQuickItem* i) {
                 if (!found && i->isVisible() && i->inherits("QQuickMenuItem") &&
                     i->property("text").toString() == text)
                     found = i;
             });
        return found;
    }
    // Every shown text whose right edge stands past the popover's inner edge.
    QStringList pastTheEdge() const {
        QStringList out;
        // The half pixel allows for fractional positions: in a window 340 wide, a text may end at
        // up to 326.5.
        const double edge = window->width() - 14 + 0.5;
        walk(content, [&](QQuickItem* i) {
            if (!i->isVisible() || !i->inherits("QQuickText")) return;
            for (QQuickItem* p = i; p; p = p->parentItem())
                if (!p->isVisible()) return;
            const double right = i->mapToScene(QPointF(i->width(), 0)).x();
            const double drawn = std::min(i->width(), i->property("contentWidth").toDouble());
            // Each entry holds the text and its right edge in the form "text @330", so a failed
            // expectation shows what sticks out and how far.
            if (right > edge || i->mapToScene(QPointF(drawn, 0)).x() > edge)
                out << i->property("text").toString() + " @" + QString::number(right);
        });
        return out;
    }
};

} // namespace

TEST(PopoverWindow, RowsFitItsWidthInEveryStateOfItsSwitches) {
    SettingDefaults::registerDefaults();
    SystemMonitor& m = SystemMonitor::shared();
    // Twenty ticks are published before the window opens, so the popover starts out with readings.
    publishTicks(m, menuBarReadings(), 20);
    PopoverWindow p;
    ASSERT_TRUE(p.content);
    EXPECT_EQ(p.window->width(), 340);
    struct Case {
        bool awake;
        const char* strained;
    };
    const Case cases[] = {
        {false, ""}, {true, ""}, {true, "Memory pressure is critical"}, {false, "CPU is hot"}};
    // All states go through the same window, one after the other, so each case sets both switches
    // itself and inherits nothing from the last.
    for (const Case& c : cases) {
        p.content->setProperty("awake", c.awake);
        MenuBar::shared().setStrained(c.strained);
        // The new texts change the layout, and measuring before it has settled would test the
        // previous state.
        p.settle();
        ASSERT_TRUE(p.named("keepAwake"));
        EXPECT_EQ(p.named("keepAwake")->property("text").toString(),
                  c.awake ? "Keep Awake: On" : "Keep Awake");
        const QStringList past = p.pastTheEdge();
        EXPECT_TRUE(past.isEmpty()) << (c.awake ? "awake " : "") << c.strained << ": "
                                    << past.join(", ").toStdString();
        // Saves one picture per state, with the state in its name: the third case ends in
        // "-awake-strained.png".
        p.window->grabWindow().save(picturesDir() + "/popover-window" + (c.awake ? "-awake" : "") +
                                    (*c.strained ? "-strained" : "") + ".png");
    }
    // MenuBar::shared() outlives this test, so the last warning must not stay behind for the next
    // one.
    MenuBar::shared().setStrained("");
}

TEST(PopoverWindow, EscapeClosesItAfterAMenuItemWasChosen) {
    PrivateBus bus; // the keep-awake asks a login manager there, never the machine's
    bus.becomeSystemBus();
    SettingDefaults::registerDefaults();
    // Each menu item gets a window of its own, because the previous round ended with its window
    // closed. The bus is declared outside the loop and outlives both windows.
    for (const char* item : {"15 minutes", "More options…"}) {
        PopoverWindow p;
        ASSERT_TRUE(p.content);
        QTest::keyClick(p.window.get(), Qt::Key_Tab); // the keyboard in use before the menu
        ASSERT_TRUE(p.named("forButton"));
        p.click(p.named("forButton"));
        QQuickItem* choice = nullptr;
        // The menu opens some time after the click, so the lookup is repeated, and the lambda
        // leaves the item it finds in choice.
        ASSERT_TRUE(Wait::until([&] { return (choice = p.menuItem(item)) != nullptr; })) << item;
        // Waits until the item is fully opaque, so the click does not land while it is still
        // fading in.
        ASSERT_TRUE(Wait::until([&] { return choice->property("opacity").toDouble() >= 1; })) << item;
        p.click(choice);
        // menuItem() finds visible items only, so null means the menu has gone. Until then Escape
        // could close the menu instead of the popover.
        ASSERT_TRUE(Wait::until([&] { return !p.menuItem(item); })) << item;
        p.settle();
        // Choosing an item must leave the popover open. If it had closed already, the Escape check
        // below would pass without testing anything.
        EXPECT_TRUE(p.window->isVisible());
        QTest::keyClick(p.window.get(), Qt::Key_Escape);
        EXPECT_TRUE(Wait::until([&] { return !p.window->isVisible(); })) << "after " << item;
    }
}
