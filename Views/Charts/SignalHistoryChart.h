/*
 * Declares a time chart that keeps its samples in the form QML passed them and as typed values.
 * The base class's hooks for hover, time domain and ticks are answered from the parsed samples and
 * dates, so setSamples() is the one place where the chart's data changes.
 */
#pragma once
// The Wi-Fi page's signal chart: signal and noise of the current link over the time the page has
// been open.
#include "Core/WiFi/WiFiSignalHistory.h"
#include "Views/Charts/ChartItem.h"
#include <QtQml/qqmlregistration.h>

#include <QVariantList>

class SignalHistoryChart : public TimeChartItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList samples READ samplesList WRITE setSamples NOTIFY inputsChanged)
public:
    explicit SignalHistoryChart(QQuickItem* parent = nullptr);
    QVariantList samplesList() const { return m_input; }
    void setSamples(const QVariantList& v);
    double floor() const { return m_floor; }

protected:
    int hoverCount() const override { return int(m_samples.size()); }
    // Points at the member itself, which setSamples() clears and refills in place; don't hold on
    // to its elements across an update.
    const QList<QDateTime>* hoverDates() const override { return &m_dates; }
    std::optional<double> sampleX(int i) const override;
    QList<QDateTime> domainDates() const override { return m_dates; }
    QList<QDateTime> tickDates() const override { return m_dates; }
    // Matches yOf(), which puts 0 dBm at the plot's top.
    double axisTop() const override { return 0; }
    QRectF computePlot(const QRectF& bounds) const override;
    void draw(QPainter& p) override;
    void fillTip(QObject* tip, int index) const override;

private:
    double yOf(double dBm) const;
    QList<double> dBmTicks() const;
    QList<QPointF> pointsOfRun(const QList<LineSample>& run) const;
    // Kept so that the property reads back what was set and store() can compare new input with it.
    QVariantList m_input;
    QList<WiFiSignalHistory::Sample> m_samples;
    QList<QDateTime> m_dates;
    // Starts below 0 so that yOf() has a range to divide by before samples arrive.
    double m_floor = -105;
};
