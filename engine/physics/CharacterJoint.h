// CharacterJoint: a ball joint with a cone limit, for ragdoll limbs. Twist turns
// about `axis`; swing 1 about `swingAxis`; swing 2 about the axis perpendicular to both.
#pragma once

#include "engine/physics/Joint.h"

namespace engine {

class CharacterJoint final : public Joint {
public:
    CharacterJoint();

    const Vector3& swingAxis() const { return swingAxis_; }
    void SetSwingAxis(const Vector3& a);
    // Degrees; the twist range may be asymmetric (low below high).
    float lowTwistLimit() const { return lowTwist_; }
    float highTwistLimit() const { return highTwist_; }
    void SetTwistLimits(float low, float high);
    float swing1Limit() const { return swing1_; }
    float swing2Limit() const { return swing2_; }
    void SetSwingLimits(float swing1, float swing2);

private:
    Vector3 swingAxis_{0.0f, 1.0f, 0.0f};
    float lowTwist_ = -20.0f;
    float highTwist_ = 70.0f;
    float swing1_ = 40.0f;
    float swing2_ = 40.0f;
};

}  // namespace engine
