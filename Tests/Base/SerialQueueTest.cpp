/*
 * Checks that SerialQueue runs blocks in order on one named thread, and that sync waits for the
 * work queued before it.
 */
#include "Core/Base/SerialQueue.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <atomic>

TEST(SerialQueue, RunsWorkInOrderOnItsNamedThreadAndPublishesOnMain) {
    SerialQueue q("rurodida.test");
    QList<int> order;
    QString threadName;
    for (int i = 0; i < 100; ++i)
        q.async([&order, i] { order << i; });
    // The list has no lock; this sync returns after the hundred appends, so reading it below
    // cannot race them.
    q.sync([&] { threadName = QThread::currentThread()->objectName(); });
    EXPECT_EQ(threadName, "rurodida.test");
    ASSERT_EQ(order.size(), 100);
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));

    std::atomic<bool> onMainThread{false};
    q.async([&] { SerialQueue::onMain([&] { onMainThread = QThread::currentThread() == qApp->thread(); }); });
    // Waits until the block above has handed its work to the main thread, which processEvents then
    // runs.
    q.sync([] {});
    QCoreApplication::processEvents();
    EXPECT_TRUE(onMainThread);

    // sync from the queue itself must not deadlock.
    bool nested = false;
    q.sync([&] { q.sync([&] { nested = true; }); });
    EXPECT_TRUE(nested);
}
