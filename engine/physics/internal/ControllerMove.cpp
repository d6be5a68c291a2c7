// CharacterController::Move: a kinematic sweep-and-slide of the controller's capsule
// with Bullet's convex sweeps, in the three passes other engines use (up by the step
// offset, along, down again), plus a push out of penetration when something moved
// into the capsule, and a last guard that keeps it above any heightfield.
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/WorldImpl.h"
#include "engine/util/Log.h"

namespace engine::physics_detail {

// Result of one capsule sweep. `rec` is set whenever `hit` is true, and `distance` is how far the
// capsule centre travels before contact, not the distance to `point`.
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
// Each round handles one surface, so a corner of two walls takes at least two; motion left after
// the last round is discarded.
constexpr int kSideIterations = 4;
constexpr int kDownIterations = 3;

// What blocks this controller: solid colliders on layers its layer collides with,
// other than its own and those of the objects below it.
struct Blocking {
    const WorldImpl& world;
    const ColliderRec& self;
    const Transform& selfT;
    int layer;
    // When false, only colliders of non-kinematic bodies are left out; static colliders and
    // kinematic bodies still block.
    bool includeBodies = true;
    // Heightfields this sweep handles itself (or knows it cannot meet).
    const ColliderRec* const* skipped = nullptr;
    int skippedCount = 0;

    bool Blocks(const ColliderRec& r) const {
        if (&r == &self || r.collider->isTrigger()) return false;
        for (int i = 0; i < skippedCount; ++i)
            if (skipped[i] == &r) return false;
        if (!world.LayersCollide(layer, r.collider->gameObject().layer())) return false;
        if (r.collider->transform().IsChildOf(selfT)) return false;
        if (!includeBodies && r.body && !r.body->rb->isKinematic()) return false;
        return true;
    }
    // Coarse test on a whole Bullet object. The group check drops triggers before the user pointer
    // is read, and a body passes if at least one of its colliders blocks, so the callbacks must
    // test the exact collider again.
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

// Keeps the closest hit on a collider that blocks. It holds `blocking` by reference, so that
// object must outlive the callback.
struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
    SweepCallback(const btVector3& from, const btVector3& to, const Blocking& b)
        : ClosestConvexResultCallback(from, to), blocking(b) {}
    const Blocking& blocking;
    ColliderRec* hitRec = nullptr;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return blocking.Blocks(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r,
                             bool normalInWorldSpace) override {
        // For a body made of several colliders the child index tells which one was hit; -1 means
        // Bullet supplied no index.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderRec* rec = WorldImpl::ColliderOf(r.m_hitCollisionObject, child);
        // Returning the current fraction unchanged rejects this hit without shortening the sweep,
        // so blockers farther along are still found.
        if (!rec || !blocking.Blocks(*rec)) return m_closestHitFraction;
        hitRec = rec;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

// Collects the single deepest overlap; `push` is the vector that moves the controller out of it,
// and `deepest` stays 0 when nothing relevant overlaps.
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
        // Bullet reports overlap as a negative distance, so 3 cm of penetration arrives as -0.03
        // and becomes a depth of 0.03. Overlaps up to 0.1 mm are ignored.
        const btScalar depth = -cp.getDistance();
        if (depth <= btScalar(1e-4) || depth <= deepest) return 0;
        const bool selfIs0 = w0->getCollisionObject() == self;
        const btCollisionObject* other =
            selfIs0 ? w1->getCollisionObject() : w0->getCollisionObject();
        const int child = other->getUserIndex() == kUserBody ? (selfIs0 ? index1 : index0) : -1;
        const ColliderRec* rec = WorldImpl::ColliderOf(other, child);
        if (!rec || !blocking.Blocks(*rec)) return 0;
        deepest = depth;
        // m_normalWorldOnB points from object B towards object A. It already leads the controller
        // out when the controller is A, and has to be flipped when it is B.
        push = (selfIs0 ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB) * depth;
        return 0;
    }
};

}  // namespace

