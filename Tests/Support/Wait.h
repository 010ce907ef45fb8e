#pragma once
// Waiting in a test for what another thread or the event loop brings: events keep running while
// it waits, and when the time runs out the GoogleTest test fails, saying what it waited for and
// what it last saw. QtTest's own retrying comparisons do not fit here: on a time-out they return
// from the test function without any failure GoogleTest sees, so the test passes when it fails.
//
//     ASSERT_TRUE(Wait::until([&] { return done; }));
//     ASSERT_TRUE(Wait::equal([&] { return spy.count(); }, 2));
#include "Tests/Support/QtPrint.h"

#include <gtest/gtest.h>

#include <QTest>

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
} // namespace Wait
