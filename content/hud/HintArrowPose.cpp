#include "content/hud/HintArrowPose.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace content {

void HintArrowPose::LateUpdate() {
    if (!eye) return;
    // The share of the wide view the current one spans: at 6 degrees the arrow moves in
    // and shrinks by that much, so it stands where and as large as it did.
    const float half = eye->fieldOfView * 0.5f * engine::math::kDeg2Rad;
    const float wide = wideFieldOfView * 0.5f * engine::math::kDeg2Rad;
    const float k = (half > 0.0f && wide > 0.0f) ? std::tan(half) / std::tan(wide) : 1.0f;
    transform().SetLocalPosition({place.x * k, place.y * k, place.z});
    transform().SetLocalScale(engine::Vector3(k));
    if (!needle) return;
    // The heading to the animal within the eye's own frame, and the needle along it.
    const engine::Quaternion eyeTurn = eye->transform().rotation();
    const engine::Vector3 ahead = engine::math::Inverse(eyeTurn) * transform().forward();
    const float heading = std::atan2(ahead.x, ahead.z) * engine::math::kRad2Deg;
    const engine::Quaternion lie = engine::math::AngleAxis(-tipDegrees, engine::math::kRight) *
                                   engine::math::AngleAxis(heading, engine::math::kUp);
    needle->SetRotation(eyeTurn * lie);
}

}  // namespace content
