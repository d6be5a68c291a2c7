// TweenSubsystem: runs the tweens after LateUpdate. Tweens are kept by value in one
// reused list and named by id, so handles never dangle.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Subsystem.h"
#include "engine/math/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Engine;

class TweenSubsystem final : public Subsystem {
public:
    enum class Property : uint8_t {
        Position,
        PositionY,
        LocalPosition,
        LocalRotationFast,
        LocalRotationAdd,
        LocalScale,
        UIScreenY,
        UIAnchorY,
    };

    struct TweenData {
        uint32_t id = 0;
        Ref<Component> target;
        Property property = Property::Position;
        Vector3 to{0.0f};  // target value (Euler degrees for rotations)
        float duration = 0.0f;
        Ease ease = Ease::OutQuad;
        int loops = 1;
        LoopType loopType = LoopType::Restart;
        bool unscaled = false;
        float delay = 0.0f;
        std::function<void()> onComplete;

        // Running state.
        bool started = false;
        bool killed = false;
        float elapsed = 0.0f;  // within the current loop
        int loopsDone = 0;
        Vector3 from{0.0f};
        Vector3 change{0.0f};  // to - from, the step an incremental loop adds
        Quaternion fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
        Quaternion deltaRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    explicit TweenSubsystem(Engine& engine);

    uint32_t Start(Component& target, Property property, const Vector3& to, float duration);
    TweenData* Find(uint32_t id);
    void Kill(uint32_t id, bool complete);
    int KillTarget(const Object& target, bool complete);
    size_t activeCount() const;

    void PostLateUpdate() override;

private:
    void Begin(TweenData& t);
    void Apply(TweenData& t, float progress);
    // Moves the base of an incremental tween on by one loop.
    void AdvanceIncrement(TweenData& t);
    void Complete(TweenData& t);

    std::vector<TweenData> tweens_;
    uint32_t nextId_ = 1;
};

}  // namespace engine
