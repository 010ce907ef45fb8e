#pragma once
// The battery page's three charts as properties: the charge of the last day with its charging
// bands, the power draw over the chosen range, and the health trend, built from the two battery
// stores whenever they moved. One lives with each page; its `powerRange` is the page's state.
#include <QtQml/qqmlregistration.h>

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QVariant>

class SystemMonitor;

class BatteryChartsModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant chargeSamples READ chargeSamples NOTIFY chartsChanged)
    Q_PROPERTY(QVariant chargeBands READ chargeBands NOTIFY chartsChanged)
    Q_PROPERTY(double chargeMaxGap READ chargeMaxGap CONSTANT)
    Q_PROPERTY(bool showsChargeChart READ showsChargeChart NOTIFY chartsChanged)
    Q_PROPERTY(QString lowest READ lowest NOTIFY chartsChanged)
    Q_PROPERTY(QString powerRange READ powerRange WRITE setPowerRange NOTIFY powerRangeChanged)
    Q_PROPERTY(QStringList powerRanges READ powerRanges CONSTANT)
    Q_PROPERTY(QVariant powerSamples READ powerSamples NOTIFY chartsChanged)
    Q_PROPERTY(bool showsPowerChart READ showsPowerChart NOTIFY chartsChanged)
    Q_PROPERTY(double powerMaxGap READ powerMaxGap CONSTANT)
    Q_PROPERTY(QVariant healthSamples READ healthSamples NOTIFY chartsChanged)
    Q_PROPERTY(bool showsHealthChart READ showsHealthChart NOTIFY chartsChanged)
    Q_PROPERTY(double healthMaxGap READ healthMaxGap CONSTANT)
public:
    explicit BatteryChartsModel(QObject* parent = nullptr);
    // Charts over another monitor (tests).
    BatteryChartsModel(SystemMonitor& monitor, QObject* parent = nullptr);

    QVariant chargeSamples() const { return m_chargeSamples; }
    QVariant chargeBands() const { return m_chargeBands; }
    double chargeMaxGap() const;
    bool showsChargeChart() const { return m_showsChargeChart; }
    QString lowest() const { return m_lowest; }
    QString powerRange() const { return m_powerRange; }
    void setPowerRange(const QString& range);
    QStringList powerRanges() const;
    QVariant powerSamples() const { return m_powerSamples; }
    bool showsPowerChart() const { return m_showsPowerChart; }
    double powerMaxGap() const;
    QVariant healthSamples() const { return m_healthSamples; }
    bool showsHealthChart() const { return m_showsHealthChart; }
    double healthMaxGap() const;

signals:
    void chartsChanged();
    void powerRangeChanged();

private:
    void refresh(bool force);

    SystemMonitor& m_monitor;
    QString m_powerRange;
    QVariant m_chargeSamples, m_chargeBands, m_powerSamples, m_healthSamples;
    bool m_showsChargeChart = false, m_showsPowerChart = false, m_showsHealthChart = false;
    QString m_lowest;
    // What the charts were last built from: the stores' sizes and newest dates.
    qsizetype m_historyCount = -1, m_healthCount = -1;
    QDateTime m_historyLast, m_healthLast;
};
