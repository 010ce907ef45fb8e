#pragma once
// Waiting in a test for what another thread or the event loop brings: events keep running while
// it waits, and when the time runs out the GoogleTest test fails, saying what it waited for and
// what it last saw. QtTest's own retrying comparisons do not fit here: on a time-out they return
// from the test function without any failure GoogleTest sees, so the test passes when it fails.
//
//     ASSERT_TRUE(Wait::until([&] { return done; }));
//     ASSERT_TRUE(Wait::equal([&] { return spy.count(); }, 2));
//     ASSERT_TRUE(Wait::idle());          // then check that nothing more happened
//     ASSERT_TRUE(Wait::settle(window));  // then read what the scene shows
#include "Tests/Support/QtPrint.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QTest>

class QQuickWindow;

namespace Wait {
// Long enough for a loaded machine; a test that passes returns as soon as the event is there.
inline constexpr int kDefaultMs = 10000;

template <typename Done>::testing::AssertionResult until(Done&& done, int ms = kDefaultMs) {
    if (QTest::qWaitFor(std::forward<Done>(done), ms)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not so after " << ms << " ms";
}

// Waits until `get()` equals `expected`; on a time-out the failure shows the last value.
template <typename Get, typename T>
::testing::AssertionResult equal(Get&& get, const T& expected, int ms = kDefaultMs) {
    if (QTest::qWaitFor([&] { return get() == expected; }, ms)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "after " << ms << " ms it is " << ::testing::PrintToString(get())
                                         << ", not " << ::testing::PrintToString(expected);
}

// Work a test holds on purpose (a reading behind a gate it opens later): the queues by label and
// how many of the pool's threads. While a Holding lives, idle() and settle() do not wait for it.
struct Held {
    QStringList queues;
    int poolThreads = 0;
};
class Holding {
public:
    explicit Holding(Held held);
    ~Holding() { end(); }
    Holding(const Holding&) = delete;
    Holding& operator=(const Holding&) = delete;
    // The gate is open: from now on the work is waited for again.
    void end();

private:
    bool m_on = true;
    Held m_held;
};

// Returns once every serial queue and the global thread pool have no work left and every event
// posted to the main thread has run, including what that work posted in turn: what a test checks
// next can no longer be changed by work already under way. Timers still to fire are not work, nor
// is a sampling run between two samples.
::testing::AssertionResult idle(int ms = kDefaultMs);

// idle(), then the window's items polished, its transitions run and the frame they asked for
// rendered, until nothing more was asked for: what a test reads from the scene next is laid out
// and drawn. A hidden window (or none) is only waited idle.
::testing::AssertionResult settle(QQuickWindow* window, int ms = kDefaultMs);
} // namespace Wait
