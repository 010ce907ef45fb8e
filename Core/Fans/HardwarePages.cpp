/*
 * Turns fan, temperature, GPU and drive readings into the sentences, tones, fractions and changed
 * fan settings that the pages show. Each function works from its arguments alone and keeps nothing
 * between calls, so no order of calls is needed. Some build on others: the gauge caption is cut
 * from the temperature status, and the fan range line needs both the range test and the fraction,
 * so a change to one shows in the other. The functions that change a setting return an altered
 * copy and leave storing it to the caller.
 */
#include "Core/Fans/HardwarePages.h"

#include "Core/Base/Fmt.h"
#include "Core/Fans/SSDInfo.h"
#include "Core/Monitor/GPUReader.h"
#include "Core/Monitor/SensorReader.h"

#include <algorithm>
#include <cmath>

using HardwarePages::Tone;

Tone HardwarePages::tempTone(double c) {
    // The 90 and 75 steps are repeated in tempStatus(); move them together, or colour and words
    // will disagree.
    if (c >= 90) return Tone::bad;
    if (c >= 75) return Tone::warn;
    return Tone::good;
}

QString HardwarePages::tempStatus(double c) {
    if (c >= 90) return QStringLiteral("Hot — your computer may slow down to cool itself");
    if (c >= 75) return QStringLiteral("Warm");
    if (c >= 50) return QStringLiteral("Normal");
    return QStringLiteral("Cool");
}

QString HardwarePages::gaugeCaption(double c) {
    const QString status = tempStatus(c);
    // Relies on the dash inside tempStatus()'s hot sentence: that one becomes "Hot", while "Warm"
    // has no dash and is returned whole.
    const qsizetype cut = status.indexOf(QStringLiteral(" —"));
    return cut < 0 ? status : status.left(cut);
}

QString HardwarePages::gaugeLabel(double c, bool fahrenheit) {
    // Converted before rounding: 22 °C is 71.6 °F and shows as "72°".
    return QString::asprintf("%.0f°", fahrenheit ? c * 9 / 5 + 32 : c);
}

QString HardwarePages::fanName(const Fan& fan, const QList<Fan>& fans) {
    const QString place = fanPlaceName(fan, fans);
    return place.isEmpty() ? QStringLiteral("Fan %1").arg(fan.id + 1) : place;
}

double HardwarePages::spinPeriod(double rpm) {
    // Written as a negated test so that a reading that is not a number also stands the icon still.
    if (!(rpm > 0)) return 0;
    if (rpm <= 1) return 3000;
    // The icon turns 50 times slower than the fan: 1500 RPM gives 2 s a turn. From 10000 RPM on it
    // stays at 0.3 s.
    return std::max(3000 / rpm, 0.3);
}

bool HardwarePages::rangeKnown(double, double max) {
    // The minimum is left out on purpose of the test: a fan may have a minimum of 0 and still have
    // a range.
    return max > 0;
}

double HardwarePages::fanFraction(double rpm, double min, double max) {
    // Equal limits would divide by zero.
    if (!(max > min)) return 0;
    const double f = (rpm - min) / (max - min);
    // With limits of 1200 and 6000, 3216 RPM gives 2016 / 4800 = 0.42. Speeds below the minimum
    // give 0 and those above the maximum give 1.
    return f > 0 ? std::min(f, 1.0) : 0;
}

Tone HardwarePages::fanTone(double f) {
    if (f >= 0.85) return Tone::bad;
    if (f >= 0.6) return Tone::warn;
    return Tone::good;
}

QString HardwarePages::whole(double value) {
    if (!std::isfinite(value)) return QStringLiteral("—");
    // Format 'f' keeps large values out of exponent notation; 1999.9 becomes "1999".
    return QString::number(std::trunc(value), 'f', 0);
}

