#pragma once
// A list row's figures drawn as one item: each cell a text in its own width (and the load cell's
// short bar), so that a row whose figures change is one repaint rather than one per text.
#include <QColor>
#include <QFont>
#include <QQuickPaintedItem>
#include <QStaticText>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class FigureCells : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // Each cell: {text, width, color, left (aligned left; else right), bar (the load cell: the
    // filled length in pixels of a bar of barWidth at the cell's end), second and secondColor (a
    // second figure after the first, as a rate down and up)}. A text wider than its cell is
    // elided.
    Q_PROPERTY(QVariantList cells READ cells WRITE setCells NOTIFY cellsChanged)
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY cellsChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY cellsChanged)
    Q_PROPERTY(QColor barColor READ barColor WRITE setBarColor NOTIFY cellsChanged)
public:
    static constexpr double barWidth = 40, barGap = 6, barTextWidth = 44, pairGap = 6;

    explicit FigureCells(QQuickItem* parent = nullptr);
    QVariantList cells() const { return m_cells; }
    void setCells(const QVariantList& cells);
    double spacing() const { return m_spacing; }
    void setSpacing(double s);
    QFont font() const { return m_font; }
    void setFont(const QFont& f);
    QColor barColor() const { return m_barColor; }
    void setBarColor(const QColor& c);
    // Where cell i begins, for items laid over one cell.
    Q_INVOKABLE double cellX(int i) const;
    void paint(QPainter* p) override;
signals:
    void cellsChanged();

private:
    void changed();
    // A text laid out once and drawn from then on, while it stays the same: a tick usually
    // changes one or two of a row's figures.
    struct Laid {
        QString text;
        double maxWidth = 0;
        QStaticText shown;
    };
    const QStaticText& laid(int slot, const QString& text, double maxWidth, const QTransform& transform);
    std::vector<Laid> m_laid; // two slots a cell: its text and its second figure
    QVariantList m_cells;
    double m_spacing = 8;
    QFont m_font;
    QColor m_barColor;
};
