// The physics world's rigid bodies: built from the colliders beneath them, with their properties.
#include "engine/physics/internal/WorldImpl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace engine::physics_detail {

// Only flags the body: Flush() does the rebuild. Both flags are needed, since Flush() returns at
// once while structureDirty_ is false and then looks at each body's own flag.
void WorldImpl::MarkDirty(BodyRec& b) {
    b.dirty = true;
    structureDirty_ = true;
}

// Walks depth first and stops at a child whose Rigidbody is registered, because the colliders
// beneath it belong to that body. A Rigidbody without a record does not stop the walk.
void WorldImpl::CollectSubtreeColliders(const GameObject& go, const GameObject& bodyObject,
                                        std::vector<Collider*>& out) const {
    go.GetComponents<Collider>(out);
    for (Transform* child : go.transform().children()) {
        const GameObject& cg = child->gameObject();
        if (auto* rb = cg.GetComponent<Rigidbody>(); rb && rb->rec_ && &cg != &bodyObject) continue;
        CollectSubtreeColliders(cg, bodyObject, out);
    }
}

void WorldImpl::AddBody(Rigidbody& rb) {
    if (rb.rec_) return;
    auto owned = std::make_unique<BodyRec>();
    BodyRec& b = *owned;
    b.world = this;
    b.rb = &rb;
    b.index = bodies_.size();
    b.compound = std::make_unique<btCompoundShape>(false);
    // Mass 1 and unit inertia only get the body constructed; ApplyBodyProperties() sets the real
    // values during the rebuild.
    btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b.compound.get(),
                                                  btVector3(1, 1, 1));
    b.body = std::make_unique<btRigidBody>(info);
    b.body->setUserPointer(&b);
    b.body->setUserIndex(kUserBody);
    b.body->setLinearVelocity(ToBt(rb.pendingVelocity_));
    b.body->setAngularVelocity(ToBt(rb.pendingAngularVelocity_));
    // The vector owns the record through a pointer, so the address kept in rb.rec_ and in Bullet's
    // user pointer survives growth and reordering of bodies_.
    bodies_.push_back(std::move(owned));
    rb.rec_ = &b;

    std::vector<Collider*> found;
    CollectSubtreeColliders(rb.gameObject(), rb.gameObject(), found);
    for (Collider* c : found) {
        if (!c->rec_ || c->type() == ColliderType::Controller) continue;
        // Claims just the colliders that resolve to this body. Each is detached first, as it may
        // already hang on another body or stand alone.
        if (FindBodyFor(c->gameObject(), nullptr) != &b) continue;
        Detach(*c->rec_);
        Attach(*c->rec_, &b);
    }
    // A joint still without a constraint gets another try at the next Flush(), now that this body
    // exists. Joints already built are left alone.
    for (auto& j : joints_) j->dirty = j->dirty || !j->constraint;
    MarkDirty(b);
    orderDirty_ = true;
}

// Joints go first, because a Bullet constraint refers to its bodies. Neighbours are woken before
// the removal, which destroys the contact manifolds used to find them.
void WorldImpl::RemoveBodyFromWorld(BodyRec& b) {
    std::vector<JointRec*> joints = b.joints;
    for (JointRec* j : joints) TearDownJoint(*j);
    if (b.inWorld) {
        WakeWhatTouches(*b.body);
        world_->removeRigidBody(b.body.get());
        b.inWorld = false;
    }
}

// A sleeping body that rested on the object would otherwise stay hanging in place. Contact points
// are not counted, so a neighbour whose bounds merely overlap the object's may wake too.
void WorldImpl::WakeWhatTouches(const btCollisionObject& object) {
    // Called before every removal: a contact predicted for a fast body must not outlive
    // what it points at (the next step would drop it, but this walk reads it first).
    world_->DropPredictedContacts();
    btDispatcher& dispatcher = *world_->getDispatcher();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* other = m.getBody0() == &object   ? m.getBody1()
                                         : m.getBody1() == &object ? m.getBody0()
                                                                   : nullptr;
        // Bullet's own pointer is const here; waking it is what the pair is kept for.
        if (other && !other->isStaticOrKinematicObject())
            const_cast<btCollisionObject*>(other)->activate(true);
    }
}