namespace {

// A sphere of radius r whose centre starts at c and moves straight down by up to
// `reach`, against the triangles of a heightfield: the travel at first contact. Moving
// straight down, a capsule meets the world with its lower cap only, so this is the
// controller's downward sweep; exact, and far cheaper than Bullet's GJK per triangle.
bool SphereDownOnTerrain(const TerrainData& td, const btVector3& c, btScalar r, btScalar reach,
                         btScalar& tOut, btVector3& nOut, btVector3& pOut) {
    // Footprint of the sphere in grid units. With the origin at 0, cells of 2 m, c.x = 5 and r =
    // 0.5, it spans 2.25 to 2.75, so only column 2 is visited.
    const btScalar fx0 = (c.x() - r - td.origin.x) / td.cellX,
                   fx1 = (c.x() + r - td.origin.x) / td.cellX;
    const btScalar fz0 = (c.z() - r - td.origin.z) / td.cellZ,
                   fz1 = (c.z() + r - td.origin.z) / td.cellZ;
    if (fx1 < 0 || fz1 < 0 || fx0 > td.resX - 1 || fz0 > td.resZ - 1) return false;
    // Cells are named by their lower sample, so the last valid index is resX - 2; clamping handles
    // a sphere hanging over the border.
    const int ix0 = std::clamp(static_cast<int>(std::floor(fx0)), 0, td.resX - 2);
    const int ix1 = std::clamp(static_cast<int>(std::floor(fx1)), 0, td.resX - 2);
    const int iz0 = std::clamp(static_cast<int>(std::floor(fz0)), 0, td.resZ - 2);
    const int iz1 = std::clamp(static_cast<int>(std::floor(fz1)), 0, td.resZ - 2);
    const btVector3 down(0, -1, 0);
    // Starting at `reach` makes contacts beyond the sweep fail the same comparison as contacts
    // farther than the best one.
    btScalar best = reach;
    bool hit = false;
    btVector3 bestPoint;
    auto consider = [&](btScalar t, const btVector3& q) {
        if (t < 0) t = 0;  // already touching: blocked at once
        // A contact exactly at `reach` still counts as the first hit; later ties keep the earlier
        // feature.
        if (t > best || (hit && t == best)) return;
        best = t;
        bestPoint = q;
        hit = true;
    };
    auto vertex = [&](int x, int z) {
        return btVector3(td.origin.x + td.cellX * static_cast<btScalar>(x),
                         td.origin.y + td.Sample(x, z) * td.scaleY,
                         td.origin.z + td.cellZ * static_cast<btScalar>(z));
    };
    // Contact with a vertex. At horizontal distance d the sphere's underside is sqrt(r² - d²)
    // below its centre: r = 0.5 and d = 0.3 give 0.4, so a centre 2 m above the vertex travels 1.6
    // m.
    auto point = [&](const btVector3& v) {
        const btScalar dx = c.x() - v.x(), dz = c.z() - v.z();
        const btScalar d2 = dx * dx + dz * dz;
        if (d2 > r * r) return;
        consider((c.y() - v.y()) - std::sqrt(r * r - d2), v);
    };
    // Contact with an edge, treated first as an infinite line. Removing the parts of the offset
    // and motion along the edge leaves the quadratic qa·t² + 2·qb·t + qc = 0, whose smaller root
    // is the first contact.
    auto edge = [&](const btVector3& a, const btVector3& b) {
        const btVector3 e = b - a;
        const btScalar ee = e.length2();
        if (ee < btScalar(1e-12)) return;
        const btVector3 w0 = c - a;
        const btVector3 w0p = w0 - e * (w0.dot(e) / ee);
        const btVector3 dp = down - e * (down.dot(e) / ee);
        const btScalar qa = dp.length2();
        // A motion parallel to the edge has no such root; the vertex tests cover the end the
        // sphere would meet.
        if (qa < btScalar(1e-12)) return;
        const btScalar qb = w0p.dot(dp);
        const btScalar qc = w0p.length2() - r * r;
        const btScalar disc = qb * qb - qa * qc;
        if (disc < 0) return;
        const btScalar t = (-qb - std::sqrt(disc)) / qa;
        const btVector3 centre = c + down * t;
        const btScalar sParam = (centre - a).dot(e) / ee;
        // Contact past either end of the segment belongs to a vertex, which is tested separately.
        if (sParam < 0 || sParam > 1) return;
        consider(t, a + e * sParam);
    };
    auto face = [&](const btVector3& a, const btVector3& b, const btVector3& d) {
        btVector3 n = (b - a).cross(d - a);
        // The corner order passed below gives an upward normal; faces that do not look up cannot
        // be landed on and are skipped.
        if (n.y() <= 0) return;
        n.normalize();
        // Moving down by 1 closes only n.y of the distance to the plane. With the centre 1.3 m
        // from the plane, r = 0.5 and n.y = 0.8, the travel is 0.8 / 0.8 = 1 m.
        const btScalar t = (n.dot(c - a) - r) / n.y();
        const btVector3 q = c + down * t - n * r;
        // Inside the triangle, seen from above.
        auto side = [&](const btVector3& p0, const btVector3& p1) {
            return (p1.x() - p0.x()) * (q.z() - p0.z()) - (p1.z() - p0.z()) * (q.x() - p0.x());
        };
        const btScalar s0 = side(a, b), s1 = side(b, d), s2 = side(d, a);
        // The point is inside when all three signs agree, and accepting both signs makes the test
        // independent of winding.
        if ((s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0)) consider(t, q);
    };
    for (int z = iz0; z <= iz1; ++z)
        for (int x = ix0; x <= ix1; ++x) {
            const btVector3 p00 = vertex(x, z), p10 = vertex(x + 1, z), p01 = vertex(x, z + 1),
                            p11 = vertex(x + 1, z + 1);
            // Bullet's two triangles of the cell, split from (x + 1, z) to (x, z + 1).
            face(p00, p01, p10);
            face(p10, p01, p11);
            edge(p00, p10);
            edge(p00, p01);
            edge(p10, p01);
            // Neighbouring cells share their borders, so each cell tests only its low-side edges
            // and vertex; the far ones are added in the last column and row visited.
            if (x == ix1) edge(p10, p11);
            if (z == iz1) edge(p01, p11);
            point(p00);
            if (x == ix1) point(p10);
            if (z == iz1) point(p01);
            if (x == ix1 && z == iz1) point(p11);
        }
    if (!hit) return false;
    tOut = best;
    pOut = bestPoint;
    const btVector3 centre = c + down * best;
    // The normal runs from the contact to the sphere's centre, which gives a smooth direction on
    // edges and vertices too. Straight up is used when the two coincide.
    nOut = centre - bestPoint;
    nOut = nOut.fuzzyZero() ? btVector3(0, 1, 0) : nOut.normalized();
    return true;
}

}  // namespace

