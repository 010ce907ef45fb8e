#include "App/Seams.h"

#include <QHash>
#include <QQmlEngine>

void Seams::startMonitor() {}

void Seams::observeLiveState(QObject*, const std::function<void()>&) {}

BadgeInputs Seams::badgeInputs() {
    return {};
}

void Seams::registerEngines(QQmlEngine&) {}

void Seams::fanResyncIfControlling() {}
void Seams::fanReleaseNow() {}
void Seams::saveBatteryHistory() {}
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
    return map.value(rule, Section::alerts);
}
