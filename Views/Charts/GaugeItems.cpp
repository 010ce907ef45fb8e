/*
 * Paints a ring gauge and a segmented usage bar directly with QPainter. Each setter returns early
 * on an equal value; otherwise it stores it, calls update() so that paint() runs later, and emits
 * changed() for bindings. The ring keeps its track as an image between paints, while the bar
 * derives its layout afresh from segments, total and width in one method that serves both painting
 * and callers in QML.
 */
#include "Views/Charts/GaugeItems.h"

#include "Views/Charts/ChartItem.h"
#include "Views/Charts/ChartMath.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

RingArc::RingArc(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}
void RingArc::setValue(double v) {
    if (v == m_value) return;
    m_value = v;
    update();
    emit changed();
}
void RingArc::setColor(const QColor& c) {
    if (m_color == c) return;
    m_color = c;
    update();
    emit changed();
}
void RingArc::setLineWidth(double w) {
    if (m_lineWidth == w) return;
    m_lineWidth = w;
    update();
    emit changed();
}

void RingArc::paint(QPainter* p) {
    p->setRenderHint(QPainter::Antialiasing);
    const double side = std::min(width(), height());
    // A pen straddles its outline, so the circle is pulled in by half the line width on every
    // side. A 40 by 40 item with width 8 gets a 32 wide circle at offset 4, whose stroke just
    // reaches the item's edge.
    const double inset = m_lineWidth / 2;
    const QRectF circle((width() - side) / 2 + inset, (height() - side) / 2 + inset, side - m_lineWidth,
                        side - m_lineWidth);
    // An item no larger than the line width leaves no circle to stroke, so it stays empty.
    if (circle.width() <= 0) return;
    const double scale = p->deviceTransform().m11();
    // Rounded up so that a fractional scale still covers the last pixels: 41 units at scale 1.5
    // need 62 pixels.
    const QSize pixels(int(std::ceil(width() * scale)), int(std::ceil(height() * scale)));
    if (m_track.size() != pixels || m_track.devicePixelRatio() != scale || m_trackColor != m_color ||
        m_trackWidth != m_lineWidth) {
        m_track = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // Must be set before a painter opens on the image, so that the circle can be drawn in item
        // units here and the image lands at item size below.
        m_track.setDevicePixelRatio(scale);
        m_track.fill(Qt::transparent);
        QPainter t(&m_track);
        t.setRenderHint(QPainter::Antialiasing);
        QPen track(ChartPaint::faded(m_color, 0.15), m_lineWidth);
        track.setCapStyle(Qt::FlatCap);
        t.setPen(track);
        t.drawEllipse(circle);
        m_trackColor = m_color;
        m_trackWidth = m_lineWidth;
    }
    p->drawImage(QPointF(0, 0), m_track);

    const double f = Gauge::ringFraction(m_value);
    // Clockwise from the top; the gradient deepens along the arc, its seam at the start.
    QConicalGradient g(circle.center(), 90);
    // Conical gradients run counter-clockwise while the arc runs clockwise, so the arc starts at
    // stop 1, the faded end, and moves towards the full colour at stop 0.
    g.setColorAt(0, m_color);
    g.setColorAt(1, ChartPaint::faded(m_color, 0.70));
    QPen arc(QBrush(g), m_lineWidth);
    arc.setCapStyle(Qt::RoundCap);
    p->setPen(arc);
    QPainterPath path;
    path.arcMoveTo(circle, 90);
    // A negative sweep is clockwise in Qt: a fraction of 0.25 sweeps -90 degrees, from the top to
    // three o'clock.
    path.arcTo(circle, 90, -360 * f);
    p->drawPath(path);
}

UsageBarShape::UsageBarShape(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}
void UsageBarShape::setSegments(const QVariantList& s) {
    if (m_segments == s) return;
    m_segments = s;
    update();
    emit changed();
}
void UsageBarShape::setTotal(double t) {
    if (m_total == t) return;
    m_total = t;
    update();
    emit changed();
}
void UsageBarShape::setTrackColor(const QColor& c) {
    if (m_track == c) return;
    m_track = c;
    update();
    emit changed();
}

// Walks the widths from left to right with a 1.5 gap after each: widths 30 and 20 give x 0 and
// 31.5. A segment without a value counts as 0.
QVariantList UsageBarShape::segmentRects() const {
    QList<double> values;
    for (const QVariant& s : m_segments)
        values.append(s.toMap().value("value").toDouble());
    const QList<double> widths = Gauge::usageWidths(values, m_total, width());
    QVariantList out;
    double x = 0;
    for (double w : widths) {
        out.append(QVariantMap{{"x", x}, {"width", w}});
        x += w + 1.5;
    }
    return out;
}

void UsageBarShape::paint(QPainter* p) {
    p->setRenderHint(QPainter::Antialiasing);
    const double r = height() / 2.5;
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, width(), height()), r, r);
    // The clip comes before any fill, so the track and the outer segments are all cut to the same
    // rounded ends.
    p->setClipPath(clip);
    p->fillRect(QRectF(0, 0, width(), height()), m_track);
    const QVariantList rects = segmentRects();
    for (qsizetype i = 0; i < rects.size(); ++i) {
        const QVariantMap rect = rects[i].toMap();
        // Rectangles and segments are paired by index, so the widths must come back one per
        // segment and in the same order.
        const QColor c = ChartInputs::color(m_segments[i].toMap().value("color"), Qt::gray);
        p->fillRect(QRectF(rect["x"].toDouble(), 0, rect["width"].toDouble(), height()), c);
    }
}
