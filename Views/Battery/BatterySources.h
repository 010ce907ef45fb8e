#pragma once
// What the battery page reads besides the monitor: the process sampler's app groups with their
// energy figures, its hold and its unit, the app icons, and the clock. The application hands in
// the sampler's calls; until then the energy list has no groups and shows its waiting text.
#include "Core/Monitor/BatteryPage.h"

#include <QDateTime>
#include <QObject>
#include <functional>

class BatterySources : public QObject {
    Q_OBJECT
public:
    struct Energy {
        std::function<QList<BatteryPage::EnergyApp>()> groups;
        std::function<bool()> energyInWatts;
        std::function<void()> retain;
        std::function<void()> release;
        // The image source of an app's icon; empty draws the generic app symbol.
        std::function<QString(const QString& iconPath)> iconUrl;
    };

    static BatterySources& shared();

    const Energy& energy() const { return m_energy; }
    void setEnergy(Energy energy);
    // The sampler published new groups.
    void announceEnergy() { emit energyChanged(); }

    // Opens the desktop's power settings; false when none is installed.
    bool openPowerSettings() const;
    void setPowerSettings(std::function<bool()> open) { m_powerSettings = std::move(open); }

    QDateTime now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

signals:
    void energyChanged();

private:
    Energy m_energy;
    std::function<QDateTime()> m_clock;
    std::function<bool()> m_powerSettings;
};
