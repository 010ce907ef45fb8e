#pragma once
// What the History page shows for its span: the thinned minutes as chart samples, the totals,
// the hottest minute and the apps that used the most processor time.
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class HistoryStore;

class HistoryPageModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString range READ range WRITE setRange NOTIFY rangeChanged)
    Q_PROPERTY(QStringList ranges READ ranges CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY changed)
    Q_PROPERTY(bool hasHistory READ hasHistory NOTIFY changed)
    Q_PROPERTY(QString downloaded READ downloaded NOTIFY changed)
    Q_PROPERTY(QString uploaded READ uploaded NOTIFY changed)
    Q_PROPERTY(QString written READ written NOTIFY changed)
    Q_PROPERTY(QString averageCpu READ averageCpu NOTIFY changed)
    // Empty when no minute had a temperature; the level is 0, 1 (from 75 °C) or 2 (from 90 °C).
    Q_PROPERTY(QString hottest READ hottest NOTIFY changed)
    Q_PROPERTY(int hottestLevel READ hottestLevel NOTIFY changed)
    Q_PROPERTY(QVariant cpu READ cpu NOTIFY changed)
    Q_PROPERTY(QVariant memory READ memory NOTIFY changed)
    Q_PROPERTY(QVariant down READ down NOTIFY changed)
    Q_PROPERTY(QVariant up READ up NOTIFY changed)
    Q_PROPERTY(QVariant writes READ writes NOTIFY changed)
    // The units the byte charts' values are in.
    Q_PROPERTY(QString networkUnit READ networkUnit NOTIFY changed)
    Q_PROPERTY(QString writesUnit READ writesUnit NOTIFY changed)
    Q_PROPERTY(QVariant temperature READ temperature NOTIFY changed)
    Q_PROPERTY(QVariant batteryLevel READ batteryLevel NOTIFY changed)
    Q_PROPERTY(bool showTemperature READ showTemperature NOTIFY changed)
    Q_PROPERTY(bool showBattery READ showBattery NOTIFY changed)
    // The first ten apps: {name, fraction, cpu, peak}.
    Q_PROPERTY(QVariantList topApps READ topApps NOTIFY changed)
public:
    explicit HistoryPageModel(QObject* parent = nullptr);
    HistoryPageModel(HistoryStore* store, QObject* parent); // the shared store's stand-in in tests

    QString range() const { return m_range; }
    void setRange(const QString& r);
    QStringList ranges() const;
    QString subtitle() const;
    bool hasHistory() const { return m_hasHistory; }
    QString downloaded() const { return m_downloaded; }
    QString uploaded() const { return m_uploaded; }
    QString written() const { return m_written; }
    QString averageCpu() const { return m_averageCpu; }
    QString hottest() const { return m_hottest; }
    int hottestLevel() const { return m_hottestLevel; }
    QVariant cpu() const { return m_cpu; }
    QVariant memory() const { return m_memory; }
    QVariant down() const { return m_down; }
    QVariant up() const { return m_up; }
    QVariant writes() const { return m_writes; }
    QString networkUnit() const { return m_networkUnit; }
    QString writesUnit() const { return m_writesUnit; }
    QVariant temperature() const { return m_temperature; }
    QVariant batteryLevel() const { return m_battery; }
    bool showTemperature() const { return m_showTemperature; }
    bool showBattery() const { return m_showBattery; }
    QVariantList topApps() const { return m_topApps; }

    Q_INVOKABLE void refresh();

signals:
    void rangeChanged();
    void changed();

private:
    HistoryStore* m_store;
    QString m_range;
    bool m_hasHistory = false;
    QString m_downloaded, m_uploaded, m_written, m_averageCpu, m_hottest;
    QString m_networkUnit = QStringLiteral("B"), m_writesUnit = QStringLiteral("B");
    int m_hottestLevel = 0;
    QVariant m_cpu, m_memory, m_down, m_up, m_writes, m_temperature, m_battery;
    bool m_showTemperature = false, m_showBattery = false;
    QVariantList m_topApps;
};
