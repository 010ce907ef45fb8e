#pragma once
// The X server's display configuration through RandR: the connected outputs that drive a CRTC,
// with their modes, and the CRTCs' gamma ramps. Each call opens its own short connection.
#include <QList>
#include <QString>
#include <optional>

namespace Platform {
struct RandRMode {
    quint32 xid = 0;
    int width = 0, height = 0;
    double refresh = 0; // 0 when the server gives no timing
};

struct RandROutput {
    quint32 xid = 0;
    QString name; // the connector, e.g. "eDP-1" or "DUMMY0"
    quint32 crtc = 0;
    bool primary = false;
    int x = 0, y = 0, width = 0, height = 0; // the CRTC's rectangle in the screen
    int rotation = 0;                        // degrees
    int mmWidth = 0, mmHeight = 0;
    quint32 currentMode = 0;
    QList<RandRMode> modes;
};

// Refresh in Hz from a mode's timing; doublescan halves it and interlace doubles it.
double randrRefresh(quint32 dotClock, int hTotal, int vTotal, bool doubleScan, bool interlace);

// None when the display cannot be opened or has no RandR.
std::optional<QList<RandROutput>> readRandR(const QString& display);

struct GammaRamp {
    QList<quint16> red, green, blue;
};
std::optional<GammaRamp> crtcGamma(const QString& display, quint32 crtc);
int crtcGammaSize(const QString& display, quint32 crtc);
bool setCrtcGamma(const QString& display, quint32 crtc, const GammaRamp& ramp);
} // namespace Platform
