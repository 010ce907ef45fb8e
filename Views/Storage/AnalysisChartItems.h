#pragma once
// The analysis views' painted charts: vertical bars over categories or months, horizontal bars
// one per row, and the donut of kinds. Each reports the index (the donut: the label) the
// pointer is over as `hover` and a click through `selected`; the owning view routes it.
#include "Core/Storage/AnalysisCharts.h"

#include <QColor>
#include <QDateTime>
#include <QQuickPaintedItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class AnalysisChartItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int hover READ hover NOTIFY hoverChanged)
public:
    explicit AnalysisChartItem(QQuickItem* parent = nullptr);
    ~AnalysisChartItem() override;
    int hover() const { return m_hover; }

    // Pointer moves, leaving and clicks, as the events call them (tests call them directly).
    Q_INVOKABLE void hoverAt(double x, double y);
    Q_INVOKABLE void leave();
    Q_INVOKABLE void clickAt(double x, double y);
    // The picture a repaint draws, for the benchmark.
    QImage render(double dpr);

signals:
    void hoverChanged();
    void selected(int index);

protected:
    virtual std::optional<int> hit(const QPointF& p) const = 0;
    // A click off every shape: the bar charts fall back to the hovered bar.
    virtual bool clickFallsBackToHover() const { return true; }
    virtual void announce(int index) { emit selected(index); }
    QColor textColor(bool tertiary = false) const;
    QFont font(double px, int weight = 400) const;
    void setHover(int i);
    void hoverMoveEvent(QHoverEvent* e) override;
    void hoverLeaveEvent(QHoverEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    int m_hover = -1;
};

// {label, value, detail, color} records shared by both bar charts.
struct AnalysisBar {
    QString label;
    double value = 0;
    QString detail;
    QColor color;
};

class BarChartBase : public AnalysisChartItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(BarChartBase)
    QML_UNCREATABLE("the common ground of the bar charts")
    Q_PROPERTY(QVariantList bars READ bars WRITE setBars NOTIFY barsChanged)
    Q_PROPERTY(QString unitLabel READ unitLabel NOTIFY barsChanged)
    Q_PROPERTY(QRectF plotRect READ plotRect NOTIFY barsChanged)
    // The value axis' labels as drawn, from 0 up.
    Q_PROPERTY(QStringList valueLabels READ valueLabels NOTIFY barsChanged)
public:
    using AnalysisChartItem::AnalysisChartItem;
    QStringList valueLabels() const;
    QVariantList bars() const { return m_input; }
    void setBars(const QVariantList& bars);
    QString unitLabel() const { return m_unit.label; }
    // The plot area in item coordinates.
    virtual QRectF plotRect() const = 0;
    // The plotted figure of a bar, which tests compare.
    Q_INVOKABLE double plotted(int i) const;
    Q_INVOKABLE double barOpacity(int i) const { return BarChartMath::opacity(i, hover()); }

signals:
    void barsChanged();

protected:
    virtual QString rawUnit() const = 0;
    void reunit();
    QBrush gradient(const QColor& c, const QRectF& r, bool vertical) const;
    double top() const;
    QList<double> valueTicks() const;
    void drawValueTicks(QPainter& p, const QRectF& plot, bool vertical) const;
    QList<AnalysisBar> m_bars;
    QVariantList m_input;
    BarChartMath::Unit m_unit{1000000, QStringLiteral("KB")};
};

class ClickableBarChart : public BarChartBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString yLabel READ yLabel WRITE setYLabel NOTIFY barsChanged)
    Q_PROPERTY(bool dateAxis READ dateAxis WRITE setDateAxis NOTIFY barsChanged)
    // The month of each bar, as a date, when the axis is dated.
    Q_PROPERTY(QVariantList dates READ dates WRITE setDates NOTIFY barsChanged)
    // The month labels under a dated axis, left to right.
    Q_PROPERTY(QStringList monthLabels READ monthLabels NOTIFY barsChanged)
public:
    explicit ClickableBarChart(QQuickItem* parent = nullptr);
    QStringList monthLabels() const;
    QString yLabel() const { return m_label; }
    void setYLabel(const QString& l);
    bool dateAxis() const { return m_dateAxis; }
    void setDateAxis(bool d);
    QVariantList dates() const { return m_dateInput; }
    void setDates(const QVariantList& d);
    QRectF plotRect() const override;
    void paint(QPainter* p) override;
    // Where bar i is drawn.
    Q_INVOKABLE QRectF barRect(int i) const;

protected:
    std::optional<int> hit(const QPointF& p) const override;
    QString rawUnit() const override { return m_label; }

private:
    bool dated() const { return m_dateAxis && m_dates.size() == m_bars.size() && !m_bars.isEmpty(); }
    QDateTime dateAt(double x) const;
    QString m_label = QStringLiteral("GB");
    bool m_dateAxis = false;
    QVariantList m_dateInput;
    QList<QDateTime> m_dates;
    double m_lo = 0, m_hi = 1;
};

class ClickableHBarChart : public BarChartBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString xLabel READ xLabel WRITE setXLabel NOTIFY barsChanged)
    Q_PROPERTY(double rowHeight READ rowHeight WRITE setRowHeight NOTIFY barsChanged)
public:
    explicit ClickableHBarChart(QQuickItem* parent = nullptr);
    QString xLabel() const { return m_label; }
    void setXLabel(const QString& l);
    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double h);
    QRectF plotRect() const override;
    void paint(QPainter* p) override;

protected:
    std::optional<int> hit(const QPointF& p) const override;
    QString rawUnit() const override { return m_label; }

private:
    void resize();
    double labelWidth() const;
    QString m_label = QStringLiteral("GB");
    double m_rowHeight = 30;
};

class DonutChart : public AnalysisChartItem {
    Q_OBJECT
    QML_ELEMENT
    // {label, value, color}
    Q_PROPERTY(QVariantList slices READ slices WRITE setSlices NOTIFY slicesChanged)
    Q_PROPERTY(QString centerTitle READ centerTitle WRITE setCenterTitle NOTIFY slicesChanged)
    Q_PROPERTY(QString centerValue READ centerValue WRITE setCenterValue NOTIFY slicesChanged)
    Q_PROPERTY(QString hovered READ hovered NOTIFY hoverChanged)
    // The hole's lines as drawn now: two, or three while a slice is hovered.
    Q_PROPERTY(QStringList centerLines READ centerLines NOTIFY hoverChanged)
public:
    explicit DonutChart(QQuickItem* parent = nullptr);
    QVariantList slices() const { return m_input; }
    void setSlices(const QVariantList& s);
    QString centerTitle() const { return m_title; }
    void setCenterTitle(const QString& t);
    QString centerValue() const { return m_value; }
    void setCenterValue(const QString& v);
    QString hovered() const;
    QStringList centerLines() const;
    void paint(QPainter* p) override;

signals:
    void slicesChanged();
    // The label of the clicked slice.
    void sliceSelected(const QString& label);

protected:
    std::optional<int> hit(const QPointF& p) const override;
    bool clickFallsBackToHover() const override { return false; }
    void announce(int index) override;

private:
    struct Slice {
        QString label;
        double value = 0;
        QColor color;
    };
    QList<Slice> m_slices;
    QList<DonutMath::Slice> m_spans;
    QVariantList m_input;
    QString m_title, m_value;
};
