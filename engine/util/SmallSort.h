// SmallSort: a stable sort that allocates nothing, for the short lists sorted
// every frame (cameras by depth, canvases by sort order).
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

// Insertion sort: stable and in place, quadratic in the worst case, so only for a
// few dozen items. std::stable_sort would take a heap buffer on every call.
template <class T, class Less>
void StableSortSmall(std::vector<T>& items, Less less) {
    for (std::size_t i = 1; i < items.size(); ++i) {
        T item = std::move(items[i]);
        std::size_t j = i;
        for (; j > 0 && less(item, items[j - 1]); --j) items[j] = std::move(items[j - 1]);
        items[j] = std::move(item);
    }
}

}  // namespace engine
