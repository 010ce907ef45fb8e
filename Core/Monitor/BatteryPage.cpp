#include "Core/Monitor/BatteryPage.h"

#include "Core/Base/Fmt.h"

#include <algorithm>
#include <cmath>

namespace BatteryPage {

namespace {
// Flows this small are noise of the gauge, neither charging nor discharging.
constexpr double kIdleWatts = 0.05;

QString watts1(double w) {
    return QString::asprintf("%.1f W", w);
}

QString watts0(double w) {
    return QString::asprintf("%.0f W", w);
}

QString mAh(int v) {
    return Fmt::number(v) + QStringLiteral(" mAh");
}

QString clockIn(int minutes, const QDateTime& now, const QLocale& locale) {
    const QTime at = now.addSecs(qint64(minutes) * 60).time();
    // The C locale's short format carries seconds, which no estimate deserves.
    if (locale.language() == QLocale::C) return at.toString(QStringLiteral("HH:mm"));
    return locale.toString(at, QLocale::ShortFormat);
}

} // namespace

QString subtitle(const BatteryInfo& b) {
    return b.present ? QStringLiteral("Health, charging and what's draining it")
                     : QStringLiteral("No battery found on this computer");
}

QString chargeSymbol(const BatteryInfo& b) {
    return b.isCharging ? QStringLiteral("bolt.fill") : QStringLiteral("battery.75");
}

std::optional<double> healthRatio(const BatteryInfo& b) {
    if (b.designCapacity <= 0) return std::nullopt;
    return double(b.maxCapacity) / double(b.designCapacity);
}

double shownHealth(const BatteryInfo& b) {
    return std::min(healthRatio(b).value_or(0), 1.0);
}

Tone healthTone(const BatteryInfo& b) {
    const auto r = healthRatio(b);
    // Without a design capacity nothing was measured: no verdict, not a failing one.
    if (!r) return Tone::secondary;
    if (*r >= 1) return Tone::good;
    const double wear = 1 - *r;
    if (wear >= 0.3) return Tone::bad;
    if (wear >= 0.2) return Tone::warn;
    return Tone::good;
}

QString healthText(const BatteryInfo& b) {
    return healthRatio(b) ? Fmt::percentDown(shownHealth(b)) : QStringLiteral("—");
}

std::optional<QString> healthPill(const BatteryInfo& b) {
    if (!healthRatio(b)) return std::nullopt;
    return b.healthLabel();
}

QString holdsLine(const BatteryInfo& b) {
    return QStringLiteral("Holds ") + mAh(b.maxCapacity) + QStringLiteral(" of its original ") +
           mAh(b.designCapacity) + QStringLiteral(".");
}

QString cyclesLine(const BatteryInfo& b) {
    QString s = QStringLiteral("Cycles: ") + QString::number(b.cycleCount);
    if (b.designCycleCount >= 1)
        s += QStringLiteral(" of ~") + QString::number(b.designCycleCount) + " rated";
    return s;
}

Bar cycleBar(const BatteryInfo& b) {
    if (b.designCycleCount < 1) return {0, Tone::good};
    const double ratio = double(b.cycleCount) / double(b.designCycleCount);
    const Tone tone = ratio >= 0.9 ? Tone::bad : ratio >= 0.7 ? Tone::warn : Tone::good;
    return {std::min(ratio, 1.0), tone};
}

bool isToppingUp(const BatteryInfo& b) {
    return b.isPluggedIn && b.isCharging && b.percent >= 0.9 && b.macOSPercent >= 0.995;
}

Tone chargeTone(const BatteryInfo& b) {
    return b.percent < 0.2 ? Tone::bad : Tone::battery;
}

QString chargeCaption(const BatteryInfo& b) {
    if (!b.isPluggedIn) return b.isCharging ? QStringLiteral("charging") : QStringLiteral("on battery");
    if (!b.isCharging) return QStringLiteral("plugged in");
    return isToppingUp(b) ? QStringLiteral("topping up") : QStringLiteral("charging");
}

QString statusLabel(const BatteryInfo& b) {
    if (b.isCharging) return isToppingUp(b) ? QStringLiteral("Topping up") : QStringLiteral("Full in");
    return b.isPluggedIn ? QStringLiteral("Status") : QStringLiteral("Time left");
}

QString statusValue(const BatteryInfo& b) {
    if (b.isCharging) {
        const int t = b.timeToFull;
        if (t < 1) return QStringLiteral("Calculating…");
        if (isToppingUp(b)) return QStringLiteral("about ") + Fmt::duration(t) + QStringLiteral(" to full");
        return Fmt::duration(t);
    }
    if (b.isPluggedIn)
        return b.isFullyCharged || b.percent >= 0.995 ? QStringLiteral("Fully charged")
                                                      : QStringLiteral("Not charging");
    const int t = b.timeRemaining;
    return t < 1 ? QStringLiteral("Calculating…") : Fmt::duration(t);
}

std::optional<QString> timeLine(const BatteryInfo& b, const QDateTime& now, const QLocale& locale) {
    if (b.isPluggedIn && !b.isCharging)
        return QStringLiteral("Your computer is running on the charger and leaving the battery alone.");
    if (isToppingUp(b))
        return QStringLiteral("The system shows 100% once the battery is nearly full; it's really at ") +
               Fmt::percent(b.percent, 0) + QStringLiteral(" and charging slowly to protect it.");
    if (b.isCharging && b.timeToFull >= 1)
        return QStringLiteral("Full at about ") + clockIn(b.timeToFull, now, locale) +
               QStringLiteral(" if you keep it plugged in.");
    // Charging on the charger without an estimate says nothing; off the charger, the time left.
    if (b.isPluggedIn || b.timeRemaining < 1) return std::nullopt;
    return QStringLiteral("At this rate your battery lasts until about ") +
           clockIn(b.timeRemaining, now, locale) + QStringLiteral(".");
}

Metric flowMetric(const BatteryInfo& b) {
    const double f = b.batteryFlow();
    const QString label = f > kIdleWatts    ? QStringLiteral("Into the battery")
                          : f < -kIdleWatts ? QStringLiteral("From the battery")
                                            : QStringLiteral("Battery");
    return {label, watts1(std::fabs(f)), Tone::primary};
}

std::optional<Metric> chargerMetric(const BatteryInfo& b) {
    if (b.adapterWatts <= 0) return std::nullopt;
    QString v = QString::number(b.adapterWatts) + QStringLiteral(" W");
    if (!b.adapterName.isEmpty()) v += QStringLiteral(" · ") + b.adapterName;
    return Metric{QStringLiteral("Charger"), v, Tone::primary};
}

QList<Metric> powerMetrics(const BatteryInfo& b) {
    QList<Metric> out;
    if (b.adapterWatts >= 1)
        out.append({QStringLiteral("Charger rated"), QString::number(b.adapterWatts) + QStringLiteral(" W"),
                    Tone::secondary});
    const bool delivering = b.chargerWatts > 0.1;
    out.append({QStringLiteral("Charger delivering now"),
                delivering      ? watts1(b.chargerWatts)
                : b.isPluggedIn ? QStringLiteral("—")
                                : QStringLiteral("Not plugged in"),
                delivering ? Tone::good : Tone::secondary});
    const double f = b.batteryFlow();
    if (b.isPluggedIn)
        out.append({QStringLiteral("Going into battery"), watts1(std::max(f, 0.0)), Tone::battery});
    else
        out.append({QStringLiteral("Coming out of the battery"), watts1(std::max(-f, 0.0)), Tone::battery});
    const double mac = b.macWatts();
    out.append({QStringLiteral("Computer is using"), mac > kIdleWatts ? watts1(mac) : QStringLiteral("—"),
                Tone::disk});
    return out;
}

QString plugLine(const BatteryInfo& b) {
    if (!b.isPluggedIn)
        return QStringLiteral(
            "On battery, everything your computer uses comes out of the battery — so those two "
            "numbers match. Plug in to see how the charger's power is split between the "
            "computer and the battery.");
    if (b.chargerWatts <= 0.1)
        return QStringLiteral(
            "A charger's rating is its maximum, and this computer doesn't report what the "
            "adapter is delivering live. The battery and system figures above come from the "
            "system.");
    QString s = QStringLiteral("The charger is delivering ") + watts0(b.chargerWatts);
    if (b.adapterWatts >= 1) s += QStringLiteral(" of its ") + QString::number(b.adapterWatts) + " W rating";
    s += QStringLiteral(". ") + watts0(std::max(b.batteryFlow(), 0.0)) +
         QStringLiteral(" of that goes into the battery.");
    const double mac = b.macWatts();
    if (mac > 0)
        s += QStringLiteral(" The other ") + watts0(mac) + QStringLiteral(" runs the computer itself.");
    return s;
}

QString currentText(const BatteryInfo& b) {
    const double f = b.batteryFlow();
    const char* direction = f < -kIdleWatts  ? "out of the battery"
                            : f > kIdleWatts ? "into the battery"
                                             : "(idle)";
    return QString::asprintf("%.2f A %s", std::fabs(b.amperage), direction);
}

QList<Row> details(const BatteryInfo& b, const QDateTime& now) {
    QList<Row> out{
        {QStringLiteral("Condition"), b.condition},
        {QStringLiteral("Current charge"), mAh(b.currentCapacity)},
        {QStringLiteral("Full charge capacity"), mAh(b.maxCapacity)},
        {QStringLiteral("Design capacity"), mAh(b.designCapacity)},
        {QStringLiteral("Voltage"), QString::asprintf("%.2f V", b.voltage)},
        {QStringLiteral("Current"), currentText(b)},
    };
    // 0 means the temperature was not read.
    if (b.temperature > 0)
        out.append({QStringLiteral("Temperature"), Fmt::temp(b.temperature, 1),
                    b.temperature > 40 ? Tone::warn : Tone::primary});
    if (const auto age = b.ageDescription(now)) out.append({QStringLiteral("Battery age"), *age});
    if (!b.serial.isEmpty()) out.append({QStringLiteral("Serial"), b.serial});
    return out;
}

QStringList tips(const BatteryInfo& b, bool appleHardware) {
    QStringList out;
    if (b.temperature > 35)
        out << QStringLiteral(
            "Your battery is warm. Heat is the #1 cause of battery wear — avoid charging on "
            "soft surfaces.");
    if (const auto r = healthRatio(b); r && *r < 0.8)
        out << (appleHardware ? QStringLiteral("Capacity is below 80%. Apple considers this worn; a battery "
                                               "service will restore full runtime.")
                              : QStringLiteral("Capacity is below 80%, where a battery counts as worn; a "
                                               "battery service will restore full runtime."));
    out << QStringLiteral(
        "Turn on the charge limit in the desktop's power settings to reduce time spent at 100%.");
    out << QStringLiteral("Lower screen brightness and quit apps listed above to extend battery life.");
    return out;
}

std::optional<QString> chargeLimitLine(const BatteryInfo& b) {
    if (b.chargeLimit <= 0) return std::nullopt;
    QString line =
        QStringLiteral("Your system has a built-in Charge Limit: charging stops at %1%").arg(b.chargeLimit);
    if (b.chargeLimitStart > 0) line += QStringLiteral(" and starts again below %1%").arg(b.chargeLimitStart);
    return line + '.';
}

QString thresholdText(double threshold) {
    const double t = std::isfinite(threshold) ? std::clamp(std::trunc(threshold), -1e9, 1e9) : 0;
    return QString::number(qint64(t)) + QStringLiteral("%");
}

double chargeMaxGap(double spanSeconds, int maximum) {
    const double spacing = maximum > 0 ? spanSeconds / maximum : 0;
    return spacing >= 60 ? std::max(2.5 * spacing, 900.0) : 900.0;
}

bool showsChargeChart(qsizetype samples) {
    return samples > 2;
}

std::optional<QString> lowestText(const QList<LineSample>& samples) {
    if (samples.isEmpty()) return std::nullopt;
    const auto lowest =
        std::min_element(samples.begin(), samples.end(),
                         [](const LineSample& a, const LineSample& b) { return a.value < b.value; });
    return QString::asprintf("Lowest %.0f%%", lowest->value);
}

QList<PowerRange> powerRanges() {
    return {PowerRange::hour, PowerRange::six, PowerRange::day, PowerRange::week};
}

QString powerRangeText(PowerRange r) {
    switch (r) {
    case PowerRange::hour:
        return QStringLiteral("1 hour");
    case PowerRange::six:
        return QStringLiteral("6 hours");
    case PowerRange::day:
        return QStringLiteral("24 hours");
    case PowerRange::week:
        return QStringLiteral("7 days");
    }
    return {};
}

std::optional<PowerRange> powerRangeFrom(const QString& text) {
    for (PowerRange r : powerRanges())
        if (powerRangeText(r) == text) return r;
    return std::nullopt;
}

qint64 powerRangeSpan(PowerRange r) {
    switch (r) {
    case PowerRange::hour:
        return 3600;
    case PowerRange::six:
        return 21600;
    case PowerRange::day:
        return 86400;
    case PowerRange::week:
        return 604800;
    }
    return 21600;
}

bool showsPowerChart(qsizetype samples) {
    return samples > 1;
}

QString rightNowText(const BatteryInfo& b) {
    return watts1(std::fabs(b.batteryFlow()));
}

QList<LineSample> healthSamples(const QList<BatteryHealthStore::Point>& points) {
    QList<LineSample> out;
    out.reserve(points.size());
    for (const auto& p : points) {
        LineSample s;
        s.date = p.date;
        s.value = p.health * 100;
        s.note = mAh(p.maxCapacity) + QStringLiteral(" · ") + QString::number(p.cycles) +
                 QStringLiteral(" cycles");
        out.append(s);
    }
    return out;
}

bool showsHealthChart(qsizetype points) {
    return points > 1;
}

QString todayText(const BatteryInfo& b) {
    return healthText(b) + QStringLiteral(" · ") + mAh(b.maxCapacity);
}

QList<EnergyRow> energyApps(const QList<EnergyApp>& groups, int maximum) {
    QList<EnergyApp> apps;
    for (const EnergyApp& g : groups)
        if (g.power > 0) apps.append(g);
    std::stable_sort(apps.begin(), apps.end(),
                     [](const EnergyApp& a, const EnergyApp& b) { return a.power > b.power; });
    if (apps.size() > maximum) apps.resize(std::max(maximum, 0));
    QList<EnergyRow> out;
    if (apps.isEmpty()) return out;
    const double top = std::max(apps.first().power, 0.001);
    for (const EnergyApp& a : apps)
        out.append({a, std::min(a.power / top, 1.0)});
    return out;
}

} // namespace BatteryPage
