#include "Core/Processes/SamplingRun.h"

#include <algorithm>
#include <chrono>

SamplingRun::SamplingRun(const QString& label, std::function<void(double)> sleep)
    : m_sleep(std::move(sleep)), m_queue(std::make_unique<SerialQueue>(label)) {}

SamplingRun::~SamplingRun() {
    finish();
}

void SamplingRun::finish() {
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
    m_observers.store(std::max(0, m_observers.load() - 1));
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

bool SamplingRun::pauseForNudge(double interval, int token) {
    if (m_sleep) return pause(interval, token);
    using Clock = std::chrono::steady_clock;
    const auto seconds = [](double s) {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s));
    };
    std::unique_lock lock(m_mutex);
    const Clock::time_point start = Clock::now();
    const Clock::time_point earliest = start + seconds(interval / 2);
    // Nudged lately: the next nudge is due in about an interval, and the pause waits a little
    // longer than that, so that a late one still sets the step.
    const bool paced = m_nudgedAt && start - *m_nudgedAt < seconds(2 * interval);
    m_wake.wait_until(lock, start + seconds(paced ? interval * 1.25 : interval),
                      [&] { return !current(token) || (m_nudgedAt && *m_nudgedAt >= earliest); });
    return current(token);
}

void SamplingRun::nudge() {
    {
        std::lock_guard lock(m_mutex);
        m_nudgedAt = std::chrono::steady_clock::now();
    }
    m_wake.notify_all();
}
