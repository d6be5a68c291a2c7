/*
 * Stores running tweens in a vector and moves them on once per frame. Start only records the
 * request; the first update after the delay calls Begin to capture the start value, then each
 * update turns elapsed time into loops and eased progress, and Apply writes the result to the
 * target. Ending a tween only sets killed, and the erase at the end of PostLateUpdate drops it, so
 * indices hold while callbacks run. Callbacks can still grow the vector and so move its elements.
 */
#include "engine/tween/TweenSubsystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/UIRect.h"

namespace engine {
namespace {
Vector3 Read(Component& c, TweenSubsystem::Property p) {
    using P = TweenSubsystem::Property;
    switch (p) {
        case P::Position:
        case P::PositionY:
            return static_cast<Transform&>(c).position();
        case P::LocalPosition:
            return static_cast<Transform&>(c).localPosition();
        case P::LocalScale:
            return static_cast<Transform&>(c).localScale();
        case P::LocalRotationFast:
        case P::LocalRotationAdd:
            return Vector3(0.0f);
        case P::UIScreenY:
            return Vector3(static_cast<UIRect&>(c).position(), 0.0f);
        case P::UIAnchorY:
            return Vector3(static_cast<UIRect&>(c).anchoredPosition, 0.0f);
    }
    return Vector3(0.0f);
}
}  // namespace

TweenSubsystem::TweenSubsystem(Engine&) {
    tweens_.reserve(32);
}

uint32_t TweenSubsystem::Start(Component& target, Property property, const Vector3& to,
                               float duration) {
    TweenData t;
    t.id = nextId_++;
    t.target = Ref<Component>(&target);
    t.property = property;
    t.to = to;
    // A negative duration becomes 0, which PostLateUpdate treats as a loop that ends at once.
    t.duration = std::max(0.0f, duration);
    tweens_.push_back(std::move(t));
    return tweens_.back().id;
}

TweenSubsystem::TweenData* TweenSubsystem::Find(uint32_t id) {
    for (TweenData& t : tweens_)
        if (t.id == id && !t.killed) return &t;
    return nullptr;
}

size_t TweenSubsystem::activeCount() const {
    return static_cast<size_t>(std::count_if(tweens_.begin(), tweens_.end(),
                                             [](const TweenData& t) { return !t.killed; }));
}

void TweenSubsystem::Begin(TweenData& t) {
    t.started = true;
    Component& c = *t.target;
    if (t.property == Property::LocalRotationFast || t.property == Property::LocalRotationAdd) {
        const Quaternion from = static_cast<Transform&>(c).localRotation();
        t.fromRotation = from;
        // Solves from * d = target, so Apply lands on the target at progress 1. LocalRotationAdd
        // needs no delta, since Apply scales the Euler angles themselves.
        if (t.property == Property::LocalRotationFast) {
            Quaternion d = math::Inverse(from) * math::Euler(t.to);
            if (d.w < 0.0f) d = -d;  // the short way round
            t.deltaRotation = d;
        }
        return;
    }
    t.from = Read(c, t.property);
    // The y target sits in to.x: from y = 2 with to.x = 5, change.y is 3.
    if (t.property == Property::PositionY || t.property == Property::UIScreenY ||
        t.property == Property::UIAnchorY)
        t.change = Vector3(0.0f, t.to.x - t.from.y, 0.0f);
    else
        t.change = t.to - t.from;
}

void TweenSubsystem::Apply(TweenData& t, float e) {
    Component& c = *t.target;
    switch (t.property) {
        case Property::Position:
            static_cast<Transform&>(c).SetPosition(t.from + t.change * e);
            break;
        case Property::PositionY: {
            // Rereads the position so that x and z set by other code during the tween survive.
            Transform& tr = static_cast<Transform&>(c);
            Vector3 p = tr.position();
            p.y = t.from.y + t.change.y * e;
            tr.SetPosition(p);
            break;
        }
        case Property::LocalPosition:
            static_cast<Transform&>(c).SetLocalPosition(t.from + t.change * e);
            break;
        case Property::LocalScale:
            static_cast<Transform&>(c).SetLocalScale(t.from + t.change * e);
            break;
        case Property::LocalRotationFast:
            static_cast<Transform&>(c).SetLocalRotation(
                t.fromRotation * math::Slerp(math::kIdentity, t.deltaRotation, e));
            break;
        case Property::LocalRotationAdd:
            // Through the Euler angles themselves, so 360 degrees turns all the way round.
            static_cast<Transform&>(c).SetLocalRotation(t.fromRotation * math::Euler(t.to * e));
            break;
        case Property::UIScreenY: {
            UIRect& r = static_cast<UIRect&>(c);
            r.SetPosition(Vector2(r.position().x, t.from.y + t.change.y * e));
            break;
        }
        case Property::UIAnchorY:
            static_cast<UIRect&>(c).anchoredPosition.y = t.from.y + t.change.y * e;
            break;
    }
}

// Shifts the base, so a change of 2 over 3 loops starting at 0 uses bases 0, 2 and 4 and ends at
// 6.
void TweenSubsystem::AdvanceIncrement(TweenData& t) {
    if (t.property == Property::LocalRotationFast)
        t.fromRotation = t.fromRotation * t.deltaRotation;
    else if (t.property == Property::LocalRotationAdd)
        t.fromRotation = t.fromRotation * math::Euler(t.to);
    else
        t.from += t.change;
}

void TweenSubsystem::Complete(TweenData& t) {
    t.killed = true;
    if (t.onComplete) {
        // Moved out first because the callback may grow the vector and relocate t, which would
        // destroy the function while it runs.
        auto fn = std::move(t.onComplete);
        fn();  // may start or kill tweens; `t` may move, so nothing touches it after
    }
}

void TweenSubsystem::Kill(uint32_t id, bool complete) {
    TweenData* t = Find(id);
    if (!t) return;
    // A dead target skips this branch and ends without its callback.
    if (complete && t->target) {
        if (!t->started) Begin(*t);
        // An even yoyo count ends on a return leg, back at the start value; an endless one goes to
        // the target.
        const bool backwards = t->loopType == LoopType::Yoyo && t->loops > 0 && t->loops % 2 == 0;
        Apply(*t, backwards ? 0.0f : 1.0f);
        Complete(*t);
        return;
    }
    t->killed = true;
}

int TweenSubsystem::KillTarget(const Object& target, bool complete) {
    int n = 0;
    // Goes by index and rereads the size, since a completion callback inside Kill may grow the
    // vector.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        if (tweens_[i].killed || tweens_[i].target.Get() != &target) continue;
        Kill(tweens_[i].id, complete);
        ++n;
    }
    return n;
}

