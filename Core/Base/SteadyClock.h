#pragma once
// Elapsed time for rate readers: seconds on a clock that setting the wall clock does not move.
#include <chrono>

namespace SteadyClock {
inline double seconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace SteadyClock
