#pragma once
// The painted parts of the ring gauge (the track and the gradient arc) and of the usage bar
// (segments clipped to the rounded bar), which plain QML items cannot draw.
#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class RingArc : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double value READ value WRITE setValue NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)
    Q_PROPERTY(double lineWidth READ lineWidth WRITE setLineWidth NOTIFY changed)
public:
    explicit RingArc(QQuickItem* parent = nullptr);
    double value() const { return m_value; }
    void setValue(double v);
    QColor color() const { return m_color; }
    void setColor(const QColor& c);
    double lineWidth() const { return m_lineWidth; }
    void setLineWidth(double w);
    void paint(QPainter* p) override;
signals:
    void changed();

private:
    double m_value = 0;
    QColor m_color = QColor(92, 140, 255);
    double m_lineWidth = 8;
    // The track under the arc, drawn once for its size, colour, width and scale: a new value
    // redraws only the arc.
    QImage m_track;
    QColor m_trackColor;
    double m_trackWidth = 0;
};

class UsageBarShape : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // Each segment: {value, color, label}.
    Q_PROPERTY(QVariantList segments READ segments WRITE setSegments NOTIFY changed)
    Q_PROPERTY(double total READ total WRITE setTotal NOTIFY changed)
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY changed)
public:
    explicit UsageBarShape(QQuickItem* parent = nullptr);
    QVariantList segments() const { return m_segments; }
    void setSegments(const QVariantList& s);
    double total() const { return m_total; }
    void setTotal(double t);
    QColor trackColor() const { return m_track; }
    void setTrackColor(const QColor& c);
    // Leading x and width of every segment at the current width, for the hover areas.
    Q_INVOKABLE QVariantList segmentRects() const;
    void paint(QPainter* p) override;
signals:
    void changed();

private:
    QVariantList m_segments;
    double m_total = 1;
    QColor m_track;
};