void TweenSubsystem::PostLateUpdate() {
    const float scaled = Time::deltaTime();
    const float real = Time::unscaledDeltaTime();
    // Tweens started by completion callbacks wait for the next frame.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        TweenData& t = tweens_[i];
        if (t.killed) continue;
        if (!t.target) {
            t.killed = true;  // the target is gone: end without a callback
            continue;
        }
        float dt = t.unscaled ? real : scaled;
        if (!t.started) {
            if (t.delay > dt) {
                t.delay -= dt;
                continue;
            }
            // The rest of the frame counts towards the first loop: a delay of 0.1 in a step of
            // 0.25 leaves 0.15.
            dt -= t.delay;
            t.delay = 0.0f;
            Begin(t);
        }
        t.elapsed += dt;
        bool finished = false;
        // Several loops may pass in one long frame.
        while (t.duration > 0.0f ? t.elapsed >= t.duration : true) {
            // Carries the surplus over: with a duration of 0.5, elapsed 1.2 passes two loops and
            // leaves 0.2.
            t.elapsed = t.duration > 0.0f ? t.elapsed - t.duration : 0.0f;
            ++t.loopsDone;
            if (t.loops >= 0 && t.loopsDone >= t.loops) {
                finished = true;
                break;
            }
            // Placed after the finish test, so the last loop's base stays put for the final Apply.
            if (t.loopType == LoopType::Incremental) AdvanceIncrement(t);
            // Zero-length loops pass one per frame; without this break an endless tween would
            // never leave the while.
            if (t.duration <= 0.0f) break;
        }
        if (finished) {
            // loopsDone already counts the loop just ended, so an even number means that the last
            // one ran backwards.
            const bool backwards = t.loopType == LoopType::Yoyo && t.loopsDone % 2 == 0;
            Apply(t, Evaluate(t.ease, backwards ? 0.0f : 1.0f));
            Complete(tweens_[i]);
            continue;
        }
        const float raw = t.duration > 0.0f ? t.elapsed / t.duration : 1.0f;
        // Here loopsDone counts only earlier loops, so an odd number marks the current one as a
        // return leg.
        const bool backwards = t.loopType == LoopType::Yoyo && t.loopsDone % 2 == 1;
        Apply(t, Evaluate(t.ease, backwards ? 1.0f - raw : raw));
    }
    std::erase_if(tweens_, [](const TweenData& t) { return t.killed; });
}

}  // namespace engine
