#pragma once
// The common ground of the painted charts: the hover (pointer to nearest sample, the pinned
// `hoverAt`, the tooltip item placed beside the sample), the plot's layout and the time axis.
// The conversions of QML inputs are ChartInputs.h's, the drawing helpers ChartPaint.h's.
#include "Core/Base/ChartRecords.h"
#include "Views/Charts/ChartInputs.h"
#include "Views/Charts/ChartMath.h"
#include "Views/Charts/ChartPaint.h"
#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QJSValue>
#include <QPainterPath>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QUrl>
#include <concepts>

class ChartItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int hoverIndex READ hoverIndex WRITE setHoverIndex NOTIFY hoverIndexChanged)
    Q_PROPERTY(QRectF plotRect READ plotRect NOTIFY plotRectChanged)
    Q_PROPERTY(QString unit READ unit WRITE setUnit NOTIFY inputsChanged)
    Q_PROPERTY(QJSValue format READ format WRITE setFormat NOTIFY inputsChanged)
    Q_PROPERTY(QObject* tip READ tip NOTIFY hoverIndexChanged)
public:
    explicit ChartItem(QQuickItem* parent = nullptr);

    int hoverIndex() const { return m_hover; }
    void setHoverIndex(int i);
    QRectF plotRect() const { return m_plot; }
    QString unit() const { return m_unit; }
    void setUnit(const QString& u);
    QJSValue format() const { return m_format; }
    void setFormat(const QJSValue& f);
    QObject* tip() const { return m_tip; }

    // Hover as the pointer at x would set it (tests and pinned hover use the same path).
    Q_INVOKABLE void hoverAtX(double x);
    Q_INVOKABLE void clearHover();

    void paint(QPainter* painter) override;

signals:
    void hoverIndexChanged();
    void plotRectChanged();
    void inputsChanged();

protected:
    // The samples the hover walks over, and their dates when the horizontal axis is time.
    virtual int hoverCount() const = 0;
    virtual const QList<QDateTime>* hoverDates() const { return nullptr; }
    virtual ChartHover::Scale hoverScale() const = 0;
    // x of sample i in item coordinates, when the chart can place it.
    virtual std::optional<double> sampleX(int i) const = 0;
    // Derived values the layout needs (scales, tops), recomputed before every layout.
    virtual void prepare() {}
    virtual QRectF computePlot(const QRectF& bounds) const = 0;
    virtual void draw(QPainter& p) = 0;
    virtual QUrl tipUrl() const;
    virtual void fillTip(QObject* tip, int index) const = 0;

    // Call after every change of the inputs.
    void inputsUpdated();
    // Stores an input; false when it equals the one held, so a tick that brings the same
    // readings lays out and repaints nothing.
    template <class T, class V> static bool store(T& field, V&& value) {
        if constexpr (std::is_same_v<T, QJSValue>) {
            if (field.strictlyEquals(value)) return false;
        } else if constexpr (std::equality_comparable<T>) {
            if (field == value) return false;
        }
        field = std::forward<V>(value);
        return true;
    }
    QString formatValue(double v, std::optional<int> decimals) const;
    const QRectF& plot() const { return m_plot; }
    QColor primary() const;
    QColor background() const;
    QFont axisFont() const;

    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void hoverMoveEvent(QHoverEvent* e) override;
    void hoverEnterEvent(QHoverEvent* e) override;
    void hoverLeaveEvent(QHoverEvent* e) override;

private:
    void relayout();
    void applyPinnedHover();
    void updateTip();
    void placeTip();

    int m_hover = -1;
    std::optional<double> m_pointerX;
    bool m_pointerSeen = false;
    int m_lastCount = -1;
    QRectF m_plot;
    QString m_unit;
    QJSValue m_format;
    QPointer<QObject> m_tip;
    bool m_tipFailed = false;
};

// Charts over a time axis with a leading value axis: the layout, the scales and the axes.
class TimeChartItem : public ChartItem {
    Q_OBJECT
    QML_ANONYMOUS
public:
    using ChartItem::ChartItem;
    // The value axis's labels, bottom up: one per gridline, none repeated.
    QStringList valueAxisLabels() const;

protected:
    // All dates plotted (they fix the time domain), the dates the ticks are drawn from, and
    // the value axis top.
    virtual QList<QDateTime> domainDates() const = 0;
    virtual QList<QDateTime> tickDates() const = 0;
    virtual double axisTop() const = 0;

    void prepare() override;
    QRectF computePlot(const QRectF& bounds) const override;
    ChartHover::Scale hoverScale() const override;
    void drawAxes(QPainter& p);
    double xFor(const QDateTime& d) const;
    double yFor(double v) const;
    QList<QPointF> pointsOf(const QList<LineSample>& run) const;
    // A run of samples on the plot: a lone sample as a point of `pointSize`, else ChartPaint::run
    // down to the zero line.
    void drawRun(QPainter& p, const QList<LineSample>& run, const QColor& color, const QBrush& fill,
                 double width, double pointSize = 20) const;
    QList<double> valueTicks() const;
    QString axisLabel(double v) const;

    // Every input setter: store the value, then let the chart derive what it keeps from it.
    template <class T, class V> void assign(T& field, V&& value) {
        if (store(field, std::forward<V>(value))) inputsAssigned();
    }
    virtual void inputsAssigned() { inputsUpdated(); }

    double m_lo = 0, m_hi = 1; // the time domain, in ms since 1970
    double m_top = 1;
};
