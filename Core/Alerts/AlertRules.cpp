/*
 * Holds the rule table and answers questions about a rule by its id. For the switch and the
 * threshold a stored setting comes first and the table's default second. The functions keep no
 * state apart from two constant tables built on first use, so their answers follow from the
 * arguments and the settings passed in. An id that names no rule is a normal input and gets a
 * fallback, not an error.
 */
#include "Core/Alerts/AlertRules.h"

#include "Core/Base/Settings.h"
#include "Core/Base/Variants.h"

#include <QHash>

namespace AlertRules {

const QList<AlertRule>& all() {
    // The values follow the order of the fields in `AlertRule`: id, title, detail, symbol, unit,
    // lower, upper, step, default threshold, default switch. `batteryLow` thus runs from 5 to 50
    // in steps of 5, starts at 20 and is on. Bounds of 0 and 0 make `hasThreshold` false, so such
    // a rule is a plain switch. A new rule also needs its line in `sectionFor`, or its section is
    // the alerts page.
    static const QList<AlertRule> rules = {
        {"appCPU", "An app keeps the CPU busy", "An app uses more than this much CPU for 5 minutes.", "flame",
         "% of one core", 30, 400, 10, 80, true},
        {"appMemoryGrowth", "An app keeps using more memory",
         "An app's memory grows by this much within an hour (possible memory leak).", "memorychip", "GB", 0.5,
         8, 0.5, 1.5, true},
        {"memoryPressure", "Memory is running out", "The system reports critical memory pressure.",
         "exclamationmark.triangle", "", 0, 0, 1, 0, true},
        {"lowDisk", "Startup disk almost full", "Free space drops below this amount.", "internaldrive", "GB",
         2, 100, 1, 10, true},
        {"diskForecast", "Disk will be full soon",
         "At the rate your disk has been filling, it runs out of space within this many days.",
         "chart.line.downtrend.xyaxis", "days", 3, 60, 1, 14, true},
        {"batteryLow", "Battery low", "Battery drops below this level while unplugged.", "battery.25", "%", 5,
         50, 5, 20, true},
        {"batteryCharged", "Battery charged — unplug to protect it",
         "Reminds you to unplug when the battery reaches this level. Keeping it at 100% wears it faster.",
         "battery.100.bolt", "%", 50, 100, 5, 80, false},
        {"cpuHot", "Computer is running hot", "CPU temperature stays above this for 2 minutes.",
         "thermometer.sun", "°C", 70, 105, 1, 95, true},
        {"ssdHot", "SSD is hot", "SSD temperature goes above this.", "thermometer.high", "°C", 50, 85, 1, 70,
         true},
        {"ssdHealth", "SSD health warning", "The SSD reports a critical warning or media errors.",
         "externaldrive.badge.exclamationmark", "", 0, 0, 1, 0, true},
        {"internetDown", "Internet connection lost",
         "Your computer can't reach the internet for more than a minute.", "wifi.exclamationmark", "", 0, 0,
         1, 0, true},
        {"ipChanged", "Public IP address changed", "Useful to spot VPN drop-outs.",
         "network.badge.shield.half.filled", "", 0, 0, 1, 0, false},
        {"btLow", "Bluetooth device battery low",
         "AirPods, mouse or keyboard drops below this level. A single device can have its own level on the "
         "Bluetooth Devices screen.",
         "airpodspro", "%", 5, 50, 5, 15, true},
        {"swap", "Heavy swap use",
         "Swap grows above this — your computer needs more memory for what you run.",
         "arrow.left.arrow.right", "GB", 1, 32, 1, 8, false},
    };
    return rules;
}

const AlertRule* find(const QString& id) {
    // The pointer leads into the static table, so it stays valid after the call and must not be
    // deleted.
    for (const AlertRule& r : all())
        if (r.id == id) return &r;
    return nullptr;
}

QString detailFor(const AlertRule& rule, bool appleHardware) {
    // Only the maker's own earbuds go by the maker's name.
    if (rule.id == QLatin1String("btLow") && !appleHardware)
        return QString(rule.detail).replace(QLatin1String("AirPods"), QLatin1String("Earbuds"));
    return rule.detail;
}

bool isOn(const Settings& settings, const QString& ruleID) {
    const QVariant v = settings.object(SettingKey::alertOn(ruleID));
    // A stored value of another type, or none, falls through to the rule's default.
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    const AlertRule* r = find(ruleID);
    return r && r->defaultOn;
}

double threshold(const Settings& settings, const QString& ruleID) {
    const QVariant v = settings.object(SettingKey::alertThreshold(ruleID));
    // A stored number is returned as it is; the rule's lower and upper bounds are not applied
    // here.
    if (Variants::isNumber(v)) return v.toDouble();
    const AlertRule* r = find(ruleID);
    return r ? r->defaultThreshold : 0;
}

Section sectionFor(const QString& rule) {
    static const QHash<QString, Section::Case> map = {
        {"appCPU", Section::processes},
        {"appMemoryGrowth", Section::processes},
        {"memoryPressure", Section::performance},
        {"swap", Section::performance},
        {"lowDisk", Section::storage},
        {"diskForecast", Section::storage},
        {"batteryLow", Section::battery},
        {"batteryCharged", Section::battery},
        {"cpuHot", Section::sensors},
        {"ssdHot", Section::ssd},
        {"ssdHealth", Section::ssd},
        {"internetDown", Section::network},
        {"ipChanged", Section::network},
        {"btLow", Section::devices},
    };
    return map.value(rule, Section::alerts);
}

bool quietAt(bool quiet, qint64 from, qint64 to, int hour) {
    if (!quiet) return false;
    // The span within one day: from 9 to 17 covers hours 9 to 16. With from = to neither this test
    // nor the next can hold.
    if (from <= hour && hour < to) return true;
    // The span past midnight: with 22 to 7, hour 23 passes as `hour >= from` and hour 6 as `hour <
    // to`, while hour 7 fails both and is loud again.
    return to < from && (hour >= from || hour < to);
}

QString thresholdText(const AlertRule& rule, double value) {
    // The step picks the decimals, not the value: with a step of 0.5 a threshold of 2 reads "2.0
    // GB", with a step of 1 it reads "2 GB".
    return QString::asprintf(rule.step < 1 ? "%.1f" : "%.0f", value) + ' ' + rule.unit;
}

} // namespace AlertRules
