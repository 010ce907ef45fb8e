/*
 * Draws a ring gauge in two layers: a faint full circle kept as an image, and over it an arc whose
 * length follows the value. Setters ignore equal values, otherwise they schedule a repaint and
 * emit changed(). The image is checked against size, scale, colour and line width inside paint(),
 * so the setters never have to invalidate it.
 */
#include "Views/Charts/RingArc.h"

#include "Views/Charts/ChartMath.h"
#include "Views/Charts/ChartPaint.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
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
    // Half of the stroke falls outside the outline; without this inset the item's bounds would cut
    // it.
    const double inset = m_lineWidth / 2;
    const QRectF circle((width() - side) / 2 + inset, (height() - side) / 2 + inset, side - m_lineWidth,
                        side - m_lineWidth);
    if (circle.width() <= 0) return;
    const double scale = p->deviceTransform().m11();
    const QSize pixels(int(std::ceil(width() * scale)), int(std::ceil(height() * scale)));
    // Any new input to the track's look must be added to this test and recorded after drawing, or
    // a stale track stays on screen.
    if (m_track.size() != pixels || m_track.devicePixelRatio() != scale || m_trackColor != m_color ||
        m_trackWidth != m_lineWidth) {
        m_track = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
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
    // Stop 0 is the end of a full clockwise turn and stop 1 its beginning, because the gradient
    // itself turns counter-clockwise.
    g.setColorAt(0, m_color);
    g.setColorAt(1, ChartPaint::faded(m_color, 0.70));
    QPen arc(QBrush(g), m_lineWidth);
    arc.setCapStyle(Qt::RoundCap);
    p->setPen(arc);
    QPainterPath path;
    path.arcMoveTo(circle, 90);
    // Angles count from three o'clock, so 90 is the top; a fraction of 0.5 sweeps -180 degrees and
    // ends at the bottom.
    path.arcTo(circle, 90, -360 * f);
    p->drawPath(path);
}
