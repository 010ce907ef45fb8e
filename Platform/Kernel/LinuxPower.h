#pragma once
// Stand-ins for the system's power-source list and the smart-battery registry entry, built from
// /sys/class/power_supply (under RURODIDA_SYSFS): the internal batteries ("Battery" supplies that
// are not a device's own, such as BAT0 and BAT1) as one pack, and the adapters' `online` state
// and rating. Keys and units are those the battery reader expects from the platform's dictionaries,
// declared in PowerSupplyKeys.h.
#include "Platform/Kernel/PowerSupplyKeys.h"

#include <QList>
#include <QVariantMap>
#include <optional>

namespace Platform {

// Both are read from one listing of the supplies, as the battery reader takes them together.
struct PowerSupplies {
    // One description per power source, the battery pack one source (PowerSupplyKeys::Source);
    // absent when the list cannot be had.
    std::optional<QList<QVariantMap>> sources;
    // The smart battery's properties of the pack (PowerSupplyKeys::Battery), the kernel's charge
    // limit among them where the battery has one; absent when the machine has no internal battery.
    std::optional<QVariantMap> smartBattery;
};
PowerSupplies readPowerSupplies();

} // namespace Platform
