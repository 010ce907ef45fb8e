#pragma once
// What the Stress Test screen computes from the engine when it draws: the two thinned chart
// series, the base clock line, and the copied report.
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class StressTestPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // On battery power: the monitor's battery is present and not plugged in.
    Q_PROPERTY(bool onBattery READ onBattery NOTIFY batteryChanged)
    Q_PROPERTY(double batteryPercent READ batteryPercent NOTIFY batteryChanged)
public:
    explicit StressTestPageModel(QObject* parent = nullptr);
    bool onBattery() const;
    double batteryPercent() const;
    Q_INVOKABLE QVariant temperatureSeries() const;
    Q_INVOKABLE QVariant scoreSeries() const;
    // Whether any sample of the run read a processor temperature.
    Q_INVOKABLE bool sampledTemperature() const;
    // "Base clock 2.40 GHz", or empty when the processor does not say.
    Q_INVOKABLE QString nominalClock() const;
    Q_INVOKABLE QString scoreText() const;
    // "1,234 passes/s", or "—" after a graphics-only run.
    Q_INVOKABLE QString bestSecondText() const;
    Q_INVOKABLE QString workloadLabel(const QString& workload) const;
    // Puts the report of the engine's result on the clipboard as plain text.
    Q_INVOKABLE void copyResult() const;

signals:
    void batteryChanged();
};
