#include "Core/Processes/SamplingRun.h"

#include <algorithm>
#include <chrono>

SamplingRun::SamplingRun(const QString& label, std::function<void(double)> sleep)
    : m_sleep(std::move(sleep)), m_queue(std::make_unique<SerialQueue>(label)) {}

SamplingRun::~SamplingRun() {
    advance();
    m_queue.reset();
}

bool SamplingRun::retain() {
    return ++m_observers == 1;
}

void SamplingRun::hold(std::function<void(int token)> loop) {
    if (!retain()) return;
    const int token = advance();
    m_queue->async([loop = std::move(loop), token] { loop(token); });
}

void SamplingRun::release() {
    m_observers = std::max(0, m_observers - 1);
    if (m_observers == 0) advance();
}

int SamplingRun::advance() {
    int next;
    {
        std::lock_guard lock(m_mutex);
        next = m_generation.fetch_add(1) + 1;
    }
    m_wake.notify_all();
    return next;
}

bool SamplingRun::pause(double seconds, int token) {
    if (m_sleep) {
        m_sleep(seconds);
        return current(token);
    }
    std::unique_lock lock(m_mutex);
    m_wake.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return !current(token); });
    return current(token);
}
