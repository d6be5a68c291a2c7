// PhysicsWorld: the Bullet simulation of the running engine (one per Engine,
// Engine::Get<PhysicsWorld>()). It holds the colliders, bodies, controllers and
// joints of every loaded scene; components register themselves when enabled and
// leave when disabled or destroyed. Game code uses the Physics facade instead.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/math/Math.h"
#include "engine/physics/Physics.h"

namespace engine {

class Engine;
namespace physics_detail {
class WorldImpl;
}

class PhysicsWorld final : public Subsystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One simulation step of `dt` seconds (the engine passes Time::fixedDeltaTime,
    // which slow motion shrinks): colliders follow their transforms, bodies move,
    // transforms follow bodies, then the trigger and collision callbacks run.
    void FixedStep(float dt) override;
    // Colliders on animated transforms are moved to where the frame drew them, so the
    // next frame's ray casts hit them there.
    void EndFrame() override;

    Vector3 gravity() const;
    void SetGravity(const Vector3& g);

    // --- Queries (see Physics.h for the rules) ---
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit* hit,
                 float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers);
    int RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& hits,
                   float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers);
    int PathQuery(std::span<const Vector3> points, const PathHitCallback& onHits,
                  uint32_t layerMask, QueryTriggerInteraction triggers, float segmentLength);

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    bool queriesHitTriggers() const;
    void SetQueriesHitTriggers(bool hit);
    bool queriesHitBackfaces() const;
    void SetQueriesHitBackfaces(bool hit);
    void SyncTransforms();

    // --- Counts, for tests and the debug overlay ---
    int colliderCount() const;
    int bodyCount() const;
    int jointCount() const;  // joints that are in the simulation

    physics_detail::WorldImpl& impl() { return *impl_; }
    const physics_detail::WorldImpl& impl() const { return *impl_; }

private:
    std::unique_ptr<physics_detail::WorldImpl> impl_;
};

}  // namespace engine
