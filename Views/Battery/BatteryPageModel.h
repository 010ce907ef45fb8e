#pragma once
// The battery page's cards as properties: built once per monitor publication from the live
// battery reading, with the reminder and the process sampler's groups, so the page only lays them
// out; the charts are BatteryChartsModel's.
#include <QtQml/qqmlregistration.h>

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QVariant>

class SystemMonitor;

class BatteryPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The live reading's cards.
    Q_PROPERTY(bool present READ present NOTIFY readingChanged)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY readingChanged)
    // Read-only in use: written by the model alone, after every publication.
    Q_PROPERTY(QString chargeSymbol MEMBER m_chargeSymbol NOTIFY readingChanged)
    Q_PROPERTY(double chargeValue MEMBER m_chargeValue NOTIFY readingChanged)
    Q_PROPERTY(QColor chargeColor MEMBER m_chargeColor NOTIFY readingChanged)
    Q_PROPERTY(QString chargeLabel MEMBER m_chargeLabel NOTIFY readingChanged)
    Q_PROPERTY(QString chargeCaption MEMBER m_chargeCaption NOTIFY readingChanged)
    Q_PROPERTY(QString statusLabel MEMBER m_statusLabel NOTIFY readingChanged)
    Q_PROPERTY(QString statusValue MEMBER m_statusValue NOTIFY readingChanged)
    Q_PROPERTY(QString timeLine MEMBER m_timeLine NOTIFY readingChanged)
    Q_PROPERTY(QString flowLabel MEMBER m_flowLabel NOTIFY readingChanged)
    Q_PROPERTY(QString flowValue MEMBER m_flowValue NOTIFY readingChanged)
    Q_PROPERTY(QString chargerValue MEMBER m_chargerValue NOTIFY readingChanged)
    Q_PROPERTY(double healthValue MEMBER m_healthValue NOTIFY readingChanged)
    Q_PROPERTY(QColor healthColor MEMBER m_healthColor NOTIFY readingChanged)
    Q_PROPERTY(QString healthText MEMBER m_healthText NOTIFY readingChanged)
    Q_PROPERTY(QString healthPill MEMBER m_healthPill NOTIFY readingChanged)
    Q_PROPERTY(QString holdsLine MEMBER m_holdsLine NOTIFY readingChanged)
    Q_PROPERTY(QString cyclesLine MEMBER m_cyclesLine NOTIFY readingChanged)
    Q_PROPERTY(double cycleBarValue MEMBER m_cycleBarValue NOTIFY readingChanged)
    Q_PROPERTY(QColor cycleBarColor MEMBER m_cycleBarColor NOTIFY readingChanged)
    Q_PROPERTY(QVariantList powerMetrics READ powerMetrics NOTIFY readingChanged)
    Q_PROPERTY(QString plugLine READ plugLine NOTIFY readingChanged)
    Q_PROPERTY(QVariantList details READ details NOTIFY readingChanged)
    Q_PROPERTY(QStringList tips READ tips NOTIFY readingChanged)
    Q_PROPERTY(QString rightNow READ rightNow NOTIFY readingChanged)
    Q_PROPERTY(QString today READ today NOTIFY readingChanged)
    // The built-in charge limit's row, empty without one; what opening the settings said.
    Q_PROPERTY(QString chargeLimitLine MEMBER m_chargeLimitLine NOTIFY readingChanged)
    Q_PROPERTY(QString settingsMessage MEMBER m_settingsMessage NOTIFY settingsMessageChanged)
    // The reminder.
    Q_PROPERTY(bool reminderOn READ reminderOn WRITE setReminderOn NOTIFY reminderChanged)
    Q_PROPERTY(double threshold READ threshold NOTIFY reminderChanged)
    Q_PROPERTY(QString thresholdText READ thresholdText NOTIFY reminderChanged)
    // The charts.
    // The energy list: {id, name, icon, bar, value} per app.
    Q_PROPERTY(QVariantList energyApps READ energyApps NOTIFY energyChanged)

public:
    explicit BatteryPageModel(QObject* parent = nullptr);
    // A page over another monitor (tests).
    BatteryPageModel(SystemMonitor& monitor, QObject* parent = nullptr);

    bool present() const { return m_present; }
    QString subtitle() const { return m_subtitle; }
    QVariantList powerMetrics() const { return m_powerMetrics; }
    QString plugLine() const { return m_plugLine; }
    QVariantList details() const { return m_details; }
    QStringList tips() const { return m_tips; }
    QString rightNow() const { return m_rightNow; }
    QString today() const { return m_today; }

    bool reminderOn() const;
    void setReminderOn(bool on);
    double threshold() const;
    QString thresholdText() const;
    Q_INVOKABLE void setThreshold(double value);
    // Both buttons of the card open the desktop's power settings.
    Q_INVOKABLE void openPowerSettings();

    QVariantList energyApps() const { return m_energyApps; }
    // The energy card's hold on the process sampler.
    Q_INVOKABLE void retainSampler();
    Q_INVOKABLE void releaseSampler();

signals:
    void readingChanged();
    void reminderChanged();
    void energyChanged();
    void settingsMessageChanged();

private:
    void refresh();
    void refreshReading();
    void refreshEnergy();

    SystemMonitor& m_monitor;
    bool m_present = false;
    QString m_subtitle;
    QString m_chargeSymbol, m_chargeLabel, m_chargeCaption, m_statusLabel, m_statusValue, m_timeLine;
    QString m_flowLabel, m_flowValue, m_chargerValue;
    double m_chargeValue = 0;
    QColor m_chargeColor;
    QString m_healthText, m_healthPill, m_holdsLine, m_cyclesLine;
    double m_healthValue = 0, m_cycleBarValue = 0;
    QColor m_healthColor, m_cycleBarColor;
    QVariantList m_powerMetrics, m_details;
    QString m_plugLine, m_rightNow, m_today;
    QStringList m_tips;
    QString m_chargeLimitLine, m_settingsMessage;

    QVariantList m_energyApps;
};
