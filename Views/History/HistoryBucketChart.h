#pragma once
// The range card's bar chart: one bar per bucket at its average, a dashed line through each
// bucket's busiest minute, a crosshair and a tip on hover, value axis in percent and a label at
// the buckets the range marks.
#include "Core/History/HistoryQueries.h"
#include "Views/Charts/ChartItem.h"
#include <QtQml/qqmlregistration.h>

class HistoryBucketChart : public ChartItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant buckets READ bucketsVariant WRITE setBuckets NOTIFY inputsChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY inputsChanged)
    Q_PROPERTY(QString range READ range WRITE setRange NOTIFY inputsChanged)
public:
    explicit HistoryBucketChart(QQuickItem* parent = nullptr);

    QVariant bucketsVariant() const { return QVariant::fromValue(m_buckets); }
    void setBuckets(const QVariant& v);
    QColor color() const { return m_color; }
    void setColor(const QColor& c);
    QString range() const { return m_range; }
    void setRange(const QString& r);

    // Where position x (a bucket's index, or between) lies on the plot.
    double xFor(double position) const;

protected:
    int hoverCount() const override { return int(m_buckets.size()); }
    ChartHover::Scale hoverScale() const override;
    std::optional<double> sampleX(int i) const override;
    QRectF computePlot(const QRectF& bounds) const override;
    void fillTip(QObject* tip, int index) const override;
    void draw(QPainter& p) override;

private:
    double yFor(double v) const;
    QList<HistoryBucket> m_buckets;
    QColor m_color = QColor(92, 140, 255);
    QString m_range;
};
