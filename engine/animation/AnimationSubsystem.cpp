/*
 * Steps the registered players once per frame, dropping references that have become null after the
 * loop.
 */
#include "engine/animation/AnimationSubsystem.h"

#include "engine/animation/Animation.h"
#include "engine/core/Time.h"

namespace engine {

AnimationSubsystem::AnimationSubsystem(Engine&) {
    animations_.reserve(32);
}

void AnimationSubsystem::Register(Animation& a) {
    // A second entry would advance the same player twice per frame.
    for (const Ref<Animation>& r : animations_)
        if (r.Get() == &a) return;
    animations_.emplace_back(a);
}

void AnimationSubsystem::Unregister(Animation& a) {
    std::erase_if(animations_, [&](const Ref<Animation>& r) { return !r || r.Get() == &a; });
}

void AnimationSubsystem::PreLateUpdate() {
    const float dt = Time::deltaTime();
    // Index loop: posing may wake objects whose players register meanwhile.
    for (size_t i = 0; i < animations_.size(); ++i) {
        // Taken out as a pointer because a Register during Advance may reallocate the list.
        Animation* a = animations_[i].Get();
        if (a && a->isActiveAndEnabled()) a->Advance(dt);
    }
    std::erase_if(animations_, [](const Ref<Animation>& r) { return !r; });
}

}  // namespace engine
