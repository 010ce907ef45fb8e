#include "Core/Processes/SamplingRun.h"

#include "Core/Base/SteadyClock.h"

#include <algorithm>
#include <chrono>

SamplingRun::SamplingRun(const QString& label, std::function<void(double)> sleep,
                         std::function<double()> clock)
    : m_sleep(std::move(sleep)), m_clock(std::move(clock)), m_ownClock(bool(m_clock)),
      m_queue(std::make_unique<SerialQueue>(label)) {
    if (!m_clock) m_clock = [] { return SteadyClock::seconds(); };
}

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
    const SerialQueue::Waiting waiting;
    std::unique_lock lock(m_mutex);
    m_wake.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return !current(token); });
    return current(token);
}

bool SamplingRun::pauseForNudge(double interval, int token) {
    if (m_sleep) return pause(interval, token);
    const SerialQueue::Waiting waiting;
    std::unique_lock lock(m_mutex);
    const double start = m_clock();
    const double earliest = start + interval / 2;
    // Nudged lately: the next nudge is due in about an interval, and the pause waits a little
    // longer than that, so that a late one still sets the step.
    const bool paced = m_nudgedAt && start - *m_nudgedAt < 2 * interval;
    const double end = start + (paced ? interval * 1.25 : interval);
    while (current(token) && !(m_nudgedAt && *m_nudgedAt >= earliest)) {
        const double left = end - m_clock();
        if (left <= 0) break;
        // A clock given from outside is looked at again every few milliseconds: nothing wakes the
        // pause when it moves.
        m_wake.wait_for(lock, std::chrono::duration<double>(m_ownClock ? std::min(left, 0.002) : left));
    }
    return current(token);
}

void SamplingRun::nudge() {
    {
        std::lock_guard lock(m_mutex);
        m_nudgedAt = m_clock();
    }
    m_wake.notify_all();
}
