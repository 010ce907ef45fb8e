// The status items reach a tray: one that appears after the application started, as a panel
// that comes up later in a login session does, and one already there when the items are one per
// metric.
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

// The application on the private display, its home a fresh folder, its output kept.
void launch(QProcess& p, const PrivateX& x, const QTemporaryDir& home, const QStringList& args) {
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
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(qEnvironmentVariable("RURODIDA_BUILD") + "/Rurodida", args);
}

// Owns the tray selection and announces it on the root window.
void becomeTray(xcb_connection_t* c, xcb_screen_t* screen) {
    const xcb_atom_t selection = atom(c, "_NET_SYSTEM_TRAY_S0"), manager = atom(c, "MANAGER");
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
}

// The icon windows that asked to be docked within `ms`, in the order they asked.
QList<xcb_window_t> dockRequests(xcb_connection_t* c, int ms, int enough) {
    const xcb_atom_t opcode = atom(c, "_NET_SYSTEM_TRAY_OPCODE");
    QList<xcb_window_t> out;
    QElapsedTimer t;
    t.start();
    while (out.size() < enough && t.elapsed() < ms) {
        xcb_generic_event_t* e = xcb_poll_for_event(c);
        if (!e) {
            QThread::msleep(50);
            continue;
        }
        if ((e->response_type & ~0x80) == XCB_CLIENT_MESSAGE) {
            auto* m = reinterpret_cast<xcb_client_message_event_t*>(e);
            if (m->type == opcode && m->data.data32[1] == 0) out << m->data.data32[2]; // REQUEST_DOCK
        }
        free(e);
    }
    return out;
}

} // namespace

TEST(Tray, ItemDocksInATrayThatComesLater) {
    PrivateX x;
    ASSERT_FALSE(x.display.isEmpty()) << "no private X server: Xvfb did not start";
    QTemporaryDir home;
    QProcess p;
    launch(p, x, home, {});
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

    becomeTray(c, screen);
    const bool docked = !dockRequests(c, 10000, 1).isEmpty();
    xcb_disconnect(c);
    p.terminate();
    p.waitForFinished(5000);
    EXPECT_TRUE(docked) << "the status item never asked the new tray to dock it";
    EXPECT_FALSE(p.readAll().contains("No Icon set")) << "an item was shown before it had its image";
}

TEST(Tray, SeparateItemsDockWithoutTheCombinedOne) {
    PrivateX x;
    ASSERT_FALSE(x.display.isEmpty()) << "no private X server: Xvfb did not start";
    xcb_connection_t* c = xcb_connect(x.display.toLocal8Bit().constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(c));
    becomeTray(c, xcb_setup_roots_iterator(xcb_get_setup(c)).data);

    // CPU and memory, in that order; the combined item stays out of the tray.
    QTemporaryDir home;
    QProcess p;
    launch(p, x, home,
           {"-menubar.mode", "separate", "-menubar.network", "NO", "-menubar.disk", "NO", "-menubar.battery",
            "NO", "-menubar.gpu", "NO", "-menubar.fans", "NO", "-menubar.ssdtemp", "NO"});
    ASSERT_TRUE(p.waitForStarted(5000));
    // A third request, the combined item's, is waited for a while.
    const QList<xcb_window_t> docked = dockRequests(c, 8000, 3);
    xcb_disconnect(c);
    p.terminate();
    p.waitForFinished(5000);
    const QByteArray output = p.readAll();
    ASSERT_EQ(docked.size(), 2) << output.constData();
    EXPECT_FALSE(output.contains("No Icon set")) << output.constData();
}
