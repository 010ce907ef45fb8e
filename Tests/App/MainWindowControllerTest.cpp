/*
 * Runs the main window through show, close and show again for three cases, each with its own
 * engine, navigation and controller. The stored frame is used when the window is shown and written
 * back on closing, except in screenshot mode, which neither uses nor changes it. The shared
 * setting is overwritten for each case and removed at the end.
 */
#include "App/MainWindowController.h"
#include "Core/Base/Settings.h"
#include "Core/Navigation/AppNavigation.h"
#include "Views/Style/SymbolImages.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

namespace {
// Position first, then size, the order of the stored text: a 900 by 600 window at (40, 50) gives
// 40,50,900,600.
QString frameText(const QRect& r) {
    return QString("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}
} // namespace

TEST(MainWindowController, SavedFrameIsUsedAndKeptExceptInAScreenshotRun) {
    const char* key = "window.frame.RurodidaMain";
    const QSize standard(MainWindowController::kContentWidth, MainWindowController::kContentHeight);
    struct Case {
        const char* name;
        QString stored;
        bool snapshot;
        QRect shown; // empty: the standard size, wherever it is placed
    } cases[] = {
        {"a saved frame", "40,50,900,600", false, QRect(40, 50, 900, 600)},
        {"a frame below the minimum size", "40,50,500,300", false, QRect()},
        {"a screenshot run", "40,50,900,600", true, QRect()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings::shared().set(key, c.stored);
        QQmlApplicationEngine engine;
        SymbolImages::install(engine);
        AppNavigation nav;
        MainWindowController windows(engine, nav);
        // Set before show, since the mode decides which frame the window opens with.
        windows.setSnapshotMode(c.snapshot);
        windows.show(Section::battery);
        QQuickWindow* w = windows.window();
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(nav.section(), Section(Section::battery));
        if (c.shown.isEmpty())
            EXPECT_EQ(w->size(), standard);
        else
            EXPECT_EQ(w->geometry(), c.shown);

        // Closing keeps the frame for the next run; a screenshot run leaves the user's one alone.
        w->close();
        QCoreApplication::processEvents();
        // The second case starts from 40,50,500,300 and so must end with the standard size in the
        // setting.
        EXPECT_EQ(Settings::shared().string(key).toStdString(),
                  (c.snapshot ? c.stored : frameText(w->geometry())).toStdString());
        windows.show(std::nullopt);
        EXPECT_EQ(windows.window(), w) << "the same window comes back";
        EXPECT_TRUE(w->isVisible());
    }
    Settings::shared().remove(key);
}
