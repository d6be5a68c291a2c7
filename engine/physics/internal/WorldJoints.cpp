// The physics world's joints: constraints between two bodies, rebuilt when either body changes.
#include "engine/physics/internal/WorldImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/util/Log.h"

namespace engine::physics_detail {

// Only registers the joint: the constraint is left for BuildJoint, since the bodies it needs may
// not be in the world yet. A joint that already has a record is ignored.
void WorldImpl::AddJoint(Joint& j) {
    if (j.rec_) return;
    auto owned = std::make_unique<JointRec>();
    owned->world = this;
    owned->joint = &j;
    owned->index = joints_.size();
    j.rec_ = owned.get();
    joints_.push_back(std::move(owned));
    structureDirty_ = true;
}

// Takes the joint out in constant time by moving the last record into its slot: removing index 1
// of 4 moves record 3 to slot 1 and updates its index. The teardown comes first because the bodies
// hold raw pointers to the record, which is freed here.
void WorldImpl::RemoveJoint(Joint& j) {
    JointRec* rec = j.rec_;
    if (!rec) return;
    TearDownJoint(*rec);
    j.rec_ = nullptr;
    const size_t i = rec->index;
    if (i + 1 != joints_.size()) {
        joints_[i] = std::move(joints_.back());
        joints_[i]->index = i;
    }
    joints_.pop_back();
}

// Dropping the rest frames makes the next build take them afresh from the bodies' current poses.
// TearDownJoint alone keeps them, so a plain rebuild preserves the original alignment.
void WorldImpl::JointChanged(Joint& j) {
    JointRec* rec = j.rec_;
    if (!rec) return;
    TearDownJoint(*rec);
    rec->haveRest = false;
    structureDirty_ = true;
}

// Can be called on a joint that was never built. The constraint leaves the world before it is
// freed, because the world keeps only a raw pointer to it.
void WorldImpl::TearDownJoint(JointRec& j) {
    if (j.constraint) {
        world_->removeConstraint(j.constraint.get());
        j.constraint.reset();
    }
    if (j.a) std::erase(j.a->joints, &j);
    if (j.b) std::erase(j.b->joints, &j);
    j.a = j.b = nullptr;
    j.dirty = true;
}

namespace {
// A rotation whose `primary` axis (0 = x, 2 = z) is `dir`, and whose `secondaryAxis`
// lies as close as it can to `hint`.
btQuaternion BasisFrom(const btVector3& dir, int primary, const btVector3& hint,
                       int secondaryAxis) {
    btVector3 p = dir.fuzzyZero() ? btVector3(1, 0, 0) : dir.normalized();
    btVector3 s = hint - p * hint.dot(p);
    // The hint is parallel to the primary axis, so nothing is left to normalize. Use a world axis
    // that cannot also be parallel: x, or y when the primary is already near x.
    if (s.length2() < 1e-8f) {
        btVector3 other = std::fabs(p.x()) < 0.9f ? btVector3(1, 0, 0) : btVector3(0, 1, 0);
        s = other - p * other.dot(p);
    }
    s.normalize();
    btMatrix3x3 m;
    btVector3 cols[3];
    cols[primary] = p;
    cols[secondaryAxis] = s;
    // The indices sum to 3, so primary 0 and secondary 2 leave 1, and y = z cross x.
    const int third = 3 - primary - secondaryAxis;
    // Right-handed columns, whatever the pair.
    cols[third] = cols[(third + 1) % 3].cross(cols[(third + 2) % 3]);
    // setValue takes its elements row by row, hence the interleaved columns.
    m.setValue(cols[0].x(), cols[1].x(), cols[2].x(), cols[0].y(), cols[1].y(), cols[2].y(),
               cols[0].z(), cols[1].z(), cols[2].z());
    btQuaternion q;
    m.getRotation(q);
    return q;
}
}  // namespace

// Every early return leaves the record dirty and unlinked from both bodies.
void WorldImpl::BuildJoint(JointRec& j) {
    Joint& jt = *j.joint;
    Rigidbody* ownRb = jt.GetComponent<Rigidbody>();
    BodyRec* a = ownRb ? ownRb->rec_ : nullptr;
    Rigidbody* otherRb = jt.connectedBody();
    BodyRec* b = otherRb ? otherRb->rec_ : nullptr;
    if (jt.wantsConnectedBody_ && !otherRb) return;  // its body is gone: stay slack
    if (!a || !a->inWorld || (otherRb && (!b || !b->inWorld)) || a == b) {
        if (!ownRb)
            Log::Warn("Joint on '{}' needs a Rigidbody on the same object; it does nothing until "
                      "one is added",
                      jt.gameObject().name());
        return;
    }
    if (!j.haveRest) {
        const Pose pa = WorldPose(ownRb->transform());
        const btVector3 anchor = ToBt(pa.pos + pa.rot * (pa.scale * jt.anchor()));
        const btVector3 axis = ToBt(pa.rot * jt.axis());
        btQuaternion basis;
        if (const auto* cj = dynamic_cast<const CharacterJoint*>(&jt)) {
            // Twist about x; swing 1 about z (the swing axis); swing 2 about y.
            basis = BasisFrom(axis, 0, ToBt(pa.rot * cj->swingAxis()), 2);
            // Bullet's twist range is symmetric: centre the frame of A on ours.
            const float mid = (cj->lowTwistLimit() + cj->highTwistLimit()) * 0.5f * math::kDeg2Rad;
            basis = basis * btQuaternion(btVector3(1, 0, 0), mid);
        } else {
            // Bullet's hinge turns about the z axis of its frames, so the joint axis goes there.
            // World up only settles x; for a vertical axis BasisFrom falls back to world x.
            basis = BasisFrom(axis, 2, btVector3(0, 1, 0), 0);
        }
        const btTransform jointWorld(basis, anchor);
        j.restA = ToBt(pa.pos, pa.rot).inverse() * jointWorld;
        if (otherRb) {
            const Pose pb = WorldPose(otherRb->transform());
            j.restB = ToBt(pb.pos, pb.rot).inverse() * jointWorld;
        } else {
            // With no connected body the other side is Bullet's fixed body, so the frame stays in
            // world space.
            j.restB = jointWorld;
        }
        j.haveRest = true;
    }
    // Rest frames are relative to the object's origin, but a Bullet body's origin is its centre of
    // mass. An anchor at y = 1 with the centre at y = 0.25 gives a frame at y = 0.75.
    const btTransform frameA = btTransform(btQuaternion::getIdentity(), -ToBt(a->com)) * j.restA;
    const btTransform frameB =
        b ? btTransform(btQuaternion::getIdentity(), -ToBt(b->com)) * j.restB : j.restB;
    btRigidBody& bodyB = b ? *b->body : btTypedConstraint::getFixedBody();
    if (const auto* hj = dynamic_cast<const HingeJoint*>(&jt)) {
        auto hinge = std::make_unique<btHingeConstraint>(*a->body, bodyB, frameA, frameB);
        if (hj->useLimits())
            hinge->setLimit(hj->limits().min * math::kDeg2Rad, hj->limits().max * math::kDeg2Rad);
        j.constraint = std::move(hinge);
    } else if (const auto* cj = dynamic_cast<const CharacterJoint*>(&jt)) {
        auto cone = std::make_unique<btConeTwistConstraint>(*a->body, bodyB, frameA, frameB);
        // Half the width of the range: limits of -20 and 70 give 45 degrees.
        const float twist = std::fabs(cj->highTwistLimit() - cj->lowTwistLimit()) * 0.5f;
        cone->setLimit(std::max(cj->swing1Limit(), 0.0f) * math::kDeg2Rad,
                       std::max(cj->swing2Limit(), 0.0f) * math::kDeg2Rad, twist * math::kDeg2Rad);
        j.constraint = std::move(cone);
    } else {
        return;
    }
    // Bullet's flag disables collision between the linked bodies, hence the negation.
    world_->addConstraint(j.constraint.get(), !jt.enableCollision());
    j.a = a;
    j.b = b;
    // These back links are what TearDownJoint erases.
    a->joints.push_back(&j);
    if (b) b->joints.push_back(&j);
    // A sleeping body would not respond to the new constraint.
    a->body->activate(true);
    if (b) b->body->activate(true);
    j.dirty = false;
}

}  // namespace engine::physics_detail
