/*
 * Checks that WorkQueue runs closures posted from other threads on the test thread's Qt event
 * loop, each thread's closures in the order it posted them, and that closures still queued when
 * the queue is destroyed never run.
 */
#include "worldDocument/connection/WorkQueue.h"
#include "QtTestApplication.h"

#include <QTest>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(WorkQueueThreads, WorkFromOtherThreadsRunsHereInTheOrderEachThreadPostedIt)
{
    qtTestApplication();
    WorkQueue queue;
    constexpr int itemsPerThread = 2000;
    // One vector per posting thread. They are written without a lock, which relies on every
    // closure running on this thread.
    std::vector<int> ran[2];
    std::vector<std::thread> posters;
    for (int poster = 0; poster < 2; ++poster)
        posters.emplace_back([&, poster] {
            for (int item = 0; item < itemsPerThread; ++item)
                queue.post([&, poster, item] { ran[poster].push_back(item); });
        });
    for (std::thread& poster : posters)
        poster.join();

    // qWaitFor keeps the event loop running for up to 20 seconds, until all 4000 closures have
    // run.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran[0].size() + ran[1].size() == 2 * itemsPerThread; },
                                20000));
    for (const std::vector<int>& items : ran)
        for (int item = 0; item < itemsPerThread; ++item)
            ASSERT_EQ(items[item], item);
}

TEST(WorkQueueThreads, WorkLeftWhenTheQueueGoesIsDropped)
{
    qtTestApplication();
    bool ran = false;
    {
        WorkQueue queue;
        queue.post([&] { ran = true; });
    }
    // Runs any pending events, so the closure would run here if the queue had not dropped it.
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

} // namespace
