// The Displays screen over a private Xorg with two dummy outputs: pressing the button of the
// display that is not main makes it main while the screen itself holds the display list.
#include "Core/Displays/DisplayController.h"
#include "Tests/Support/DummyXorg.h"
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"
#include "Views/Style/ModuleFiles.h"

#include <gtest/gtest.h>

TEST(DisplaysViewXorg, ClickingTheOtherDisplayMakesItMain) {
    DummyXorg x;
    ASSERT_FALSE(x.display.isEmpty()) << "no private X server: Xorg with the dummy driver did not start";
    x.xrandr({"--output", "DUMMY0", "--mode", "1920x1080", "--pos", "0x0", "--primary"});
    x.xrandr({"--addmode", "DUMMY1", "1024x768"});
    x.xrandr({"--output", "DUMMY1", "--mode", "1024x768", "--right-of", "DUMMY0"});
    x.xrandr({"--query"}); // the dummy driver reports the connection once probed

    DisplayController::Options o;
    o.xDisplay = x.display;
    o.gsettings = "/nonexistent/gsettings";
    DisplayController& dc = DisplayController::shared();
    dc.setOptions(o);

    QmlHarness h;
    QQuickItem* page = h.loadUrl(ModuleFiles::url("Displays/DisplaysView"), QSize(1100, 1600));
    ASSERT_TRUE(page) << h.warnings().join('\n').toStdString();
    ASSERT_TRUE(Wait::equal([&] { return dc.displays().size(); }, qsizetype(2)));
    h.settle();
    QQuickItem* first = findItem(page, "mainButton DUMMY0");
    QQuickItem* second = findItem(page, "mainButton DUMMY1");
    ASSERT_TRUE(first && second);
    EXPECT_FALSE(first->isEnabled());
    ASSERT_TRUE(second->isEnabled());

    // The screen's buttons and diagram hold copies of the list the engine changes here.
    clickItem(h, second);
    ASSERT_TRUE(Wait::until([&] { return x.xrandr({"--query"}).contains("DUMMY1 connected primary"); }));
    ASSERT_TRUE(
        Wait::until([&] { return !dc.displays().isEmpty() && dc.displays().first().name == "DUMMY1"; }));
    EXPECT_TRUE(dc.displays().first().isMain);
    EXPECT_EQ(dc.displays().first().bounds.topLeft(), QPointF(1920, 0));
    ASSERT_TRUE(Wait::until([&] {
        QQuickItem* b = findItem(page, "mainButton DUMMY1");
        QQuickItem* a = findItem(page, "mainButton DUMMY0");
        return a && b && !b->isEnabled() && a->isEnabled();
    }));
    EXPECT_TRUE(h.warnings().isEmpty()) << h.warnings().join('\n').toStdString();
    dc.setOptions({});
}
