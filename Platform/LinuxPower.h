#pragma once
// Stand-ins for the system's power-source list and the smart-battery registry entry, built from
// /sys/class/power_supply (under RURODIDA_SYSFS): the internal battery (a "Battery" supply that
// is not a device's own, such as BAT0) and the adapters' `online` state. Keys and units are
// those the battery reader expects from the platform's dictionaries.
#include <QList>
#include <QVariantMap>

namespace Platform {

// One description per power source ("Type", "Current Capacity", "Max Capacity", "Is Charging",
// "Power Source State", "Is Charged", "Time to Empty", "Time to Full Charge",
// "BatteryHealthCondition"); false when the list cannot be had.
bool powerSourceDescriptions(QList<QVariantMap>& out);

// The smart battery's properties ("CycleCount", "DesignCapacity", "AppleRawMaxCapacity",
// "AppleRawCurrentCapacity" in mAh, "Voltage" mV, "InstantAmperage" mA, "Temperature" in
// hundredths of a degree, "IsCharging", "Serial", "ManufactureDate" packed, "AdapterDetails");
// false when the machine has no internal battery.
bool smartBatteryProperties(QVariantMap& out);

} // namespace Platform
