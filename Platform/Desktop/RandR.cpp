/*
 * Reads the active monitors and their modes from an X server through RandR, and reads or sets the
 * gamma ramps of a CRTC. Each call opens its own connection to the named display and closes it on
 * return, so no state is kept between calls. The CRTC ids that readRandR() reports are what the
 * gamma functions take.
 */
#include "Platform/Desktop/RandR.h"

#include <xcb/randr.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace Platform {
namespace {
// Owns one connection and the root window of the display's screen. It tests false when the display
// name is empty, the connection fails, the screen does not exist or the server lacks RandR, so
// callers need a single check.
struct Connection {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    explicit Connection(const QString& display) {
        if (display.isEmpty()) return;
        int screenNumber = 0;
        c = xcb_connect(display.toLocal8Bit().constData(), &screenNumber);
        // xcb_connect returns an object even on failure, and that object must be released as well,
        // hence close() and not just a return.
        if (xcb_connection_has_error(c)) {
            close();
            return;
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        // Steps to the screen named in the display string: ":0.1" gives 1, so one step. Running
        // out of screens leaves rem at 0, which is caught below.
        for (int i = 0; i < screenNumber && it.rem; ++i)
            xcb_screen_next(&it);
        if (!it.rem) {
            close();
            return;
        }
        root = it.data->root;
        // This answer is cached by the connection and belongs to it, so unlike the replies below
        // it must not be freed.
        const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_randr_id);
        if (!ext || !ext->present) close();
    }
    ~Connection() { close(); }
    void close() {
        if (c) xcb_disconnect(c);
        c = nullptr;
    }
    explicit operator bool() const { return c != nullptr; }
};

// XCB replies are allocated with malloc and owned by the caller, so they are released with free on
// each way out, including the early `continue`s.
template <class T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <class T> Reply<T> reply(T* r) {
    return Reply<T>(r, &std::free);
}

// The value is a bit mask that may also carry reflection bits; those are ignored, and a mask with
// no quarter turn gives 0.
int degrees(uint16_t rotation) {
    if (rotation & XCB_RANDR_ROTATION_ROTATE_90) return 90;
    if (rotation & XCB_RANDR_ROTATION_ROTATE_180) return 180;
    if (rotation & XCB_RANDR_ROTATION_ROTATE_270) return 270;
    return 0;
}
} // namespace

// Pixel clock divided by pixels per refresh: 148,500,000 / (2200 * 1125) is 60. Interlaced modes
// send half the lines each time, so 74,250,000 with the same totals also gives 60; the half is
// 562.5, which is why the lines are held as a double. Zero totals return 0 instead of dividing.
double randrRefresh(quint32 dotClock, int hTotal, int vTotal, bool doubleScan, bool interlace) {
    double v = vTotal;
    if (doubleScan) v *= 2;
    if (interlace) v /= 2;
    if (hTotal <= 0 || v <= 0) return 0;
    return double(dotClock) / (double(hTotal) * v);
}

