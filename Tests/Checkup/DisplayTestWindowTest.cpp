// The colour pages on a bare X server, as on a machine without a window manager: the window
// itself must take the whole screen. The check runs in a child of this test on a private server,
// since the tests' own application draws offscreen.
#include "Tests/Support/PrivateX.h"
#include "Views/Style/ModuleFiles.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace {
constexpr auto kChild = "RURODIDA_DISPLAY_TEST_CHILD";
}

TEST(DisplayTestWindow, CoversTheScreenWithoutAWindowManager) {
    if (qEnvironmentVariableIsSet(kChild)) {
        // The child: on the private server, with nothing managing windows.
        ASSERT_EQ(QGuiApplication::platformName(), "xcb");
        QQmlEngine engine;
        QQmlComponent component(&engine, ModuleFiles::url("Checkup/DisplayTestWindow"));
        std::unique_ptr<QObject> object(component.create());
        ASSERT_TRUE(object) << component.errorString().toStdString();
        auto* window = qobject_cast<QQuickWindow*>(object.get());
        ASSERT_TRUE(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
        QTest::qWait(200);
        // What the server holds, not what Qt asked for.
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        ASSERT_FALSE(xcb_connection_has_error(c));
        auto* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_drawable_t(window->winId())), nullptr);
        ASSERT_TRUE(g);
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        EXPECT_EQ(QRect(g->x, g->y, g->width, g->height), QRect(QPoint(0, 0), screen));
        free(g);
        xcb_disconnect(c);
        return;
    }
    PrivateX x{"800x600x24"};
    ASSERT_FALSE(x.display.isEmpty()) << "no private X server: Xvfb did not start";
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DISPLAY", x.display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert(kChild, "1");
    env.remove("WAYLAND_DISPLAY");
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=DisplayTestWindow.CoversTheScreenWithoutAWindowManager"});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QString out = QString::fromUtf8(child.readAll());
    EXPECT_EQ(child.exitCode(), 0) << out.toStdString();
    EXPECT_TRUE(out.contains("[  PASSED  ] 1 test")) << out.toStdString();
}
