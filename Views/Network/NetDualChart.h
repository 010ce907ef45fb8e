#pragma once
// The Network page's two-series time chart: `a` as a line over a fading area, `b` as a plain
// line, both broken at gaps, over a fixed time window and 0 … the largest value, with a tip of
// both values at the hovered sample and a message in place of the lines when both are empty.
#include "Views/Charts/ChartItem.h"
#include <QtQml/qqmlregistration.h>

class NetDualChart : public TimeChartItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant a READ aVariant WRITE setA NOTIFY inputsChanged)
    Q_PROPERTY(QVariant b READ bVariant WRITE setB NOTIFY inputsChanged)
    Q_PROPERTY(QColor colorA READ colorA WRITE setColorA NOTIFY inputsChanged)
    Q_PROPERTY(QColor colorB READ colorB WRITE setColorB NOTIFY inputsChanged)
    Q_PROPERTY(QString labelA READ labelA WRITE setLabelA NOTIFY inputsChanged)
    Q_PROPERTY(QString labelB READ labelB WRITE setLabelB NOTIFY inputsChanged)
    Q_PROPERTY(QDateTime windowStart READ windowStart WRITE setWindowStart NOTIFY inputsChanged)
    Q_PROPERTY(QDateTime windowEnd READ windowEnd WRITE setWindowEnd NOTIFY inputsChanged)
    // Seconds; 0 or less: the window's length ÷ 24, at least 30 s.
    Q_PROPERTY(double maxGap READ maxGap WRITE setMaxGap NOTIFY inputsChanged)
    // The tip's value text; the axis labels use `format`.
    Q_PROPERTY(QJSValue valueFormat READ valueFormat WRITE setValueFormat NOTIFY inputsChanged)
    Q_PROPERTY(QString emptyMessage READ emptyMessage WRITE setEmptyMessage NOTIFY inputsChanged)
public:
    explicit NetDualChart(QQuickItem* parent = nullptr);

    QVariant aVariant() const { return QVariant::fromValue(m_a); }
    QVariant bVariant() const { return QVariant::fromValue(m_b); }
    void setA(const QVariant& v);
    void setB(const QVariant& v);
    QColor colorA() const { return m_colorA; }
    QColor colorB() const { return m_colorB; }
    void setColorA(const QColor& c);
    void setColorB(const QColor& c);
    QString labelA() const { return m_labelA; }
    QString labelB() const { return m_labelB; }
    void setLabelA(const QString& s);
    void setLabelB(const QString& s);
    QDateTime windowStart() const { return m_windowStart; }
    QDateTime windowEnd() const { return m_windowEnd; }
    void setWindowStart(const QDateTime& d);
    void setWindowEnd(const QDateTime& d);
    double maxGap() const { return m_maxGap; }
    void setMaxGap(double g);
    QJSValue valueFormat() const { return m_valueFormat; }
    void setValueFormat(const QJSValue& f);
    QString emptyMessage() const { return m_emptyMessage; }
    void setEmptyMessage(const QString& s);

    // The derived values every drawing uses.
    double gap() const;
    double yMax() const;
    int count() const { return int(std::max(m_a.size(), m_b.size())); }
    // The runs of each series, and whether a run gets its area (two samples or more).
    QList<QList<LineSample>> runsA() const { return ChartRuns::split(m_a, gap()); }
    QList<QList<LineSample>> runsB() const { return ChartRuns::split(m_b, gap()); }
    static bool hasArea(const QList<LineSample>& run) { return run.size() >= 2; }
    // The tip's texts for index i: {title, valueA, valueB}.
    QStringList tipTexts(int i) const;
    // What the hover marks show at index i: the rule and a's point, b's point.
    bool ruleAt(int i) const { return i >= 0 && i < m_a.size(); }
    bool pointBAt(int i) const { return i >= 0 && i < m_b.size(); }

protected:
    int hoverCount() const override { return count(); }
    const QList<QDateTime>* hoverDates() const override {
        return m_a.size() == count() ? &m_datesA : &m_datesB;
    }
    std::optional<double> sampleX(int i) const override;
    QUrl tipUrl() const override;
    void fillTip(QObject* tip, int index) const override;
    QList<QDateTime> domainDates() const override { return {m_windowStart, m_windowEnd}; }
    QList<QDateTime> tickDates() const override { return {m_windowStart, m_windowEnd}; }
    double axisTop() const override { return yMax(); }
    void prepare() override;
    void draw(QPainter& p) override;

private:
    void inputsAssigned() override;
    QString valueText(double v) const;
    QList<LineSample> m_a, m_b;
    QList<QDateTime> m_datesA, m_datesB;
    QColor m_colorA = QColor(41, 199, 184), m_colorB = QColor(255, 140, 66);
    QString m_labelA, m_labelB;
    QDateTime m_windowStart, m_windowEnd;
    double m_maxGap = 0;
    QJSValue m_valueFormat;
    QString m_emptyMessage;
};
