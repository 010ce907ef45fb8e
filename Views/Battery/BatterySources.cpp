/*
 * Keeps the one shared instance, announces newly set energy functions, and opens the power
 * settings through the override when one is set.
 */
#include "BatterySources.h"

#include "Platform/Desktop/DesktopSettings.h"

BatterySources& BatterySources::shared() {
    static BatterySources sources;
    return sources;
}

void BatterySources::setEnergy(Energy energy) {
    m_energy = std::move(energy);
    emit energyChanged();
}

bool BatterySources::openPowerSettings() const {
    return m_powerSettings ? m_powerSettings() : Platform::openDesktopSettings(QStringLiteral("power"));
}
