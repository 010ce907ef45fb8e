#pragma once
// Download and upload rates of all counted network interfaces together, from the growth of the
// kernel's cumulative byte counters since the previous reading.
#include "Platform/Kernel/LinuxNet.h"

#include <QList>
#include <optional>
#include <utility>

class NetworkReader {
public:
    using Totals = std::pair<quint64, quint64>; // received, sent
    using Rates = std::pair<double, double>;    // bytes per second

    // (received, sent) per second since the previous call; (0, 0) on the first call.
    Rates sample();
    // The same over an interface table the caller read (nothing when it could not be read).
    Rates sample(const std::optional<QList<Platform::InterfaceRecord>>& table);
    // The same step for given totals (nothing when the table could not be read) at a time in
    // seconds on a steady clock.
    Rates sampleAt(const std::optional<Totals>& totals, double now);

    // Summed over the counted interfaces; (0, 0) when the table cannot be read.
    static Totals counters();
    static std::optional<Totals> readCounters();
    static std::optional<Totals> totalsOf(const std::optional<QList<Platform::InterfaceRecord>>& table);

private:
    quint64 lastIn = 0;
    quint64 lastOut = 0;
    std::optional<double> lastTime;
};
