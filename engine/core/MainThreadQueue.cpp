#include "engine/core/MainThreadQueue.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/util/Log.h"

namespace engine {

void MainThreadQueue::Post(Task task) {
    if (!task) return;
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(task));
}

std::size_t MainThreadQueue::Drain() {
    {
        std::lock_guard lock(mutex_);
        if (pending_.empty()) return 0;
        running_.swap(pending_);
    }
    // Run outside the lock: a task may post again.
    const std::size_t count = running_.size();
    for (Task& task : running_) task();
    running_.clear();
    return count;
}

std::size_t MainThreadQueue::Pending() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

void MainThreadQueue::Clear() {
    std::vector<Task> dropped;
    {
        std::lock_guard lock(mutex_);
        dropped.swap(pending_);
    }
    // Destroyed outside the lock: a captured object's destructor might post.
}

std::shared_ptr<MainThreadQueue> MainThreadQueue::Current() {
    Engine* engine = Engine::TryCurrent();
    if (!engine) {
        Log::Error(
            "MainThreadQueue::Current: no engine is running; create an engine::Engine before "
            "starting work that reports back to the main loop");
        // A queue nobody drains: the work still runs, its result is simply never delivered.
        return std::make_shared<MainThreadQueue>();
    }
    return engine->mainThreadQueue();
}

}  // namespace engine
