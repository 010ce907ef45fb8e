#pragma once
// The hardware pages' rules as the QML singleton `HardwarePageModel`: colours for the levels, the texts
// and cells the pages show, the fan card's changes and the helper's installation with a
// callback. Every rule itself lives in Core/Fans/HardwarePages.
#include <QColor>
#include <QJSValue>
#include <QObject>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class HardwarePageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Worked out again after every published sample, SSD reading and fan-control change.
    Q_PROPERTY(QVariantList sensorGroups READ sensorGroups NOTIFY changed)
    Q_PROPERTY(QVariant batteryTemperature READ batteryTemperature NOTIFY changed)
    Q_PROPERTY(QString gpuSubtitle READ gpuSubtitle NOTIFY changed)
    // Read when the SSD page has no drive to show; the startup disk stays on its bus for the run.
    Q_PROPERTY(QString noHealthText READ noHealthText CONSTANT)
    Q_PROPERTY(QVariantList gpuTemperatures READ gpuTemperatures NOTIFY changed)
    Q_PROPERTY(QVariantList drives READ drives NOTIFY changed)
    Q_PROPERTY(QVariantList fanSettings READ fanSettings NOTIFY changed)
    Q_PROPERTY(QVariantList fansOfAnotherApp READ fansOfAnotherApp NOTIFY changed)
public:
    explicit HardwarePageModel(QObject* parent = nullptr);

    // Temperatures and fans.
    Q_INVOKABLE QColor tempColor(double celsius) const;
    Q_INVOKABLE QString tempStatus(double celsius) const;
    Q_INVOKABLE QString gaugeCaption(double celsius) const;
    Q_INVOKABLE QString gaugeLabel(double celsius) const;
    Q_INVOKABLE QString fanName(const QVariant& fan, const QVariantList& fans) const;
    Q_INVOKABLE bool rangeKnown(double min, double max) const;
    Q_INVOKABLE double spinPeriod(double rpm) const;
    Q_INVOKABLE double fanFraction(double rpm, double min, double max) const;
    Q_INVOKABLE QColor fanColor(double fraction) const;
    Q_INVOKABLE QString fanRangeLine(double rpm, double min, double max) const;
    Q_INVOKABLE QString whole(double value) const;
    Q_INVOKABLE QString powerValue(double value, const QString& unit) const;
    Q_INVOKABLE QString sensorsSubtitle(int sensors, int fans) const;
    // The battery's temperature when there is a battery that reports one, else undefined.
    QVariant batteryTemperature() const;
    // The monitor's sensors by group, in the groups' fixed order: [{title, rows}], rows as a
    // reading grid takes them; empty groups left out.
    QVariantList sensorGroups() const;

    // Each GPU's {label, value}, or undefined when unknown, in the monitor's order.
    QVariantList gpuTemperatures() const;
    Q_INVOKABLE QString gpuSentence(const QVariant& gpu) const;
    Q_INVOKABLE QString gpuLoadLabel(const QVariant& gpu) const;
    QString gpuSubtitle() const;
    QString noHealthText() const;
    // A module file ("History/HistoryRangeCard") when this build has it, else an empty URL.
    Q_INVOKABLE QUrl moduleFile(const QString& file) const;

    // The SSDs as the page draws them: [{tint, life, estimate, stats, details}], in the
    // monitor's order; stats [{symbol, label, value, color}], details [{key, value, color}].
    Q_INVOKABLE void refreshSsds() const;
    QVariantList drives() const;

    // The fan card: every fan's setting as {mode, rpm, low, high} by fan number (the default
    // beyond the stored ones, up to the highest fan reported); each change goes to
    // FanControl.update with the fan's own number.
    QVariantList fanSettings() const;
    Q_INVOKABLE void setMode(int fan, const QString& mode, double fanMin, double fanMax) const;
    Q_INVOKABLE void setSpeed(int fan, double value) const;
    Q_INVOKABLE void setLow(int fan, double value) const;
    Q_INVOKABLE void setHigh(int fan, double value) const;
    Q_INVOKABLE double sliderTop(double fanMin, double fanMax) const;
    Q_INVOKABLE double sliderValue(double rpm, double fanMin, double fanMax) const;
    // The numbers of the reported fans another program drives.
    QVariantList fansOfAnotherApp() const;
    // The completion gets (ok, message) once, on the main thread.
    Q_INVOKABLE void install(const QJSValue& done) const;
    Q_INVOKABLE void uninstall(const QJSValue& done) const;

signals:
    void changed();
};
