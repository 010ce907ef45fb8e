/*
 * Builds one battery record in layers: the power-source descriptions first, then the smart
 * battery's properties, which refine or replace them, then two SMC power figures. read() collects
 * the live inputs and passes them to readFrom(), which does all the interpreting and also accepts
 * inputs made by a caller. Values of an unexpected type count as absent and fall back to a
 * default. The gauge window outlives a reading: each call that has smart battery properties adds
 * one product to it, so the same inputs can give a different gaugeWatts.
 */
#include "Core/Monitor/BatteryReader.h"

#include "CSMC/CSMC.h"
#include "Platform/Kernel/LinuxPower.h"
#include "Platform/SMC/SMCDrivers.h"
#include "Platform/SMC/SMCKeys.h"

#include <QDate>
#include <cmath>

namespace {

// Touched only on the monitor's queue (and by tests), like the rest of the reader's state.
QList<double> g_recentGaugeWatts;

// A number of the dictionary as a signed 64-bit integer; any other type counts as absent.
std::optional<qint64> integer(const QVariantMap& d, const char* key) {
    const auto it = d.constFind(QLatin1String(key));
    if (it == d.constEnd()) return std::nullopt;
    switch (it->typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // An unsigned 64-bit value above the signed range comes back negative, which suits a
        // current stored in two's complement: 18446744073709550616 reads as -1000.
        return it->toLongLong();
    case QMetaType::Double:
    case QMetaType::Float: {
        const double v = it->toDouble();
        // NaN and infinity have no integer value, so they count as absent; other values lose their
        // fraction, 99.9 giving 99.
        if (!std::isfinite(v)) return std::nullopt;
        return qint64(v);
    }
    default:
        return std::nullopt;
    }
}

// Strict about the type: a number 1 is not taken as true, it counts as absent.
std::optional<bool> boolean(const QVariantMap& d, const char* key) {
    const auto it = d.constFind(QLatin1String(key));
    if (it == d.constEnd() || it->typeId() != QMetaType::Bool) return std::nullopt;
    return it->toBool();
}

std::optional<QString> text(const QVariantMap& d, const char* key) {
    const auto it = d.constFind(QLatin1String(key));
    if (it == d.constEnd() || it->typeId() != QMetaType::QString) return std::nullopt;
    return it->toString();
}

std::optional<QVariantMap> dictionary(const QVariantMap& d, const char* key) {
    const auto it = d.constFind(QLatin1String(key));
    if (it == d.constEnd() || it->typeId() != QMetaType::QVariantMap) return std::nullopt;
    return it->toMap();
}

// The caller's value is written only after a successful read, so a failure leaves it as it was.
bool readSMC(const char* key, double& value) {
    double v = 0;
    if (smc_read(Platform::smcConnection(), key, &v) != 1) return false;
    value = v;
    return true;
}

// Accepts only figures strictly between 0 and 250 W. A zero therefore counts as no figure, and the
// caller keeps its fallback.
bool usablePower(double w) {
    return std::isfinite(w) && w > 0 && w < 250;
}

} // namespace

double BatteryInfo::macWatts() const {
    const double b = batteryFlow();
    if (isPluggedIn) {
        // What the charger delivers minus what the battery takes: 60 W with 20 W going into the
        // battery leaves 40 W. The floor of 0 matters because the battery figure is a smoothed one
        // and can briefly exceed the charger's.
        if (chargerWatts > 0) return b < 0 ? chargerWatts : std::max(chargerWatts - b, 0.0);
        return systemWatts;
    }
    // On battery the discharge is the machine's draw, so a flow of -12 gives 12 W. A flow of zero
    // or above says nothing about the draw, and the SMC figure is used.
    return -b > 0 ? -b : systemWatts;
}

QString BatteryInfo::healthLabel() const {
    if (designCapacity <= 0) return QStringLiteral("Service Recommended");
    const double r = double(maxCapacity) / double(designCapacity);
    // The limits are inclusive and tested from the top down: 4500 of 5000 mAh is 0.9 and
    // "Excellent", 4400 is 0.88 and "Good".
    if (r >= 0.9) return QStringLiteral("Excellent");
    if (r >= 0.8) return QStringLiteral("Good");
    if (r >= 0.7) return QStringLiteral("Fair");
    return QStringLiteral("Service Recommended");
}

