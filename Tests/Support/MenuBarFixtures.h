#pragma once
// One published tick of a well-equipped machine (battery, GPU, NVMe drive, two fans), for the
// tray labels and popovers; tests change the fields they look at.
#include "Core/Monitor/SystemMonitor.h"

inline SystemMonitor::Readings menuBarReadings() {
    SystemMonitor::Readings r;
    r.cpu.total = 0.42;
    r.cpu.perCore = {0.5, 0.34};
    r.memory.total = 16e9;
    r.memory.used = 9.3e9;
    r.memory.pressure = 1;
    r.memory.pressureKnown = true;
    r.memory.measured = true;
    r.down = 1.2e6;
    r.up = 340e3;
    r.battery.present = true;
    r.battery.percent = 0.8;
    r.battery.cycleCount = 212;
    r.battery.designCapacity = 5000;
    r.battery.maxCapacity = 4500;
    r.battery.timeRemaining = 135;
    VolumeInfo root;
    root.name = "root";
    root.isRoot = true;
    root.total = 500e9;
    root.available = 120e9;
    root.free = 120e9; // no blocks kept back for root
    root.availableImportant = 130e9;
    r.volumes = QList<VolumeInfo>{root};
    SSDInfo ssd;
    ssd.temperature = 41;
    ssd.percentageUsed = 3;
    r.ssds = QList<SSDInfo>{ssd};
    r.sensors.cpuTemp = 61;
    Fan a, b;
    a.rpm = 1800.7;
    b.id = 1;
    b.rpm = 0;
    r.sensors.fans = {a, b};
    GPUInfo g1, g2;
    g1.utilization = 0.3;
    g2.utilization = 0.7;
    r.gpus = {g1, g2};
    return r;
}

// Publishes `ticks` ticks whose processor load climbs, so the series have values.
inline void publishTicks(SystemMonitor& m, SystemMonitor::Readings r, int ticks) {
    for (int i = 0; i < ticks; ++i) {
        r.cpu.total = 0.1 + 0.6 * i / std::max(1, ticks - 1);
        r.down = 2e5 * (i % 5);
        m.publish(r);
    }
}
