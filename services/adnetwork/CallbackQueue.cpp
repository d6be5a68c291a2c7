#include "services/adnetwork/CallbackQueue.h"

#include <algorithm>

namespace services {

void CallbackQueue::Post(double at, std::function<void()> fn) {
    entries_.push_back({at, next_++, std::move(fn)});
}

void CallbackQueue::Run(double now) {
    const auto isDue = [now](const Entry& e) { return e.at <= now; };
    // Most frames nothing is due; and a partition into a buffer of its own would
    // allocate every frame something is pending.
    if (std::none_of(entries_.begin(), entries_.end(), isDue)) return;
    due_.clear();
    size_t kept = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (isDue(entries_[i])) {
            due_.push_back(std::move(entries_[i]));
        } else {
            if (kept != i) entries_[kept] = std::move(entries_[i]);
            ++kept;
        }
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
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
