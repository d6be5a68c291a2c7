/*
 * Forwards the engine's physics calls to a single WorldImpl, which holds the simulation state. The
 * ray queries do a little work first: PrepareRay turns the arguments into a Ray or refuses them,
 * and MakeFilter combines the layer mask with the trigger choice. Settings and counts are read
 * straight from WorldImpl, so no copy here can go stale.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/internal/WorldImpl.h"

namespace engine {

using physics_detail::PrepareRay;
using physics_detail::Ray;

PhysicsWorld::PhysicsWorld(Engine& /*engine*/)
    : impl_(std::make_unique<physics_detail::WorldImpl>()) {}

// Defaulted here rather than in the header because unique_ptr needs the complete WorldImpl type to
// delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) {
    impl_->Step(dt);
}
void PhysicsWorld::EndFrame() {
    impl_->EndFrame();
}

Vector3 PhysicsWorld::gravity() const {
    return impl_->gravity();
}
void PhysicsWorld::SetGravity(const Vector3& g) {
    impl_->SetGravity(g);
}

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                           float maxDistance, uint32_t layerMask,
                           QueryTriggerInteraction triggers) {
    Ray ray;
    // A refused ray counts as a miss, and `hit` is left as the caller passed it.
    if (!PrepareRay(origin, direction, maxDistance, ray)) return false;
    return impl_->Raycast(ray, impl_->MakeFilter(layerMask, triggers), hit);
}

int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction,
                             std::vector<RaycastHit>& hits, float maxDistance, uint32_t layerMask,
                             QueryTriggerInteraction triggers) {
    // Cleared before the ray is checked, so a refused ray cannot leave hits of an earlier query in
    // a reused vector.
    hits.clear();
    Ray ray;
    if (!PrepareRay(origin, direction, maxDistance, ray)) return 0;
    return impl_->RaycastAll(ray, impl_->MakeFilter(layerMask, triggers), hits);
}

int PhysicsWorld::PathQuery(std::span<const Vector3> points, const PathHitCallback& onHits,
                            uint32_t layerMask, QueryTriggerInteraction triggers,
                            float segmentLength) {
    return impl_->PathQuery(points, onHits, impl_->MakeFilter(layerMask, triggers), segmentLength);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    impl_->IgnoreLayerCollision(a, b, ignore);
}
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    // Layers run from 0 to 31; a pair outside that range is reported as not ignored and never
    // reaches LayersCollide.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !impl_->LayersCollide(a, b);
}
bool PhysicsWorld::queriesHitTriggers() const {
    return impl_->queriesHitTriggers;
}
void PhysicsWorld::SetQueriesHitTriggers(bool hit) {
    impl_->queriesHitTriggers = hit;
}
bool PhysicsWorld::queriesHitBackfaces() const {
    return impl_->queriesHitBackfaces;
}
void PhysicsWorld::SetQueriesHitBackfaces(bool hit) {
    impl_->queriesHitBackfaces = hit;
}
void PhysicsWorld::SyncTransforms() {
    impl_->SyncTransforms();
}

int PhysicsWorld::colliderCount() const {
    return static_cast<int>(impl_->colliders().size());
}
int PhysicsWorld::bodyCount() const {
    return static_cast<int>(impl_->bodies().size());
}
int PhysicsWorld::jointCount() const {
    return impl_->jointsInWorld();
}

}  // namespace engine
