/*
 * Builds one metric's reading from the monitor's current values: the short text for the tray, a
 * level for bars and colours, the history for graphs and the labelled detail rows. Each case fills
 * only the fields that make sense for its metric. An empty result means there is nothing to show,
 * such as no battery or no known GPU load.
 */
#include "Core/MenuBar/MetricReading.h"

#include "Core/Base/Fmt.h"
#include "Core/Base/Settings.h"
#include "Core/MenuBar/MenuBarText.h"
#include "Core/Monitor/SystemMonitor.h"

#include <algorithm>

namespace {
QString pct(double f) {
    return Fmt::percent(f, 0);
}

// The top of a graph's scale: the floor holds it up when the values are small or the list is
// empty, and a larger value raises it.
double largestOr(const QList<double>& values, double floor) {
    double top = floor;
    for (double v : values)
        top = std::max(top, v);
    return top;
}

QString netValue(double down, double up) {
    return QStringLiteral("↓") + MenuBarText::compactRate(down) + QStringLiteral(" ↑") +
           MenuBarText::compactRate(up);
}

// The time replaces the percentage only when the setting is on, the battery is not charging and
// the estimate is above zero. The setting comes from the shared store, not from the caller.
QString batteryValue(const BatteryInfo& b) {
    if (Settings::shared().boolean(SettingKey::menubarBatterytime) && !b.isCharging && b.timeRemaining > 0)
        return MenuBarText::clock(b.timeRemaining);
    return pct(b.percent);
}

// Charging is tested first, so a battery that is both plugged in and charging reads "Charging".
QString batteryState(const BatteryInfo& b) {
    if (b.isCharging) return QStringLiteral("Charging");
    if (b.isPluggedIn) return QStringLiteral("Plugged in");
    return QStringLiteral("On battery");
}
} // namespace

std::optional<MetricReading> MetricReading::of(MenuMetric metric, const SystemMonitor& m) {
    MetricReading r;
    // The default for shares from 0 to 1; the temperature and network cases replace it because
    // their histories hold other quantities.
    r.unit = pct;
    switch (metric) {
    case MenuMetric::cpu:
        r.value = pct(m.cpu().total);
        r.level = m.cpu().total;
        r.history = m.cpuHistory().values;
        r.detail << qMakePair(QStringLiteral("Busy"), pct(m.cpu().total));
        if (auto t = m.sensors().cpuTemp)
            r.detail << qMakePair(QStringLiteral("Temperature"), Fmt::temp(*t, 0));
        break;
    case MenuMetric::memory: {
        // A total of zero gives 0 instead of a division by zero.
        const double u = m.memory().total > 0 ? m.memory().used / m.memory().total : 0;
        r.value = pct(u);
        r.level = u;
        r.history = m.memHistory().values;
        r.detail << qMakePair(QStringLiteral("Used"), Fmt::mem(m.memory().used))
                 << qMakePair(QStringLiteral("Pressure"), MenuBarText::pressureWord(m.memory()));
        break;
    }
    case MenuMetric::gpu: {
        const auto g = MenuBarText::busiestGpu(m.gpus());
        if (!g) return std::nullopt;
        r.value = pct(*g);
        r.level = *g;
        r.history = m.gpuHistory().values;
        break;
    }
    case MenuMetric::cpuTemp: {
        const auto t = m.sensors().cpuTemp;
        if (!t) return std::nullopt;
        r.value = Fmt::tempShort(*t);
        // Maps 40 degrees to 0 and 100 to 1, so 82 gives 0.7, where `levelColour` starts to warn.
        // Nothing is clamped: 34 gives -0.1, and readers must cope with values outside 0 to 1.
        r.level = (*t - 40) / 60;
        r.history = m.cpuTempHistory().values;
        r.historyMax = largestOr(r.history, 100);
        r.unit = [](double c) { return Fmt::temp(c, 0); };
        break;
    }
    case MenuMetric::network:
        r.value = netValue(m.netDown(), m.netUp());
        r.history = m.downHistory().values;
        // A rate has no natural maximum, so the graph scales to its own peak; the floor of 1 keeps
        // an idle history from giving a scale of zero. No level is set, for the same reason.
        r.historyMax = largestOr(r.history, 1);
        r.unit = [](double v) { return Fmt::rate(v); };
        r.detail << qMakePair(QStringLiteral("Download"), Fmt::rate(m.netDown()))
                 << qMakePair(QStringLiteral("Upload"), Fmt::rate(m.netUp()));
        break;
    case MenuMetric::battery: {
        const BatteryInfo& b = m.battery();
        if (!b.present) return std::nullopt;
        r.value = batteryValue(b);
        // Inverted, because a high level means trouble: 20% charge gives 0.8, a warning colour,
        // and 5% gives 0.95, the bad one.
        r.level = 1 - b.percent;
        r.detail << qMakePair(QStringLiteral("Charge"), pct(b.percent))
                 << qMakePair(QStringLiteral("Health"), Fmt::percentDown(MenuBarText::health(b)))
                 << qMakePair(QStringLiteral("State"), batteryState(b));
        break;
    }
    case MenuMetric::disk: {
        const auto v = m.rootVolume();
        if (!v) return std::nullopt;
        // The space is removed to keep the tray text narrow; the detail row keeps it and adds a
        // decimal.
        r.value = Fmt::bytes(v->availableImportant, 0).remove(QLatin1Char(' '));
        r.level = v->usage().share.value_or(0);
        r.detail << qMakePair(QStringLiteral("Free"), Fmt::bytes(v->availableImportant, 1));
        break;
    }
    case MenuMetric::ssdTemp: {
        if (m.ssds().isEmpty()) return std::nullopt;
        // Only the first drive is read; the check above makes `first` valid.
        const SSDInfo& s = m.ssds().first();
        r.value = QString::number(s.temperature) + QStringLiteral("°");
        // 30 degrees is 0 and 70 is 1, so 60 gives 0.75. Dividing by 40.0 keeps the fraction even
        // for whole-number temperatures.
        r.level = (s.temperature - 30) / 40.0;
        // Wear can be reported above 100%, so 110 used shows 0% left, not -10%.
        r.detail << qMakePair(QStringLiteral("Life left"), pct(std::max(0.0, 1 - s.percentageUsed / 100.0)))
                 << qMakePair(QStringLiteral("Temperature"),
                              QString::number(s.temperature) + QStringLiteral(" °C"));
        break;
    }
    case MenuMetric::fans: {
        const auto& fans = m.sensors().fans;
        if (fans.isEmpty()) return std::nullopt;
        // The tray shows the first fan alone, while the detail has one row per fan.
        r.value = MenuBarText::wholeRpm(fans.first().rpm);
        for (const Fan& f : fans)
            r.detail << qMakePair(QStringLiteral("Fan"),
                                  MenuBarText::wholeRpm(f.rpm) + QStringLiteral(" rpm"));
        break;
    }
    }
    return r;
}
