#include "engine/core/ComponentIndex.h"

namespace engine {

void ComponentIndex::Add(Component& c) {
    if (c.indexSlot_ >= 0) return;
    auto [it, added] = bucketOf_.try_emplace(c.typeKey(), buckets_.size());
    if (added) buckets_.push_back({c.typeKey(), {}, {}});
    std::vector<Component*>& items = buckets_[it->second].items;
    c.indexSlot_ = static_cast<int>(items.size());
    items.push_back(&c);
}

void ComponentIndex::Remove(Component& c) {
    if (c.indexSlot_ < 0) return;
    const auto it = bucketOf_.find(c.typeKey());
    if (it == bucketOf_.end()) return;
    // Order inside a bucket does not matter (the object's making order decides), so
    // the last one takes the hole.
    std::vector<Component*>& items = buckets_[it->second].items;
    const auto slot = static_cast<size_t>(c.indexSlot_);
    if (slot < items.size() && items[slot] == &c) {
        items[slot] = items.back();
        items[slot]->indexSlot_ = c.indexSlot_;
        items.pop_back();
    }
    c.indexSlot_ = -1;
}

}  // namespace engine
