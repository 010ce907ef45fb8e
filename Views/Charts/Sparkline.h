/*
 * Declares two chart items that supply data and geometry to a shared base class through its
 * virtual hooks. Both announce every property through inputsChanged, including the computed scale
 * top, so bindings to that top are re-evaluated after any input changes. Hover count, positions
 * and drawing must agree on the number of samples, which is why they all start from hoverCount()
 * or the same list sizes.
 */
#pragma once
// The small axis-less charts of recent values inside cards and popovers: one series with an
// optional gradient area (`Sparkline`), or two on one shared scale (`DualSparkline`).
#include <QtQml/qqmlregistration.h>
#include "Views/Charts/ChartItem.h"

// Shows one series against a top that the caller may fix through maxValue. Values above the top
// are flattened when drawn, while the tip still reports the real number.
class Sparkline : public ChartItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant values READ valuesVariant WRITE setValues NOTIFY inputsChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY inputsChanged)
    Q_PROPERTY(QVariant maxValue READ maxValueVariant WRITE setMaxValue NOTIFY inputsChanged)
    Q_PROPERTY(QVariant times READ timesVariant WRITE setTimes NOTIFY inputsChanged)
    Q_PROPERTY(double scaleTop READ scaleTop NOTIFY inputsChanged)
public:
    explicit Sparkline(QQuickItem* parent = nullptr);

    QVariant valuesVariant() const { return QVariant::fromValue(m_values); }
    void setValues(const QVariant& v);
    QColor color() const { return m_color; }
    void setColor(const QColor& c);
    // With no maximum set this returns an invalid QVariant, which QML sees as undefined and not as
    // 0.
    QVariant maxValueVariant() const { return m_max ? QVariant(*m_max) : QVariant(); }
    void setMaxValue(const QVariant& v);
    QVariant timesVariant() const { return QVariant::fromValue(m_times); }
    void setTimes(const QVariant& v);
    // Computed on every call from the values and the optional maximum, so there is no cached top
    // to keep in step.
    double scaleTop() const { return ChartScale::sparkline(m_values, m_max); }

protected:
    // Also the n of the horizontal spacing, so hovering and drawing divide the plot alike.
    int hoverCount() const override { return int(m_values.size()); }
    ChartHover::Scale hoverScale() const override;
    std::optional<double> sampleX(int i) const override;
    QRectF computePlot(const QRectF& bounds) const override;
    void fillTip(QObject* tip, int index) const override;
    void draw(QPainter& p) override;

private:
    QList<double> m_values;
    QList<QDateTime> m_times;
    QColor m_color = QColor(92, 140, 255);
    // Empty means that no maximum was given, which is different from a maximum of 0.
    std::optional<double> m_max;
};

// Shows two series on one index axis and one vertical scale. They may differ in length: both start
// at the left edge, and the shorter one ends early. It replaces the base's tip with its own
// component, because a tip here carries two values and two colours.
class DualSparkline : public ChartItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant a READ aVariant WRITE setA NOTIFY inputsChanged)
    Q_PROPERTY(QVariant b READ bVariant WRITE setB NOTIFY inputsChanged)
    Q_PROPERTY(QColor colorA READ colorA WRITE setColorA NOTIFY inputsChanged)
    Q_PROPERTY(QColor colorB READ colorB WRITE setColorB NOTIFY inputsChanged)
    Q_PROPERTY(QString labelA MEMBER m_labelA NOTIFY inputsChanged)
    Q_PROPERTY(QString labelB MEMBER m_labelB NOTIFY inputsChanged)
    Q_PROPERTY(QVariant times READ timesVariant WRITE setTimes NOTIFY inputsChanged)
    Q_PROPERTY(double scaleTop READ scaleTop NOTIFY inputsChanged)
public:
    explicit DualSparkline(QQuickItem* parent = nullptr);

    QVariant aVariant() const { return QVariant::fromValue(m_a); }
    QVariant bVariant() const { return QVariant::fromValue(m_b); }
    void setA(const QVariant& v);
    void setB(const QVariant& v);
    QColor colorA() const { return m_colorA; }
    QColor colorB() const { return m_colorB; }
    void setColorA(const QColor& c);
    void setColorB(const QColor& c);
    QVariant timesVariant() const { return QVariant::fromValue(m_times); }
    void setTimes(const QVariant& v);
    // One top for both lists, so equal values sit at equal heights.
    double scaleTop() const { return ChartScale::dualSparkline(m_a, m_b); }

protected:
    // The longer list decides, which keeps every sample within reach of the pointer. Code that
    // indexes either list with a hover index must therefore check that list's own size.
    int hoverCount() const override { return int(std::max(m_a.size(), m_b.size())); }
    ChartHover::Scale hoverScale() const override;
    std::optional<double> sampleX(int i) const override;
    QRectF computePlot(const QRectF& bounds) const override;
    QUrl tipUrl() const override;
    void fillTip(QObject* tip, int index) const override;
    void draw(QPainter& p) override;

private:
    // Index i in both lists stands for the same horizontal position; they are aligned at their
    // first elements.
    QList<double> m_a, m_b;
    QList<QDateTime> m_times;
    QColor m_colorA = QColor(41, 199, 184), m_colorB = QColor(255, 140, 66);
    // Exposed as MEMBER properties: QML writes them directly, without a setter or store(), and a
    // changed value emits inputsChanged.
    QString m_labelA = QStringLiteral("a"), m_labelB = QStringLiteral("b");
};