QString HardwarePages::fanRangeLine(double rpm, double min, double max) {
    // Without limits (many laptops' embedded controllers give none) a range of 0–0 and a share of
    // it would be made up.
    if (!rangeKnown(min, max)) return QStringLiteral("Range unknown");
    // The share is the fan's place between its limits, so it is named as such: of the maximum
    // alone it would read higher.
    return QStringLiteral("Range %1–%2 RPM · %3 of its range")
        .arg(whole(min), whole(max), Fmt::percent(fanFraction(rpm, min, max), 0));
}

QString HardwarePages::powerValue(double value, const QString& unit) {
    if (unit == QLatin1String("W")) return QString::asprintf("%.1f W", value);
    if (unit == QLatin1String("V")) return QString::asprintf("%.2f V", value);
    // Any unit other than W and V is printed as amperes, so a new unit needs its own line above.
    return QString::asprintf("%.2f A", value);
}

QString HardwarePages::sensorsSubtitle(int sensors, int fans) {
    if (sensors == 0) return QStringLiteral("This computer doesn't expose sensors");
    return QStringLiteral("%1 sensors · %2 fans").arg(sensors).arg(fans);
}

std::optional<HardwarePages::GPUTemperature>
HardwarePages::gpuTemperature(const GPUInfo& gpu, const QList<GPUInfo>& gpus, const SensorSnapshot& sensors) {
    // With several GPUs an Intel one is the processor's own graphics: its sensor, or the chip's.
    if (gpus.size() > 1 && gpu.name.contains(QLatin1String("intel"), Qt::CaseInsensitive)) {
        for (const Sensor& s : sensors.sensors)
            if (s.key == QLatin1String("TCGC")) return GPUTemperature{QStringLiteral("Temperature"), s.value};
        if (sensors.cpuTemp)
            return GPUTemperature{QStringLiteral("Temperature (inside the CPU chip)"), *sensors.cpuTemp};
        // Ends here without trying gpuTemp, so that reading is not shown as this GPU's. A lone
        // Intel GPU skips the whole branch and does use gpuTemp.
        return std::nullopt;
    }
    if (sensors.gpuTemp) return GPUTemperature{QStringLiteral("Temperature"), *sensors.gpuTemp};
    return std::nullopt;
}

QString HardwarePages::gpuLoadLabel(const GPUInfo& gpu) {
    return gpu.loadKnown ? Fmt::percent(gpu.utilization, 0) : QStringLiteral("—");
}

QString HardwarePages::gpuSentence(double utilization, bool loadKnown) {
    // Tested first, because the utilization says nothing when the driver gives no load.
    if (!loadKnown) return QStringLiteral("Its driver doesn't report how busy it is.");
    if (utilization > 0.8)
        return QStringLiteral("The GPU is working hard — games, video export or many displays.");
    return QStringLiteral("GPU load is light. It powers the display, video playback and graphics apps.");
}

QString HardwarePages::gpuSubtitle(const QList<GPUInfo>& gpus) {
    if (gpus.isEmpty()) return QStringLiteral("No GPU statistics available");
    QStringList names;
    for (const GPUInfo& g : gpus)
        names << g.name;
    return names.join(QStringLiteral(" + "));
}

Tone HardwarePages::ssdTint(const SSDInfo& d) {
    if (d.criticalWarning != 0) return Tone::bad;
    // 70 is also where SSDInfo::verdict() begins to say "Worn".
    if (d.percentageUsed >= 70) return Tone::warn;
    return Tone::good;
}

double HardwarePages::lifeLeft(int percentageUsed) {
    // NVMe lets the wear figure pass 100, so 130 gives 0 here instead of −0.3.
    return std::max(0.0, 1.0 - percentageUsed / 100.0);
}

std::optional<QString> HardwarePages::ssdEstimate(int p, double hours) {
    // Wear below 1 percent would divide by zero or give no rate to project from.
    if (p < 1 || !(hours > 0)) return std::nullopt;
    // Power-on years, as years of use at 8 hours a day, per percent of wear, times what is left.
    // Past the rated life there is nothing left to estimate.
    const double years = std::max(0.0, (100.0 - p) * (hours / 8760.0 * 3.0 / p));
    // With 10 percent worn after 2920 hours: a third of a year powered on is one year at 8 hours a
    // day, 0.1 year per percent, so the 90 left give "9". Exactly 50 still prints as "50".
    const QString figure = years > 50 ? QStringLiteral("50+") : QString::asprintf("%.0f", years);
    return QStringLiteral("At a typical ~8 hours of use per day, this wear rate suggests roughly ") + figure +
           QStringLiteral(" more years of rated life.");
}

