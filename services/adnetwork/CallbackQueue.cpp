#include "services/adnetwork/CallbackQueue.h"

#include <algorithm>

namespace services {

void CallbackQueue::Post(double at, std::function<void()> fn) {
    entries_.push_back({at, next_++, std::move(fn)});
}

void CallbackQueue::Run(double now) {
    if (entries_.empty()) return;
    due_.clear();
    auto firstLater = std::stable_partition(entries_.begin(), entries_.end(),
                                            [now](const Entry& e) { return e.at <= now; });
    std::move(entries_.begin(), firstLater, std::back_inserter(due_));
    entries_.erase(entries_.begin(), firstLater);
    std::sort(due_.begin(), due_.end(), [](const Entry& a, const Entry& b) {
        return a.at != b.at ? a.at < b.at : a.order < b.order;
    });
    // Local copy: an entry may post (into entries_) while we walk.
    std::vector<Entry> running;
    running.swap(due_);
    for (Entry& e : running) e.fn();
    running.clear();
    due_.swap(running);  // keep the storage for the next frame
}

}  // namespace services
