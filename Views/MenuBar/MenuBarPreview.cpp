#include "Views/MenuBar/MenuBarPreview.h"

#include "Core/Base/Settings.h"
#include "Core/MenuBar/MenuBarLabel.h"
#include "Core/MenuBar/MenuBarPrefs.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Views/MenuBar/LabelPainter.h"
#include "Views/MenuBar/MenuBarBridge.h"

#include <QPainter>

namespace {
constexpr double kGap = 10;

Rgb rgbOf(const QColor& c) {
    return {c.redF(), c.greenF(), c.blueF(), c.alphaF()};
}

// The separate mode's labels: every switched-on metric of the order with a reading.
QList<LabelModel> models(const Rgb& tint) {
    const SystemMonitor& m = SystemMonitor::shared();
    const Settings& d = Settings::shared();
    if (!MenuBarPrefs::separate(d)) return {MenuBarLabel::from(m, d, tint, false, false).model(d)};
    QList<LabelModel> out;
    for (MenuMetric metric : MenuBarPrefs::ordered(d))
        if (MenuBarPrefs::enabled(metric, d))
            if (auto r = MetricReading::of(metric, m))
                out << MetricMenuLabel::from(metric, *r, d, tint).model();
    return out;
}
} // namespace

MenuBarPreview::MenuBarPreview(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    connect(&MenuBarBridge::shared(), &MenuBarBridge::revisionChanged, this, &MenuBarPreview::rebuild);
    rebuild();
}

void MenuBarPreview::setTint(const QColor& c) {
    if (c == m_tint) return;
    m_tint = c;
    emit tintChanged();
    rebuild();
}

void MenuBarPreview::rebuild() {
    double w = 0, h = 22;
    const QList<LabelModel> all = models(rgbOf(m_tint));
    for (int i = 0; i < all.size(); ++i)
        w += LabelPainter::size(all[i]).width() + (i ? kGap : 0);
    setImplicitSize(std::max(w, 1.0), h);
    update();
}

void MenuBarPreview::paint(QPainter* p) {
    double x = 0;
    for (const LabelModel& m : models(rgbOf(m_tint))) {
        LabelPainter::paint(*p, m, QPointF(x, (height() - m.height) / 2));
        x += LabelPainter::size(m).width() + kGap;
    }
}
