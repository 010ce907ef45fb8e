/*
 * Declares three QML chart items that keep their own inputs and leave time mapping and hover
 * handling to TimeChartItem. Every property notifies through inputsChanged, so one change makes
 * bindings on the others evaluate again too. The protected overrides are how the base learns the
 * hover count, the dates, the axis top and the tip's contents; they answer from the members that
 * inputsAssigned keeps in step.
 */
#pragma once
// The time-series charts: one metric over time with runs, bands and bridges
// (`TimeSeriesChart`), one series coloured by each sample's state (`SplitTimeSeriesChart`), and
// two series on one axis with a shared tooltip (`DualTimeSeriesChart`).
#include <QtQml/qqmlregistration.h>
#include "Views/Charts/ChartItem.h"

#include <QVariantMap>

// Besides the line itself it can show background bands, dashed joins across gaps and a tip line
// computed by a QML callback. Bands influence the time domain but neither the ticks nor the axis
// top.
class TimeSeriesChart : public TimeChartItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant samples READ samplesVariant WRITE setSamples NOTIFY inputsChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY inputsChanged)
    Q_PROPERTY(QVariant yMax READ yMaxVariant WRITE setYMax NOTIFY inputsChanged)
    Q_PROPERTY(bool showArea READ showArea WRITE setShowArea NOTIFY inputsChanged)
    Q_PROPERTY(QJSValue annotation READ annotation WRITE setAnnotation NOTIFY inputsChanged)
    Q_PROPERTY(QVariant bands READ bandsVariant WRITE setBands NOTIFY inputsChanged)
    Q_PROPERTY(double maxGap READ maxGap WRITE setMaxGap NOTIFY inputsChanged)
    Q_PROPERTY(bool bridgeGaps READ bridgeGaps WRITE setBridgeGaps NOTIFY inputsChanged)
public:
    explicit TimeSeriesChart(QQuickItem* parent = nullptr);

    // Gives C++ callers the typed list by reference; samplesVariant wraps the same list for QML.
    const QList<LineSample>& samples() const { return m_samples; }
    QVariant samplesVariant() const { return QVariant::fromValue(m_samples); }
    void setSamples(const QVariant& v);
    void setSamples(const QList<LineSample>& s);
    QColor color() const { return m_color; }
    void setColor(const QColor& c);
    // Without a fixed maximum this returns an invalid QVariant, which QML sees as undefined, so
    // "not set" stays distinct from 0.
    QVariant yMaxVariant() const { return m_yMax ? QVariant(*m_yMax) : QVariant(); }
    void setYMax(const QVariant& v);
    bool showArea() const { return m_showArea; }
    void setShowArea(bool on);
    QJSValue annotation() const { return m_annotation; }
    void setAnnotation(const QJSValue& f);
    QVariant bandsVariant() const { return QVariant::fromValue(m_bands); }
    void setBands(const QVariant& v);
    double maxGap() const { return m_maxGap; }
    void setMaxGap(double g);
    bool bridgeGaps() const { return m_bridgeGaps; }
    void setBridgeGaps(bool on);

    // The dashed joins between neighbouring runs: (last of run i − 1, first of run i).
    static QList<std::pair<LineSample, LineSample>> bridges(const QList<QList<LineSample>>& runs,
                                                            bool bridgeGaps);

protected:
    // Must equal the length of the list behind hoverDates; both hold because m_dates has one entry
    // per sample.
    int hoverCount() const override { return int(m_samples.size()); }
    // Points at a member, so the pointer is good only while the chart lives, and the contents
    // change whenever the samples do.
    const QList<QDateTime>* hoverDates() const override { return &m_dates; }
    std::optional<double> sampleX(int i) const override;
    void fillTip(QObject* tip, int index) const override;
    QList<QDateTime> domainDates() const override;
    // Leaves out the band edges that domainDates adds, so ticks are chosen from the sample dates
    // alone.
    QList<QDateTime> tickDates() const override { return m_dates; }
    double axisTop() const override { return ChartScale::timeSeries(m_samples, m_yMax); }
    void draw(QPainter& p) override;

private:
    // Private here, yet still reachable through the base class's virtual call.
    void inputsAssigned() override;
    QList<LineSample> m_samples;
    // Derived from m_samples, one date per sample in the same order. Code that changes the samples
    // has to go through a path that ends in inputsAssigned.
    QList<QDateTime> m_dates;
    QList<ChartBand> m_bands;
    QColor m_color = QColor(92, 140, 255);
    // Empty means that no maximum was given; axisTop passes it on in either case.
    std::optional<double> m_yMax;
    bool m_showArea = true;
    QJSValue m_annotation;
    // Handed to ChartRuns::split as the limit at which a series breaks into separate runs.
    double m_maxGap = 600;
    bool m_bridgeGaps = false;
};

