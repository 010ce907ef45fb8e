#pragma once
// The run discipline of an on-demand sampler: views hold it while on screen, the first hold
// starts a run on the sampler's own queue and the last release ends it. The run token is read
// atomically and pauses wake when it changes, so ending a run, or the program, never waits a
// whole pause.
#include "Core/Base/SerialQueue.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>

class SamplingRun {
public:
    // `sleep` replaces the pause (tests); it is called with the seconds and then the token is read.
    // `clock` (monotonic seconds) replaces the steady clock the pauses and nudges are timed by.
    explicit SamplingRun(const QString& label, std::function<void(double)> sleep = {},
                         std::function<double()> clock = {});
    // Ends the run and waits for the sample under way.
    ~SamplingRun();
    // Main thread: ends every run and waits for the queue, whose loops still read this run (and
    // their owner) while they wind down; the owner calls it first thing as it goes.
    void finish();

    // Main thread. retain: true when the hold just became the first, so a run must start.
    bool retain();
    void release();
    // Main thread: a hold that starts `loop` with a new token on the queue when it is the first.
    void hold(std::function<void(int token)> loop);
    // A new token; its run goes on while the token is current.
    int advance();
    bool current(int token) const { return m_generation.load() == token; }
    // Waits the seconds, or less when the token changes; whether the run goes on.
    bool pause(double seconds, int token);
    // The pause between two samples of a run taken every `interval` seconds: until the next nudge
    // that comes at least half an interval on, so that the run keeps step with whatever nudges
    // it; while no nudges come, the interval itself.
    bool pauseForNudge(double interval, int token);
    // Any thread: wakes a run waiting for a nudge.
    void nudge();

    // Any thread (the system monitor's ticks nudge from their own).
    int observers() const { return m_observers.load(); }
    int generation() const { return m_generation.load(); }
    SerialQueue& queue() { return *m_queue; }

private:
    std::atomic<int> m_observers{0}; // changed on the main thread only
    std::atomic<int> m_generation{0};
    std::function<void(double)> m_sleep;
    std::function<double()> m_clock;
    bool m_ownClock = false; // a clock given from outside moves without waking anyone
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::optional<double> m_nudgedAt; // under the mutex
    std::unique_ptr<SerialQueue> m_queue;
};
