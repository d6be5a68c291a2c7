/*
 * Spreads a batch's indices over the calling thread and short-lived helpers, which all draw from
 * one shared atomic counter until it reaches the count.
 */
#include "engine/threads/JobBatch.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace engine {

unsigned JobBatch::ThreadsFor(std::size_t count, unsigned maxThreads) {
    // hardware_concurrency() may return 0 when the core count is unknown.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // With 8 cores, maxThreads 4 and count 3 this gives 3; a maxThreads of 0 counts as 1.
    const std::size_t threads = std::min<std::size_t>({cores, std::max(1u, maxThreads), count});
    return static_cast<unsigned>(std::max<std::size_t>(threads, 1));
}

void JobBatch::Run(std::size_t count, const std::function<void(std::size_t)>& task,
                   unsigned maxThreads) {
    if (count == 0) return;
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The atomic increment hands each index to exactly one thread, so a slow task holds up
        // only its own thread while the others take the rest.
        for (std::size_t i = next++; i < count; i = next++) task(i);
    };
    const unsigned threads = ThreadsFor(count, maxThreads);
    {
        // Helpers for a batch live only as long as it; jthreads join when they leave.
        std::vector<std::jthread> helpers;
        helpers.reserve(threads - 1);
        // Starts at 1 because the caller is the remaining worker.
        for (unsigned t = 1; t < threads; ++t) helpers.emplace_back(work);
        work();
    }
}

}  // namespace engine
