#pragma once
// The words of the two power records (LinuxPower.h): the keys of the power-source descriptions
// and of the smart battery's properties, in the shapes the battery reader takes them in, and the
// values it compares. The power reader writes them and the battery reader reads them with the
// same, so a renamed key cannot leave the two apart.
namespace Platform::PowerSupplyKeys {

// One power source's description.
namespace Source {
constexpr const char* kType = "Type"; // one of the kinds below
constexpr const char* kInternalBattery = "InternalBattery";
constexpr const char* kUPS = "UPS";
constexpr const char* kName = "Name";
// The charge as kCurrentCapacity out of kMaxCapacity (100: a percentage).
constexpr const char* kCurrentCapacity = "Current Capacity";
constexpr const char* kMaxCapacity = "Max Capacity";
constexpr const char* kIsCharging = "Is Charging";
constexpr const char* kIsCharged = "Is Charged";
constexpr const char* kPowerSourceState = "Power Source State"; // one of the two states below
constexpr const char* kACPower = "AC Power";
constexpr const char* kBatteryPower = "Battery Power";
// Minutes.
constexpr const char* kTimeToEmpty = "Time to Empty";
constexpr const char* kTimeToFullCharge = "Time to Full Charge";
// Present only when the health is not good.
constexpr const char* kBatteryHealthCondition = "BatteryHealthCondition";
} // namespace Source

// The smart battery's properties.
namespace Battery {
constexpr const char* kCycleCount = "CycleCount";
// The rated cycles; no reading here gives them, so the reader's default stands.
constexpr const char* kDesignCycleCount = "DesignCycleCount9C";
// mAh. The raw capacities are the gauge's own; the plain ones are read where the raw are absent.
constexpr const char* kDesignCapacity = "DesignCapacity";
constexpr const char* kRawMaxCapacity = "AppleRawMaxCapacity";
constexpr const char* kRawCurrentCapacity = "AppleRawCurrentCapacity";
constexpr const char* kMaxCapacity = "MaxCapacity";
constexpr const char* kCurrentCapacity = "CurrentCapacity";
constexpr const char* kVoltage = "Voltage"; // mV
// Signed mA, negative while discharging; the plain one is read where the instant one is absent.
constexpr const char* kInstantAmperage = "InstantAmperage";
constexpr const char* kAmperage = "Amperage";
constexpr const char* kIsCharging = "IsCharging";
constexpr const char* kTemperature = "Temperature"; // hundredths of a degree
// The plain serial is read where this one is absent.
constexpr const char* kSerial = "Serial";
constexpr const char* kBatterySerialNumber = "BatterySerialNumber";
// The smart-battery packing: day in bits 0–4, month in 5–8, years since 1980 from bit 9.
constexpr const char* kManufactureDate = "ManufactureDate";
// The kernel's charge limit, in percent: charging stops at the end and starts below the start.
constexpr const char* kChargeLimitEnd = "ChargeLimitEnd";
constexpr const char* kChargeLimitStart = "ChargeLimitStart";
constexpr const char* kAdapterDetails = "AdapterDetails";         // a map with the Adapter keys
constexpr const char* kPowerTelemetryData = "PowerTelemetryData"; // a map with the Telemetry keys
} // namespace Battery

// The adapter that feeds the machine, under Battery::kAdapterDetails.
namespace Adapter {
// What the user calls it; the description is read where there is no name.
constexpr const char* kName = "Name";
constexpr const char* kDescription = "Description";
constexpr const char* kWatts = "Watts";
} // namespace Adapter

// Under Battery::kPowerTelemetryData; no reading here gives it.
namespace Telemetry {
constexpr const char* kSystemPowerIn = "SystemPowerIn"; // mW
} // namespace Telemetry

} // namespace Platform::PowerSupplyKeys
