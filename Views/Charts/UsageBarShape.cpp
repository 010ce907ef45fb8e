/*
 * Paints a track and coloured segments inside a rounded bar. Both the painting and the rectangles
 * offered to QML come from segmentRects, so hover areas line up with what is drawn. Each setter
 * ignores an equal value, which avoids needless repaints and signals.
 */
#include "Views/Charts/UsageBarShape.h"

#include "Views/Charts/ChartInputs.h"
#include "Views/Charts/ChartMath.h"

#include <QPainter>
#include <QPainterPath>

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

// Leaves 1.5 between neighbours: widths 10 and 20 start at x = 0 and x = 11.5. A segment without a
// numeric value counts as 0.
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
    // Segments are plain rectangles; this clip alone rounds the bar's ends.
    p->setClipPath(clip);
    p->fillRect(QRectF(0, 0, width(), height()), m_track);
    const QVariantList rects = segmentRects();
    // Index i addresses both lists, so there must not be more widths than segments.
    for (qsizetype i = 0; i < rects.size(); ++i) {
        const QVariantMap rect = rects[i].toMap();
        const QColor c = ChartInputs::color(m_segments[i].toMap().value("color"), Qt::gray);
        p->fillRect(QRectF(rect["x"].toDouble(), 0, rect["width"].toDouble(), height()), c);
    }
}
