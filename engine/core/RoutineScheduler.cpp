#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Clear() {
    for (Entry& e : entries_) Routine::DestroyChain(e.handle);
    entries_.clear();
}

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner.gameObject().activeInHierarchy()) {
        // As with any component: a routine cannot start on an inactive object.
        Routine::DestroyChain(h);
        return {};
    }
    uint32_t id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;
    // Register before the first resume so a StopRoutine from inside the body finds it.
    entries_.push_back({id, h, Ref<Component>(owner), &owner, false});
    Routine::Step(h);
    if (h.done()) {
        auto it = std::find_if(entries_.begin(), entries_.end(),
                               [id](const Entry& e) { return e.id == id; });
        if (it != entries_.end()) {
            if (!processing_) {
                Routine::DestroyChain(it->handle);
                entries_.erase(it);
            } else {
                it->stopped = true;
            }
        }
        return {};
    }
    return {id};
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    for (Entry& e : entries_)
        if (e.id == handle.id) e.stopped = true;
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (Entry& e : entries_)
        if (e.ownerPtr == &owner) e.stopped = true;
}

void RoutineScheduler::Process() {
    processing_ = true;
    // Routines started while processing are appended and first checked next frame.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (e.stopped) continue;
        Component* owner = e.owner.Get();
        if (!owner || !owner->gameObject().activeInHierarchy()) {
            e.stopped = true;
            continue;
        }
        if (!Routine::Ready(e.handle)) continue;
        Routine::Handle h = e.handle;  // entries_ may grow during the resume
        if (Routine::Step(h)) entries_[i].stopped = true;
    }
    processing_ = false;
    // Drop finished and stopped routines, keeping the order of the rest.
    size_t out = 0;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].stopped) {
            Routine::DestroyChain(entries_[i].handle);
        } else {
            if (out != i) entries_[out] = std::move(entries_[i]);
            ++out;
        }
    }
    entries_.resize(out);
}

}  // namespace engine
