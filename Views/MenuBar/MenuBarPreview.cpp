/*
 * Draws the tray's labels inside a QML item, from live readings or from fixed sample values. New
 * readings, a new tint and the sample switch all lead to rebuild(), which makes the label models,
 * keeps them in m_labels and sets the implicit size. paint() only draws those kept models, so
 * whatever changes a label has to go through rebuild() first.
 */
#include "Views/MenuBar/MenuBarPreview.h"

#include "Core/Base/Settings.h"
#include "Core/MenuBar/MenuBarLabel.h"
#include "Core/MenuBar/MenuBarPrefs.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Views/MenuBar/LabelPainter.h"
#include "Views/MenuBar/MenuBar.h"

#include <QPainter>

namespace {
// The space in points between separate labels; rebuild() and paint() must both use it, or the
// labels would not fit the width asked for.
constexpr double kGap = 10;

Rgb rgbOf(const QColor& c) {
    return {c.redF(), c.greenF(), c.blueF(), c.alphaF()};
}

// The combined label as this session's tray draws it: in its square slot under an XEmbed tray.
LabelModel combined(const MenuBarLabel& l, const Settings& d) {
    const std::optional<double> slot = MenuBar::shared().traySlot();
    return slot ? l.squareModel(d, *slot) : l.model(d);
}

// The separate mode's labels: every switched-on metric of the order with a reading.
QList<LabelModel> models(const Rgb& tint) {
    const SystemMonitor& m = SystemMonitor::shared();
    const Settings& d = Settings::shared();
    // The combined mode always gives one label; the separate mode may give none.
    if (!MenuBarPrefs::separate(d)) return {combined(MenuBarLabel::from(m, d, tint, false, false), d)};
    const std::optional<double> slot = MenuBar::shared().traySlot();
    QList<LabelModel> out;
    for (MenuMetric metric : MenuBarPrefs::ordered(d))
        if (MenuBarPrefs::enabled(metric, d))
            if (auto r = MetricReading::of(metric, m)) {
                const MetricMenuLabel label = MetricMenuLabel::from(metric, *r, d, tint);
                out << (slot ? label.squareModel(*slot) : label.model());
            }
    return out;
}
MenuBarLabel sampleLabel(const Rgb& tint) {
    MenuBarLabel l;
    l.cpu = 0.23;
    // The history ends at 0.23, the same as the load above, so the graph and the number agree.
    l.cpuHistory = {0.32, 0.45, 0.38, 0.62, 0.51, 0.78, 0.55, 0.41, 0.36, 0.48, 0.66, 0.52, 0.3, 0.23};
    l.memory = 0.61;
    l.down = 1.2e6;
    l.up = 240e3;
    l.tint = tint;
    return l;
}
} // namespace

QList<LabelModel> MenuBarPreview::labels() const {
    const Rgb tint = rgbOf(m_tint);
    if (!m_sample) return models(tint);
    return {combined(sampleLabel(tint), Settings::shared())};
}

void MenuBarPreview::setSample(bool on) {
    if (on == m_sample) return;
    m_sample = on;
    emit sampleChanged();
    rebuild();
}

MenuBarPreview::MenuBarPreview(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(&MenuBar::shared(), &MenuBar::readingsChanged, this, &MenuBarPreview::rebuild);
    rebuild();
}

void MenuBarPreview::setTint(const QColor& c) {
    if (c == m_tint) return;
    m_tint = c;
    emit tintChanged();
    rebuild();
}

void MenuBarPreview::rebuild() {
    // The readings change every tick, the labels they make far less often (the first-run sheet's
    // never): the same labels are not drawn again.
    QList<LabelModel> all = labels();
    // Without m_built, a first result with no labels would equal the empty m_labels, and the
    // implicit size would never be set.
    if (m_built && all == m_labels) return;
    m_built = true;
    m_labels = std::move(all);
    // The 22 holds only while there are no labels: the first label's height replaces it and taller
    // ones raise it. Labels 30 and 40 wide and 18 and 24 high ask for 80 by 24; none ask for 1 by
    // 22.
    double w = 0, h = 22;
    for (int i = 0; i < m_labels.size(); ++i) {
        w += LabelPainter::size(m_labels[i]).width() + (i ? kGap : 0);
        h = i ? std::max(h, m_labels[i].height) : m_labels[i].height;
    }
    setImplicitSize(std::max(w, 1.0), h);
    update();
}

void MenuBarPreview::paint(QPainter* p) {
    double x = 0;
    for (const LabelModel& m : std::as_const(m_labels)) {
        LabelPainter::paint(*p, m, QPointF(x, (height() - m.height) / 2));
        x += LabelPainter::size(m).width() + kGap;
    }
}
