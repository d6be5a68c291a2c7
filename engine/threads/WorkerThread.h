// WorkerThread: one long-lived thread that runs jobs one after another, for a
// service whose slow work (a transfer, a parse, freeing a large tree) must stay off
// the main loop. Creating a thread per job costs the calling frame tens of
// microseconds; handing a job to a waiting thread costs a lock and a wake-up.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <stop_token>
#include <string>
#include <thread>

namespace engine {

class WorkerThread {
public:
    // A job is told through its token when the worker is going away, so a long one
    // (a network transfer) can cut itself short.
    using Job = std::function<void(std::stop_token)>;

    // `name` shows in debuggers and `top` (at most 15 characters are kept).
    explicit WorkerThread(std::string name);
    // Asks the running job to stop, drops the jobs that have not started and joins.
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    // Any thread. Jobs run in the order they were posted, never two at once.
    void Post(Job job);

    // Jobs posted and not yet finished (a snapshot).
    std::size_t Pending() const;

private:
    void Run(std::stop_token stop);

    const std::string name_;
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<Job> jobs_;
    bool running_ = false;  // a job taken off jobs_ has not finished yet
    std::jthread thread_;   // last: starts after everything above exists
};

}  // namespace engine
