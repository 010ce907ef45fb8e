/*
 * Reads and changes the night light through one of two back ends: the desktop's settings by way of
 * gsettings, or gamma ramps written to the X server's CRTCs. Each public call first asks kind(),
 * which probes once and keeps its answer for the life of the object. With ramps, on or off is not
 * stored but recognised from the curves read back, so warmShape() must accept what writeRamps()
 * writes. Only the strength is remembered, for the time the ramps are neutral.
 */
#include "Core/Displays/NightLightControl.h"

#include "Core/Displays/DisplayRules.h"
#include "Core/Displays/NightLight.h"
#include "Platform/Desktop/RandR.h"
#include "Platform/Tools/ToolRunner.h"

#include <cmath>

namespace {
constexpr int kToolTimeoutMs = 5000;
const QString kNightSchema = QStringLiteral("org.gnome.settings-daemon.plugins.color");

// The shape the night light writes: red reaches the top, green stays below it and blue below
// green, each rising from 0. Anything else (the all-zero ramps a virtual server reports, another
// program's curves) is not a warm screen.
bool warmShape(const Platform::GammaRamp& g) {
    const qsizetype n = g.red.size();
    if (n < 2 || g.green.size() != n || g.blue.size() != n) return false;
    // A neutral ramp fails here because green ends level with red. Even the mildest warm ramp
    // passes, as its green ends at about 0.87 of the top.
    if (g.red.last() < 65000 || g.green.last() >= g.red.last() || g.blue.last() > g.green.last())
        return false;
    for (qsizetype i = 1; i < n; ++i)
        if (g.red[i] < g.red[i - 1] || g.green[i] < g.green[i - 1] || g.blue[i] < g.blue[i - 1]) return false;
    return true;
}
} // namespace

NightLightControl::NightLightControl(Options options) : m_options(std::move(options)) {}

std::optional<QString> NightLightControl::gsettingsGet(const QString& key) const {
    const Platform::ToolResult r = Platform::runTool(m_options.gsettings, {"get", kNightSchema, key},
                                                     Platform::ToolOutput::standardOutput, kToolTimeoutMs);
    if (!r.complete() || r.exitCode != 0) return std::nullopt;
    return r.output.trimmed();
}

bool NightLightControl::gsettingsSet(const QString& key, const QString& value) const {
    const Platform::ToolResult r = Platform::runTool(m_options.gsettings, {"set", kNightSchema, key, value},
                                                     Platform::ToolOutput::discard, kToolTimeoutMs);
    return r.complete() && r.exitCode == 0;
}

QList<quint32> NightLightControl::gammaCrtcs() const {
    QList<quint32> out;
    // Outputs can share a CRTC, so each is listed once. A gamma size below 2 is left out, since a
    // ramp needs two points to have a shape.
    if (m_options.xDisplay.isEmpty()) return out;
    if (const auto outs = Platform::readRandR(m_options.xDisplay))
        for (const Platform::RandROutput& o : *outs)
            if (!out.contains(o.crtc) && Platform::crtcGammaSize(m_options.xDisplay, o.crtc) > 1)
                out.append(o.crtc);
    return out;
}

NightLightControl::Kind NightLightControl::kind() {
    if (m_kind != Kind::unknown) return m_kind;
    // The desktop is asked first and wins even where ramps would work. Only a plain true or false
    // counts; a failed call or other text falls through to the ramps.
    const auto enabled = gsettingsGet("night-light-enabled");
    if (enabled && (*enabled == "true" || *enabled == "false"))
        m_kind = Kind::desktop;
    else if (!gammaCrtcs().isEmpty())
        m_kind = Kind::gamma;
    else
        m_kind = Kind::none;
    return m_kind;
}

bool NightLightControl::scheduled() {
    return kind() == Kind::desktop;
}

