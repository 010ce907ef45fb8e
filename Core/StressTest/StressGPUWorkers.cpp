/*
 * Drives the compute device from one serial queue, which both opens it and runs the dispatch loop.
 * prepare() or prepareAsync() opens the device and records its name or an error under m_stateLock;
 * start() then queues loop() with a new Shared block. The loop runs until its block's stop flag is
 * set or a dispatch fails, and marks the block finished either way.
 */
#include "Core/StressTest/StressGPUWorkers.h"

#include "Core/Base/SerialQueue.h"
#include "Core/Base/SteadyClock.h"

#include <QCoreApplication>
#include <QPointer>

StressGPUWorkers::StressGPUWorkers(Opener opener)
    : m_opener(opener ? std::move(opener) : systemOpener()),
      m_queue(std::make_unique<SerialQueue>("rurodida.stress.gpu")), m_shared(std::make_shared<Shared>()) {}

StressGPUWorkers::~StressGPUWorkers() {
    // The stop must come first: the sync below waits behind the loop, which otherwise ends only
    // when a dispatch fails.
    requestStop();
    // The queue's thread ends after the loop's current dispatch; the device goes with it.
    m_queue->sync([this] { m_device.reset(); });
}

StressGPUWorkers::Opener StressGPUWorkers::systemOpener() {
    return [] {
        const bool software = qEnvironmentVariable("RURODIDA_STRESS_GPU") == "software";
        Platform::ComputeOpening o = Platform::openGLCompute(software);
        if (o.device && o.software) o.name += QStringLiteral(" (software renderer — runs on the processor)");
        return o;
    };
}

void StressGPUWorkers::openOnQueue() {
    {
        std::lock_guard g(m_stateLock);
        // Only a success is final. After a failed opening m_device is null, so the next prepare
        // calls the opener again.
        if (m_tried && m_device) return;
    }
    Platform::ComputeOpening o = m_opener();
    std::lock_guard g(m_stateLock);
    m_tried = true;
    if (o.device) {
        m_device = std::move(o.device);
        m_deviceName = o.name;
    } else {
        m_errorText = o.error;
    }
}

bool StressGPUWorkers::prepared() const {
    std::lock_guard g(m_stateLock);
    // The name stands for success here, because m_device itself belongs to the queue's thread.
    return m_deviceName.has_value();
}

bool StressGPUWorkers::prepare() {
    if (prepared()) return true;
    m_queue->sync([this] { openOnQueue(); });
    return prepared();
}

void StressGPUWorkers::prepareAsync(std::function<void(bool)> done) {
    if (prepared()) {
        // With the device already open, done runs inside this call, before prepareAsync() returns.
        done(true);
        return;
    }
    m_queue->async([this, done = std::move(done)] {
        openOnQueue();
        const bool ok = prepared();
        SerialQueue::onMain([done, ok] { done(ok); });
    });
}

bool StressGPUWorkers::start() {
    if (!prepare()) return false;
    auto shared = std::make_shared<Shared>();
    // An earlier loop may still be in its last dispatch. It keeps its own block and stop flag, and
    // the new loop waits behind it on the queue.
    m_shared = shared;
    m_queue->async([this, shared] { loop(shared); });
    return true;
}

void StressGPUWorkers::loop(std::shared_ptr<Shared> shared) {
    const auto stopped = [&] {
        std::lock_guard g(shared->lock);
        return shared->stop;
    };
    if (m_device && !stopped()) {
        for (;;) {
            const double t0 = SteadyClock::seconds();
            const bool ok = m_device->dispatch(m_iterations, m_threadCount);
            const double seconds = SteadyClock::seconds() - t0;
            // A failed dispatch isn't counted and ends the loop, so finished() can turn true
            // without a stop request.
            if (!ok) break;
            m_iterations = tune(m_iterations, seconds);
            {
                std::lock_guard g(shared->lock);
                shared->dispatches += 1;
            }
            if (stopped()) break;
        }
    }
    std::lock_guard g(shared->lock);
    shared->finished = true;
}

// Between 5 ms and 0.5 s the count stays. 1024 iterations taking 0.6 s drop to 256, and 100 drop
// to the floor of 64; 1024 taking 2 ms double to 2048, and 40000 rise to the cap of 65536.
uint32_t StressGPUWorkers::tune(uint32_t iterations, double seconds) {
    if (seconds > 0.5 && iterations > 64) return std::max<uint32_t>(64, iterations / 4);
    if (seconds < 0.005 && iterations <= 65535) return std::min<uint32_t>(2 * iterations, 65536);
    return iterations;
}

void StressGPUWorkers::requestStop() {
    std::lock_guard g(m_shared->lock);
    m_shared->stop = true;
}

bool StressGPUWorkers::finished() {
    std::lock_guard g(m_shared->lock);
    return m_shared->finished;
}

uint64_t StressGPUWorkers::dispatches() {
    std::lock_guard g(m_shared->lock);
    return m_shared->dispatches;
}

std::optional<QString> StressGPUWorkers::deviceName() const {
    std::lock_guard g(m_stateLock);
    return m_deviceName;
}

std::optional<QString> StressGPUWorkers::errorText() const {
    std::lock_guard g(m_stateLock);
    return m_errorText;
}
