/*
 * Checks a global shortcut against a private X server, with a second connection to that server as
 * the judge of what is grabbed. Registering takes the saved shortcut, or the default when none is
 * stored, and the second client then tries the same key and modifiers to see whether it is
 * refused. Key presses are built by hand and passed straight to the handler, and the action is
 * expected only once the event loop runs. The tests share the process's settings, so stored values
 * are removed again.
 */
#include "App/HotKey.h"
#include "Core/Base/Settings.h"

#include "Tests/Support/PrivateX.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTimer>
#include <xcb/xcb.h>

namespace {

// Another client on the same display: it may grab the key only when nobody holds it.
struct OtherClient {
    xcb_connection_t* c;
    xcb_window_t root;
    explicit OtherClient(const QString& display) {
        c = xcb_connect(display.toLocal8Bit().constData(), nullptr);
        root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    }
    ~OtherClient() { xcb_disconnect(c); }
    // Asks for the whole keycode range and compares only the first, unshifted symbol of each key,
    // so 'a' is found where 'A' would not be. With keycodes 8 to 255 that is 248 keys. Returns 0,
    // which is no valid keycode, when nothing matches.
    xcb_keycode_t keycodeOf(xcb_keysym_t sym) {
        const xcb_setup_t* s = xcb_get_setup(c);
        int n = s->max_keycode - s->min_keycode + 1;
        auto* r = xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, s->min_keycode, quint8(n)),
                                                 nullptr);
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r);
        xcb_keycode_t found = 0;
        for (int i = 0; i < n && !found; ++i)
            if (syms[i * r->keysyms_per_keycode] == sym) found = xcb_keycode_t(s->min_keycode + i);
        free(r);
        return found;
    }
    // The server refuses a grab that another client holds on the same key and modifiers, so an
    // error here means taken; a grab that succeeds is given back at once.
    bool canGrab(xcb_keycode_t key, quint16 mods) {
        xcb_generic_error_t* e = xcb_request_check(
            c, xcb_grab_key_checked(c, 1, root, mods, key, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        if (e) {
            free(e);
            return false;
        }
        xcb_ungrab_key(c, key, root, mods);
        // Waiting for a reply makes sure the server has carried out the ungrab; otherwise a grab
        // from the other connection could still be refused.
        free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        return true;
    }
};

constexpr quint16 ctrlAltSuper = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
} // namespace

TEST(HotKey, GrabsTheSavedShortcutOnce) {
    PrivateX x("640x480x24");
    ASSERT_FALSE(x.display.isEmpty()) << "no private X server: Xvfb did not start";
    HotKey key(x.display);
    ASSERT_TRUE(key.hasDisplay());
    OtherClient other(x.display);
    const xcb_keycode_t a = other.keycodeOf('a');
    ASSERT_NE(a, 0);
    ASSERT_TRUE(other.canGrab(a, ctrlAltSuper));

    key.registerSaved();
    key.registerSaved();
    EXPECT_TRUE(key.isRegistered());
    EXPECT_FALSE(other.canGrab(a, ctrlAltSuper)) << "the default Ctrl+Alt+Super+A is held";
    // X matches a grab's modifiers exactly, so this combination needs a grab of its own.
    EXPECT_FALSE(other.canGrab(a, ctrlAltSuper | XCB_MOD_MASK_2)) << "Num Lock does not break it";
    EXPECT_TRUE(other.canGrab(a, XCB_MOD_MASK_CONTROL)) << "other combinations stay free";

    key.unregister();
    key.unregister();
    EXPECT_TRUE(other.canGrab(a, ctrlAltSuper)) << "one unregister released every grab";

    // A stored shortcut: Shift+Super+K.
    Settings::shared().set("hotkey.keyCode", 0x28);
    Settings::shared().set("hotkey.modifiers", 0x300);
    key.registerSaved();
    const xcb_keycode_t k = other.keycodeOf('k');
    EXPECT_FALSE(other.canGrab(k, XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_4));
    EXPECT_TRUE(other.canGrab(a, ctrlAltSuper));
    Settings::shared().remove("hotkey.keyCode");
    Settings::shared().remove("hotkey.modifiers");
}

TEST(HotKey, PressRunsTheActionLaterOnTheMainThread) {
    PrivateX x("640x480x24");
    ASSERT_FALSE(x.display.isEmpty()) << "no private X server: Xvfb did not start";
    HotKey key(x.display);
    OtherClient other(x.display);
    int runs = 0;
    key.action = [&] { ++runs; };
    key.registerSaved();

    xcb_key_press_event_t press{};
    press.response_type = XCB_KEY_PRESS;
    press.detail = other.keycodeOf('a');
    press.state = ctrlAltSuper | XCB_MOD_MASK_LOCK; // with Caps Lock on
    key.handleEvent(&press);
    EXPECT_EQ(runs, 0) << "never inside the event itself";
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);

    // A press with only Control, then a release with the full combination: neither may raise the
    // count above 1.
    press.state = XCB_MOD_MASK_CONTROL;
    key.handleEvent(&press);
    press.state = ctrlAltSuper;
    press.response_type = XCB_KEY_RELEASE;
    key.handleEvent(&press);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);

    key.action = nullptr;
    press.response_type = XCB_KEY_PRESS;
    key.handleEvent(&press);
    QCoreApplication::processEvents(); // no action set: nothing happens
}

TEST(HotKey, NoDisplayRegistersNothing) {
    HotKey key(QString{});
    key.registerSaved();
    EXPECT_FALSE(key.isRegistered());
    key.unregister();
}
