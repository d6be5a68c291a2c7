// MainThreadQueue: where work finished on another thread hands its result back to the
// main loop. Any thread may post; the engine runs what was posted once per frame, right
// after the delayed calls, so a continuation sees the same world a routine would.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    using Task = std::function<void()>;

    // Thread-safe. The task runs on the main loop in the next Drain, in posting order.
    // A task that touches a component must check that it is still there (capture a
    // Ref): the component may be destroyed before the frame that runs the task.
    void Post(Task task);

    // Main thread only. Runs the tasks posted before the call; tasks they post in turn
    // wait for the next Drain, so a task that re-posts itself cannot hold up the frame.
    // Returns how many ran.
    std::size_t Drain();

    // Tasks waiting for the next Drain (any thread; a snapshot).
    std::size_t Pending() const;

    // Drops every waiting task without running it (engine shutdown).
    void Clear();

    // The queue of the running engine, shared so that a worker thread which finishes
    // after the engine is gone posts into a queue nobody drains instead of freed memory.
    static std::shared_ptr<MainThreadQueue> Current();

private:
    mutable std::mutex mutex_;
    std::vector<Task> pending_;
    // Swapped with pending_ on each Drain; keeps its capacity, so a steady stream of
    // posts does not allocate a fresh vector every frame.
    std::vector<Task> running_;
};

}  // namespace engine
