#include "engine/threads/WorkerThread.h"

#include <pthread.h>

namespace engine {

WorkerThread::WorkerThread(std::string name)
    : name_(std::move(name)), thread_([this](std::stop_token stop) { Run(stop); }) {}

WorkerThread::~WorkerThread() {
    thread_.request_stop();  // wakes the wait through its stop token
    if (thread_.joinable()) thread_.join();
    // Jobs that never started go here, on the joining thread; whatever they own is
    // freed with them.
}

void WorkerThread::Post(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

std::size_t WorkerThread::Pending() const {
    std::lock_guard lock(mutex_);
    return jobs_.size() + (running_ ? 1 : 0);
}

void WorkerThread::Run(std::stop_token stop) {
    pthread_setname_np(pthread_self(), name_.substr(0, 15).c_str());
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, stop, [this] { return !jobs_.empty(); });
            if (stop.stop_requested()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            running_ = true;
        }
        job(stop);
        // The job's captures go before it counts as finished, so Pending() == 0 means
        // nothing the job owned is left on this thread.
        job = nullptr;
        std::lock_guard lock(mutex_);
        running_ = false;
    }
}

}  // namespace engine
