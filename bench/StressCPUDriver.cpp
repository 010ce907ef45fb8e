// The stress test's processor load on its own, for comparison with other load generators:
//   StressCPUDriver THREADS SECONDS  — runs the workers, then prints the passes they finished.
#include "Core/StressTest/StressCPUWorkers.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s THREADS SECONDS\n", argv[0]);
        return 2;
    }
    StressCPUWorkers workers;
    workers.start(std::atoi(argv[1]));
    std::this_thread::sleep_for(std::chrono::duration<double>(std::atof(argv[2])));
    workers.requestStop();
    while (!workers.allFinished())
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    std::printf("%llu passes\n", (unsigned long long)workers.passes());
    return 0;
}
