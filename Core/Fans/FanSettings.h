#pragma once
// The user's per-fan settings as the store keeps them across launches, and what they ask of the
// fan helper for one reading of the sensors.
#include <QJsonArray>
#include <QList>
#include <QMetaType>
#include <QString>

class Settings;
struct SensorSnapshot;

// One fan's wish. Any mode but "auto" counts as controlling; only "fixed" and "curve" hold the
// fan.
struct FanSetting {
    Q_GADGET
    Q_PROPERTY(QString mode MEMBER mode)
    Q_PROPERTY(double rpm MEMBER rpm)
    Q_PROPERTY(double low MEMBER low)
    Q_PROPERTY(double high MEMBER high)
public:
    QString mode = QStringLiteral("auto");
    double rpm = 0;   // the held speed of "fixed"
    double low = 50;  // °C: "curve" runs at the minimum up to here
    double high = 80; // °C: and at the maximum from here
    bool operator==(const FanSetting&) const = default;
};

namespace FanSettings {
// Nothing when the stored list is missing or any entry of it is malformed.
QList<FanSetting> load(const Settings& settings);
void save(Settings& settings, const QList<FanSetting>& list);
// The entries a push sends for a snapshot: one per fan number up to the highest reported,
// numbers without a reported fan automatic. The curve is worked out here.
QJsonArray entries(const QList<FanSetting>& settings, const SensorSnapshot& snapshot);
double curveSpeed(const FanSetting& s, double temp, double min, double max);
} // namespace FanSettings

Q_DECLARE_METATYPE(FanSetting)
