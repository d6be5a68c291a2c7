// ComponentIndex: every live component of a world, by the type it was made as, so
// that "the first active object with a T" is answered from the few components that
// can be a T instead of a walk over every object of the scene.
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class ComponentIndex {
public:
    void Add(Component& c);
    void Remove(Component& c);

    // What a walk over `objects` in their order would return: the first T of the
    // first object (not being destroyed, and active unless asked) that has one.
    // Objects are kept in the order they were made, so the earliest made wins.
    template <class T>
    T* First(bool includeInactive) const;

private:
    struct Bucket {
        const void* key;  // the type key its components share
        std::vector<Component*> items;
        // Whether its type is an asked type, per asked type (a search asks every
        // bucket, and a game asks for few types).
        mutable std::vector<std::pair<const void*, bool>> isA;
    };
    template <class T>
    static bool Holds(const Bucket& b);
    size_t BucketOf(const void* key, bool create);

    std::vector<Bucket> buckets_;
    std::unordered_map<const void*, size_t> bucketOf_;
    // The map's answers for recent keys, by a hash of the key: every object made
    // adds a few components, and the map's lookup was most of that.
    std::array<std::pair<const void*, size_t>, 64> recent_{};
};

template <class T>
bool ComponentIndex::Holds(const Bucket& b) {
    const void* asked = detail::TypeKeyOf<T>();
    for (const auto& [key, is] : b.isA)
        if (key == asked) return is;
    const bool is = detail::ComponentAs<T>(b.items.front()) != nullptr;
    b.isA.emplace_back(asked, is);
    return is;
}

template <class T>
T* ComponentIndex::First(bool includeInactive) const {
    const GameObject* best = nullptr;
    uint64_t bestOrder = std::numeric_limits<uint64_t>::max();
    for (const Bucket& b : buckets_) {
        if (b.items.empty()) continue;
        // One type per bucket, so one look tells for all of them (a bucket of
        // components made without a key is asked one by one).
        if (b.key && !Holds<T>(b)) continue;
        for (Component* c : b.items) {
            const GameObject& go = c->gameObject();
            if (go.creationOrder_ >= bestOrder || c->destroyRequested()) continue;
            if (go.destroyRequested() || (!includeInactive && !go.activeInHierarchy())) continue;
            if (!b.key && !detail::ComponentAs<T>(c)) continue;
            best = &go;
            bestOrder = go.creationOrder_;
        }
    }
    return best ? best->GetComponent<T>() : nullptr;
}

}  // namespace engine
