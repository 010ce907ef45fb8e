#include "App/TrayDesktop.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

xcb_connection_t* connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return a;
}

std::optional<QColor> readTrayForeground();

// The screen Qt's connection opened on, as the tray selection names it.
int screenNumber() {
    const QByteArray display = qgetenv("DISPLAY");
    const int dot = display.lastIndexOf('.');
    const int colon = display.lastIndexOf(':');
    return dot > colon ? display.mid(dot + 1).toInt() : 0;
}

} // namespace

std::optional<QColor> TrayDesktop::trayForeground() {
    // The labels are drawn every tick; the tray is asked again every few seconds, so one that
    // starts or changes its colours is followed soon without a round trip per tick.
    static QElapsedTimer asked;
    static std::optional<QColor> colour;
    if (!asked.isValid() || asked.elapsed() >= 5000) {
        colour = readTrayForeground();
        asked.start();
    }
    return colour;
}

namespace {
std::optional<QColor> readTrayForeground() {
    xcb_connection_t* c = connection();
    if (!c) return std::nullopt;
    const QByteArray selection = "_NET_SYSTEM_TRAY_S" + QByteArray::number(screenNumber());
    xcb_get_selection_owner_reply_t* owner =
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom(c, selection.constData())), nullptr);
    const xcb_window_t tray = owner ? owner->owner : xcb_window_t(XCB_WINDOW_NONE);
    free(owner);
    if (tray == XCB_WINDOW_NONE) return std::nullopt;
    // Twelve cardinals: normal, error, warning and success colours, 16 bits a channel.
    xcb_get_property_reply_t* p = xcb_get_property_reply(
        c, xcb_get_property(c, 0, tray, atom(c, "_NET_SYSTEM_TRAY_COLORS"), XCB_ATOM_CARDINAL, 0, 12),
        nullptr);
    std::optional<QColor> out;
    if (p && p->format == 32 && xcb_get_property_value_length(p) >= int(3 * sizeof(uint32_t))) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(p));
        out = QColor::fromRgba64(quint16(v[0]), quint16(v[1]), quint16(v[2]));
    }
    free(p);
    return out;
}
} // namespace

bool TrayDesktop::statusNotifierHost() {
    // Asked once, as Qt's tray decides once where its icons go.
    static const bool host = [] {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) return false;
        QDBusInterface watcher("org.kde.StatusNotifierWatcher", "/StatusNotifierWatcher",
                               "org.kde.StatusNotifierWatcher", bus);
        return watcher.isValid() && watcher.property("IsStatusNotifierHostRegistered").toBool();
    }();
    return host;
}

void TrayDesktop::markAsPopup(QWindow* window) {
    xcb_connection_t* c = connection();
    if (!c || !window) return;
    const xcb_window_t w = xcb_window_t(window->winId());
    const xcb_atom_t state = atom(c, "_NET_WM_STATE");
    std::vector<xcb_atom_t> atoms;
    // Qt keeps what the property holds when it maps the window and adds its own states to it.
    if (xcb_get_property_reply_t* p =
            xcb_get_property_reply(c, xcb_get_property(c, 0, w, state, XCB_ATOM_ATOM, 0, 64), nullptr)) {
        if (p->format == 32) {
            const auto* v = static_cast<const xcb_atom_t*>(xcb_get_property_value(p));
            atoms.assign(v, v + xcb_get_property_value_length(p) / int(sizeof(xcb_atom_t)));
        }
        free(p);
    }
    for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        const xcb_atom_t a = atom(c, name);
        if (a != XCB_ATOM_NONE && std::find(atoms.begin(), atoms.end(), a) == atoms.end()) atoms.push_back(a);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, state, XCB_ATOM_ATOM, 32, uint32_t(atoms.size()),
                        atoms.data());
    // Shown already: a window manager takes a change of state only as a request.
    if (window->isVisible()) {
        xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
            xcb_client_message_event_t ev{};
            ev.response_type = XCB_CLIENT_MESSAGE;
            ev.format = 32;
            ev.window = w;
            ev.type = state;
            ev.data.data32[0] = 1; // add
            ev.data.data32[1] = atom(c, name);
            ev.data.data32[3] = 1; // from an application
            xcb_send_event(c, 0, screen->root,
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&ev));
        }
    }
    xcb_flush(c);
}

void TrayDesktop::showFirst(QWindow* window, const QImage& picture) {
    xcb_connection_t* c = connection();
    if (!c || !window || picture.isNull()) return;
    const xcb_window_t w = xcb_window_t(window->winId());
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr);
    if (!g) return;
    const uint8_t depth = g->depth;
    free(g);
    // The window takes its showing's size only as it is mapped: the picture has it already.
    const QSize size = picture.size();
    // Only the true-colour depths, whose pixels are the image's 32-bit words as they stand.
    if (depth != 24 && depth != 32) return;
    const QImage img =
        picture.convertToFormat(depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, depth, pixmap, w, uint16_t(size.width()), uint16_t(size.height()));
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap, 0, nullptr);
    // In bands of rows, each within the largest request the server takes.
    const uint32_t limit = xcb_get_maximum_request_length(c) * 4 - 64;
    const int band = std::max(1, int(limit / uint32_t(img.bytesPerLine())));
    for (int y = 0; y < size.height(); y += band) {
        const int rows = std::min(band, size.height() - y);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, uint16_t(size.width()), uint16_t(rows), 0,
                      int16_t(y), 0, depth, uint32_t(img.bytesPerLine() * rows), img.constScanLine(y));
    }
    xcb_change_window_attributes(c, w, XCB_CW_BACK_PIXMAP, &pixmap);
    // The window holds the pixmap for as long as it needs it.
    xcb_free_gc(c, gc);
    xcb_free_pixmap(c, pixmap);
    xcb_flush(c);
}
