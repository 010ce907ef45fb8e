/*
 * Turns cumulative per-processor tick counters into load fractions from 0 to 1 by subtracting the
 * previous reading's counters. sample() asks the kernel and adds the load averages, while
 * advance() does the arithmetic and moves the baseline, so a result covers the time since the call
 * before it.
 */
#include "Core/Monitor/CPUReader.h"

CPUSample CPUReader::sample() {
    QList<Platform::ProcessorLoad> current;
    if (!Platform::processorLoadInfo(current)) return CPUSample{};
    CPUSample s = advance(current);
    double avg[3] = {0, 0, 0};
    Platform::loadAverages(avg); // what it does not fill stays 0
    s.load = {avg[0], avg[1], avg[2]};
    return s;
}

CPUSample CPUReader::advance(const QList<Platform::ProcessorLoad>& current) {
    CPUSample s;
    // On the first reading, or after the number of processors changed, there are no pairs to
    // subtract: the loads are 0 and only the baseline is set.
    if (current.size() != previous.size()) {
        s.perCore = QList<double>(current.size(), 0.0);
        previous = current;
        return s;
    }
    s.perCore.reserve(current.size());
    double userSum = 0, systemSum = 0, tickSum = 0;
    for (qsizetype i = 0; i < current.size(); ++i) {
        const auto& c = current[i];
        const auto& p = previous[i];
        // Unsigned 32-bit subtraction: a counter that wrapped still gives its true small step.
        const double dUser = double(quint32(c.user - p.user));
        const double dSystem = double(quint32(c.system - p.system));
        const double dIdle = double(quint32(c.idle - p.idle));
        const double dNice = double(quint32(c.nice - p.nice));
        // Nice time counts as busy: steps of 20 user, 5 nice, 15 system and 60 idle give 0.4.
        const double busy = dUser + dNice + dSystem;
        const double ticks = busy + dIdle;
        s.perCore.append(ticks > 0 ? busy / ticks : 0.0);
        userSum += dUser + dNice;
        systemSum += dSystem;
        tickSum += ticks;
    }
    previous = current;
    if (tickSum > 0) {
        s.user = userSum / tickSum;
        s.system = systemSum / tickSum;
        s.total = s.user + s.system;
    }
    return s;
}
