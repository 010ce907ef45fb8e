/*
 * Keeps the list of displays and carries out changes to them. Reads go to RandR afresh on each
 * call when an X display is set, while writes become xrandr arguments followed by a reload() that
 * rebuilds the list and signals it. Without an X display the list comes from the screens callback
 * and the mode and layout writes do nothing. A mode switch passes through apply(), which remembers
 * the previous mode until keep() or revert() settles it. Colour profile titles are the one thing
 * read on a worker thread; the members are touched only back on the main thread.
 */
#include "Core/Displays/DisplayController.h"

#include "Core/Base/SerialQueue.h"
#include "Core/Displays/DisplayRules.h"
#include "Platform/Desktop/Backlight.h"
#include "Platform/Desktop/ColorProfiles.h"
#include "Platform/Desktop/RandR.h"
#include "Platform/Tools/ToolRunner.h"

#include <QPointer>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// Limit for one xrandr run, in milliseconds; the caller waits for the result.
constexpr int kToolTimeoutMs = 5000;

// The match is on the start of the name, so "eDP-1" is built in while "DP-1" is not.
bool builtinConnector(const QString& name) {
    for (const char* prefix : {"eDP", "LVDS", "DSI"})
        if (name.startsWith(QLatin1String(prefix))) return true;
    return false;
}

// The monitor's own name from its EDID, else the connector it hangs on: an output's number
// means nothing to the user.
QString displayName(const QString& model, bool builtin, const QString& connector, quint32 index) {
    if (!model.trimmed().isEmpty()) return model.trimmed();
    if (builtin) return QStringLiteral("Built-in Display");
    return connector.isEmpty() ? QStringLiteral("Display %1").arg(index) : connector;
}

// A display shows the same picture as another when both start at the same point.
void markMirrors(QList<DisplayInfo>& list) {
    // Comparing ids keeps a display from matching itself. Both partners of a pair get the mark,
    // the main display included.
    for (DisplayInfo& d : list)
        d.mirrored = std::any_of(list.cbegin(), list.cend(), [&d](const DisplayInfo& o) {
            return o.id != d.id && o.bounds.topLeft() == d.bounds.topLeft();
        });
}

// Pixel sizes stay as RandR gives them, and the point sizes are divided by the scale: 3840 pixels
// at ratio 2 become 1920 points. The ratio must be above zero, which ratioOf ensures.
DisplayMode modeFrom(const Platform::RandRMode& m, double ratio) {
    DisplayMode out;
    out.mode = m.xid;
    out.pixelWidth = m.width;
    out.pixelHeight = m.height;
    out.width = int(std::lround(m.width / ratio));
    out.height = int(std::lround(m.height / ratio));
    out.refresh = m.refresh;
    return out;
}

} // namespace

DisplayController::DisplayController(Options options, QObject* parent) : QObject(parent) {
    setOptions(std::move(options));
}

DisplayController::DisplayController() : DisplayController(Options{}) {}

DisplayController::~DisplayController() = default;

DisplayController& DisplayController::shared() {
    // Created on first use and never deleted, so no destructor runs during static teardown at
    // exit.
    static DisplayController* instance = new DisplayController;
    return *instance;
}

void DisplayController::setOptions(Options options) {
    m_options = std::move(options);
    // The profile titles are read on a worker, where an empty reader would end the app.
    if (!m_options.colorProfile) m_options.colorProfile = &Platform::colorProfileTitle;
    // The night light holds its own copy of these settings, so it is rebuilt whenever they change.
    // The display list is not: it stays as it was until the next reload().
    m_nightLight = NightLightControl({m_options.xDisplay, m_options.gsettings});
}

std::optional<QList<Platform::RandROutput>> DisplayController::outputs() const {
    // No value means there is no X display to ask, which reload() takes as the cue to use the
    // screens callback.
    if (!canConfigure()) return std::nullopt;
    return Platform::readRandR(m_options.xDisplay);
}

// An unknown connector, a missing callback or a ratio of zero or less gives 1, so callers can
// divide and multiply by the result without a check.
double DisplayController::ratioOf(const QString& connector) const {
    if (!m_options.screens) return 1;
    for (const ScreenFacts& s : m_options.screens())
        if (s.name == connector && s.devicePixelRatio > 0) return s.devicePixelRatio;
    return 1;
}

