#pragma once
// The ring gauge's painted part: the track and the gradient arc over it, which plain QML items
// cannot draw.
#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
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
