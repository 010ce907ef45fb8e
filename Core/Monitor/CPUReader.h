#pragma once
// Processor load of the whole machine and of each logical processor since the previous reading,
// with the load averages. One reader lives on the monitor's queue and keeps the last counters.
#include "Platform/Kernel/LinuxCPU.h"

#include <QList>
#include <QMetaType>
#include <array>

struct CPUSample {
    Q_GADGET
    Q_PROPERTY(double total MEMBER total)
    Q_PROPERTY(double user MEMBER user)
    Q_PROPERTY(double system MEMBER system)
    Q_PROPERTY(QList<double> perCore MEMBER perCore)
    Q_PROPERTY(QList<double> load READ loadList)
public:
    double total = 0;
    double user = 0;
    double system = 0;
    QList<double> perCore;
    std::array<double, 3> load{0, 0, 0};

    QList<double> loadList() const { return {load[0], load[1], load[2]}; }
    bool operator==(const CPUSample&) const = default;
};

class CPUReader {
public:
    // Reads the kernel's counters and advances the baseline. Never fails: a refused query gives
    // the all-zero sample and keeps the old baseline.
    CPUSample sample();
    // The step from the stored counters to these; sample() without the kernel query and the
    // load averages.
    CPUSample advance(const QList<Platform::ProcessorLoad>& current);

private:
    QList<Platform::ProcessorLoad> previous;
};

Q_DECLARE_METATYPE(CPUSample)