Tone HardwarePages::ssdTemperatureTone(int c) {
    if (c >= 71) return Tone::bad;
    if (c >= 56) return Tone::warn;
    return Tone::good;
}

Tone HardwarePages::unsafeShutdownTone(double count) {
    return count > 100 ? Tone::warn : Tone::grey;
}

Tone HardwarePages::spareTone(int availableSpare, int spareThreshold) {
    // Spare equal to the threshold is already bad, as in SSDInfo::verdict().
    return availableSpare > spareThreshold ? Tone::good : Tone::bad;
}

Tone HardwarePages::mediaErrorTone(double count) {
    return count > 0 ? Tone::bad : Tone::good;
}

QString HardwarePages::criticalFlags(int flags) {
    if (flags == 0) return QStringLiteral("None");
    return QStringLiteral("0x") + QString::number(uint(flags), 16);
}

FanSetting HardwarePages::withMode(const FanSetting& s, const QString& mode, double fanMin, double fanMax) {
    FanSetting out = s;
    out.mode = mode;
    // Only a speed of 0 is replaced, so a speed chosen earlier survives a switch to another mode
    // and back. Limits of 1200 and 6000 start at 3600.
    if (mode == QLatin1String("fixed") && s.rpm == 0) out.rpm = (fanMin + fanMax) * 0.5;
    return out;
}

double HardwarePages::sliderTop(double fanMin, double fanMax) {
    // Keeps the slider at least 1 RPM wide when the limits are equal or unknown: 0 and 0 give a
    // top of 1.
    return std::max(fanMax, fanMin + 1);
}

double HardwarePages::sliderValue(double rpm, double fanMin, double fanMax) {
    // The minimum is applied last and wins if the limits are crossed, a case std::clamp does not
    // allow.
    return std::max(std::min(rpm, fanMax), fanMin);
}

FanSetting HardwarePages::withSliderValue(const FanSetting& s, double value) {
    FanSetting out = s;
    out.rpm = std::round(value);
    return out;
}

FanSetting HardwarePages::withLow(const FanSetting& s, double value) {
    FanSetting out = s;
    // The threshold being moved gives way and the other stays: with high at 80, asking for 78
    // gives 75.
    out.low = std::min(value, s.high - 5);
    return out;
}

FanSetting HardwarePages::withHigh(const FanSetting& s, double value) {
    FanSetting out = s;
    // The mirror of withLow(): with low at 50, asking for 52 gives 55.
    out.high = std::max(value, s.low + 5);
    return out;
}

QString HardwarePages::noHealthText(Platform::DiskBus bus) {
    using Bus = Platform::DiskBus;
    const QString first = QStringLiteral("No NVMe SMART data is available.");
    switch (bus) {
    case Bus::usb:
        return first + QStringLiteral(" External USB drives usually don't report health.");
    case Bus::virtio:
        return first +
               QStringLiteral(" The startup disk is a virtual machine's disk: its health is that of the "
                              "host's drives, which only the host can read.");
    case Bus::ata:
        return first +
               QStringLiteral(" The startup disk is a SATA or SCSI drive, whose health Rurodida does not "
                              "read.");
    case Bus::mmc:
        return first +
               QStringLiteral(" The startup disk is eMMC or SD card storage, which keeps no health record.");
    case Bus::nvme:
        return first + QStringLiteral(" The NVMe drive's health log could not be read.");
    // There is no default case, so compilers can warn when a bus is added to the enum. An unknown
    // bus gets the first sentence alone.
    case Bus::unknown:
        break;
    }
    return first;
}
