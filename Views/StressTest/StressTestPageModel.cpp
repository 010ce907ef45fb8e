/*
 * Gives the stress test page its texts, series and battery state by reading the shared monitor and
 * engine at the moment of each call. It keeps no copy of its own. Only the battery values have a
 * change signal; the page must call the other methods again to see newer engine data.
 */
#include "StressTestPageModel.h"

#include "Core/Monitor/SystemMonitor.h"
#include "Core/StressTest/StressSeries.h"
#include "Core/StressTest/StressTestEngine.h"
#include "Platform/Kernel/CpuThrottle.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>
#include <algorithm>

StressTestPageModel::StressTestPageModel(QObject* parent) : QObject(parent) {
    // Passes the monitor's signal straight on as this object's own, which refreshes both battery
    // properties.
    connect(&SystemMonitor::shared(), &SystemMonitor::batteryChanged, this,
            &StressTestPageModel::batteryChanged);
}

bool StressTestPageModel::onBattery() const {
    const BatteryInfo& b = SystemMonitor::shared().battery();
    // Without the check for presence, a machine with no battery could count as running on one.
    return b.present && !b.isPluggedIn;
}

double StressTestPageModel::batteryPercent() const {
    return SystemMonitor::shared().battery().percent;
}

QVariant StressTestPageModel::temperatureSeries() const {
    return QVariant::fromValue(StressSeries::temperature(StressTestEngine::shared().samples()));
}

bool StressTestPageModel::sampledTemperature() const {
    const auto& samples = StressTestEngine::shared().samples();
    // A reading of zero or less counts as none, and a run without samples gives false.
    return std::any_of(samples.begin(), samples.end(), [](const StressSample& s) { return s.cpuTemp > 0; });
}

QVariant StressTestPageModel::scoreSeries() const {
    const StressTestEngine& e = StressTestEngine::shared();
    return QVariant::fromValue(StressSeries::score(e.samples(), e.workload()));
}

QString StressTestPageModel::nominalClock() const {
    // The base clock, not the boost ceiling the processor reaches only for short bursts.
    const auto khz = Platform::baseFrequencyKHz();
    if (!khz || *khz <= 0) return {};
    // Times 1000 gives Hz, and divided by 1e9 gives GHz: 1,000,000 kHz reads "Base clock 1.00
    // GHz".
    return QString::asprintf("Base clock %.2f GHz", *khz * 1000 / 1e9);
}

QString StressTestPageModel::scoreText() const {
    const auto& r = StressTestEngine::shared().result();
    return r ? StressSeries::scoreText(*r) : QStringLiteral("—");
}

QString StressTestPageModel::bestSecondText() const {
    const auto& r = StressTestEngine::shared().result();
    if (!r) return QStringLiteral("—");
    const QString best = StressSeries::bestSecond(*r);
    // The graphics workload is not counted in passes, so its text goes without the unit.
    return r->workload == StressWorkload::gpu ? best : best + " passes/s";
}

QString StressTestPageModel::workloadLabel(const QString& workload) const {
    // A name that is not recognised gets the processor's label.
    return StressSeries::workloadLabel(Stress::workload(workload).value_or(StressWorkload::cpu));
}

void StressTestPageModel::copyResult() const {
    const StressTestEngine& e = StressTestEngine::shared();
    // Without a result the clipboard keeps what it holds.
    if (!e.result()) return;
    const QLocale locale;
    // Taken once, so date and time belong to the same instant even around midnight.
    const QDateTime now = QDateTime::currentDateTime();
    const QString when = locale.toString(now.date(), QLocale::ShortFormat) + ", " +
                         locale.toString(now.time(), QLocale::ShortFormat);
    QGuiApplication::clipboard()->setText(StressSeries::report(*e.result(), e.throttling(), when));
}
