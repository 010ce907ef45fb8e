/*
 * Hands the shell's calls to the shared monitor and its battery history, and maps alert rules to
 * sections. The calls with an empty body do nothing, and the checkup query answers false. Apart
 * from a constant lookup table no state is kept here.
 */
#include "App/Seams.h"

#include "Core/Base/Settings.h"
#include "Core/Monitor/SystemMonitor.h"

#include <QHash>

void Seams::touchMonitor() {
    SystemMonitor::shared();
}

void Seams::startMonitor() {
    SystemMonitor& m = SystemMonitor::shared();
    // Set before the restart, so that the monitor restarts with the stored interval.
    m.setInterval(Settings::shared().number("refresh.interval"));
    m.restart();
}

void Seams::observeLiveState(QObject* context, const std::function<void()>& changed) {
    SystemMonitor* m = &SystemMonitor::shared();
    // A braced list in a range-for needs one element type, so a signal with a different signature
    // needs its own connect.
    for (auto signal :
         {&SystemMonitor::cpuChanged, &SystemMonitor::memoryChanged, &SystemMonitor::netDownChanged,
          &SystemMonitor::netUpChanged, &SystemMonitor::batteryChanged, &SystemMonitor::volumesChanged,
          &SystemMonitor::ssdsChanged, &SystemMonitor::sensorsChanged, &SystemMonitor::gpusChanged,
          &SystemMonitor::hasSampledChanged})
        QObject::connect(m, signal, context, changed);
}

void Seams::fanResyncIfControlling() {}
void Seams::fanReleaseNow() {}
void Seams::saveBatteryHistory() {
    SystemMonitor::shared().batteryHistory().save();
}
void Seams::saveHistory() {}

void Seams::scan(const QString&) {}
void Seams::runCheckup() {}
bool Seams::hasCheckupReport() {
    return false;
}

Section Seams::alertSection(const QString& rule) {
    static const QHash<QString, Section::Case> map = {
        {"appCPU", Section::processes},
        {"appMemoryGrowth", Section::processes},
        {"memoryPressure", Section::performance},
        {"swap", Section::performance},
        {"lowDisk", Section::storage},
        {"diskForecast", Section::storage},
        {"batteryLow", Section::battery},
        {"batteryCharged", Section::battery},
        {"cpuHot", Section::sensors},
        {"ssdHot", Section::ssd},
        {"ssdHealth", Section::ssd},
        {"internetDown", Section::network},
        {"ipChanged", Section::network},
        {"btLow", Section::devices},
    };
    // Keys match exactly, case included: "cpuHot" gives sensors, while "cpuhot" or an empty rule
    // falls back to alerts.
    return map.value(rule, Section::alerts);
}
