/*
 * Checks that a batch runs each task exactly once, blocks until all are done, and picks its thread
 * count as the smallest of tasks, cores and limit, but at least one.
 */
#include "engine/threads/JobBatch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

using engine::JobBatch;

TEST(JobBatchTest, RunsEveryTaskOnceAndReturnsWhenAllHaveRun) {
    constexpr size_t kTasks = 500;
    // Tasks run on several threads at once, so the counters are atomic and the set of ids is
    // guarded by the mutex.
    std::vector<std::atomic<int>> runs(kTasks);
    std::mutex mutex;
    std::set<std::thread::id> threads;
    JobBatch::Run(
        kTasks,
        [&](size_t i) {
            runs[i].fetch_add(1);
            std::lock_guard lock(mutex);
            threads.insert(std::this_thread::get_id());
        },
        4);
    for (size_t i = 0; i < kTasks; ++i) EXPECT_EQ(runs[i].load(), 1) << "task " << i;
    EXPECT_LE(threads.size(), 4u);
}

TEST(JobBatchTest, ThreadsNeverExceedTasksCoresOrTheLimit) {
    // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    EXPECT_EQ(JobBatch::ThreadsFor(0, 8), 1u);
    EXPECT_EQ(JobBatch::ThreadsFor(1, 8), 1u);
    EXPECT_EQ(JobBatch::ThreadsFor(3, 0), 1u) << "a limit of 0 still runs the tasks";
    EXPECT_EQ(JobBatch::ThreadsFor(1000, 2), std::min(2u, cores));
    EXPECT_EQ(JobBatch::ThreadsFor(1000, 1000), cores);

    bool ran = false;
    JobBatch::Run(
        0, [&](size_t) { ran = true; }, 4);
    EXPECT_FALSE(ran);
    // One task runs on the caller: no thread is made for it.
    std::thread::id where;
    JobBatch::Run(
        1, [&](size_t) { where = std::this_thread::get_id(); }, 4);
    EXPECT_EQ(where, std::this_thread::get_id());
}
