#pragma once
// What the kernel says about processor throttling: its thermal throttle counters and the clock
// each processor runs at against the processor's base clock (not its boost ceiling).
#include <QList>
#include <optional>

namespace Platform {
struct CpuClocks {
    std::optional<quint64> throttleEvents; // sum of every *_throttle_count; none without counters
    QList<double> currentKHz;              // scaling_cur_freq per processor number; 0 when unreadable
    std::optional<double> baseKHz;         // base_frequency, else amd_pstate_nominal_freq, of cpu0
};
CpuClocks readCpuClocks();
// The base clock alone, in kHz.
std::optional<double> baseFrequencyKHz();
} // namespace Platform
