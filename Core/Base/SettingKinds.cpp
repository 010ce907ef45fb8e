#include "Core/Base/SettingKinds.h"

#include "Core/Base/Variants.h"

#include <QHash>
#include <QVariant>
#include <algorithm>
#include <cmath>

namespace {
constexpr SettingKind kBoolean{SettingKind::boolean};
constexpr SettingKind kText{SettingKind::text};
constexpr SettingKind kTexts{SettingKind::texts};
constexpr SettingKind integer(double lower, double upper) {
    return {SettingKind::integer, lower, upper};
}
constexpr SettingKind number(double lower, double upper) {
    return {SettingKind::number, lower, upper};
}

// Keys that end in a name of the user's own (a device, an app); the name is bounded so a
// file cannot grow the store through one key.
constexpr int kMaxNameLength = 512;
struct Family {
    const char* prefix;
    SettingKind kind;
};
const Family kFamilies[] = {
    {"bt.low.", integer(0, 100)},
    {"rurodida.appVolume.gain.", number(0, 1.5)},
};

const QHash<QString, SettingKind>& keys() {
    static const QHash<QString, SettingKind> table = {
        // The monitor runs at least twice a second and at least once an hour.
        {"refresh.interval", number(0.5, 3600)},
        {"appearance.theme", kText},
        {"appearance.accent", kText},
        {"appearance.chartArea", kBoolean},
        {"appearance.explainers", kBoolean},
        {"appearance.compact", kBoolean},
        {"units.temperature", kText},
        {"units.storage", kText},
        {"units.network", kText},
        {"menubar.cpu", kBoolean},
        {"menubar.memory", kBoolean},
        {"menubar.network", kBoolean},
        {"menubar.battery", kBoolean},
        {"menubar.disk", kBoolean},
        {"menubar.ssdtemp", kBoolean},
        {"menubar.gpu", kBoolean},
        {"menubar.cputemp", kBoolean},
        {"menubar.graph", kBoolean},
        {"menubar.colorful", kBoolean},
        {"menubar.batterytime", kBoolean},
        {"menubar.mode", kText},
        {"menubar.style", kText},
        {"menubar.itemStyle", kText},
        {"menubar.preset", kText},
        {"menubar.order", kText},
        {"popover.hiddenRows", kText},
        {"sidebar.hidden", kText},
        {"sidebar.order", kText},
        {"sidebar.collapsed", kText},
        {"sidebar.width", number(0, 10000)},
        {"hotkey.enabled", kBoolean},
        {"hotkey.keyCode", integer(0, 4294967295.0)},
        {"hotkey.modifiers", integer(0, 4294967295.0)},
        {"hotkey.keyLabel", kText},
        {"launch.section", kText},
        {"history.retentionDays", integer(1, 3650)},
        {"alerts.quiet", kBoolean},
        {"alerts.quietFrom", integer(0, 23)},
        {"alerts.quietTo", integer(0, 23)},
        {"privacy.publicIP", kBoolean},
        {"privacy.showSerial", kBoolean},
        // Below 16 KiB the scan folds files anyway; above 4 TiB no file is listed at all.
        {"storage.minFileKB", integer(16, 4294967296.0)},
        {"storage.defaultLocation", kText},
        {"storage.excluded", kTexts},
        {"stressTest.maxTemp", number(60, 100)},
        {"rurodida.appVolume.enabled", kBoolean},
    };
    return table;
}

bool isText(const QVariant& v) {
    return v.typeId() == QMetaType::QString && v.toString().size() <= SettingKinds::kMaxTextLength;
}
} // namespace

bool SettingKind::holds(const QVariant& v) const {
    switch (type) {
    case boolean:
        return v.typeId() == QMetaType::Bool;
    case number:
    case integer: {
        if (!Variants::isNumber(v)) return false;
        const double d = v.toDouble();
        return std::isfinite(d) && d >= lower && d <= upper && (type == number || d == std::floor(d));
    }
    case text:
        return isText(v);
    case texts: {
        if (v.typeId() != QMetaType::QVariantList && v.typeId() != QMetaType::QStringList) return false;
        const QVariantList items = v.toList();
        return items.size() <= SettingKinds::kMaxListLength &&
               std::all_of(items.begin(), items.end(), isText);
    }
    }
    return false;
}

double SettingKind::clamp(double v) const {
    if (std::isnan(v)) return lower;
    return std::clamp(v, lower, upper);
}

const SettingKind* SettingKinds::find(const QString& key) {
    const auto& table = keys();
    if (auto it = table.constFind(key); it != table.constEnd()) return &*it;
    for (const Family& f : kFamilies) {
        const qsizetype n = qsizetype(std::char_traits<char>::length(f.prefix));
        if (key.size() > n && key.size() <= n + kMaxNameLength && key.startsWith(QLatin1String(f.prefix, n)))
            return &f.kind;
    }
    return nullptr;
}