void WorldImpl::RemoveBody(Rigidbody& rb) {
    BodyRec* rec = rb.rec_;
    if (!rec) return;
    RemoveBodyFromWorld(*rec);
    rb.rec_ = nullptr;
    std::vector<ColliderRec*> members = rec->colliders;
    members.insert(members.end(), rec->triggers.begin(), rec->triggers.end());
    for (ColliderRec* c : members) {
        Detach(*c);
        // A collider going down with its object is removed next; do not rebuild it.
        if (c->collider->destroyRequested() || c->collider->gameObject().destroyRequested())
            continue;
        Attach(*c, FindBodyFor(c->collider->gameObject(), rec));
    }
    // Swap and pop: removing slot 1 of 5 moves the last record into slot 1 and gives it index 1.
    // The assignment or the pop destroys *rec, so the index is read beforehand and rec must not be
    // used afterwards.
    const size_t i = rec->index;
    if (i + 1 != bodies_.size()) {
        bodies_[i] = std::move(bodies_.back());
        bodies_[i]->index = i;
    }
    bodies_.pop_back();
    orderDirty_ = true;
}

void WorldImpl::BodyChanged(Rigidbody& rb) {
    BodyRec* b = rb.rec_;
    if (!b) return;
    // Bullet takes the collision group when a body is added, so switching between kinematic and
    // dynamic needs a rebuild; other properties can change in place.
    const int group = rb.isKinematic() ? kGroupKinematic : kGroupDynamic;
    if (!b->inWorld || group != b->group)
        MarkDirty(*b);
    else
        ApplyBodyProperties(*b);
}

void WorldImpl::ApplyBodyProperties(BodyRec& b) {
    const Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    const bool kinematic = rb.isKinematic();
    const float mass = kinematic ? 0.0f : rb.mass();
    btVector3 inertia(0, 0, 0);
    const btCollisionShape* shape = b.body->getCollisionShape();
    const bool hasShape = !b.colliders.empty();
    if (!kinematic) {
        if (hasShape)
            shape->calculateLocalInertia(mass, inertia);
        else
            inertia =
                btVector3(1, 1, 1) * (mass / 6.0f);  // a 1 m cube, for a body without colliders
    }
    body.setMassProps(mass, inertia);
    // Must follow setMassProps(), which marks a body of zero mass as static; a kinematic body
    // needs that flag replaced by its own.
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    // Without this flag addRigidBody() would overwrite the gravity set below with the world's, and
    // useGravity = false would be lost.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(rb.useGravity() && !kinematic ? ToBt(gravity_) : btVector3(0, 0, 0));
    body.updateInertiaTensor();
    // Drag is applied by us as the usual 1 / (1 + drag × dt), not Bullet's power law.
    body.setDamping(0, 0);
    body.setAngularFactor(rb.freezeRotation() ? 0.0f : 1.0f);
    if (rb.collisionDetectionMode() == CollisionDetectionMode::Continuous) {
        btVector3 mn, mx;
        if (hasShape)
            shape->getAabb(btTransform::getIdentity(), mn, mx);
        else
            mn = mx = btVector3(0, 0, 0);
        const btVector3 half = (mx - mn) * 0.5f;
        // Sized by the thinnest direction: half extents 0.5, 1 and 0.2 give r = 0.2, a motion
        // threshold of 0.1 and a swept sphere of 0.16. The floor keeps the threshold above 0,
        // which Bullet reads as continuous detection off.
        const float r = std::max(static_cast<float>(half[half.minAxis()]), 0.005f);
        body.setCcdMotionThreshold(r * 0.5f);
        body.setCcdSweptSphereRadius(r * 0.8f);
    } else {
        body.setCcdMotionThreshold(0);
        body.setCcdSweptSphereRadius(0);
    }
    body.setSleepingThresholds(0.2f, 0.25f);
    if (kinematic) {
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Has to be forced: setActivationState() and activate() do not leave DISABLE_DEACTIVATION,
        // so a body turned dynamic again could never sleep.
        if (body.getActivationState() == DISABLE_DEACTIVATION)
            body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
}

namespace {
// Weights a collider in the centre of mass, as if all had the same density. A capsule is a
// cylinder plus one sphere: radius 0.5 and halfSegment 0.5 give about 1.31. Other kinds count as
// their bounding box.
float VolumeOf(const ColliderRec& r) {
    constexpr float kPi = 3.14159265f;
    switch (r.kind) {
        case ShapeKind::Box:
            return 8.0f * r.halfExtents.x * r.halfExtents.y * r.halfExtents.z;
        case ShapeKind::Sphere:
            return 4.0f / 3.0f * kPi * r.radius * r.radius * r.radius;
        case ShapeKind::Capsule:
            return kPi * r.radius * r.radius * (2.0f * r.halfSegment + 4.0f / 3.0f * r.radius);
        default: {
            btVector3 mn, mx;
            r.shape->getAabb(btTransform::getIdentity(), mn, mx);
            const btVector3 d = mx - mn;
            return static_cast<float>(d.x() * d.y() * d.z());
        }
    }
}
int DepthOf(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p; p = p->parent()) ++d;
    return d;
}
}  // namespace

