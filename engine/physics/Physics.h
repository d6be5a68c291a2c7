// Physics: the game's door to the physics world of the running engine: gravity,
// ray casts, the path query and the layer collision matrix.
//
// Ray rules (Raycast, RaycastAll, PathQuery, Collider::Raycast):
// - `direction` need not be unit length; a zero direction or a maxDistance not above
//   0 hits nothing. An infinite maxDistance is capped at 100 km.
// - A ray that starts inside a box, sphere, capsule, convex mesh or character
//   controller does not report that collider (a ray leaving a shape is not hitting
//   it); it reports whatever else it meets. A ray starting exactly on a surface and
//   going in reports it at distance 0.
// - Terrains and concave meshes are hit from their front side only (a ray from
//   below the ground passes up through it) unless queriesHitBackfaces() is on.
// - Each collider is reported at most once per ray, at its nearest hit.
// - The world sees colliders where the latest physics step (or the end of the
//   latest frame) put them; SyncTransforms() refreshes them at once.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <span>
#include <vector>

#include "engine/math/Math.h"
#include "engine/physics/QueryTriggerInteraction.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr uint32_t kAllLayers = ~0u;
// Every layer but IgnoreRaycast (2): what a ray cast sees by default.
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

// Called for every segment of a path query that hits something, in segment order,
// with that segment's hits (any order, valid during the call). Return false to stop.
using PathHitCallback = std::function<bool(int segmentIndex, std::span<const RaycastHit> hits)>;

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // m/s², (0, -9.81, 0) by default; applies to every body that uses gravity.
    static Vector3 gravity();
    static void SetGravity(const Vector3& g);

    // Nearest hit along the ray.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction,
                        float maxDistance = kInfinity, uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider along the ray, in no promised order. Clears `hits` and fills it
    // (keep the vector between calls and nothing is allocated); returns the count.
    static int RaycastAll(const Vector3& origin, const Vector3& direction,
                          std::vector<RaycastHit>& hits, float maxDistance = kInfinity,
                          uint32_t layerMask = kDefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit>
    RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
               uint32_t layerMask = kDefaultRaycastLayers,
               QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Casts along a polyline, segment by segment in order, with exactly the hits that
    // one RaycastAll per segment would give: segment i is the ray from points[i]
    // towards points[i + 1], as long as that segment, or `segmentLength` metres when
    // segmentLength > 0 (the bullet's prediction casts 1 m from each point).
    // Segments without hits are skipped; the callback stops the query by returning
    // false. Returns the index of the segment at which it stopped, or -1.
    // Long stretches are culled in chunks, so a 2 km trajectory costs a few long
    // broadphase sweeps plus the short casts near something that can be hit.
    static int PathQuery(std::span<const Vector3> points, const PathHitCallback& onHits,
                         uint32_t layerMask = kDefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                         float segmentLength = 0.0f);

    // The layer collision matrix (32 × 32, symmetric; everything collides by default).
    // Applies to contacts, triggers and character controllers, not to ray casts.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // What QueryTriggerInteraction::UseGlobal means; false (ignore triggers) by default.
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);
    // Whether rays hit terrains and concave meshes from behind; false by default.
    static bool queriesHitBackfaces();
    static void SetQueriesHitBackfaces(bool hit);

    // Moves every collider to its transform now instead of at the next step.
    static void SyncTransforms();
};

}  // namespace engine
