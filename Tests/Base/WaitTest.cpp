// The waiting helpers: idle() returns only once work that hands on work, across the serial
// queues, the thread pool and the main thread's posted events, has all run.
#include "Core/Base/SerialQueue.h"
#include "Tests/Support/Wait.h"

#include <gtest/gtest.h>

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <atomic>

TEST(WaitTest, IdleWaitsForAQueuedJobThatPostsASecondOne) {
    SerialQueue first(QStringLiteral("rurodida.test.first"));
    SerialQueue second(QStringLiteral("rurodida.test.second"));
    std::atomic<int> steps{0};
    bool done = false;
    // Each step takes a while, so that a helper that looked only once would find the queues empty
    // between two of them.
    first.async([&] {
        QThread::msleep(30);
        ++steps;
        second.async([&] {
            QThread::msleep(30);
            ++steps;
            QThreadPool::globalInstance()->start([&] {
                QThread::msleep(30);
                ++steps;
                SerialQueue::onMain([&] {
                    ++steps;
                    QTimer::singleShot(0, [&] {
                        first.async([&] {
                            QThread::msleep(30);
                            SerialQueue::onMain([&] { done = true; });
                        });
                    });
                });
            });
        });
    });
    ASSERT_TRUE(Wait::idle());
    EXPECT_EQ(steps.load(), 4);
    EXPECT_TRUE(done);
}

TEST(WaitTest, IdleFailsWhileAQueueIsBusy) {
    SerialQueue queue(QStringLiteral("rurodida.test.busy"));
    QSemaphore gate;
    queue.async([&] { gate.acquire(); });
    const ::testing::AssertionResult busy = Wait::idle(200);
    gate.release();
    EXPECT_FALSE(busy);
    EXPECT_TRUE(Wait::idle());
}