std::optional<bool> NightLightControl::enabled() {
    switch (kind()) {
    case Kind::desktop: {
        const auto v = gsettingsGet("night-light-enabled");
        if (!v) return std::nullopt;
        return *v == "true";
    }
    case Kind::gamma: {
        // One warm CRTC is enough to report on. If no ramp can be read the answer is empty, which
        // keeps unknown apart from off.
        bool any = false, warm = false;
        for (quint32 crtc : gammaCrtcs())
            if (const auto g = Platform::crtcGamma(m_options.xDisplay, crtc)) {
                any = true;
                warm = warm || warmShape(*g);
            }
        if (!any) return std::nullopt;
        return warm;
    }
    default:
        return std::nullopt;
    }
}

std::optional<float> NightLightControl::strength() {
    switch (kind()) {
    case Kind::desktop: {
        // gsettings prints the typed value, e.g. "uint32 2700".
        const auto v = gsettingsGet("night-light-temperature");
        if (!v) return std::nullopt;
        bool ok = false;
        // The last word is the number: "uint32 2700" gives 2700 K, a strength of about 0.67.
        const double kelvin = v->section(' ', -1).toDouble(&ok);
        if (!ok) return std::nullopt;
        return float(NightLight::strengthForKelvin(kelvin));
    }
    case Kind::gamma: {
        const QList<quint32> crtcs = gammaCrtcs();
        if (crtcs.isEmpty()) return std::nullopt;
        // One CRTC stands for all, because writeRamps() gives them the same factors.
        const auto g = Platform::crtcGamma(m_options.xDisplay, crtcs.first());
        if (!g) return std::nullopt;
        if (!warmShape(*g)) return float(m_gammaStrength);
        // The green factor falls steadily with the temperature: find the one that gives it.
        const double green = g->green.last() / 65535.0;
        // Bisection: a green below the measured one means the temperature must be higher, so the
        // lower bound moves up. Thirty halvings shrink the 3000 K span to far below 1 K. A
        // strength of 0.5 was written with green at about 0.72, which leads back to 3200 K and
        // 0.5.
        double lo = NightLight::kWarmestKelvin, hi = NightLight::kMildestKelvin;
        for (int i = 0; i < 30; ++i) {
            const double mid = (lo + hi) / 2;
            (NightLight::blackbody(mid).green < green ? lo : hi) = mid;
        }
        return float(NightLight::strengthForKelvin((lo + hi) / 2));
    }
    default:
        return std::nullopt;
    }
}

void NightLightControl::writeRamps(bool warm) {
    const NightLight::Channels c =
        warm ? NightLight::blackbody(NightLight::kelvinForStrength(m_gammaStrength)) : NightLight::Channels{};
    // The CRTCs and their sizes are read anew on each write, so a display connected since the last
    // one is included and each ramp has the length its CRTC expects. Switching off writes straight
    // full-height ramps, not the curves that were there before.
    for (quint32 crtc : gammaCrtcs()) {
        const int size = Platform::crtcGammaSize(m_options.xDisplay, crtc);
        Platform::setCrtcGamma(
            m_options.xDisplay, crtc,
            {NightLight::ramp(size, c.red), NightLight::ramp(size, c.green), NightLight::ramp(size, c.blue)});
    }
}

// True means there is a back end to change; it does not report whether the write took effect.
bool NightLightControl::setEnabled(bool on) {
    const Kind now = kind();
    if (now == Kind::desktop)
        gsettingsSet("night-light-enabled", on ? "true" : "false");
    else if (now == Kind::gamma)
        writeRamps(on);
    else
        return false;
    return true;
}

bool NightLightControl::setStrength(double strength) {
    const double s = DisplayRules::clampUnit(strength);
    const Kind now = kind();
    if (now == Kind::desktop) {
        // The temperature is rounded to a whole kelvin: strength 0.25 is sent as 3950.
        gsettingsSet("night-light-temperature",
                     QString::number(std::lround(NightLight::kelvinForStrength(s))));
    } else if (now == Kind::gamma) {
        // Stored before any write, because writeRamps() takes the strength from this member.
        m_gammaStrength = s;
        // Neutral ramps stay neutral: the strength waits for the switch.
        if (enabled().value_or(false)) writeRamps(true);
    } else {
        return false;
    }
    return true;
}