void DisplayController::reload() {
    const QList<ScreenFacts> screens = m_options.screens ? m_options.screens() : QList<ScreenFacts>{};
    QList<DisplayInfo> list;
    QStringList connectors;
    if (const auto outs = outputs()) {
        const bool anyPrimary = std::any_of(outs->cbegin(), outs->cend(), [](auto& o) { return o.primary; });
        for (const Platform::RandROutput& o : *outs) {
            const ScreenFacts* screen = nullptr;
            for (const ScreenFacts& s : screens)
                if (s.name == o.name) screen = &s;
            const double ratio = screen && screen->devicePixelRatio > 0 ? screen->devicePixelRatio : 1;
            DisplayInfo d;
            // Here the id is the RandR output's, which modes(), connectorOf() and the writes look
            // up again. In the other branch it is only the position in the list, counted from 1.
            d.id = o.xid;
            d.isBuiltin = builtinConnector(o.name);
            d.name = displayName(screen ? screen->model : QString(), d.isBuiltin, o.name,
                                 quint32(list.size() + 1));
            // When no output carries the primary flag, the one at the origin stands in for it.
            d.isMain = anyPrimary ? o.primary : (o.x == 0 && o.y == 0);
            d.pixelSize = QSizeF(o.width, o.height);
            d.pointSize = d.pixelSize / ratio;
            // The window system's figure is a stand-in of 60 where the mode has none: unknown.
            for (const Platform::RandRMode& m : o.modes)
                if (m.xid == o.currentMode) d.refresh = m.refresh;
            // Millimetres to inches: a panel of 344 by 194 mm has a diagonal of about 395 mm, so
            // about 15.5 inches. A width of 0 leaves the field at its default.
            if (o.mmWidth > 0) d.diagonalInches = std::hypot(double(o.mmWidth), double(o.mmHeight)) / 25.4;
            // Shows a dash until readProfiles has delivered a title for this connector.
            d.colorSpace = m_profiles.value(o.name, QStringLiteral("—"));
            connectors << o.name;
            d.rotation = o.rotation;
            // Position and size are both divided by this output's own ratio; makeMain multiplies
            // by it again before writing.
            d.bounds = QRectF(o.x / ratio, o.y / ratio, o.width / ratio, o.height / ratio);
            list.append(d);
        }
    } else {
        const bool anyPrimary =
            std::any_of(screens.cbegin(), screens.cend(), [](auto& s) { return s.primary; });
        for (int i = 0; i < screens.size(); ++i) {
            const ScreenFacts& s = screens[i];
            DisplayInfo d;
            d.id = quint32(i + 1);
            d.isBuiltin = builtinConnector(s.name);
            d.name = displayName(s.model, d.isBuiltin, s.name, d.id);
            d.isMain = anyPrimary ? s.primary : i == 0;
            d.pointSize = QSizeF(s.geometry.size());
            d.pixelSize = d.pointSize * (s.devicePixelRatio > 0 ? s.devicePixelRatio : 1);
            d.refresh = s.refresh;
            d.bounds = QRectF(s.geometry);
            list.append(d);
        }
    }
    markMirrors(list);
    // The main display comes first and the rest follow by name. setMirroring(false) lines the
    // displays up in this order.
    std::stable_sort(list.begin(), list.end(), [](const DisplayInfo& a, const DisplayInfo& b) {
        if (a.isMain != b.isMain) return a.isMain;
        return a.name < b.name;
    });
    // The member is set before the signal, so a listener that reads displays() gets the new list.
    m_displays = list;
    emit displaysChanged();
    readProfiles(connectors);
}

// The colour service is asked off the main thread; titles that changed show on a second reading.
void DisplayController::readProfiles(const QStringList& connectors) {
    // One reading runs at a time, and a request made meanwhile is dropped. The empty test comes
    // first so that a call with nothing to read does not raise the flag, which only a finished
    // reading lowers.
    if (connectors.isEmpty() || std::exchange(m_readingProfiles, true)) return;
    QPointer<DisplayController> self = this;
    // The worker gets copies of the reader and the connector names and never looks inside the
    // controller, which may be destroyed while the reading runs.
    QThreadPool::globalInstance()->start([self, read = m_options.colorProfile, connectors] {
        QHash<QString, QString> titles;
        for (const QString& c : connectors)
            titles.insert(c, read(c).value_or(QStringLiteral("—")));
        SerialQueue::onMain([self, titles] {
            if (!self) return;
            // Lowered before the reload below, whose own call to readProfiles would otherwise
            // return at once.
            self->m_readingProfiles = false;
            bool changed = false;
            for (auto it = titles.cbegin(); it != titles.cend(); ++it)
                changed |= self->m_profiles.value(it.key(), QStringLiteral("—")) != it.value();
            // The whole table is replaced, so connectors that were not asked about drop out.
            self->m_profiles = titles;
            // The reload starts another reading; once that one finds the same titles, changed
            // stays false and the cycle ends.
            if (changed) self->reload();
        });
    });
}

