// HingeJoint: one rotational degree of freedom about `axis`, optionally limited.
#pragma once

#include "engine/physics/Joint.h"

namespace engine {

struct JointLimits {
    float min = 0.0f;  // degrees from the rest pose
    float max = 0.0f;
};

class HingeJoint final : public Joint {
public:
    bool useLimits() const { return useLimits_; }
    void SetUseLimits(bool u);
    const JointLimits& limits() const { return limits_; }
    void SetLimits(const JointLimits& l);

    // Current angle from the rest pose in degrees (0 while not in the world).
    float angle() const;

private:
    bool useLimits_ = false;
    JointLimits limits_{};
};

}  // namespace engine
