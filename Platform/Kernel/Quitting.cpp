#include "Platform/Kernel/Quitting.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {
std::atomic<bool> quitting{false};
} // namespace

void Platform::Quitting::begin(int budgetMs, int exitCode) {
    if (quitting.exchange(true)) return;
    // Detached, it outlives main's return and the destructors of static objects, where a join
    // of a stuck worker would otherwise wait for ever.
    std::thread([budgetMs, exitCode] {
        std::this_thread::sleep_for(std::chrono::milliseconds(budgetMs > 0 ? budgetMs : 0));
        std::fflush(stdout);
        std::fflush(stderr);
        ::_exit(exitCode);
    }).detach();
}

bool Platform::Quitting::begun() {
    return quitting.load(std::memory_order_relaxed);
}
