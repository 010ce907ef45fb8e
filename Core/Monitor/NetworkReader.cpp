#include "Core/Monitor/NetworkReader.h"

#include "Core/Network/NetInterfaces.h"
#include "Core/Base/SteadyClock.h"

std::optional<NetworkReader::Totals>
NetworkReader::totalsOf(const std::optional<QList<Platform::InterfaceRecord>>& table) {
    if (!table) return std::nullopt;
    Totals t{0, 0};
    for (const auto& r : *table) {
        if (r.name.isEmpty() || !NetInterfaces::countsTraffic(r.name, r.hasDevice)) continue;
        t.first += r.inBytes;
        t.second += r.outBytes;
    }
    return t;
}

std::optional<NetworkReader::Totals> NetworkReader::readCounters() {
    return totalsOf(NetInterfaces::counterTable());
}

NetworkReader::Totals NetworkReader::counters() {
    return readCounters().value_or(Totals{0, 0});
}

NetworkReader::Rates NetworkReader::sample() {
    return sampleAt(readCounters(), SteadyClock::seconds());
}

NetworkReader::Rates NetworkReader::sample(const std::optional<QList<Platform::InterfaceRecord>>& table) {
    return sampleAt(totalsOf(table), SteadyClock::seconds());
}

NetworkReader::Rates NetworkReader::sampleAt(const std::optional<Totals>& totals, double now) {
    // An unreadable table is no reading at all: taking its zeros as the baseline would make the
    // next good reading report every byte since boot as one interval's traffic. Forget the
    // baseline instead, so the next good reading only takes a new one.
    if (!totals) {
        lastTime.reset();
        return {0, 0};
    }
    const auto [in, out] = *totals;
    Rates r{0, 0};
    if (lastTime) {
        const double dt = now - *lastTime;
        if (dt > 0 && in >= lastIn && out >= lastOut)
            r = {double(in - lastIn) / dt, double(out - lastOut) / dt};
    }
    lastIn = in;
    lastOut = out;
    lastTime = now;
    return r;
}
