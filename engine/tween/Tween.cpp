/*
 * Turns the static Tween calls and the chained handle setters into operations on the current
 * engine's TweenSubsystem. Starting a tween stores its data there and returns only the id; each
 * setter looks the data up again by that id and writes straight into it. Without a current engine,
 * starts give an empty handle and the other calls do nothing.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSubsystem.h"
#include "engine/ui/UIRect.h"

namespace engine {
namespace {
using P = TweenSubsystem::Property;

TweenSubsystem* System() {
    Engine* e = Engine::TryCurrent();
    return e ? &e->Get<TweenSubsystem>() : nullptr;
}

// The property must fit the target's real type, because the subsystem downcasts the component by
// it without a check.
TweenHandle Start(Component& target, P property, const Vector3& to, float duration) {
    TweenSubsystem* s = System();
    if (!s) return {};
    return TweenHandle(s->Start(target, property, to, duration));
}

// Use the pointer at once and don't keep it: it points into a vector that grows on Start and
// shrinks after an update.
TweenSubsystem::TweenData* Data(uint32_t id) {
    TweenSubsystem* s = System();
    return s ? s->Find(id) : nullptr;
}
}  // namespace

TweenHandle Tween::Move(Transform& t, const Vector3& p, float d) {
    return Start(t, P::Position, p, d);
}
TweenHandle Tween::MoveY(Transform& t, float y, float d) {
    // Single-axis tweens carry the target y in the x component, where Begin reads it.
    return Start(t, P::PositionY, Vector3(y, 0.0f, 0.0f), d);
}
TweenHandle Tween::LocalMove(Transform& t, const Vector3& p, float d) {
    return Start(t, P::LocalPosition, p, d);
}
TweenHandle Tween::LocalRotate(Transform& t, const Vector3& euler, float d, RotateMode mode) {
    return Start(t, mode == RotateMode::Fast ? P::LocalRotationFast : P::LocalRotationAdd, euler,
                 d);
}
TweenHandle Tween::Scale(Transform& t, const Vector3& s, float d) {
    return Start(t, P::LocalScale, s, d);
}
TweenHandle Tween::Scale(Transform& t, float s, float d) {
    return Start(t, P::LocalScale, Vector3(s), d);
}
TweenHandle Tween::MoveY(UIRect& r, float y, float d) {
    return Start(r, P::UIScreenY, Vector3(y, 0.0f, 0.0f), d);
}
TweenHandle Tween::AnchorPosY(UIRect& r, float y, float d) {
    return Start(r, P::UIAnchorY, Vector3(y, 0.0f, 0.0f), d);
}

int Tween::Kill(const Object& target, bool complete) {
    TweenSubsystem* s = System();
    return s ? s->KillTarget(target, complete) : 0;
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* t = Data(id_)) t->ease = ease;
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto* t = Data(id_)) {
        // Any negative count becomes -1 and 0 becomes 1, so 0 still means one run.
        t->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
        t->loopType = type;
    }
    return *this;
}
TweenHandle& TweenHandle::SetUpdate(bool unscaledTime) {
    if (auto* t = Data(id_)) t->unscaled = unscaledTime;
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    // Ignored once the tween has begun, as the delay is spent by then.
    if (auto* t = Data(id_); t && !t->started) t->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (auto* t = Data(id_)) t->onComplete = std::move(fn);
    return *this;
}
void TweenHandle::Kill(bool complete) {
    if (TweenSubsystem* s = System()) s->Kill(id_, complete);
}
bool TweenHandle::IsActive() const {
    return Data(id_) != nullptr;
}

}  // namespace engine