// Remakes the compound, centre of mass and placement from the current transforms, keeping the
// velocities. The joints are torn down here and marked dirty, for Flush() to build again.
void WorldImpl::RebuildBody(BodyRec& b) {
    std::vector<JointRec*> joints = b.joints;
    for (JointRec* j : joints) TearDownJoint(*j);
    btVector3 lin = b.body->getLinearVelocity();
    btVector3 ang = b.body->getAngularVelocity();
    if (b.inWorld) {
        world_->removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    const Transform& bt = b.rb->transform();
    const Pose bp = WorldPose(bt);
    const btTransform bodyFrame = ToBt(bp.pos, bp.rot);
    const btTransform toBody = bodyFrame.inverse();

    auto compound = std::make_unique<btCompoundShape>(b.colliders.size() > 8);
    btVector3 com(0, 0, 0);
    float total = 0.0f;
    for (ColliderRec* rec : b.colliders) {
        const bool own = &rec->collider->transform() == &bt;
        const Pose cp = own ? bp : WorldPose(rec->collider->transform());
        if (rec->shapeDirty || !rec->shape || rec->builtScale != cp.scale)
            BuildShape(*rec, cp.scale);
        rec->pose = cp;
        rec->relative = own ? btTransform::getIdentity() : toBody * ToBt(cp.pos, cp.rot);
        // The floor keeps the total positive for flat shapes. Volumes 1 at x = 0 and 3 at x = 4
        // put the centre at x = 3.
        const float w = std::max(VolumeOf(*rec), 1e-9f);
        com += (rec->relative * rec->offset).getOrigin() * w;
        total += w;
    }
    if (total > 0.0f) com /= total;
    b.com = FromBt(com);
    // Bullet takes a body's origin as its centre of mass, so the children move by -com and the
    // world transform below adds com back.
    const btTransform shift(btQuaternion::getIdentity(), -com);
    for (size_t i = 0; i < b.colliders.size(); ++i) {
        ColliderRec* rec = b.colliders[i];
        compound->addChildShape(shift * rec->relative * rec->offset, rec->shape.get());
        rec->childIndex = static_cast<int>(i);
    }
    b.direct = false;
    if (b.colliders.size() == 1) {
        const btTransform only = shift * b.colliders[0]->relative * b.colliders[0]->offset;
        // For a single collider the shift cancels its position up to rounding, so the rotation
        // usually decides. |w| is compared because q and -q are the same rotation.
        b.direct = only.getOrigin().length2() < 1e-12f &&
                   std::fabs(std::fabs(only.getRotation().getW()) - 1.0f) < 1e-6f;
    }
    if (b.direct) {
        compound = std::make_unique<btCompoundShape>(false);
        b.body->setCollisionShape(b.colliders[0]->shape.get());
    } else {
        b.body->setCollisionShape(compound.get());
    }
    // Frees the old compound, so the body must already point at its new shape.
    b.compound = std::move(compound);
    b.builtScale = bp.scale;
    b.depth = DepthOf(bt);
    // Needs the new shape for the inertia, and has to come before addRigidBody(), which reads the
    // flags set here.
    ApplyBodyProperties(b);
    const btTransform world = bodyFrame * btTransform(btQuaternion::getIdentity(), com);
    b.body->setWorldTransform(world);
    // The interpolation state is set as well, or Bullet could take the jump to the new pose for
    // motion.
    b.body->setInterpolationWorldTransform(world);
    b.body->setLinearVelocity(lin);
    b.body->setAngularVelocity(ang);
    b.body->setInterpolationLinearVelocity(lin);
    b.body->setInterpolationAngularVelocity(ang);
    b.writtenPos = bp.pos;
    b.writtenRot = bp.rot;
    b.group = b.rb->isKinematic() ? kGroupKinematic : kGroupDynamic;
    world_->addRigidBody(b.body.get(), b.group, MaskOf(b.group));
    world_->updateSingleAabb(b.body.get());
    if (!b.rb->isKinematic()) b.body->activate(true);
    b.inWorld = true;
    b.dirty = false;
    orderDirty_ = true;
    for (JointRec* j : joints) j->dirty = true;
    structureDirty_ = structureDirty_ || !joints.empty();
}

// Bodies come before joints, since a rebuild tears down the body's joints and marks them dirty for
// the second loop.
void WorldImpl::Flush() {
    if (!structureDirty_) return;
    structureDirty_ = false;
    for (size_t i = 0; i < bodies_.size(); ++i)
        if (bodies_[i]->dirty) RebuildBody(*bodies_[i]);
    for (size_t i = 0; i < joints_.size(); ++i)
        if (joints_[i]->dirty) BuildJoint(*joints_[i]);
    // Building joints marks nothing else dirty; whatever is still pending waits for
    // the next structural change (a body arriving).
    structureDirty_ = false;
}

}  // namespace engine::physics_detail
