/*
 * Checks the two sides of a worker's life: posted jobs run one after another on its single thread,
 * and destroying it asks the running job to stop, drops the waiting ones and joins.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "engine/threads/WorkerThread.h"

using engine::WorkerThread;
using namespace std::chrono_literals;

TEST(WorkerThreadTest, RunsJobsInOrderOnOneThreadOffTheCaller) {
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::promise<void> done;
    {
        WorkerThread worker("test worker");
        for (int i = 0; i < 50; ++i)
            worker.Post([&, i](std::stop_token) {
                order.push_back(i);  // one thread at a time: no lock needed
                threads.push_back(std::this_thread::get_id());
                if (i == 49) done.set_value();
            });
        // The wait is bounded so that a lost job fails the test instead of hanging it.
        ASSERT_EQ(done.get_future().wait_for(5s), std::future_status::ready);
    }
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
    for (std::thread::id id : threads) {
        EXPECT_EQ(id, threads[0]);
        EXPECT_NE(id, std::this_thread::get_id());
    }
}

TEST(WorkerThreadTest, GoingStopsTheRunningJobAndDropsTheRestWithWhatTheyOwn) {
    std::atomic<bool> started{false}, stopped{false}, lateRan{false};
    auto owned = std::make_shared<int>(7);
    std::weak_ptr<int> watch = owned;
    {
        WorkerThread worker("test worker");
        worker.Post([&](std::stop_token stop) {
            started = true;
            // A transfer that only ends when told to.
            while (!stop.stop_requested()) std::this_thread::sleep_for(1ms);
            stopped = true;
        });
        // The job now holds the only owner of the int, so the weak pointer expires only when the
        // dropped job is destroyed, not merely skipped.
        worker.Post([&, o = std::move(owned)](std::stop_token) { lateRan = true; });
        while (!started) std::this_thread::sleep_for(1ms);
        // The running job still counts as pending: one running and one waiting.
        EXPECT_EQ(worker.Pending(), 2u);
    }  // joins here; a hang would time the test out
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(lateRan);
    EXPECT_TRUE(watch.expired());
}
