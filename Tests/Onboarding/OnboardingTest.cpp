// The first-run sheet: over the main window until it is finished once, and its link to a
// section closes it before the section shows.
#include "App/AppDelegate.h"
#include "App/MainWindowController.h"
#include "Core/Base/Settings.h"
#include "Core/Navigation/AppNavigation.h"
#include "Core/Navigation/Section.h"
#include "Tests/Support/QmlHarness.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {
QQuickWindow* sheet() {
    for (QWindow* w : QGuiApplication::topLevelWindows())
        if (w->objectName() == "onboardingSheet") return qobject_cast<QQuickWindow*>(w);
    return nullptr;
}
void settle() {
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}
} // namespace

TEST(Onboarding, ShownOnAFreshStoreUntilFinishedAndItsLinkClosesItFirst) {
    Settings& s = Settings::shared();
    ASSERT_FALSE(s.contains("onboarded"));
    AppDelegate d;
    d.applicationDidFinishLaunching();
    settle();
    ASSERT_TRUE(d.windows().window() && d.windows().window()->isVisible());
    ASSERT_TRUE(sheet());
    EXPECT_TRUE(sheet()->isVisible());
    EXPECT_EQ(sheet()->transientParent(), d.windows().window());

    QQuickItem* view = sheet()->contentItem()->childItems().value(0);
    ASSERT_TRUE(view);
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