// Has no colour or area property of its own: the colours come from a map keyed by the samples'
// notes, and the theme alone decides whether the area is filled.
class SplitTimeSeriesChart : public TimeChartItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant samples READ samplesVariant WRITE setSamples NOTIFY inputsChanged)
    Q_PROPERTY(QVariantMap colors READ colors WRITE setColors NOTIFY inputsChanged)
    Q_PROPERTY(QVariant yMax READ yMaxVariant WRITE setYMax NOTIFY inputsChanged)
    Q_PROPERTY(double maxGap READ maxGap WRITE setMaxGap NOTIFY inputsChanged)
public:
    explicit SplitTimeSeriesChart(QQuickItem* parent = nullptr);

    QVariant samplesVariant() const { return QVariant::fromValue(m_samples); }
    void setSamples(const QVariant& v);
    QVariantMap colors() const { return m_colors; }
    void setColors(const QVariantMap& c);
    QVariant yMaxVariant() const { return m_yMax ? QVariant(*m_yMax) : QVariant(); }
    void setYMax(const QVariant& v);
    double maxGap() const { return m_maxGap; }
    void setMaxGap(double g);

    // The colour of a sample: its note's entry, else the map's first entry, else the accent.
    Q_INVOKABLE QColor colorFor(int index) const;
    // Needs no chart instance, so the rule can be applied to any sample; the indexed overload and
    // draw both go through it, which keeps tip, point and line colours alike.
    static QColor colorFor(const LineSample& s, const QVariantMap& colors, const QColor& accent);

protected:
    int hoverCount() const override { return int(m_samples.size()); }
    const QList<QDateTime>* hoverDates() const override { return &m_dates; }
    std::optional<double> sampleX(int i) const override;
    void fillTip(QObject* tip, int index) const override;
    QList<QDateTime> domainDates() const override { return m_dates; }
    QList<QDateTime> tickDates() const override { return m_dates; }
    double axisTop() const override { return ChartScale::timeSeries(m_samples, m_yMax); }
    void draw(QPainter& p) override;

private:
    void inputsAssigned() override;
    QList<LineSample> m_samples;
    QList<QDateTime> m_dates;
    QVariantMap m_colors;
    std::optional<double> m_yMax;
    double m_maxGap = 600;
};

// The two series are independent lists that may differ in length. There is no property for a fixed
// maximum, as axisTop works from both lists.
class DualTimeSeriesChart : public TimeChartItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant a READ aVariant WRITE setA NOTIFY inputsChanged)
    Q_PROPERTY(QVariant b READ bVariant WRITE setB NOTIFY inputsChanged)
    Q_PROPERTY(QColor colorA READ colorA WRITE setColorA NOTIFY inputsChanged)
    Q_PROPERTY(QColor colorB READ colorB WRITE setColorB NOTIFY inputsChanged)
    Q_PROPERTY(QString labelA MEMBER m_labelA NOTIFY inputsChanged)
    Q_PROPERTY(QString labelB MEMBER m_labelB NOTIFY inputsChanged)
    Q_PROPERTY(double maxGap READ maxGap WRITE setMaxGap NOTIFY inputsChanged)
public:
    explicit DualTimeSeriesChart(QQuickItem* parent = nullptr);

    QVariant aVariant() const { return QVariant::fromValue(m_a); }
    QVariant bVariant() const { return QVariant::fromValue(m_b); }
    void setA(const QVariant& v);
    void setB(const QVariant& v);
    QColor colorA() const { return m_colorA; }
    QColor colorB() const { return m_colorB; }
    void setColorA(const QColor& c);
    void setColorB(const QColor& c);
    double maxGap() const { return m_maxGap; }
    void setMaxGap(double g);

protected:
    // Counts the longer series, so samples past the end of the shorter one can still be hovered.
    int hoverCount() const override { return int(std::max(m_a.size(), m_b.size())); }
    // Returns the dates of the longer series, the first one on a tie, so the list is as long as
    // hoverCount: with 5 and 8 samples the count is 8 and the dates are those of m_b.
    const QList<QDateTime>* hoverDates() const override {
        return m_a.size() >= m_b.size() ? &m_datesA : &m_datesB;
    }
    std::optional<double> sampleX(int i) const override;
    QUrl tipUrl() const override;
    void fillTip(QObject* tip, int index) const override;
    // Joins the lists end to end without sorting or removing duplicates, so the dates are not in
    // time order overall.
    QList<QDateTime> domainDates() const override { return m_datesA + m_datesB; }
    QList<QDateTime> tickDates() const override { return m_datesA + m_datesB; }
    double axisTop() const override { return ChartScale::dualTimeSeries(m_a, m_b); }
    void draw(QPainter& p) override;

private:
    void inputsAssigned() override;
    QList<LineSample> m_a, m_b;
    // Each runs parallel to its own series and is refilled with the other in inputsAssigned.
    QList<QDateTime> m_datesA, m_datesB;
    QColor m_colorA = QColor(41, 199, 184), m_colorB = QColor(255, 140, 66);
    // MEMBER properties have no setter: QML writes the field directly and inputsChanged is emitted
    // on a change, without a call to assign.
    QString m_labelA = QStringLiteral("a"), m_labelB = QStringLiteral("b");
    double m_maxGap = 600;
};
