// The first-run sheet: a sheet inside the main window until it is finished once, answering
// its keys and holding the pointer, and its link to a section closes it before the section shows.
#include "App/AppDelegate.h"
#include "App/MainWindowController.h"
#include "Core/Base/Settings.h"
#include "Core/Navigation/AppNavigation.h"
#include "Core/Navigation/Section.h"
#include "Tests/Support/QmlHarness.h"
#include "Tests/Support/Wait.h"
#include "Views/Components/Sheets.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {
QQuickWindow* mainWindow = nullptr;
QQuickItem* sheet() {
    return mainWindow ? findItem(mainWindow->contentItem(), "onboardingSheet") : nullptr;
}
void settle() {
    EXPECT_TRUE(Wait::settle(mainWindow));
}
} // namespace

TEST(Onboarding, ShownOnAFreshStoreUntilFinishedAndItsLinkClosesItFirst) {
    Settings& s = Settings::shared();
    ASSERT_FALSE(s.contains("onboarded"));
    AppDelegate d;
    d.applicationDidFinishLaunching();
    settle();
    mainWindow = d.windows().window();
    ASSERT_TRUE(mainWindow && mainWindow->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(mainWindow));
    // No window of its own: a sheet over the whole main window, sidebar included.
    for (QWindow* w : QGuiApplication::topLevelWindows())
        EXPECT_FALSE(w != mainWindow && w->isVisible() && w->transientParent() == mainWindow);
    ASSERT_TRUE(sheet());
    EXPECT_TRUE(sheet()->isVisible());
    EXPECT_EQ(sheet()->parentItem(), mainWindow->contentItem());
    EXPECT_TRUE(sheet()->hasActiveFocus());

    QQuickItem* view = findItem(mainWindow->contentItem(), "onboardingView");
    ASSERT_TRUE(view);
    // Return is the page's prominent button; Escape does not end it; a click on the sidebar
    // beneath changes nothing.
    const QString before = AppNavigation::shared().sectionName();
    QTest::keyClick(mainWindow, Qt::Key_Return);
    settle();
    EXPECT_EQ(view->property("page").toInt(), 1);
    QTest::keyClick(mainWindow, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(sheet()->isVisible());
    // Tab walks the sheet's own buttons ("Back", "Continue") and never the window beneath;
    // Space presses the one with the focus.
    const auto tabTo = [&](const char* name) {
        QQuickItem* button = findItem(view, name);
        for (int i = 0; button && i < 6 && !button->hasActiveFocus(); ++i) {
            QTest::keyClick(mainWindow, Qt::Key_Tab);
            settle();
            EXPECT_TRUE(Sheets::holdsKeys(mainWindow)) << "the focus stays in the sheet";
        }
        return button && button->hasActiveFocus();
    };
    ASSERT_TRUE(tabTo("onboardingBack"));
    QTest::keyClick(mainWindow, Qt::Key_Space);
    settle();
    EXPECT_EQ(view->property("page").toInt(), 0);
    view->setProperty("page", 3);
    settle();
    ASSERT_TRUE(tabTo("onboardingStart"));
    EXPECT_EQ(AppNavigation::shared().sectionName(), before);
    view->setProperty("page", 1);
    settle();
    QQuickItem* sidebar = findItem(mainWindow->contentItem(), "sidebar");
    ASSERT_TRUE(sidebar);
    for (int y = 60; y < sidebar->height(); y += 40)
        QTest::mouseClick(mainWindow, Qt::LeftButton, Qt::NoModifier,
                          sidebar->mapToScene({40, qreal(y)}).toPoint());
    settle();
    EXPECT_EQ(AppNavigation::shared().sectionName(), before);
    EXPECT_TRUE(sheet()->isVisible());
    // The menu-bar page shows a label drawn from sample readings.
    view->setProperty("page", 1);
    settle();
    QQuickItem* preview = findItem(view, "onboardingPreview");
    ASSERT_TRUE(preview);
    EXPECT_GT(preview->implicitWidth(), 40);
    view->setProperty("page", 0);

    // Its link: the sheet is gone by the time the section changes.
    bool hiddenFirst = false;
    QObject::connect(&AppNavigation::shared(), &AppNavigation::sectionChanged, view,
                     [&] { hiddenFirst = !sheet()->isVisible(); });
    QMetaObject::invokeMethod(view, "open", Q_ARG(QString, "storage"));
    settle();
    EXPECT_TRUE(hiddenFirst);
    EXPECT_EQ(AppNavigation::shared().sectionName(), "storage");

    // Not finished: the sheet is back the next time the window is.
    d.windows().window()->hide();
    settle();
    d.windows().window()->show();
    settle();
    EXPECT_TRUE(sheet()->isVisible());

    // Finished: stored, gone, and not back.
    QMetaObject::invokeMethod(view, "finish", Q_ARG(QString, ""));
    settle();
    EXPECT_EQ(s.storedObject("onboarded"), QVariant(true));
    EXPECT_FALSE(sheet()->isVisible());
    d.windows().window()->hide();
    settle();
    d.windows().window()->show();
    settle();
    EXPECT_FALSE(sheet()->isVisible());
}
