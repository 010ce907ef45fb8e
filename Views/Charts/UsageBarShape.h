#pragma once
// The usage bar's painted part: its segments clipped to the rounded bar, with the rectangles
// the hover areas take.
#include <QColor>
#include <QQuickPaintedItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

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
