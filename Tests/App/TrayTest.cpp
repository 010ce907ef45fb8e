// The status item reaches a tray that appears after the application started, as a panel that
// comes up later in a login session does.
#include "Tests/Support/PrivateX.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <xcb/xcb.h>

namespace {

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    xcb_atom_t a = r ? r->atom : 0;
    free(r);
    return a;
}
} // namespace

TEST(Tray, ItemDocksInATrayThatComesLater) {
    PrivateX x;
    if (x.display.isEmpty()) GTEST_SKIP() << "no Xvfb on this machine";
    const QString app = qEnvironmentVariable("RURODIDA_BUILD") + "/Rurodida";
    ASSERT_TRUE(QFileInfo(app).isExecutable()) << app.toStdString();

    QTemporaryDir home;
    QDir().mkpath(home.filePath("run"));
    QFile::setPermissions(home.filePath("run"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_CONFIG_HOME", home.filePath(".config"));
    env.insert("XDG_DATA_HOME", home.filePath(".local/share"));
    env.insert("XDG_RUNTIME_DIR", home.filePath("run"));
    env.insert("DISPLAY", x.display);
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("DBUS_SESSION_BUS_ADDRESS"); // no notifier watcher: the XEmbed tray is used
    env.remove("WAYLAND_DISPLAY");
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(app, QStringList());
    ASSERT_TRUE(p.waitForStarted(5000));

    xcb_connection_t* c = xcb_connect(x.display.toLocal8Bit().constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(c));
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    // Wait for the main window, so the application has finished launching without any tray.
    QElapsedTimer t;
    t.start();
    bool launched = false;
    while (!launched && t.elapsed() < 20000) {
        auto* tree = xcb_query_tree_reply(c, xcb_query_tree(c, screen->root), nullptr);
        launched = tree && xcb_query_tree_children_length(tree) > 0;
        free(tree);
        if (!launched) QThread::msleep(100);
    }
    ASSERT_TRUE(launched);
    QThread::msleep(1500);

    // Become the tray: own the selection and announce it on the root window.
    const xcb_atom_t selection = atom(c, "_NET_SYSTEM_TRAY_S0"), opcode = atom(c, "_NET_SYSTEM_TRAY_OPCODE"),
                     manager = atom(c, "MANAGER");
    xcb_window_t tray = xcb_generate_id(c);
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, tray, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_EVENT_MASK, &mask);
    xcb_set_selection_owner(c, tray, selection, XCB_CURRENT_TIME);
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = screen->root;
    ev.type = manager;
    ev.data.data32[0] = XCB_CURRENT_TIME;
    ev.data.data32[1] = selection;
    ev.data.data32[2] = tray;
    xcb_send_event(c, 0, screen->root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&ev));
    xcb_flush(c);

    bool docked = false;
    t.restart();
    while (!docked && t.elapsed() < 10000) {
        xcb_generic_event_t* e = xcb_poll_for_event(c);
        if (!e) {
            QThread::msleep(50);
            continue;
        }
        if ((e->response_type & ~0x80) == XCB_CLIENT_MESSAGE) {
            auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
            docked = m->type == opcode && m->data.data32[1] == 0; // SYSTEM_TRAY_REQUEST_DOCK
        }
        free(e);
    }
    xcb_disconnect(c);
    p.terminate();
    p.waitForFinished(5000);
    EXPECT_TRUE(docked) << "the status item never asked the new tray to dock it";
}
