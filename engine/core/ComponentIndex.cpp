/*
 * Files components into one bucket per type key and removes them without searching the bucket, as
 * each component stores its own slot. Buckets are only ever appended, so an index cached in
 * recent_ stays right.
 */
#include "engine/core/ComponentIndex.h"

namespace engine {

size_t ComponentIndex::BucketOf(const void* key, bool create) {
    const size_t h = (reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >> 58;
    // Unused cache entries hold a null key, so a null key must go to the map or it would match one
    // and get bucket 0.
    if (recent_[h].first == key && key) return recent_[h].second;
    size_t bucket = buckets_.size();
    if (const auto it = bucketOf_.find(key); it != bucketOf_.end()) {
        bucket = it->second;
    } else {
        if (!create) return bucket;
        bucketOf_.emplace(key, bucket);
        buckets_.push_back({key, {}, {}});
    }
    recent_[h] = {key, bucket};
    return bucket;
}

void ComponentIndex::Add(Component& c) {
    if (c.indexSlot_ >= 0) return;
    std::vector<Component*>& items = buckets_[BucketOf(c.typeKey(), true)].items;
    c.indexSlot_ = static_cast<int>(items.size());
    items.push_back(&c);
}

void ComponentIndex::Remove(Component& c) {
    if (c.indexSlot_ < 0) return;
    const size_t bucket = BucketOf(c.typeKey(), false);
    if (bucket == buckets_.size()) return;
    // Order inside a bucket does not matter (the object's making order decides), so
    // the last one takes the hole.
    std::vector<Component*>& items = buckets_[bucket].items;
    const auto slot = static_cast<size_t>(c.indexSlot_);
    if (slot < items.size() && items[slot] == &c) {
        items[slot] = items.back();
        items[slot]->indexSlot_ = c.indexSlot_;
        items.pop_back();
    }
    // Reset last: when c is the final item, the swap above writes its old slot back into it.
    c.indexSlot_ = -1;
}

}  // namespace engine
