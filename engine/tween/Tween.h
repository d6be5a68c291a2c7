// Tween: animates a transform (or a UI element) toward a value over a duration. The
// ease is Ease::OutQuad unless set; TweenSubsystem advances tweens after LateUpdate by
// scaled time (or real time with SetUpdate(true)), so a time scale of 0 pauses them.
// A tween ends silently when its target is destroyed.
#pragma once

#include "engine/math/Math.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Object;
class Transform;
class UIRect;

enum class RotateMode : uint8_t {
    Fast,          // to the target orientation the shortest way round
    LocalAxisAdd,  // adds the Euler angles to the current rotation, turning through them
};

class Tween {
public:
    // World position, or its y only (metres).
    static TweenHandle Move(Transform& target, const Vector3& position, float duration);
    static TweenHandle MoveY(Transform& target, float y, float duration);
    static TweenHandle LocalMove(Transform& target, const Vector3& position, float duration);
    // Euler degrees, local rotation.
    static TweenHandle LocalRotate(Transform& target, const Vector3& euler, float duration,
                                   RotateMode mode = RotateMode::Fast);
    // Local scale.
    static TweenHandle Scale(Transform& target, const Vector3& scale, float duration);
    static TweenHandle Scale(Transform& target, float uniform, float duration);

    // UI: the element's pivot on screen (pixels, bottom-left) or its anchored position
    // (canvas units).
    static TweenHandle MoveY(UIRect& target, float screenY, float duration);
    static TweenHandle AnchorPosY(UIRect& target, float y, float duration);

    // Kills every tween of `target`; returns how many.
    static int Kill(const Object& target, bool complete = false);
};

}  // namespace engine
