#include "engine/physics/internal/WorldImpl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/util/Log.h"

namespace engine::physics_detail {

// Folds the local pose through each ancestor, scale first, then rotation, then translation. A
// child at x = 1 under a parent at x = 5 with scale 2 ends up at x = 7. Scales are multiplied per
// axis, so shear from rotated, unevenly scaled parents is not represented.
Pose WorldPose(const Transform& t) {
    Pose p{t.localPosition(), t.localRotation(), t.localScale()};
    for (const Transform* a = t.parent(); a; a = a->parent()) {
        p.pos = a->localRotation() * (a->localScale() * p.pos) + a->localPosition();
        p.rot = a->localRotation() * p.rot;
        p.scale *= a->localScale();
    }
    return p;
}

// A direct body's transform is already that of its only shape, while other compound members add
// their child transform. Identity means the collider has neither a place in a compound nor an
// object of its own.
btTransform ColliderRec::ShapeWorld() const {
    if (inCompound && body && body->direct) return body->body->getWorldTransform();
    if (inCompound && body && body->compound && childIndex >= 0 &&
        childIndex < body->compound->getNumChildShapes())
        return body->body->getWorldTransform() * body->compound->getChildTransform(childIndex);
    if (object) return object->getWorldTransform();
    return btTransform::getIdentity();
}

int LayerOfObject(const btCollisionObject* o) {
    switch (o->getUserIndex()) {
        case kUserCollider:
            return static_cast<ColliderRec*>(o->getUserPointer())->collider->gameObject().layer();
        case kUserBody:
            return static_cast<BodyRec*>(o->getUserPointer())->rb->gameObject().layer();
        default:
            return 0;
    }
}

namespace {

BodyRec* BodyOfObject(const btCollisionObject* o) {
    switch (o->getUserIndex()) {
        case kUserCollider:
            return static_cast<ColliderRec*>(o->getUserPointer())->body;
        case kUserBody:
            return static_cast<BodyRec*>(o->getUserPointer());
        default:
            return nullptr;
    }
}

// Group and mask first, then a trigger never meets the body it rides on.
struct OverlapFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const BodyRec* b0 = BodyOfObject(static_cast<btCollisionObject*>(p0->m_clientObject));
        const BodyRec* b1 = BodyOfObject(static_cast<btCollisionObject*>(p1->m_clientObject));
        // The null test matters: two objects without a body both give null and must not count as
        // riding on the same one.
        return !(b0 && b0 == b1);
    }
};

// The layer matrix is applied here, pair by pair at every step, rather than in the
// broadphase: layers and the matrix can change at run time without re-adding objects.
struct Dispatcher final : btCollisionDispatcher {
    Dispatcher(btCollisionConfiguration* c, const WorldImpl* w)
        : btCollisionDispatcher(c), owner(w) {
        setNearCallback(&Near);
    }
    const WorldImpl* owner;

    static void Near(btBroadphasePair& pair, btCollisionDispatcher& d,
                     const btDispatcherInfo& info) {
        // The cast holds because the constructor installs this callback on a Dispatcher only. It
        // is static since Bullet takes a plain function pointer.
        const auto& self = static_cast<Dispatcher&>(d);
        const auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        const auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        if (!self.owner->LayersCollide(LayerOfObject(o0), LayerOfObject(o1))) {
            // Stale contacts of a pair that was just ignored must not keep pushing.
            if (pair.m_algorithm) {
                btManifoldArray manifolds;
                pair.m_algorithm->getAllContactManifolds(manifolds);
                for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
            }
            return;
        }
        btCollisionDispatcher::defaultNearCallback(pair, d, info);
    }
};
}  // namespace

