// CharacterController::Move: a kinematic sweep-and-slide of the controller's capsule
// with Bullet's convex sweeps, in the three passes other engines use (up by the step
// offset, along, down again), plus a push out of penetration when something moved
// into the capsule, and a last guard that keeps it above any heightfield.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/WorldImpl.h"
#include "engine/util/Log.h"

namespace engine::physics_detail {

struct WorldImpl::Sweep {
    bool hit = false;
    float distance = 0.0f;  // along the sweep, metres
    btVector3 normal{0, 1, 0};
    btVector3 point{0, 0, 0};
    ColliderRec* rec = nullptr;
};

namespace {

// Extra reach of the downward sweep below the motion, so that a controller standing
// still still feels the ground it stands on (kept skinWidth below it).
constexpr float kGroundProbe = 0.02f;
constexpr int kSideIterations = 4;
constexpr int kDownIterations = 3;

// What blocks this controller: solid colliders on layers its layer collides with,
// other than its own and those of the objects below it.
struct Blocking {
    const WorldImpl& world;
    const ColliderRec& self;
    const Transform& selfT;
    int layer;
    bool includeBodies = true;

    bool Blocks(const ColliderRec& r) const {
        if (&r == &self || r.collider->isTrigger()) return false;
        if (!world.LayersCollide(layer, r.collider->gameObject().layer())) return false;
        if (r.collider->transform().IsChildOf(selfT)) return false;
        if (!includeBodies && r.body && !r.body->rb->isKinematic()) return false;
        return true;
    }
    bool Blocks(const btBroadphaseProxy* proxy) const {
        if (!(proxy->m_collisionFilterGroup & (kGroupStatic | kGroupDynamic | kGroupKinematic)))
            return false;
        const auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        switch (obj->getUserIndex()) {
            case kUserCollider:
                return Blocks(*static_cast<const ColliderRec*>(obj->getUserPointer()));
            case kUserBody:
                for (const ColliderRec* r :
                     static_cast<const BodyRec*>(obj->getUserPointer())->colliders)
                    if (Blocks(*r)) return true;
                return false;
            default:
                return false;
        }
    }
};

struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const Blocking& b)
        : ClosestConvexResultCallback(from, to), blocking(b) {}
    const Blocking& blocking;
    ColliderRec* hitRec = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return blocking.Blocks(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRec* rec = WorldImpl::ColliderOf(r.m_hitCollisionObject, child);
        if (!rec || !blocking.Blocks(*rec)) return m_closestHitFraction;
        hitRec = rec;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct PenetrationCallback final : btCollisionWorld::ContactResultCallback {
    PenetrationCallback(const btCollisionObject* self, const Blocking& b)
        : self(self), blocking(b) {}
    const btCollisionObject* self;
    const Blocking& blocking;
    btVector3 push{0, 0, 0};
    btScalar deepest = 0;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return blocking.Blocks(proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int,
                             int index0, const btCollisionObjectWrapper* w1, int,
                             int index1) override {
        const btScalar depth = -cp.getDistance();
        if (depth <= btScalar(1e-4) || depth <= deepest) return 0;
        const bool selfIs0 = w0->getCollisionObject() == self;
        const btCollisionObject* other =
            selfIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
        const int child = other->getUserIndex() == kUserBody ? (selfIs0 ? index1 : index0) : -1;
        const ColliderRec* rec = WorldImpl::ColliderOf(other, child);
        if (!rec || !blocking.Blocks(*rec)) return 0;
        deepest = depth;
        push = (selfIs0 ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB) * depth;
        return 0;
    }
};

}  // namespace

bool WorldImpl::SweepCapsule(ColliderRec& rec, const btVector3& from, const btVector3& to,
                             Sweep& out) {
    out = Sweep{};
    const btScalar len = (to - from).length();
    if (len < btScalar(1e-6)) return false;
    const Blocking blocking{*this, rec, rec.collider->transform(),
                            rec.collider->gameObject().layer()};
    SweepCallback cb(from, to, blocking);
    const btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
    world_->convexSweepTest(static_cast<const btConvexShape*>(rec.shape.get()), a, b, cb);
    if (!cb.hasHit() || !cb.hitRec) return false;
    out.hit = true;
    out.distance = static_cast<float>(cb.m_closestHitFraction * len);
    out.normal =
        cb.m_hitNormalWorld.fuzzyZero() ? btVector3(0, 1, 0) : cb.m_hitNormalWorld.normalized();
    out.point = cb.m_hitPointWorld;
    out.rec = cb.hitRec;
    return true;
}

void WorldImpl::RecoverFromPenetration(ColliderRec& rec, btVector3& center) {
    // Only what cannot move out of the way: bodies never push a controller.
    Blocking blocking{*this, rec, rec.collider->transform(), rec.collider->gameObject().layer()};
    blocking.includeBodies = false;
    for (int iter = 0; iter < 4; ++iter) {
        btTransform w = rec.object->getWorldTransform();
        w.setOrigin(center);
        rec.object->setWorldTransform(w);
        PenetrationCallback cb(rec.object.get(), blocking);
        world_->contactTest(rec.object.get(), cb);
        if (cb.deepest <= 0) break;
        center += cb.push * btScalar(1.01);
    }
}

namespace {
struct PassResult {
    btVector3 center;
    CollisionFlags flags = CollisionFlags::None;
    bool groundSteep = false;
};
}  // namespace

CollisionFlags WorldImpl::MoveController(CharacterController& cc, const Vector3& motion) {
    Flush();
    ColliderRec* rec = cc.rec_;
    Transform& t = cc.transform();
    const float dt = Time::deltaTime();
    if (!rec || !rec->object) {
        Log::Error("CharacterController.Move on '{}': the controller is not enabled and active; "
                   "enable it before moving it",
                   cc.gameObject().name());
        return CollisionFlags::None;
    }
    // Game code may have placed the object since the last step.
    const Pose now = WorldPose(t);
    if (!(now == rec->pose)) {
        if (now.scale != rec->builtScale) {
            world_->removeCollisionObject(rec->object.get());
            BuildShape(*rec, now.scale);
            rec->object->setCollisionShape(rec->shape.get());
            world_->addCollisionObject(rec->object.get(), rec->group, MaskOf(rec->group));
            world_->updateSingleAabb(rec->object.get());
            rec->object->forceActivationState(DISABLE_DEACTIVATION);
        }
        PlaceOwnObject(*rec, now);
        rec->needsRecovery = true;
    }
    const btVector3 start = rec->object->getWorldTransform().getOrigin();
    btVector3 center = start;
    if (rec->needsRecovery) {
        RecoverFromPenetration(*rec, center);
        rec->needsRecovery = false;
    }

    const float skin = std::max(cc.skinWidth(), 0.001f);
    const float cosLimit = std::cos(std::clamp(cc.slopeLimit(), 0.0f, 90.0f) * math::kDeg2Rad);
    const float stepOffset = std::max(cc.stepOffset(), 0.0f);
    const btVector3 horizontal(motion.x, 0, motion.z);
    const float up = std::max(motion.y, 0.0f), down = std::max(-motion.y, 0.0f);
    controllerHits_.clear();

    auto record = [&](const Sweep& s, const btVector3& dir, float moved) {
        ControllerColliderHit& h = controllerHits_.emplace_back();
        h.controller = &cc;
        h.collider = s.rec->collider;
        h.point = FromBt(s.point);
        h.normal = FromBt(s.normal);
        h.moveDirection = FromBt(dir);
        h.moveLength = moved;
    };

    auto passes = [&](btVector3 c, float step) {
        PassResult r;
        Sweep s;
        // Up: the step offset (when walking) and any upward motion.
        float lifted = 0.0f;
        const float upDist = step + up;
        if (upDist > 0.0f) {
            const btVector3 dir(0, 1, 0);
            if (SweepCapsule(*rec, c, c + dir * (upDist + skin), s)) {
                lifted = std::clamp(s.distance - skin, 0.0f, upDist);
                if (s.distance - skin <= upDist) {
                    r.flags |= CollisionFlags::Above;
                    record(s, dir, lifted);
                }
            } else {
                lifted = upDist;
            }
            c += dir * lifted;
        }
        const float undo = std::max(0.0f, lifted - up);

        // Along: slide over walls; slopes too steep to walk count as walls.
        btVector3 remaining = horizontal;
        const btVector3 wanted = horizontal;
        float movedAlong = 0.0f;
        for (int i = 0; i < kSideIterations; ++i) {
            const btScalar dist = remaining.length();
            if (dist < btScalar(1e-5)) break;
            const btVector3 dir = remaining / dist;
            if (!SweepCapsule(*rec, c, c + dir * (dist + skin), s)) {
                c += remaining;
                movedAlong += static_cast<float>(dist);
                break;
            }
            const float travel = std::clamp(s.distance - skin, 0.0f, static_cast<float>(dist));
            c += dir * travel;
            movedAlong += travel;
            btVector3 rest = dir * (dist - travel);
            btVector3 n = s.normal;
            const bool walkable = n.y() >= cosLimit;
            if (walkable) {
                r.flags |= CollisionFlags::Below;
            } else {
                r.flags |= n.y() < -0.5f ? CollisionFlags::Above : CollisionFlags::Sides;
                n.setY(0);
                if (n.length2() < btScalar(1e-8)) {
                    record(s, dir, movedAlong);
                    break;
                }
                n.normalize();
            }
            record(s, dir, movedAlong);
            rest -= n * rest.dot(n);
            // Never slide back against the way we wanted to go (corners).
            if (rest.dot(wanted) <= 0) break;
            remaining = rest;
        }

        // Down: undo the step, follow any downward motion, feel for the ground.
        btVector3 dir(0, -1, 0);
        float remainingDown = undo + down;
        float movedDown = 0.0f;
        for (int i = 0; i < kDownIterations; ++i) {
            const float reach = remainingDown + skin + (i == 0 ? kGroundProbe : 0.0f);
            if (!SweepCapsule(*rec, c, c + dir * reach, s)) {
                c += dir * remainingDown;
                break;
            }
            const float travel = std::clamp(s.distance - skin, 0.0f, remainingDown);
            c += dir * travel;
            movedDown += travel;
            if (s.distance - skin > remainingDown + kGroundProbe) break;  // ground beyond reach
            if (s.normal.y() <= 0.0f) {
                // Met an overhang on the way down: stop there.
                r.flags |= CollisionFlags::Sides;
                record(s, dir, movedDown);
                break;
            }
            r.flags |= CollisionFlags::Below;
            record(s, dir, movedDown);
            r.groundSteep = s.normal.y() < cosLimit;
            if (!r.groundSteep) break;
            // Too steep to stand on: slide down along it with what is left.
            btVector3 rest = dir * (remainingDown - travel);
            rest -= s.normal * rest.dot(s.normal);
            const btScalar len = rest.length();
            if (len < btScalar(1e-5)) break;
            dir = rest / len;
            remainingDown = static_cast<float>(len);
        }
        r.center = c;
        return r;
    };

    const bool walking = cc.isGrounded() && horizontal.length2() > btScalar(1e-10);
    PassResult result = passes(center, walking ? stepOffset : 0.0f);
    if (walking && stepOffset > 0.0f && result.groundSteep &&
        result.center.y() > center.y() + up + 1e-4f) {
        // The step offset carried us up onto a slope we may not climb: walk again without it.
        controllerHits_.clear();
        result = passes(center, 0.0f);
    }
    btVector3 end = result.center;

    // The last guard: a capsule whose lower cap centre is under a heightfield's surface
    // went through it (sweeps starting inside a surface see nothing).
    const float radius = rec->radius, halfSeg = rec->halfSegment;
    for (const ColliderRec* tr : terrains_) {
        if (!tr->terrain || !tr->object) continue;
        if (!LayersCollide(cc.gameObject().layer(), tr->collider->gameObject().layer())) continue;
        const TerrainData& td = *tr->terrain;
        const float fx = (static_cast<float>(end.x()) - td.origin.x) / td.cellX;
        const float fz = (static_cast<float>(end.z()) - td.origin.z) / td.cellZ;
        if (fx < 0.0f || fz < 0.0f || fx > static_cast<float>(td.resX - 1) ||
            fz > static_cast<float>(td.resZ - 1))
            continue;
        const float h = td.HeightAt(static_cast<float>(end.x()), static_cast<float>(end.z()));
        if (static_cast<float>(end.y()) - halfSeg < h) {
            end.setY(h + halfSeg + radius + skin);
            result.flags |= CollisionFlags::Below;
        }
    }

    btTransform w = rec->object->getWorldTransform();
    w.setOrigin(end);
    rec->object->setWorldTransform(w);
    rec->object->setInterpolationWorldTransform(w);
    world_->updateSingleAabb(rec->object.get());
    const Vector3 shift = FromBt(end - start);
    t.SetPosition(t.position() + shift);
    rec->pose = WorldPose(t);

    cc.flags_ = result.flags;
    cc.velocity_ = dt > 0.0f ? shift / dt : Vector3(0.0f);

    if (!controllerHits_.empty()) {
        // Handlers may move controllers themselves: work on a buffer of our own.
        std::vector<ControllerColliderHit> hits;
        hits.swap(controllerHits_);
        GameObject& go = cc.gameObject();
        for (const ControllerColliderHit& h : hits) {
            if (!go.activeInHierarchy() || go.destroyRequested()) break;
            const auto& comps = go.components();
            for (size_t i = 0; i < comps.size(); ++i)
                if (Component* c = comps[i].get(); c && !c->destroyRequested())
                    c->OnControllerColliderHit(h);
        }
        hits.clear();
        if (controllerHits_.capacity() < hits.capacity()) hits.swap(controllerHits_);
    }
    return result.flags;
}

}  // namespace engine::physics_detail
