/*
 * Both tests post to the one shared queue and drain it before they end, since the tasks hold
 * references to local variables.
 */
#include "engine/core/main_thread_queue.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(MainThreadQueue, TasksFromOtherThreadsRunOnlyWhenDrained) {
    auto& queue = eng::MainThreadQueue::shared();
    std::thread::id ranOn;
    int runs = 0;
    std::thread worker([&] {
        queue.post([&] {
            ranOn = std::this_thread::get_id();
            ++runs;
        });
    });
    worker.join();
    EXPECT_EQ(runs, 0);
    queue.drain();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST(MainThreadQueue, TaskPostedWhileDrainingWaitsForTheNextDrain) {
    auto& queue = eng::MainThreadQueue::shared();
    int inner = 0;
    queue.post([&] { queue.post([&] { ++inner; }); });
    // This drain runs the outer task, which only posts; the increment waits for the second drain.
    queue.drain();
    EXPECT_EQ(inner, 0);
    queue.drain();
    EXPECT_EQ(inner, 1);
}

}  // namespace