WorldImpl::WorldImpl() {
    layerCollides_.fill(~0u);
    // Bullet's default pools hold 4096 contact manifolds and 4096 pair algorithms,
    // 4.7 MB written through at construction. A hunt peaks near 200 of each (the
    // marksman through the levels, novice and expert); a thousand leaves five times
    // that, and past it Bullet takes what it needs from the heap.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 1024;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<Dispatcher>(config_.get(), this);
    auto broadphase = std::make_unique<btDbvtBroadphase>();
    // Animated bones and walking animals move their boxes every frame. Stretched ahead
    // along the motion by half their size, a box is reinserted into the tree (and its
    // new pairs sought) every few frames instead of every frame or two.
    broadphase->m_prediction = 1.0f;
    broadphase_ = std::move(broadphase);
    filter_ = std::make_unique<OverlapFilter>();
    broadphase_->getOverlappingPairCache()->setOverlapFilterCallback(filter_.get());
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ = std::make_unique<DynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                             config_.get());
    world_->setGravity(ToBt(gravity_));
    // Static colliders are few to move and many to keep still: their boxes are updated
    // by us when their transforms move, not by Bullet for everything at every step.
    world_->setForceUpdateAllAabbs(false);
}

// Removes constraints before bodies, because they refer to them, and takes everything out of the
// world before the records that own the objects are freed. The world goes last here, while the
// dispatcher, broadphase and solver it points to still exist.
WorldImpl::~WorldImpl() {
    // Components that outlive the world (they should not) must not point into it.
    for (auto& j : joints_) {
        if (j->constraint) world_->removeConstraint(j->constraint.get());
        j->joint->rec_ = nullptr;
    }
    for (auto& b : bodies_) {
        if (b->inWorld) world_->removeRigidBody(b->body.get());
        b->rb->rec_ = nullptr;
    }
    for (auto& c : colliders_) {
        if (c->object && c->object->getBroadphaseHandle())
            world_->removeCollisionObject(c->object.get());
        c->collider->rec_ = nullptr;
    }
    joints_.clear();
    bodies_.clear();
    colliders_.clear();
    world_.reset();
}

void WorldImpl::SetGravity(const Vector3& g) {
    gravity_ = g;
    world_->setGravity(ToBt(g));
    // Bodies opt out of Bullet's world gravity, so each one must be given the new value. Those
    // outside the world pick it up when RebuildBody applies their properties.
    for (auto& b : bodies_)
        if (b->inWorld) ApplyBodyProperties(*b);
}

void WorldImpl::IgnoreLayerCollision(int a, int b, bool ignore) {
    // The bounds also protect the shifts below, as shifting a 32-bit value by 32 or more is
    // undefined.
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("Physics.IgnoreLayerCollision: layers {} and {} must be within 0..31", a, b);
        return;
    }
    if (ignore) {
        // Both rows change so the matrix stays symmetric: for layers 2 and 5, bit 5 of row 2 and
        // bit 2 of row 5 are cleared.
        layerCollides_[a] &= ~(1u << b);
        layerCollides_[b] &= ~(1u << a);
    } else {
        layerCollides_[a] |= 1u << b;
        layerCollides_[b] |= 1u << a;
    }
}

// Maps a Bullet hit back to a collider. For a direct body, or a child index out of range, the
// answer is the body's first collider, or null if it has none.
ColliderRec* WorldImpl::ColliderOf(const btCollisionObject* obj, int childIndex) {
    if (!obj) return nullptr;
    switch (obj->getUserIndex()) {
        case kUserCollider:
            return static_cast<ColliderRec*>(obj->getUserPointer());
        case kUserBody: {
            const auto* b = static_cast<BodyRec*>(obj->getUserPointer());
            if (b->direct || !b->compound || childIndex < 0 ||
                childIndex >= b->compound->getNumChildShapes())
                return b->colliders.empty() ? nullptr : b->colliders.front();
            return static_cast<ColliderRec*>(
                b->compound->getChildShape(childIndex)->getUserPointer());
        }
        default:
            return nullptr;
    }
}

const JointRec* WorldImpl::RecOf(const Joint& j) {
    return j.rec_;
}

int WorldImpl::jointsInWorld() const {
    int n = 0;
    // Joints still waiting to be built have no constraint and are not counted.
    for (const auto& j : joints_) n += j->constraint ? 1 : 0;
    return n;
}

}  // namespace engine::physics_detail