// Sweeps the upright capsule from one centre position to another and reports the nearest blocker.
// Terrains are answered analytically where possible, then Bullet sweeps against the rest and the
// nearer result wins.
bool WorldImpl::SweepCapsule(ColliderRec& rec, const btVector3& from, const btVector3& to,
                             Sweep& out) {
    // Callers reuse one Sweep for several calls, so the previous hit must not survive a miss.
    out = Sweep{};
    const btVector3 delta = to - from;
    const btScalar len = delta.length();
    if (len < btScalar(1e-6)) return false;
    Blocking blocking{*this, rec, rec.collider->transform(), rec.collider->gameObject().layer()};
    // Heightfields first: most sweeps either cannot reach them or go straight down
    // onto them, and both are answered here without Bullet's per-triangle GJK.
    std::array<const ColliderRec*, 8> skipped{};
    int nSkipped = 0;
    Sweep terrainHit;
    // An exact comparison is enough because the vertical passes add exactly zero to x and z; a
    // slightly slanted sweep takes the general path.
    const bool vertical = delta.x() == 0 && delta.z() == 0;
    const btScalar r = rec.radius, halfSeg = rec.halfSegment;
    for (const ColliderRec* tr : terrains_) {
        // Once the array is full, the remaining terrains are simply not skipped and Bullet sweeps
        // against them.
        if (nSkipped == static_cast<int>(skipped.size())) break;
        if (!tr->terrain || !tr->object || !blocking.Blocks(*tr)) continue;
        const TerrainData& td = *tr->terrain;
        bool handled = false;
        if (vertical && delta.y() > 0) {
            handled = true;  // nothing above a heightfield is part of it
        } else {
            const btScalar x0 = std::min(from.x(), to.x()) - r, x1 = std::max(from.x(), to.x()) + r;
            const btScalar z0 = std::min(from.z(), to.z()) - r, z1 = std::max(from.z(), to.z()) + r;
            // Lowest point the capsule reaches: an end centre at y = 3 with halfSeg 0.5 and r 0.4
            // gives 2.1.
            const btScalar bottom = std::min(from.y(), to.y()) - halfSeg - r;
            float top;
            if (!td.MaxHeightOver(x0, z0, x1, z1, top) || bottom > top + btScalar(1e-3)) {
                handled = true;  // the swept capsule stays clear of the whole patch
            } else if (vertical) {
                btScalar t;
                btVector3 n, p;
                // The lower cap's centre lies halfSeg below the capsule's centre and moves with
                // it, so the cap's travel is also the capsule's.
                if (SphereDownOnTerrain(td, from - btVector3(0, halfSeg, 0), r, len, t, n, p) &&
                    (!terrainHit.hit || t < terrainHit.distance)) {
                    terrainHit.hit = true;
                    terrainHit.distance = static_cast<float>(t);
                    terrainHit.normal = n;
                    terrainHit.point = p;
                    terrainHit.rec = const_cast<ColliderRec*>(tr);
                }
                handled = true;
            }
        }
        // Only terrains settled above are hidden from Bullet; a sideways sweep that may touch one
        // leaves it to the convex sweep.
        if (handled) skipped[static_cast<size_t>(nSkipped++)] = tr;
    }
    blocking.skipped = skipped.data();
    blocking.skippedCount = nSkipped;
    SweepCallback cb(from, to, blocking);
    // Seeding the fraction lets Bullet discard whatever lies behind the terrain contact.
    if (terrainHit.hit) cb.m_closestHitFraction = terrainHit.distance / len;
    const btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
    world_->convexSweepTest(static_cast<const btConvexShape*>(rec.shape.get()), a, b, cb);
    // A seeded fraction makes hasHit() true even if Bullet found nothing, so hitRec has to confirm
    // a real hit.
    if (cb.hasHit() && cb.hitRec &&
        (!terrainHit.hit || cb.m_closestHitFraction * len < terrainHit.distance)) {
        out.hit = true;
        out.distance = static_cast<float>(cb.m_closestHitFraction * len);
        out.normal =
            cb.m_hitNormalWorld.fuzzyZero() ? btVector3(0, 1, 0) : cb.m_hitNormalWorld.normalized();
        out.point = cb.m_hitPointWorld;
        out.rec = cb.hitRec;
        return true;
    }
    if (terrainHit.hit) {
        out = terrainHit;
        return true;
    }
    return false;
}

