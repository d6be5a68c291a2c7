/*
 * Stores a ragdoll joint's swing axis and angle limits and reports each change through
 * JointChanged.
 */
#include "engine/physics/CharacterJoint.h"

namespace engine {

CharacterJoint::CharacterJoint() = default;

void CharacterJoint::SetSwingAxis(const Vector3& a) {
    swingAxis_ = a;
    JointChanged();
}

void CharacterJoint::SetTwistLimits(float low, float high) {
    // Orders the pair, so a call with (70, -20) stores low -20 and high 70.
    lowTwist_ = low < high ? low : high;
    highTwist_ = low < high ? high : low;
    JointChanged();
}

void CharacterJoint::SetSwingLimits(float swing1, float swing2) {
    swing1_ = swing1;
    swing2_ = swing2;
    JointChanged();
}

}  // namespace engine
