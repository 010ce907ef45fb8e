#pragma once
// One complete reading of the internal battery (several read as one pack) and the power adapter:
// the system's power-source figures, the smart battery's raw figures, and the SMC's power keys.
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

struct BatteryInfo {
    Q_GADGET
    Q_PROPERTY(bool present MEMBER present)
    Q_PROPERTY(double percent MEMBER percent)
    Q_PROPERTY(double macOSPercent MEMBER macOSPercent)
    Q_PROPERTY(bool isCharging MEMBER isCharging)
    Q_PROPERTY(bool isPluggedIn MEMBER isPluggedIn)
    Q_PROPERTY(bool isFullyCharged MEMBER isFullyCharged)
    Q_PROPERTY(int timeRemaining MEMBER timeRemaining)
    Q_PROPERTY(int timeToFull MEMBER timeToFull)
    Q_PROPERTY(int cycleCount MEMBER cycleCount)
    Q_PROPERTY(int designCycleCount MEMBER designCycleCount)
    Q_PROPERTY(int designCapacity MEMBER designCapacity)
    Q_PROPERTY(int maxCapacity MEMBER maxCapacity)
    Q_PROPERTY(int currentCapacity MEMBER currentCapacity)
    Q_PROPERTY(double voltage MEMBER voltage)
    Q_PROPERTY(double amperage MEMBER amperage)
    Q_PROPERTY(double temperature MEMBER temperature)
    Q_PROPERTY(int adapterWatts MEMBER adapterWatts)
    Q_PROPERTY(QString adapterName MEMBER adapterName)
    Q_PROPERTY(double systemPowerIn MEMBER systemPowerIn)
    Q_PROPERTY(double chargerWatts MEMBER chargerWatts)
    Q_PROPERTY(double systemWatts MEMBER systemWatts)
    Q_PROPERTY(double gaugeWatts MEMBER gaugeWatts)
    Q_PROPERTY(QString serial MEMBER serial)
    Q_PROPERTY(QDateTime manufactureDate READ manufactureDateValue)
    Q_PROPERTY(QString condition MEMBER condition)
    Q_PROPERTY(int chargeLimit MEMBER chargeLimit)
    Q_PROPERTY(int chargeLimitStart MEMBER chargeLimitStart)
    Q_PROPERTY(double macWatts READ macWatts)
    Q_PROPERTY(QString healthLabel READ healthLabel)
    Q_PROPERTY(QString ageDescription READ ageDescriptionText)
public:
    bool present = false;
    double percent = 0;
    double macOSPercent = 0;
    bool isCharging = false;
    bool isPluggedIn = false;
    bool isFullyCharged = false;
    int timeRemaining = -1; // minutes
    int timeToFull = -1;    // minutes
    int cycleCount = 0;
    int designCycleCount = 0; // the rated cycles; 0 when the system gives none
    int designCapacity = 0;   // mAh
    int maxCapacity = 0;      // mAh
    int currentCapacity = 0;  // mAh
    double voltage = 0;       // V
    double amperage = 0;      // A, negative while discharging
    double temperature = 0;   // °C
    int adapterWatts = 0;
    QString adapterName;
    double systemPowerIn = 0; // W
    double chargerWatts = 0;  // W
    double systemWatts = 0;   // W
    double gaugeWatts = 0;    // W, negative while discharging
    QString serial;
    std::optional<QDateTime> manufactureDate;
    QString condition = QStringLiteral("Normal");
    // The built-in charge limit the battery's driver holds, in percent: charging stops at
    // `chargeLimit` and starts again below `chargeLimitStart`; 0 when it has none.
    int chargeLimit = 0;
    int chargeLimitStart = 0;

    // The power going into the battery (negative out of it): the gauge's figure, else the
    // product of voltage and current when the gauge gives none.
    double batteryFlow() const { return gaugeWatts != 0 ? gaugeWatts : voltage * amperage; }
    // The power the machine itself draws.
    double macWatts() const;
    QString healthLabel() const;
    std::optional<QString> ageDescription() const;
    std::optional<QString> ageDescription(const QDateTime& now) const;

    QDateTime manufactureDateValue() const { return manufactureDate.value_or(QDateTime()); }
    QString ageDescriptionText() const { return ageDescription().value_or(QString()); }
    bool operator==(const BatteryInfo&) const = default;
};

namespace BatteryReader {
// Reads one SMC key into a value; false when it cannot be read.
using SMCRead = std::function<bool(const char* key, double& value)>;

// Never fails: a machine without a battery gives the default record with present false.
BatteryInfo read();
// The same from given sources: the power-source descriptions (nothing when the list cannot be
// had), the smart battery's properties (nothing when there is no such entry) and the SMC.
BatteryInfo readFrom(const std::optional<QList<QVariantMap>>& sources,
                     const std::optional<QVariantMap>& smart, const SMCRead& smc);

// The window of the last five battery power products that smooths gaugeWatts.
QList<double> recentGaugeWatts();
void resetGaugeWindow();
} // namespace BatteryReader

Q_DECLARE_METATYPE(BatteryInfo)