// Moves `center` out of overlaps in up to four rounds, resolving the deepest contact each time,
// because leaving one collider can push the capsule into another. The last push may not be written
// to the object; MoveController sets its final transform.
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
        // The extra 1% ends the push slightly outside the surface instead of exactly on it.
        center += cb.push * btScalar(1.01);
    }
}

// What one Move asks for, shared by its passes.
struct WorldImpl::ControllerMotion {
    CharacterController& cc;
    ColliderRec& rec;
    float skin;
    float cosLimit;  // cosine of the slope limit: normals with a larger y are walkable
    btVector3 horizontal;
    float up, down;  // the vertical motion split by sign, both >= 0
};

struct WorldImpl::MovePass {
    btVector3 center;
    CollisionFlags flags = CollisionFlags::None;
    bool groundSteep = false;
};

CollisionFlags WorldImpl::MoveController(CharacterController& cc, const Vector3& motion) {
    Flush();
    ColliderRec* rec = cc.rec_;
    const float dt = Time::deltaTime();
    if (!rec || !rec->object) {
        Log::Error("CharacterController.Move on '{}': the controller is not enabled and active; "
                   "enable it before moving it",
                   cc.gameObject().name());
        return CollisionFlags::None;
    }
    FollowPlacedController(cc, *rec);
    const btVector3 start = rec->object->getWorldTransform().getOrigin();
    btVector3 center = start;
    if (rec->needsRecovery) {
        RecoverFromPenetration(*rec, center);
        rec->needsRecovery = false;
    }

    const ControllerMotion m{
        cc,
        *rec,
        std::max(cc.skinWidth(), 0.001f),
        std::cos(std::clamp(cc.slopeLimit(), 0.0f, 90.0f) * math::kDeg2Rad),
        btVector3(motion.x, 0, motion.z),
        std::max(motion.y, 0.0f),
        std::max(-motion.y, 0.0f),
    };
    const float stepOffset = std::max(cc.stepOffset(), 0.0f);
    controllerHits_.clear();
    const bool walking = cc.isGrounded() && m.horizontal.length2() > btScalar(1e-10);
    MovePass result = MovePasses(m, center, walking ? stepOffset : 0.0f);
    if (walking && stepOffset > 0.0f && result.groundSteep &&
        result.center.y() > center.y() + m.up + 1e-4f) {
        // The step offset carried us up onto a slope we may not climb: walk again without it.
        controllerHits_.clear();
        result = MovePasses(m, center, 0.0f);
    }
    btVector3 end = result.center;
    KeepAboveTerrains(m, end, result.flags);

    btTransform w = rec->object->getWorldTransform();
    w.setOrigin(end);
    rec->object->setWorldTransform(w);
    rec->object->setInterpolationWorldTransform(w);
    world_->updateSingleAabb(rec->object.get());
    Transform& t = cc.transform();
    const Vector3 shift = FromBt(end - start);
    t.SetPosition(t.position() + shift);
    rec->pose = WorldPose(t);

    cc.flags_ = result.flags;
    cc.velocity_ = dt > 0.0f ? shift / dt : Vector3(0.0f);
    DeliverControllerHits(cc);
    return result.flags;
}

