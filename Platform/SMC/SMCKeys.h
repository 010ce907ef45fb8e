#pragma once
// The SMC keys the hwmon driver makes of the kernel's fans and power readings, in the controller's
// own naming, and that the sensor reader, fan control and the fan helper ask for: both sides take
// them from here, so a renamed key cannot leave a reading behind.
#include <QByteArray>

namespace Platform::SMCKeys {

// The number of fans (ui8).
constexpr const char* kFanCount = "FNum";
// A fan's keys are "F", the fan's number and two letters for the field: the number has one digit,
// so ten fans at most.
constexpr int kMaxFans = 10;
namespace Fan {
constexpr const char* kActual = "Ac"; // rpm now
constexpr const char* kMin = "Mn";    // rpm
constexpr const char* kMax = "Mx";    // rpm
constexpr const char* kMode = "Md";   // 1: held at a speed (manual), 0: the system's
constexpr const char* kTarget = "Tg"; // rpm asked for
// 1: a graphics card's own fan, not one of the machine's.
constexpr const char* kOnGraphicsCard = "Gp";
} // namespace Fan
// The key of one fan's field: fanKey(0, Fan::kActual) is "F0Ac". A fan number past the one digit
// gives a key longer than four characters, which no controller has.
inline QByteArray fanKey(int fan, const char* field) {
    return 'F' + QByteArray::number(fan) + field;
}

// Power readings (W).
constexpr const char* kSystemPower = "PSTR";   // the whole system
constexpr const char* kAdapterPower = "PDTR";  // the power adapter's input
constexpr const char* kGraphicsPower = "PG0R"; // the graphics card

} // namespace Platform::SMCKeys
