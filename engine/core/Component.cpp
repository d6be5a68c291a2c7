/*
 * Gives a component short calls for work done by its game object and that object's world. Routines
 * and delayed calls are kept by the world, filed under this component. gameObject_ is used
 * unchecked, so the component must be attached before these methods are called.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before awakening, or under an inactive object, only the flag changes and the world is not
    // told.
    if (!awoken_ || !gameObject_->activeInHierarchy()) return;
    if (enabled)
        gameObject_->world().EnableComponent(*this);
    else
        gameObject_->world().DisableComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    // Turns false as soon as destruction is requested, even while the flag and the object are
    // still on.
    return enabled_ && gameObject_->activeInHierarchy() && !destroyRequested();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return gameObject_->world().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    gameObject_->world().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    gameObject_->world().routines().StopAll(*this);
}

void Component::Invoke(std::string_view name, float delay, std::function<void()> fn) {
    // The world gets an absolute due time: at 10 s with delay 2 the call is due at 12. The 0
    // stands where InvokeRepeating passes its interval.
    gameObject_->world().invokes().Add(*this, name, Time::time() + delay, 0.0f, std::move(fn));
}

void Component::InvokeRepeating(std::string_view name, float delay, float repeat,
                                std::function<void()> fn) {
    gameObject_->world().invokes().Add(*this, name, Time::time() + delay, repeat, std::move(fn));
}

void Component::CancelInvoke() {
    gameObject_->world().invokes().Cancel(*this);
}

void Component::CancelInvoke(std::string_view name) {
    gameObject_->world().invokes().Cancel(*this, name);
}

bool Component::IsInvoking(std::string_view name) const {
    return gameObject_->world().invokes().IsInvoking(*this, name);
}

bool Component::CompareTag(std::string_view tag) const {
    return gameObject_->CompareTag(tag);
}

}  // namespace engine
