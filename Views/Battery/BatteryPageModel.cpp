/*
 * Copies the monitor's battery reading into ready-made texts, numbers and colours, leaving the
 * wording and the choice of tone to the BatteryPage functions. A publication or a theme change
 * rebuilds the reading, a change in BatterySources rebuilds the energy list, and ChargeReminder's
 * signal is passed straight on, since the reminder's values are fetched from it on each read.
 * refreshReading() sets its members silently, so its caller emits readingChanged once all of them
 * are in step.
 */
#include "BatteryPageModel.h"

#include "BatterySources.h"
#include "Core/Base/Fmt.h"
#include "Core/Monitor/BatteryPage.h"
#include "Core/Monitor/ChargeReminder.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Platform/Kernel/LinuxSystemInfo.h"
#include "Views/Style/Theme.h"

#include <QLocale>

using namespace BatteryPage;

namespace {
// The switch has no default case, so a compiler can warn about a tone added to the enum but not
// handled here. The return after it covers a value outside the enum.
QColor colour(Tone t) {
    const Theme& theme = Theme::shared();
    switch (t) {
    case Tone::primary:
        return theme.label();
    case Tone::secondary:
        return theme.secondaryLabel();
    case Tone::good:
        return theme.good();
    case Tone::warn:
        return theme.warn();
    case Tone::bad:
        return theme.bad();
    case Tone::battery:
        return theme.battery();
    case Tone::disk:
        return theme.disk();
    }
    return theme.label();
}

QVariantMap metric(const Metric& m) {
    return {{"label", m.label}, {"value", m.value}, {"color", colour(m.tone)}};
}
} // namespace

BatteryPageModel::BatteryPageModel(QObject* parent) : BatteryPageModel(SystemMonitor::shared(), parent) {}

BatteryPageModel::BatteryPageModel(SystemMonitor& monitor, QObject* parent)
    : QObject(parent), m_monitor(monitor) {
    // After a publication the battery stores hold the new reading as well.
    connect(&m_monitor, &SystemMonitor::published, this, &BatteryPageModel::refresh);
    // The stored colours are copies of the theme's, also inside the metric and detail rows, so a
    // new theme needs a rebuild even when the battery reading is the same.
    connect(&Theme::shared(), &Theme::changed, this, [this] {
        refreshReading();
        emit readingChanged();
    });
    connect(&ChargeReminder::shared(), &ChargeReminder::changed, this, &BatteryPageModel::reminderChanged);
    connect(&BatterySources::shared(), &BatterySources::energyChanged, this,
            &BatteryPageModel::refreshEnergy);
    // Both parts are filled here, so the page has values before the first publication or sampler
    // update.
    refreshReading();
    refreshEnergy();
}

void BatteryPageModel::refresh() {
    refreshReading();
    emit readingChanged();
}

void BatteryPageModel::refreshReading() {
    const BatteryInfo& b = m_monitor.battery();
    // The time line and the details below share one clock reading.
    const QDateTime now = BatterySources::shared().now();
    m_present = b.present;
    m_subtitle = BatteryPage::subtitle(b);

    m_chargeSymbol = chargeSymbol(b);
    m_chargeValue = b.percent;
    m_chargeColor = colour(chargeTone(b));
    m_chargeLabel = Fmt::percent(b.percent, 0);
    m_chargeCaption = chargeCaption(b);
    m_statusLabel = statusLabel(b);
    m_statusValue = statusValue(b);
    // A missing line becomes an empty string, here and for the charger, the pill and the charge
    // limit, because these properties are plain strings.
    m_timeLine = timeLine(b, now, QLocale()).value_or(QString());
    const Metric flow = flowMetric(b);
    m_flowLabel = flow.label;
    m_flowValue = flow.value;
    m_chargerValue = chargerMetric(b) ? chargerMetric(b)->value : QString();

    m_healthValue = shownHealth(b);
    m_healthColor = colour(healthTone(b));
    m_healthText = healthText(b);
    m_healthPill = healthPill(b).value_or(QString());
    m_holdsLine = holdsLine(b);
    m_cyclesLine = cyclesLine(b);
    const Bar bar = cycleBar(b);
    m_cycleBarValue = bar.value;
    m_cycleBarColor = colour(bar.tone);

    // The lists outlive a refresh: without clearing them, each publication would append another
    // set of rows.
    m_powerMetrics.clear();
    for (const Metric& m : BatteryPage::powerMetrics(b))
        m_powerMetrics.append(metric(m));
    m_plugLine = BatteryPage::plugLine(b);
    m_details.clear();
    for (const Row& r : BatteryPage::details(b, now))
        m_details.append(QVariantMap{{"key", r.key}, {"value", r.value}, {"color", colour(r.tone)}});
    m_tips = BatteryPage::tips(b, Platform::isAppleHardware());
    m_chargeLimitLine = BatteryPage::chargeLimitLine(b).value_or(QString());
    m_rightNow = rightNowText(b);
    m_today = todayText(b);
}

void BatteryPageModel::refreshEnergy() {
    // Calling an empty std::function throws, and these are empty until setEnergy() hands them in,
    // so each is tested first. Without groups the list is empty, without a unit the figures read
    // as CPU use, and without iconUrl the icon is an empty string.
    const auto& source = BatterySources::shared().energy();
    const QList<EnergyApp> groups = source.groups ? source.groups() : QList<EnergyApp>{};
    const bool watts = source.energyInWatts && source.energyInWatts();
    m_energyApps.clear();
    for (const EnergyRow& row : BatteryPage::energyApps(groups)) {
        m_energyApps.append(QVariantMap{
            {"id", row.app.id},
            {"name", row.app.name},
            {"icon", source.iconUrl ? source.iconUrl(row.app.iconPath) : QString()},
            {"bar", row.bar},
            // Without a power reading the figure is the app's CPU use of one core, and says so.
            {"value", watts ? Fmt::energy(row.app.power, true) : Fmt::energy(row.app.power, false) + "% CPU"},
        });
    }
    emit energyChanged();
}

bool BatteryPageModel::reminderOn() const {
    return ChargeReminder::shared().isOn();
}

// Nothing is stored or emitted here; the property is announced through ChargeReminder's own
// signal.
void BatteryPageModel::setReminderOn(bool on) {
    ChargeReminder::shared().setOn(on);
}

double BatteryPageModel::threshold() const {
    return ChargeReminder::shared().threshold();
}

QString BatteryPageModel::thresholdText() const {
    return BatteryPage::thresholdText(threshold());
}

void BatteryPageModel::setThreshold(double value) {
    ChargeReminder::shared().setThreshold(value);
}

void BatteryPageModel::openPowerSettings() {
    // Success yields an empty message, so it clears one left by an earlier failure, while a second
    // failure in a row changes nothing and emits nothing.
    const QString message = BatterySources::shared().openPowerSettings()
                                ? QString()
                                : QStringLiteral("No power settings program is installed here, so the "
                                                 "system's power settings can't open.");
    if (message == m_settingsMessage) return;
    m_settingsMessage = message;
    emit settingsMessageChanged();
}

// Holds are passed on, not counted here. A call made before setEnergy() does nothing and is not
// made up for later.
void BatteryPageModel::retainSampler() {
    if (const auto& retain = BatterySources::shared().energy().retain) retain();
}

void BatteryPageModel::releaseSampler() {
    if (const auto& release = BatterySources::shared().energy().release) release();
}
