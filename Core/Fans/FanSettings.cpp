#include "Core/Fans/FanSettings.h"

#include "Core/Base/Settings.h"
#include "Core/Base/Variants.h"
#include "Core/Fans/HardwarePages.h"
#include "Core/Monitor/SensorReader.h"
#include "Platform/Desktop/FanHelperWire.h"

#include <QJsonObject>
#include <algorithm>

namespace {
namespace W = Platform::FanHelperWire;

QJsonObject autoEntry() {
    return {{W::kMode, W::kModeAuto}, {W::kRpm, 0}};
}

FanSetting settingOf(const QList<FanSetting>& list, int fan) {
    return fan >= 0 && fan < list.size() ? list.at(fan) : FanSetting{};
}
} // namespace

QList<FanSetting> FanSettings::load(const Settings& settings) {
    const QVariant stored = settings.object(SettingKey::fansSettings);
    if (stored.typeId() != QMetaType::QVariantList) return {};
    QList<FanSetting> list;
    for (const QVariant& v : stored.toList()) {
        const QVariantMap m = v.toMap();
        // Every field must be there; one bad entry makes the whole list unreadable.
        if (v.typeId() != QMetaType::QVariantMap || m.value("mode").typeId() != QMetaType::QString ||
            !Variants::isNumber(m.value("rpm")) || !Variants::isNumber(m.value("low")) ||
            !Variants::isNumber(m.value("high")))
            return {};
        list.append({m.value("mode").toString(), m.value("rpm").toDouble(), m.value("low").toDouble(),
                     m.value("high").toDouble()});
    }
    return list;
}

void FanSettings::save(Settings& settings, const QList<FanSetting>& list) {
    QVariantList out;
    for (const FanSetting& s : list)
        out.append(QVariantMap{{"mode", s.mode}, {"rpm", s.rpm}, {"low", s.low}, {"high", s.high}});
    settings.set(SettingKey::fansSettings, out);
}

double FanSettings::curveSpeed(const FanSetting& s, double temp, double min, double max) {
    double f = 1;
    if (s.high > s.low) {
        f = (temp - s.low) / (s.high - s.low);
        if (!(f > 0)) f = 0; // negative or not a number
        if (f > 1) f = 1;
    }
    return min + (max - min) * f;
}

QJsonArray FanSettings::entries(const QList<FanSetting>& settings, const SensorSnapshot& snapshot) {
    // The helper's fan number is its position in this array and forms the fan's SMC keys, so a
    // fan keeps its own number even when a lower one is missing.
    int count = 0;
    for (const Fan& fan : snapshot.fans)
        count = std::max(count, fan.id + 1);
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(autoEntry());
    const double t = snapshot.cpuTemp.value_or(0);
    for (const Fan& fan : snapshot.fans) {
        if (fan.id < 0) continue;
        const FanSetting s = settingOf(settings, fan.id);
        // A speed needs the fan's limits: without them the fan is left to the system.
        if (!HardwarePages::rangeKnown(fan.min, fan.max)) continue;
        if (s.mode == QLatin1String("fixed"))
            out[fan.id] = QJsonObject{{W::kMode, W::kModeFixed}, {W::kRpm, s.rpm}};
        else if (s.mode == QLatin1String("curve"))
            out[fan.id] =
                QJsonObject{{W::kMode, W::kModeFixed}, {W::kRpm, curveSpeed(s, t, fan.min, fan.max)}};
    }
    return out;
}