void WorldImpl::FollowPlacedController(CharacterController& cc, ColliderRec& rec) {
    // Game code may have placed the object since the last step.
    const Pose now = WorldPose(cc.transform());
    if (now == rec.pose) return;
    if (ControllerStaysPut(rec, now)) {
        rec.pose = now;
        return;
    }
    if (now.scale != rec.builtScale) {
        world_->removeCollisionObject(rec.object.get());
        BuildShape(rec, now.scale);
        rec.object->setCollisionShape(rec.shape.get());
        world_->addCollisionObject(rec.object.get(), rec.group, MaskOf(rec.group));
        world_->updateSingleAabb(rec.object.get());
        rec.object->forceActivationState(DISABLE_DEACTIVATION);
    }
    PlaceOwnObject(rec, now);
    rec.needsRecovery = true;
}

void WorldImpl::RecordControllerHit(const ControllerMotion& m, const Sweep& s, const btVector3& dir,
                                    float moved) {
    ControllerColliderHit& h = controllerHits_.emplace_back();
    h.controller = &m.cc;
    h.collider = s.rec->collider;
    h.point = FromBt(s.point);
    h.normal = FromBt(s.normal);
    h.moveDirection = FromBt(dir);
    h.moveLength = moved;
}

WorldImpl::MovePass WorldImpl::MovePasses(const ControllerMotion& m, btVector3 c, float step) {
    MovePass r;
    const float lifted = SweepUp(m, c, step + m.up, r);
    SlideAlong(m, c, r);
    // Down: undo the step, follow any downward motion, feel for the ground.
    SettleDown(m, c, std::max(0.0f, lifted - m.up) + m.down, r);
    r.center = c;
    return r;
}

float WorldImpl::SweepUp(const ControllerMotion& m, btVector3& c, float distance, MovePass& r) {
    // Up: the step offset (when walking) and any upward motion.
    if (distance <= 0.0f) return 0.0f;
    const btVector3 dir(0, 1, 0);
    Sweep s;
    float lifted = distance;
    if (SweepCapsule(m.rec, c, c + dir * (distance + m.skin), s)) {
        lifted = std::clamp(s.distance - m.skin, 0.0f, distance);
        if (s.distance - m.skin <= distance) {
            r.flags |= CollisionFlags::Above;
            RecordControllerHit(m, s, dir, lifted);
        }
    }
    c += dir * lifted;
    return lifted;
}

void WorldImpl::SlideAlong(const ControllerMotion& m, btVector3& c, MovePass& r) {
    // Along: slide over walls; slopes too steep to walk count as walls.
    btVector3 remaining = m.horizontal;
    float movedAlong = 0.0f;
    Sweep s;
    for (int i = 0; i < kSideIterations; ++i) {
        const btScalar dist = remaining.length();
        if (dist < btScalar(1e-5)) break;
        const btVector3 dir = remaining / dist;
        if (!SweepCapsule(m.rec, c, c + dir * (dist + m.skin), s)) {
            c += remaining;
            movedAlong += static_cast<float>(dist);
            break;
        }
        const float travel = std::clamp(s.distance - m.skin, 0.0f, static_cast<float>(dist));
        c += dir * travel;
        movedAlong += travel;
        btVector3 rest = dir * (dist - travel);
        btVector3 n = s.normal;
        const bool walkable = n.y() >= m.cosLimit;
        if (walkable) {
            r.flags |= CollisionFlags::Below;
        } else {
            r.flags |= n.y() < -0.5f ? CollisionFlags::Above : CollisionFlags::Sides;
            n.setY(0);
            if (n.length2() < btScalar(1e-8)) {
                RecordControllerHit(m, s, dir, movedAlong);
                break;
            }
            n.normalize();
        }
        RecordControllerHit(m, s, dir, movedAlong);
        rest -= n * rest.dot(n);
        // Never slide back against the way we wanted to go (corners).
        if (rest.dot(m.horizontal) <= 0) break;
        remaining = rest;
    }
}

