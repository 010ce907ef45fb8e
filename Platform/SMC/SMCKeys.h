#pragma once
// The SMC keys the hwmon driver makes of the kernel's fans, temperatures and power readings, in the
// controller's own naming, and that the sensor reader, the battery reader, fan control and the fan
// helper ask for: both sides take them from here, so a renamed key cannot leave a reading behind.
#include <QString>

namespace Platform::SMCKeys {

// The number of fans (ui8).
constexpr const char* kFanCount = "FNum";
// A fan's keys are "F", the fan's number and two letters for the field. The number is one
// character: a digit for the first ten fans, then a capital letter, so that machines with more
// hwmon fans than ten still fit the four-character keys.
constexpr const char kFanDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr int kMaxFans = int(sizeof kFanDigits) - 1;
namespace Fan {
constexpr const char* kActual = "Ac"; // rpm now
constexpr const char* kMin = "Mn";    // rpm
constexpr const char* kMax = "Mx";    // rpm
constexpr const char* kMode = "Md";   // 1: held at a speed (manual), 0: the system's
constexpr const char* kTarget = "Tg"; // rpm asked for
// 1: a graphics card's own fan, not one of the machine's.
constexpr const char* kOnGraphicsCard = "Gp";
} // namespace Fan
// The key of one fan's field: fanKey(0, Fan::kActual) is "F0Ac", fanKey(10, Fan::kActual) "FAAc". A
// number outside the fans' range gives a key of another length, which no controller has.
inline QString fanKey(int fan, const char* field) {
    const QString number =
        fan >= 0 && fan < kMaxFans ? QString(QLatin1Char(kFanDigits[fan])) : QString::number(fan);
    return 'F' + number + QLatin1String(field);
}

// Temperatures (°C): the keys the hwmon driver gives the sensors it knows, by what they measure.
// Every temperature key starts with "T"; one the driver knows no key for is kUnknownPrefix and a
// number.
namespace Temperature {
constexpr const char* kCpuProximity = "TC0P";
constexpr const char* kCpuDie = "TC0D";
constexpr const char* kGpuProximity = "TG0P";
constexpr const char* kGpuDie = "TG0D";
constexpr const char* kGpuDieAMD = "TGDD";
constexpr const char* kGpuEdge = "TGDE";
constexpr const char* kGpuMemory = "TGVF";
constexpr const char* kMemoryProximity = "TM0P";
// The first SSD (the drive, its sensors 1 and 2) and the second (the drive, its sensor 1).
constexpr const char* kSsd = "TH0F";
constexpr const char* kSsdA = "TH0a";
constexpr const char* kSsdB = "TH0b";
constexpr const char* kSsd2A = "TH1a";
constexpr const char* kSsd2B = "TH1b";
constexpr const char* kBattery = "TB0T";
constexpr const char* kAmbient = "TA0V";
constexpr const char* kWireless = "TW0P";
constexpr const char* kPlatformControllerHub = "TPCD";
constexpr const char* kUnknownPrefix = "Tz";
// Core n (1…8): "TC1C"…"TC8C".
inline QString cpuCore(int n) {
    return "TC" + QString::number(n) + 'C';
}
// Performance core n past the eighth, in two digits: "Tp09".
inline QString performanceCore(int n) {
    return "Tp" + QString::number(n).rightJustified(2, '0');
}
// Battery cell n (1…): "TB1T".
inline QString batteryCell(int n) {
    return "TB" + QString::number(n) + 'T';
}
} // namespace Temperature

// Power readings (W).
constexpr const char* kSystemPower = "PSTR";   // the whole system
constexpr const char* kAdapterPower = "PDTR";  // the power adapter's input
constexpr const char* kGraphicsPower = "PG0R"; // the graphics card

} // namespace Platform::SMCKeys