std::optional<QString> BatteryInfo::ageDescription() const {
    return ageDescription(QDateTime::currentDateTime());
}

std::optional<QString> BatteryInfo::ageDescription(const QDateTime& now) const {
    if (!manufactureDate) return std::nullopt;
    // Both moments are brought to local time so that their calendar fields can be compared.
    const QDateTime from = manufactureDate->toLocalTime();
    const QDateTime to = now.toLocalTime();
    // From 15 January 2023 to 14 March 2024 this gives 12 + 2 = 14; the 15th has not come round
    // yet, so 13 remain, shown as "1.1 years".
    int m = (to.date().year() - from.date().year()) * 12 + (to.date().month() - from.date().month());
    // Only whole months count: the day of the month (and time) must have come round again.
    if (to.date().day() < from.date().day() ||
        (to.date().day() == from.date().day() && to.time() < from.time()))
        --m;
    // A manufacture date later than now reads as 0 months, not as a negative age.
    if (m < 0) m = 0;
    if (m >= 12) return QString::asprintf("%.1f years", double(m) / 12.0);
    return QString::number(m) + QStringLiteral(" months");
}

namespace BatteryReader {

QList<double> recentGaugeWatts() {
    return g_recentGaugeWatts;
}

void resetGaugeWindow() {
    g_recentGaugeWatts.clear();
}

BatteryInfo readFrom(const std::optional<QList<QVariantMap>>& sources,
                     const std::optional<QVariantMap>& smart, const SMCRead& smc) {
    using namespace Platform::PowerSupplyKeys;
    BatteryInfo b;
    if (sources) {
        for (const QVariantMap& d : *sources) {
            // A source without a type is skipped too, since an empty optional never equals the
            // wanted text.
            if (text(d, Source::kType) != QLatin1String(Source::kInternalBattery)) continue;
            b.present = true;
            const double c = double(integer(d, Source::kCurrentCapacity).value_or(0));
            double charge;
            // With a maximum the charge is a ratio, 40 of 50 giving 0.8; without one the figure is
            // taken as a percentage, 80 giving 0.8. A maximum of 0 gives 0 and avoids the
            // division.
            if (auto m = integer(d, Source::kMaxCapacity))
                charge = *m > 0 ? c / double(*m) : 0;
            else
                charge = c / 100.0;
            // The two start equal. Only percent may be replaced further down by the raw capacity
            // ratio; macOSPercent keeps the system's figure.
            b.percent = b.macOSPercent = charge;
            b.isCharging = boolean(d, Source::kIsCharging).value_or(false);
            b.isPluggedIn = text(d, Source::kPowerSourceState) == QLatin1String(Source::kACPower);
            b.isFullyCharged = boolean(d, Source::kIsCharged).value_or(false);
            b.timeRemaining = int(integer(d, Source::kTimeToEmpty).value_or(-1));
            b.timeToFull = int(integer(d, Source::kTimeToFullCharge).value_or(-1));
            // An absent or empty condition keeps the record's default, "Normal".
            if (auto cond = text(d, Source::kBatteryHealthCondition); cond && !cond->isEmpty())
                b.condition = *cond;
        }
    }
    // Without smart battery properties the reading ends here: the SMC is not asked and the gauge
    // window does not move.
    if (!smart || smart->isEmpty()) return b;
    const QVariantMap& p = *smart;
    b.present = true;
    b.cycleCount = int(integer(p, Battery::kCycleCount).value_or(0));
    b.designCycleCount = int(integer(p, Battery::kDesignCycleCount).value_or(0));
    b.designCapacity = int(integer(p, Battery::kDesignCapacity).value_or(0));
    // The raw figure wins whenever it is present, even when it is 0; the second key is used only
    // when the first is absent.
    b.maxCapacity =
        int(integer(p, Battery::kRawMaxCapacity).value_or(integer(p, Battery::kMaxCapacity).value_or(0)));
    b.currentCapacity = int(
        integer(p, Battery::kRawCurrentCapacity).value_or(integer(p, Battery::kCurrentCapacity).value_or(0)));
    b.voltage = double(integer(p, Battery::kVoltage).value_or(0)) / 1000.0;
    b.amperage =
        double(integer(p, Battery::kInstantAmperage).value_or(integer(p, Battery::kAmperage).value_or(0))) /
        1000.0;
    // Both capacities must be known, otherwise the system's charge stands. The cap covers a
    // current capacity above the maximum, which would show more than 100 %.
    if (b.maxCapacity > 0 && b.currentCapacity > 0)
        b.percent = std::min(double(b.currentCapacity) / double(b.maxCapacity), 1.0);

    bool estimate;
    // The smart battery's flag can switch charging on but never off, and only while plugged in.
    // Fully charged is cleared with it so that the two states never hold together.
    if (boolean(p, Battery::kIsCharging).value_or(false) && b.isPluggedIn) {
        b.isCharging = true;
        b.isFullyCharged = false;
        estimate = b.timeToFull <= 0;
    } else {
        estimate = b.timeToFull <= 0 && b.isCharging;
    }
    // Fills in the time only where the system gave none: with 1000 mAh missing at 2 A it is 1000 /
    // 2000 * 60 = 30 minutes. The 0.05 A floor keeps a trickle from giving an absurdly long time
    // or a division by almost zero.
    if (estimate && b.amperage > 0.05 && b.currentCapacity < b.maxCapacity)
        b.timeToFull =
            int(std::round(double(b.maxCapacity - b.currentCapacity) / (b.amperage * 1000.0) * 60.0));

    // Stored in hundredths of a degree: 3050 becomes 30.5.
    b.temperature = double(integer(p, Battery::kTemperature).value_or(0)) / 100.0;
    b.chargeLimit = int(integer(p, Battery::kChargeLimitEnd).value_or(0));
    b.chargeLimitStart = int(integer(p, Battery::kChargeLimitStart).value_or(0));
    b.serial = text(p, Battery::kSerial).value_or(text(p, Battery::kBatterySerialNumber).value_or(QString()));
    if (auto adapter = dictionary(p, Battery::kAdapterDetails)) {
        b.adapterWatts = int(integer(*adapter, Adapter::kWatts).value_or(0));
        b.adapterName = text(*adapter, Adapter::kName)
                            .value_or(text(*adapter, Adapter::kDescription).value_or(QString()));
    }
    // Stays 0 unless the telemetry dictionary exists, so without telemetry and a usable SMC figure
    // chargerWatts is 0.
    double chargerFallback = 0;
    if (auto telemetry = dictionary(p, Battery::kPowerTelemetryData)) {
        b.systemPowerIn = double(integer(*telemetry, Telemetry::kSystemPowerIn).value_or(0)) / 1000.0;
        chargerFallback = b.systemPowerIn;
    }
    double v = 0;
    b.chargerWatts = smc && smc(Platform::SMCKeys::kAdapterPower, v) && usablePower(v) ? v : chargerFallback;
    v = 0;
    // There is no fallback here: systemWatts keeps its default of 0 when the SMC gives nothing
    // usable.
    if (smc && smc(Platform::SMCKeys::kSystemPower, v) && usablePower(v)) b.systemWatts = v;

    // The signed product is added before the mean is taken, so the window is never empty at the
    // division. Products of -10, -12 and -14 W give -12 W; from the sixth on, the oldest drops
    // out.
    g_recentGaugeWatts.append(b.voltage * b.amperage);
    if (g_recentGaugeWatts.size() > 5) g_recentGaugeWatts.removeFirst();
    double sum = 0;
    for (double w : g_recentGaugeWatts)
        sum += w;
    b.gaugeWatts = sum / double(g_recentGaugeWatts.size());

    // The date is packed into 16 bits: day in bits 0 to 4, month in bits 5 to 8, years since 1980
    // above them. 21103 is 41 * 512 + 3 * 32 + 15, that is 15 March 2021. Zero or a wider number
    // counts as no date.
    if (auto packed = integer(p, Battery::kManufactureDate); packed && *packed >= 1 && *packed <= 65535) {
        const int day = int(*packed & 0x1f);
        const int month = int((*packed >> 5) & 0xf);
        const int year = 1980 + int((*packed >> 9) & 0x7f);
        const QDate date(year, month, day);
        // Bit patterns such as month 0 or 31 February are no calendar date and leave the field
        // unset.
        if (date.isValid()) b.manufactureDate = date.startOfDay();
    }
    return b;
}

BatteryInfo read() {
    const Platform::PowerSupplies supplies = Platform::readPowerSupplies();
    return readFrom(supplies.sources, supplies.smartBattery, readSMC);
}

} // namespace BatteryReader