// An unknown display, or no X display at all, gives an empty list.
QList<DisplayMode> DisplayController::modes(quint32 display) const {
    QList<DisplayMode> all;
    if (const auto outs = outputs())
        for (const Platform::RandROutput& o : *outs)
            if (o.xid == display) {
                const double ratio = ratioOf(o.name);
                for (const Platform::RandRMode& m : o.modes)
                    all.append(modeFrom(m, ratio));
            }
    return DisplayRules::orderModes(all);
}

// No value when the display is gone or none of its modes is the current one; apply() then refuses
// to switch, having nothing to go back to.
std::optional<DisplayMode> DisplayController::currentMode(quint32 display) const {
    if (const auto outs = outputs())
        for (const Platform::RandROutput& o : *outs)
            if (o.xid == display)
                for (const Platform::RandRMode& m : o.modes)
                    if (m.xid == o.currentMode) return modeFrom(m, ratioOf(o.name));
    return std::nullopt;
}

// For QML, an invalid QVariant stands for "no mode".
QVariant DisplayController::currentModeValue(quint32 display) const {
    const auto m = currentMode(display);
    return m ? QVariant::fromValue(*m) : QVariant();
}

// An empty name means the display cannot be written to. That also covers the read-only list, whose
// ids are mere positions, because outputs() has no value there.
QString DisplayController::connectorOf(quint32 display) const {
    if (const auto outs = outputs())
        for (const Platform::RandROutput& o : *outs)
            if (o.xid == display) return o.name;
    return {};
}

bool DisplayController::xrandr(const QStringList& args) const {
    if (!canConfigure()) return false;
    // The display is named explicitly so that the write reaches the same X server the reads come
    // from.
    const Platform::ToolResult r =
        Platform::runTool(m_options.xrandr, QStringList{"-display", m_options.xDisplay} + args,
                          Platform::ToolOutput::discard, kToolTimeoutMs);
    return r.complete() && r.exitCode == 0;
}

bool DisplayController::set(const DisplayMode& mode, quint32 display) {
    // A display that has gone takes no write.
    const QString connector = connectorOf(display);
    if (connector.isEmpty() || mode.mode == 0) return false;
    // The mode goes by its id in hexadecimal, 75 as "0x4b", since several modes may share one name
    // and differ only in refresh rate.
    return xrandr({"--output", connector, "--mode", QStringLiteral("0x%1").arg(mode.mode, 0, 16)});
}

bool DisplayController::apply(const DisplayMode& mode, quint32 display) {
    // Read before the switch, as afterwards the old mode could no longer be asked for. If either
    // step fails, the pending state and timer are left alone.
    const auto previous = currentMode(display);
    if (!previous || !set(mode, display)) return false;
    m_pending = Pending{display, *previous, QDateTime::currentDateTime().addMSecs(m_options.revertMs)};
    // Made once and reused, so the timeout is connected to revert() a single time.
    if (!m_revertTimer) {
        m_revertTimer = std::make_unique<QTimer>();
        m_revertTimer->setSingleShot(true);
        // A coarse timer may be off by 5 percent, 750 ms in 15 s, and would drift from the
        // deadline shown to the user.
        m_revertTimer->setTimerType(Qt::PreciseTimer);
        connect(m_revertTimer.get(), &QTimer::timeout, this, &DisplayController::revert);
    }
    m_revertTimer->start(m_options.revertMs);
    emit pendingChanged();
    reload();
    return true;
}

// The new mode is already active, so keeping it only means stopping the timer and forgetting the
// old one. With nothing pending no signal is sent.
void DisplayController::keep() {
    if (m_revertTimer) m_revertTimer->stop();
    if (!m_pending) return;
    m_pending.reset();
    emit pendingChanged();
}

// Reached from the timer and from a direct call, hence the stop. The old mode is written before
// m_pending is cleared, because it is stored there; the pending state ends even if that write
// fails, and the reload shows what is really set.
void DisplayController::revert() {
    if (m_revertTimer) m_revertTimer->stop();
    if (m_pending) set(m_pending->previous, m_pending->display);
    const bool had = m_pending.has_value();
    m_pending.reset();
    if (had) emit pendingChanged();
    reload();
}

