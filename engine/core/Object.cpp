#include "engine/core/Object.h"

#include <vector>

namespace engine {
namespace {

// Slot table of live objects. A slot's generation changes when its object dies,
// so any Ref still pointing at the old generation reads as gone. Main thread only.
struct SlotTable {
    std::vector<uint32_t> generations{0};  // slot 0 is never used: a default Ref is null
    std::vector<uint32_t> freeSlots;
};

SlotTable& Slots() {
    static SlotTable table;
    return table;
}

}  // namespace

Object::Object() {
    SlotTable& t = Slots();
    if (!t.freeSlots.empty()) {
        slot_ = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(t.generations.size());
        t.generations.push_back(0);
    }
    // Odd generations are alive, even ones dead; a fresh slot starts dead at 0.
    generation_ = ++t.generations[slot_];
}

Object::~Object() {
    SlotTable& t = Slots();
    ++t.generations[slot_];
    t.freeSlots.push_back(slot_);
}

bool Object::IsAlive(uint32_t slot, uint32_t generation) {
    const SlotTable& t = Slots();
    return slot != 0 && slot < t.generations.size() && t.generations[slot] == generation;
}

}  // namespace engine