// No value means the display could not be read; an empty list means it was read and has no active
// output.
std::optional<QList<RandROutput>> readRandR(const QString& display) {
    Connection x(display);
    if (!x) return std::nullopt;
    auto res = reply(xcb_randr_get_screen_resources_current_reply(
        x.c, xcb_randr_get_screen_resources_current(x.c, x.root), nullptr));
    if (!res) return std::nullopt;
    auto primary =
        reply(xcb_randr_get_output_primary_reply(x.c, xcb_randr_get_output_primary(x.c, x.root), nullptr));

    // These point into the reply held by `res`, so it must outlive each use of modeFor().
    const xcb_randr_mode_info_t* infos = xcb_randr_get_screen_resources_current_modes(res.get());
    const int modeCount = xcb_randr_get_screen_resources_current_modes_length(res.get());
    auto modeFor = [&](xcb_randr_mode_t id) -> std::optional<RandRMode> {
        for (int i = 0; i < modeCount; ++i) {
            const xcb_randr_mode_info_t& m = infos[i];
            if (m.id != id) continue;
            return RandRMode{m.id, m.width, m.height,
                             randrRefresh(m.dot_clock, m.htotal, m.vtotal,
                                          m.mode_flags & XCB_RANDR_MODE_FLAG_DOUBLE_SCAN,
                                          m.mode_flags & XCB_RANDR_MODE_FLAG_INTERLACE)};
        }
        return std::nullopt;
    };

    QList<RandROutput> out;
    const xcb_randr_output_t* outputs = xcb_randr_get_screen_resources_current_outputs(res.get());
    const int outputCount = xcb_randr_get_screen_resources_current_outputs_length(res.get());
    for (int i = 0; i < outputCount; ++i) {
        auto info = reply(xcb_randr_get_output_info_reply(
            x.c, xcb_randr_get_output_info(x.c, outputs[i], res->config_timestamp), nullptr));
        // A monitor that is plugged in but switched off has no CRTC, and is left out like a
        // disconnected one.
        if (!info || info->connection != XCB_RANDR_CONNECTION_CONNECTED || info->crtc == XCB_NONE) continue;
        auto crtc = reply(xcb_randr_get_crtc_info_reply(
            x.c, xcb_randr_get_crtc_info(x.c, info->crtc, res->config_timestamp), nullptr));
        if (!crtc || crtc->mode == XCB_NONE) continue;
        RandROutput o;
        o.xid = outputs[i];
        // The name in the reply has no terminating zero, so its length has to be passed along.
        o.name = QString::fromUtf8(reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info.get())),
                                   xcb_randr_get_output_info_name_length(info.get()));
        o.crtc = info->crtc;
        o.primary = primary && primary->output == outputs[i];
        o.x = crtc->x;
        o.y = crtc->y;
        o.width = crtc->width;
        o.height = crtc->height;
        o.rotation = degrees(crtc->rotation);
        o.mmWidth = int(info->mm_width);
        o.mmHeight = int(info->mm_height);
        o.currentMode = crtc->mode;
        const xcb_randr_mode_t* ids = xcb_randr_get_output_info_modes(info.get());
        // Mode ids missing from the screen's table are skipped, so the list can be shorter than
        // the output's own.
        for (int k = 0; k < xcb_randr_get_output_info_modes_length(info.get()); ++k)
            if (auto m = modeFor(ids[k])) o.modes.append(*m);
        out.append(o);
    }
    return out;
}

// The number of entries per colour in the CRTC's ramp. 0 stands both for a failed request and for
// a CRTC without a ramp.
int crtcGammaSize(const QString& display, quint32 crtc) {
    Connection x(display);
    if (!x) return 0;
    auto r =
        reply(xcb_randr_get_crtc_gamma_size_reply(x.c, xcb_randr_get_crtc_gamma_size(x.c, crtc), nullptr));
    return r ? r->size : 0;
}

std::optional<GammaRamp> crtcGamma(const QString& display, quint32 crtc) {
    Connection x(display);
    if (!x) return std::nullopt;
    auto r = reply(xcb_randr_get_crtc_gamma_reply(x.c, xcb_randr_get_crtc_gamma(x.c, crtc), nullptr));
    if (!r || r->size == 0) return std::nullopt;
    GammaRamp g;
    const uint16_t* red = xcb_randr_get_crtc_gamma_red(r.get());
    const uint16_t* green = xcb_randr_get_crtc_gamma_green(r.get());
    const uint16_t* blue = xcb_randr_get_crtc_gamma_blue(r.get());
    // The three arrays share one size. The values are copied because the reply is freed on return.
    for (int i = 0; i < r->size; ++i) {
        g.red.append(red[i]);
        g.green.append(green[i]);
        g.blue.append(blue[i]);
    }
    return g;
}

bool setCrtcGamma(const QString& display, quint32 crtc, const GammaRamp& ramp) {
    Connection x(display);
    // One count is sent for all three colours and that many entries are read from each array, so a
    // shorter one would be read past its end.
    if (!x || ramp.red.isEmpty() || ramp.red.size() != ramp.green.size() ||
        ramp.red.size() != ramp.blue.size())
        return false;
    xcb_void_cookie_t c =
        xcb_randr_set_crtc_gamma_checked(x.c, crtc, uint16_t(ramp.red.size()), ramp.red.constData(),
                                         ramp.green.constData(), ramp.blue.constData());
    // Sends the request and waits for the server's verdict, so the change has been handled before
    // the connection closes. Null means it was accepted.
    xcb_generic_error_t* err = xcb_request_check(x.c, c);
    std::free(err);
    return err == nullptr;
}
} // namespace Platform