void DisplayController::setMirroring(bool on) {
    // A copy of its own, as in makeMain: no iterator may outlive a detach of the member.
    const QList<DisplayInfo> displays = m_displays;
    if (displays.size() < 2) return;
    const auto main = std::find_if(displays.cbegin(), displays.cend(), [](auto& d) { return d.isMain; });
    if (main == displays.cend()) return;
    QStringList args;
    QString previous = connectorOf(main->id);
    // With eDP-1 as main and DP-1 and HDMI-1 after it, turning mirroring off gives "--output DP-1
    // --right-of eDP-1 --output HDMI-1 --right-of DP-1". A display that has gone is skipped and
    // does not become an anchor for the next.
    for (const DisplayInfo& d : displays) {
        if (d.id == main->id) continue;
        const QString connector = connectorOf(d.id);
        if (connector.isEmpty()) continue;
        // Off, each display goes back beside the one before it in the list.
        args << "--output" << connector << (on ? "--same-as" : "--right-of")
             << (on ? connectorOf(main->id) : previous);
        previous = connector;
    }
    // All outputs go into one xrandr call, so the layout is not changed display by display.
    if (!args.isEmpty()) xrandr(args);
    reload();
}

void DisplayController::makeMain(quint32 display) {
    // The screen holds copies of this list, so a non-const access would detach it: everything
    // below reads a copy of its own by index, never through an iterator into the member.
    const QList<DisplayInfo> displays = m_displays;
    qsizetype chosen = -1;
    for (qsizetype i = 0; i < displays.size() && chosen < 0; ++i)
        if (displays[i].id == display) chosen = i;
    if (chosen < 0 || displays[chosen].isMain) return;
    QList<QRectF> bounds;
    for (const DisplayInfo& d : displays)
        bounds.append(d.bounds);
    // The origins are matched to the displays by index, so bounds must keep the list's order.
    QList<QPoint> origins = DisplayRules::makeMainOrigins(bounds, int(chosen));
    // X places every CRTC at non-negative coordinates; the primary flag, not the origin, marks the
    // main display there, so the arrangement is shifted whole into the positive quarter.
    int minX = 0, minY = 0;
    // The minimums start at 0, so only negative origins cause a shift: x values of -1920 and 0
    // become 0 and 1920.
    for (const QPoint& p : origins) {
        minX = std::min(minX, p.x());
        minY = std::min(minY, p.y());
    }
    QStringList args;
    for (qsizetype i = 0; i < displays.size() && i < origins.size(); ++i) {
        const QString connector = connectorOf(displays[i].id);
        if (connector.isEmpty()) continue;
        const double ratio = ratioOf(connector);
        args << "--output" << connector;
        if (displays[i].id == display) args << "--primary";
        // Origins are in points and xrandr wants pixels: a shifted x of 1920 on a display with
        // ratio 2 is written as 3840.
        args << "--pos"
             << QStringLiteral("%1x%2")
                    .arg(std::lround((origins[i].x() - minX) * ratio))
                    .arg(std::lround((origins[i].y() - minY) * ratio));
    }
    if (!args.isEmpty()) xrandr(args);
    reload();
}

std::optional<float> DisplayController::brightness(quint32 display) const {
    // Looks in the list from the last reload(), so before the first one no display has a
    // brightness.
    const bool builtin = std::any_of(m_displays.cbegin(), m_displays.cend(),
                                     [display](auto& d) { return d.id == display && d.isBuiltin; });
    if (!builtin) return std::nullopt;
    const auto device = Platform::preferredBacklight();
    if (!device) return std::nullopt;
    // A raw level of 300 with a maximum of 1200 reads as 0.25.
    return float(std::clamp(device->actual / device->max, 0.0, 1.0));
}

QVariant DisplayController::brightnessValue(quint32 display) const {
    const auto b = brightness(display);
    return b ? QVariant(double(*b)) : QVariant();
}

void DisplayController::setBrightness(double value, quint32 display) {
    // The read serves as the guard: an external display has no brightness here, so a call for one
    // cannot change the built-in panel.
    if (!brightness(display)) return;
    if (const auto device = Platform::preferredBacklight())
        Platform::setBacklight(*device, DisplayRules::clampUnit(value));
    emit changed();
}

bool DisplayController::nightShiftScheduled() {
    return m_nightLight.scheduled();
}

std::optional<bool> DisplayController::nightShiftEnabled() {
    return m_nightLight.enabled();
}

std::optional<float> DisplayController::nightShiftStrength() {
    return m_nightLight.strength();
}

void DisplayController::setNightShift(bool on) {
    // The signal goes out only when the control reports success, so listeners do not read again
    // for nothing.
    if (m_nightLight.setEnabled(on)) emit changed();
}

void DisplayController::setNightShiftStrength(double strength) {
    if (m_nightLight.setStrength(strength)) emit changed();
}

// An invalid QVariant keeps "state unknown" apart from a plain false.
QVariant DisplayController::nightShiftValue() {
    const auto v = nightShiftEnabled();
    return v ? QVariant(*v) : QVariant();
}

QVariant DisplayController::nightShiftStrengthValue() {
    const auto v = nightShiftStrength();
    return v ? QVariant(double(*v)) : QVariant();
}
