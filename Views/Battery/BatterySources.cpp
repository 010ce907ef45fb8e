#include "BatterySources.h"

BatterySources& BatterySources::shared() {
    static BatterySources sources;
    return sources;
}

void BatterySources::setEnergy(Energy energy) {
    m_energy = std::move(energy);
    emit energyChanged();
}
