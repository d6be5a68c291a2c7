/*
 * Stores the hinge limits, reports changes to the world and reads the current angle back from
 * Bullet.
 */
#include "engine/physics/HingeJoint.h"

#include "engine/physics/internal/WorldImpl.h"

namespace engine {

void HingeJoint::SetUseLimits(bool u) {
    useLimits_ = u;
    JointChanged();
}

void HingeJoint::SetLimits(const JointLimits& l) {
    limits_ = l;
    JointChanged();
}

float HingeJoint::angle() const {
    const physics_detail::JointRec* rec = physics_detail::WorldImpl::RecOf(*this);
    if (!rec || !rec->constraint) return 0.0f;
    // Unchecked cast: the constraint of a HingeJoint must be a btHingeConstraint. Bullet gives
    // radians, so 0.5 becomes about 28.6 degrees.
    auto* hinge = static_cast<btHingeConstraint*>(rec->constraint.get());
    return static_cast<float>(hinge->getHingeAngle()) * math::kRad2Deg;
}

}  // namespace engine
