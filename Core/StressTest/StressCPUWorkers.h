#pragma once
// The processor load: threads of their own that multiply 96 × 96 matrices without pause and count
// the multiplications. Each thread holds the shared counters itself, so one that outlives the
// engine's wait finishes its batch and ends without touching anything freed.
#include <QString>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class StressCPUWorkers {
public:
    struct Shared {
        std::mutex lock;
        bool stop = false;
        uint64_t passes = 0;
        // One flag per thread of the current or last run; set when that thread has ended.
        std::vector<std::shared_ptr<bool>> finished;
    };

    StressCPUWorkers();
    ~StressCPUWorkers();

    // Starts max(1, count) threads for a new run.
    void start(int count);
    void requestStop();
    uint64_t passes();
    // True when no thread of the last run is still working.
    bool allFinished();

    // "RurodidaStress" and the thread's number, within the 15 bytes Linux keeps of a name.
    static QString threadName(int index);
    // Adds a × b into c, n × n matrices stored row by row: the plain triple loop.
    static void multiply(const double* a, const double* b, double* c, int n);

private:
    std::shared_ptr<Shared> m_shared;
};
