// CharacterController: an upright capsule moved by explicit displacements (Move),
// sliding along walls, stepping over small ledges and refusing slopes steeper than
// its limit. It is a collider (rays and triggers see it, rigid bodies bump into it)
// but no body pushes it. Its capsule stays upright whatever the object's rotation.
//
// The capsule stops `skinWidth` short of what it runs into, measured along its motion
// (as other engines' controllers keep a contact offset), so it stands skinWidth above
// flat ground and skinWidth × cos(slope) off a slope. Colliders on
// the controller's own object and below it (an animal's bone colliders) never block
// it, and the layer collision matrix applies.
#pragma once

#include <cstdint>

#include "engine/physics/Collider.h"

namespace engine {

enum class CollisionFlags : uint32_t {
    None = 0,
    Sides = 1u << 0,
    Above = 1u << 1,
    Below = 1u << 2,
};
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<uint32_t>(a) & static_cast<uint32_t>(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
// True when any of the bits of `which` is set in `flags`.
constexpr bool HasFlag(CollisionFlags flags, CollisionFlags which) {
    return (flags & which) != CollisionFlags::None;
}

class CharacterController final : public Collider {
public:
    struct Def {
        Vector3 center{0.0f};  // local offset of the capsule's centre (scaled, rotated)
        float radius = 0.5f;
        float height = 2.0f;       // caps included
        float stepOffset = 0.3f;   // highest ledge it walks onto, metres
        float slopeLimit = 45.0f;  // steepest slope it walks up, degrees
        float skinWidth = 0.08f;   // air kept around the capsule, metres
    };
    CharacterController();
    explicit CharacterController(const Def& def);

    // Moves by `motion` (world metres) as far as the world lets it, in three passes:
    // up by stepOffset when walking on ground, along, then down again (plus any
    // downward part of the motion). Calls OnControllerColliderHit on this object's
    // components for every contact. Returns the flags of this move.
    CollisionFlags Move(const Vector3& motion);
    // Walks at `speed` (m/s, its y is ignored) for this frame's deltaTime, falling
    // under the world's gravity while not grounded. Returns isGrounded.
    bool SimpleMove(const Vector3& speed);

    // Touched ground during the last Move (also when standing still on it).
    bool isGrounded() const { return HasFlag(flags_, CollisionFlags::Below); }
    CollisionFlags collisionFlags() const { return flags_; }
    // Displacement of the last Move divided by the deltaTime of that call, m/s.
    Vector3 velocity() const { return velocity_; }

    const Vector3& center() const { return def_.center; }
    void SetCenter(const Vector3& c);
    float radius() const { return def_.radius; }
    void SetRadius(float r);
    float height() const { return def_.height; }
    void SetHeight(float h);
    float stepOffset() const { return def_.stepOffset; }
    void SetStepOffset(float s);
    float slopeLimit() const { return def_.slopeLimit; }
    void SetSlopeLimit(float degrees);
    float skinWidth() const { return def_.skinWidth; }
    void SetSkinWidth(float s);

private:
    friend class physics_detail::WorldImpl;

    Def def_;
    CollisionFlags flags_ = CollisionFlags::None;
    Vector3 velocity_{0.0f};
    float simpleFallSpeed_ = 0.0f;  // SimpleMove's own vertical speed
};

}  // namespace engine
