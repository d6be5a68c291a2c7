// RoutineScheduler: keeps the running routines of every component and resumes
// each one whose wait is over, once per frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/InvokeScheduler.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first wait; returns a null handle when it ended there.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAll(const Component& owner);
    // Resumes every routine whose wait is over. Routines whose owner is gone or
    // inactive end without resuming.
    void Process();
    size_t count() const { return entries_.size(); }
    void Clear();

private:
    struct Entry {
        uint32_t id;
        Routine::Handle handle;
        Ref<Component> owner;
        const Component* ownerPtr;
        bool stopped;
    };
    std::vector<Entry> entries_;
    uint32_t nextId_ = 1;
    bool processing_ = false;
};

}  // namespace engine
