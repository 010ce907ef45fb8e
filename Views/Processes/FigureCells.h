#pragma once
// A list row's figures drawn as one item: each cell a text in its own width (and the load cell's
// short bar), so that a row whose figures change is one repaint rather than one per text.
#include <QAbstractItemModel>
#include <QColor>
#include <QFont>
#include <QPointer>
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
    // elided. A colour given as a number is that entry of `palette`.
    Q_PROPERTY(QVariantList cells READ cells WRITE setCells NOTIFY cellsChanged)
    Q_PROPERTY(QVariantList palette READ palette WRITE setPalette NOTIFY cellsChanged)
    // Where each cell begins, for items laid over one cell.
    Q_PROPERTY(QVariantList starts READ starts NOTIFY startsChanged)
    // Or the cells read from a list model's row, in one role, and read again whenever the model
    // says that role of that row changed: a row's figures then follow the samples without a
    // binding of their own.
    Q_PROPERTY(QAbstractItemModel* model READ model WRITE setModel NOTIFY sourceChanged)
    Q_PROPERTY(int row READ row WRITE setRow NOTIFY sourceChanged)
    Q_PROPERTY(int role READ role WRITE setRole NOTIFY sourceChanged)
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
    QVariantList palette() const { return m_palette; }
    void setPalette(const QVariantList& p);
    QAbstractItemModel* model() const { return m_model; }
    void setModel(QAbstractItemModel* m);
    int row() const { return m_row; }
    void setRow(int r);
    int role() const { return m_role; }
    void setRole(int r);
    QVariantList starts() const { return m_starts; }
    void paint(QPainter* p) override;
signals:
    void cellsChanged();
    void sourceChanged();
    void startsChanged();

private:
    void changed();
    void fetch();
    QColor colorOf(const QVariant& v) const;
    // A text laid out once and drawn from then on, while it stays the same: a tick usually
    // changes one or two of a row's figures.
    struct Laid {
        QString text;
        double maxWidth = 0;
        QStaticText shown;
    };
    const QStaticText& laid(int slot, const QString& text, double maxWidth, const QTransform& transform);
    std::vector<Laid> m_laid; // two slots a cell: its text and its second figure
    // The cells as painted, read out of their maps once when they are handed over.
    struct Cell {
        QString text, second;
        QVariant color, secondColor;
        double width = 0, bar = 0;
        bool left = false, hasBar = false, hasSecond = false;
    };
    std::vector<Cell> m_parsed;
    QVariantList m_cells;
    QVariantList m_palette;
    QVariantList m_starts; // announced only when the cells' widths move them
    QPointer<QAbstractItemModel> m_model;
    QMetaObject::Connection m_watch;
    int m_row = -1, m_role = -1;
    double m_spacing = 8;
    QFont m_font;
    QColor m_barColor;
};
