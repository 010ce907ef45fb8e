/*
 * Holds one key grab on the X root window and runs an action when it is pressed. The connection is
 * opened in the constructor and its descriptor is watched by a socket notifier, which drains
 * events into handleEvent. Registering translates the saved shortcut to a keysym, then to a
 * keycode of the current keyboard, and grabs that. A null connection means no X and a zero keycode
 * means no shortcut, and the methods test these two before they act.
 */
#include "App/HotKey.h"

#include "Core/Base/Settings.h"
#include "Core/Navigation/HotKeyMap.h"

#include <QSocketNotifier>
#include <QTimer>
#include <xcb/xcb.h>

#include <cstdlib>

namespace {
// Caps Lock and Num Lock must not stop the shortcut, so each grab is made with all their mixes.
constexpr quint16 lockMasks[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
} // namespace

HotKey& HotKey::shared() {
    static HotKey* k = new HotKey(qEnvironmentVariable("DISPLAY"));
    return *k;
}

HotKey::HotKey(const QString& display, QObject* parent) : QObject(parent) {
    connectDisplay(display);
}

HotKey::~HotKey() {
    // The ungrab needs the connection, so it comes before the disconnect.
    unregister();
    if (m_conn) xcb_disconnect(m_conn);
}

void HotKey::connectDisplay(const QString& display) {
    if (display.isEmpty()) return;
    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(display.toLocal8Bit().constData(), &screenNumber);
    // xcb reports a failed connect through a connection object in an error state, which still has
    // to be released.
    if (!c || xcb_connection_has_error(c)) {
        if (c) xcb_disconnect(c);
        return;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    // Walks to the screen the display string names: for ":0.1" screenNumber is 1, so the iterator
    // advances once. Running out of screens leaves rem at 0.
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem) {
        xcb_disconnect(c);
        return;
    }
    m_conn = c;
    m_root = it.data->root;
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(c), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &HotKey::readEvents);
}

void HotKey::readEvents() {
    if (!m_conn) return;
    // One activation can stand for several queued events, so the queue is emptied; each event is
    // malloc'd by xcb and freed here.
    while (xcb_generic_event_t* e = xcb_poll_for_event(m_conn)) {
        handleEvent(e);
        std::free(e);
    }
    if (xcb_connection_has_error(m_conn)) {
        // The X server went away: stop listening and forget the grab.
        m_notifier->setEnabled(false);
        // This closes the descriptor, which is why the notifier is switched off first.
        xcb_disconnect(m_conn);
        m_conn = nullptr;
        // With the keycode at zero, isRegistered turns false and a later unregister returns at
        // once.
        m_keycode = 0;
    }
}

void HotKey::handleEvent(const void* raw) {
    const auto* e = static_cast<const xcb_generic_event_t*>(raw);
    // The top bit marks an event sent by another client; the remaining bits are the type.
    if ((e->response_type & ~0x80) != XCB_KEY_PRESS || m_keycode == 0) return;
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(e);
    // Lock keys are dropped before comparing: Control with Num Lock arrives as 4 + 16 = 20 and
    // becomes 4.
    const quint16 state = key->state & ~(XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2);
    if (key->detail != m_keycode || state != m_mods) return;
    // The action runs after this event is handled, never inside it.
    QTimer::singleShot(0, this, [this] {
        if (action) action();
    });
}

// Looks the keysym up in the server's keyboard table and returns the first keycode that carries
// it, or 0 for none. The table is flat, with a row of keysyms per keycode: with a lowest keycode
// of 8 and 7 keysyms each, keycode 10 is row 2 and its entries start at index 14. Only the first
// two columns, plain and shifted, are searched.
quint8 HotKey::keycodeFor(quint32 keysym) const {
    const xcb_setup_t* setup = xcb_get_setup(m_conn);
    const int first = setup->min_keycode, count = setup->max_keycode - setup->min_keycode + 1;
    auto cookie = xcb_get_keyboard_mapping(m_conn, xcb_keycode_t(first), quint8(count));
    xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(m_conn, cookie, nullptr);
    if (!reply) return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(reply);
    const int per = reply->keysyms_per_keycode;
    quint8 found = 0;
    for (int i = 0; i < count && !found; ++i)
        for (int j = 0; j < per && j < 2; ++j)
            if (syms[i * per + j] == keysym) {
                found = quint8(first + i);
                break;
            }
    std::free(reply);
    return found;
}

void HotKey::grab(bool on) {
    // X matches a grab's modifiers exactly, so one shortcut takes four grabs: for Control (4) they
    // are 4, 6, 20 and 22. Releasing must use the same m_mods and m_keycode.
    for (quint16 lock : lockMasks) {
        if (on)
            xcb_grab_key(m_conn, 1, m_root, m_mods | lock, m_keycode, XCB_GRAB_MODE_ASYNC,
                         XCB_GRAB_MODE_ASYNC);
        else
            xcb_ungrab_key(m_conn, m_keycode, m_root, m_mods | lock);
    }
    // One round trip, so the grab is in force (or gone) when the call returns.
    std::free(xcb_get_input_focus_reply(m_conn, xcb_get_input_focus(m_conn), nullptr));
}

void HotKey::registerSaved() {
    const HotKeyMap::Shortcut s = HotKeyMap::saved(Settings::shared());
    registerKey(s.keyCode, s.modifiers);
}

void HotKey::registerKey(quint32 keyCode, quint32 modifiers) {
    // The old grab goes first, while the members still describe it. Any early return below
    // therefore leaves no shortcut registered.
    unregister();
    if (!m_conn) return;
    auto sym = HotKeyMap::keysym(keyCode);
    if (!sym) return;
    const quint8 code = keycodeFor(*sym);
    if (!code) return;
    // Both members are set before grab, which reads them. isRegistered thus tells that a grab was
    // requested, not that the server granted it.
    m_keycode = code;
    m_mods = HotKeyMap::xModifiers(modifiers);
    // Like any global shortcut, a combination another program holds simply does nothing.
    grab(true);
}

void HotKey::unregister() {
    if (!m_keycode) return;
    if (m_conn) grab(false);
    m_keycode = 0;
    m_mods = 0;
}

QString HotKey::displayString() {
    return HotKeyMap::displayString(Settings::shared());
}
