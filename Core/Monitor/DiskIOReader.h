#pragma once
// Read and write rates of all drives together, from the growth of their cumulative byte
// counters since the previous reading.
#include <QtGlobal>
#include <optional>
#include <utility>

class DiskIOReader {
public:
    using Totals = std::pair<quint64, quint64>; // read, written
    using Rates = std::pair<double, double>;    // bytes per second

    Rates sample();
    // The same step for given totals (nothing when the drivers could not be listed) at a time
    // in seconds on a steady clock.
    Rates sampleAt(const std::optional<Totals>& totals, double now);
    static std::optional<Totals> readTotals();

private:
    quint64 lastRead = 0;
    quint64 lastWrite = 0;
    std::optional<double> lastTime;
};
