/*
 * Gives game code static access to the physics world of the current engine. Each call looks the
 * world up through TheWorld and forwards its arguments, so no state is kept here. Settings such as
 * gravity, the layer matrix and the query flags live in that world and are shared by all callers.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Looked up on every call rather than cached, so a change of current engine cannot leave a stale
// reference behind. An engine must be current when any function of Physics is called.
PhysicsWorld& TheWorld() {
    return Engine::Current().Get<PhysicsWorld>();
}
}  // namespace

Vector3 Physics::gravity() {
    return TheWorld().gravity();
}
void Physics::SetGravity(const Vector3& g) {
    TheWorld().SetGravity(g);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    return TheWorld().Raycast(origin, direction, &hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    // The null hit pointer tells the world that the caller wants only a yes or no.
    return TheWorld().Raycast(origin, direction, nullptr, maxDistance, layerMask, triggers);
}

int Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                        std::vector<RaycastHit>& hits, float maxDistance, uint32_t layerMask,
                        QueryTriggerInteraction triggers) {
    return TheWorld().RaycastAll(origin, direction, hits, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    // A new vector is made on every call; code that casts each frame can reuse its own through the
    // overload above.
    std::vector<RaycastHit> hits;
    TheWorld().RaycastAll(origin, direction, hits, maxDistance, layerMask, triggers);
    return hits;
}

int Physics::PathQuery(std::span<const Vector3> points, const PathHitCallback& onHits,
                       uint32_t layerMask, QueryTriggerInteraction triggers, float segmentLength) {
    // Three points make two segments, numbered 0 and 1 in the callback and in the returned index.
    return TheWorld().PathQuery(points, onHits, layerMask, triggers, segmentLength);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    TheWorld().IgnoreLayerCollision(layerA, layerB, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    return TheWorld().GetIgnoreLayerCollision(layerA, layerB);
}
bool Physics::queriesHitTriggers() {
    return TheWorld().queriesHitTriggers();
}
void Physics::SetQueriesHitTriggers(bool hit) {
    TheWorld().SetQueriesHitTriggers(hit);
}
bool Physics::queriesHitBackfaces() {
    return TheWorld().queriesHitBackfaces();
}
void Physics::SetQueriesHitBackfaces(bool hit) {
    TheWorld().SetQueriesHitBackfaces(hit);
}
void Physics::SyncTransforms() {
    // Needed when a transform was moved and a ray cast in the same frame must see its new place.
    TheWorld().SyncTransforms();
}

}  // namespace engine
