// Collider: the base of every physics shape on a GameObject. A collider on an object
// (or below one) with a Rigidbody moves with that body; any other collider is static
// and follows its transform (position, rotation and scale) at every physics step.
#pragma once

#include "engine/base/Bounds.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Rigidbody;
struct RaycastHit;
namespace physics_detail {
struct ColliderRec;
class WorldImpl;
}  // namespace physics_detail

enum class ColliderType { Box, Sphere, Capsule, Mesh, Terrain, Controller };

class Collider : public Component {
public:
    ~Collider() override;

    ColliderType type() const { return type_; }

    // A trigger reports OnTriggerEnter instead of blocking; ray casts see it only
    // when asked to (QueryTriggerInteraction).
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);

    // World AABB of the shape where the physics world placed it last (at
    // registration and at every step); empty while the collider is not in the world.
    Bounds bounds() const;

    // The body this collider moves with (its own object's or the nearest ancestor's),
    // or null for a static collider.
    Rigidbody* attachedRigidbody() const;

    // A ray against this collider alone (same rules as Physics::Raycast).
    bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                 float maxDistance) const;

    // Registration with the physics world follows the component's life.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    explicit Collider(ColliderType type) : type_(type) {}
    // Setters of the shape's fields call this; the world rebuilds the shape.
    void ShapeChanged();
    physics_detail::ColliderRec* rec() const { return rec_; }

private:
    friend class physics_detail::WorldImpl;

    ColliderType type_;
    bool isTrigger_ = false;
    physics_detail::ColliderRec* rec_ = nullptr;
};

}  // namespace engine