void WorldImpl::SettleDown(const ControllerMotion& m, btVector3& c, float distance, MovePass& r) {
    btVector3 dir(0, -1, 0);
    float remainingDown = distance;
    float movedDown = 0.0f;
    Sweep s;
    for (int i = 0; i < kDownIterations; ++i) {
        const float reach = remainingDown + m.skin + (i == 0 ? kGroundProbe : 0.0f);
        if (!SweepCapsule(m.rec, c, c + dir * reach, s)) {
            c += dir * remainingDown;
            break;
        }
        const float travel = std::clamp(s.distance - m.skin, 0.0f, remainingDown);
        c += dir * travel;
        movedDown += travel;
        if (s.distance - m.skin > remainingDown + kGroundProbe) break;  // ground beyond reach
        if (s.normal.y() <= 0.0f) {
            // Met an overhang on the way down: stop there.
            r.flags |= CollisionFlags::Sides;
            RecordControllerHit(m, s, dir, movedDown);
            break;
        }
        r.flags |= CollisionFlags::Below;
        RecordControllerHit(m, s, dir, movedDown);
        r.groundSteep = s.normal.y() < m.cosLimit;
        if (!r.groundSteep) break;
        // Too steep to stand on: slide down along it with what is left.
        btVector3 rest = dir * (remainingDown - travel);
        rest -= s.normal * rest.dot(s.normal);
        const btScalar len = rest.length();
        if (len < btScalar(1e-5)) break;
        dir = rest / len;
        remainingDown = static_cast<float>(len);
    }
}

void WorldImpl::KeepAboveTerrains(const ControllerMotion& m, btVector3& end,
                                  CollisionFlags& flags) {
    // The last guard: a capsule whose lower cap centre is under a heightfield's surface
    // went through it (sweeps starting inside a surface see nothing).
    const float radius = m.rec.radius, halfSeg = m.rec.halfSegment;
    for (const ColliderRec* tr : terrains_) {
        if (!tr->terrain || !tr->object) continue;
        if (!LayersCollide(m.cc.gameObject().layer(), tr->collider->gameObject().layer())) continue;
        const TerrainData& td = *tr->terrain;
        const float fx = (static_cast<float>(end.x()) - td.origin.x) / td.cellX;
        const float fz = (static_cast<float>(end.z()) - td.origin.z) / td.cellZ;
        if (fx < 0.0f || fz < 0.0f || fx > static_cast<float>(td.resX - 1) ||
            fz > static_cast<float>(td.resZ - 1))
            continue;
        const float h = td.HeightAt(static_cast<float>(end.x()), static_cast<float>(end.z()));
        if (static_cast<float>(end.y()) - halfSeg >= h) continue;
        // Drop the lower cap from above the patch onto the surface.
        float top = h;
        td.MaxHeightOver(static_cast<float>(end.x()) - radius, static_cast<float>(end.z()) - radius,
                         static_cast<float>(end.x()) + radius, static_cast<float>(end.z()) + radius,
                         top);
        const btScalar above = top + radius + 1.0f;
        btScalar t;
        btVector3 n, p;
        const btVector3 cap(end.x(), above, end.z());
        if (SphereDownOnTerrain(td, cap, radius, above - h + 2.0f * radius, t, n, p))
            end.setY(above - t + halfSeg + m.skin);
        else
            end.setY(h + halfSeg + radius + m.skin);
        flags |= CollisionFlags::Below;
    }
}

void WorldImpl::DeliverControllerHits(CharacterController& cc) {
    if (controllerHits_.empty()) return;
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

}  // namespace engine::physics_detail
