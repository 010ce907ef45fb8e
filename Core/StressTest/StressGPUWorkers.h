#pragma once
// The graphics load: one serial queue owns the compute device, dispatches its kernel back to back,
// tunes the loop count so each dispatch takes between 5 ms and 0.5 s, and counts the dispatches.
#include "Platform/Desktop/GLCompute.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class SerialQueue;

class StressGPUWorkers {
public:
    // Opens the device; runs on the queue's thread, which then owns it.
    using Opener = std::function<Platform::ComputeOpening()>;

    struct Shared {
        std::mutex lock;
        bool stop = false;
        bool finished = false;
        uint64_t dispatches = 0;
    };

    explicit StressGPUWorkers(Opener opener = {});
    ~StressGPUWorkers();

    // Makes sure the device and its kernel exist; true when the graphics processor can be used.
    // The first call opens it on the queue (blocking until done); later calls return at once.
    bool prepare();
    // The same without blocking: the outcome arrives on the calling thread's event loop.
    void prepareAsync(std::function<void(bool)> done);
    bool prepared() const;
    // Prepares, then starts the dispatch loop; nothing runs when the device cannot be prepared.
    // Returns whether the loop was started.
    bool start();
    void requestStop();
    bool finished();
    uint64_t dispatches();

    std::optional<QString> deviceName() const;
    std::optional<QString> errorText() const;
    uint32_t iterations() const { return m_iterations; }
    int threadCount() const { return m_threadCount; }

    // The next loop count after a dispatch that took this long.
    static uint32_t tune(uint32_t iterations, double seconds);
    // The software renderer counts as a graphics processor only when RURODIDA_STRESS_GPU=software.
    static Opener systemOpener();

private:
    void openOnQueue();
    void loop(std::shared_ptr<Shared> shared);

    Opener m_opener;
    std::unique_ptr<SerialQueue> m_queue;
    mutable std::mutex m_stateLock; // guards the prepare outcome below
    bool m_tried = false;
    std::optional<QString> m_deviceName;
    std::optional<QString> m_errorText;
    std::unique_ptr<Platform::ComputeDevice> m_device; // touched on the queue only
    int m_threadCount = 65536;
    uint32_t m_iterations = 1024; // written by the loop only, kept from run to run
    std::shared_ptr<Shared> m_shared;
};
