/*
 * Turns the monitor's two battery stores into the samples, bands and flags the charts bind to.
 * Each publication calls refresh(), which compares the stores' sizes and newest dates with those
 * of the last build and returns early when neither moved; a forced call skips that test. A rebuild
 * replaces the values of all three charts before chartsChanged goes out once, so QML reads one
 * consistent set.
 */
#include "BatteryChartsModel.h"

#include "BatterySources.h"
#include "Core/Monitor/BatteryPage.h"
#include "Core/Monitor/SystemMonitor.h"

using namespace BatteryPage;

BatteryChartsModel::BatteryChartsModel(QObject* parent)
    : BatteryChartsModel(SystemMonitor::shared(), parent) {}

BatteryChartsModel::BatteryChartsModel(SystemMonitor& monitor, QObject* parent)
    : QObject(parent), m_monitor(monitor), m_powerRange(powerRangeText(PowerRange::six)) {
    // After a publication the battery stores hold the new reading as well.
    connect(&m_monitor, &SystemMonitor::published, this, [this] { refresh(false); });
    // Fills the properties without waiting for a publication.
    refresh(true);
}

void BatteryChartsModel::refresh(bool force) {
    const auto& history = m_monitor.batteryHistory().points();
    const auto& health = m_monitor.batteryHealthLog().points();
    // An empty store gives an invalid date, which equals the stored default, so a store that stays
    // empty counts as unmoved.
    const QDateTime historyLast = history.isEmpty() ? QDateTime() : history.last().date;
    const QDateTime healthLast = health.isEmpty() ? QDateTime() : health.last().date;
    // The stores change at most once a minute and once a day; redrawing the charts on every
    // tick would only repaint the same lines.
    if (!force && history.size() == m_historyCount && historyLast == m_historyLast &&
        health.size() == m_healthCount && healthLast == m_healthLast)
        return;
    // Size and newest date are both kept, because a store that drops its oldest point as it gains
    // a new one keeps its size.
    m_historyCount = history.size();
    m_historyLast = historyLast;
    m_healthCount = health.size();
    m_healthLast = healthLast;

    // Both time windows are counted back from this one moment.
    const QDateTime now = BatterySources::shared().now();
    const BatteryHistoryStore& store = m_monitor.batteryHistory();
    const QDateTime since = now.addSecs(-kChargeWindow);
    const QList<LineSample> charge = store.chargeSamples(since, kChargeMaximum, now);
    m_showsChargeChart = BatteryPage::showsChargeChart(charge.size());
    m_chargeSamples = QVariant::fromValue(charge);
    m_chargeBands = QVariant::fromValue(m_showsChargeChart ? store.chargingBands(since) : QList<ChartBand>{});
    m_lowest = lowestText(charge).value_or(QString());

    const PowerRange range = powerRangeFrom(m_powerRange).value_or(PowerRange::six);
    const QList<LineSample> power = store.powerSamples(now.addSecs(-powerRangeSpan(range)), kPowerWindow);
    m_showsPowerChart = BatteryPage::showsPowerChart(power.size());
    m_powerSamples = QVariant::fromValue(power);

    m_showsHealthChart = BatteryPage::showsHealthChart(health.size());
    m_healthSamples = QVariant::fromValue(BatteryPage::healthSamples(health));
    emit chartsChanged();
}

double BatteryChartsModel::chargeMaxGap() const {
    return BatteryPage::chargeMaxGap(double(kChargeWindow), kChargeMaximum);
}

void BatteryChartsModel::setPowerRange(const QString& range) {
    // An unknown text is dropped without a signal. The rebuild below is forced because a new range
    // leaves the stores unmoved.
    if (range == m_powerRange || !powerRangeFrom(range)) return;
    m_powerRange = range;
    emit powerRangeChanged();
    refresh(true);
}

QStringList BatteryChartsModel::powerRanges() const {
    QStringList out;
    for (PowerRange r : BatteryPage::powerRanges())
        out << powerRangeText(r);
    return out;
}

double BatteryChartsModel::powerMaxGap() const {
    return kPowerMaxGap;
}

double BatteryChartsModel::healthMaxGap() const {
    return kHealthMaxGap;
}
