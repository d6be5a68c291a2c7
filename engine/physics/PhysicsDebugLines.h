// PhysicsDebugLines: the wireframe of every collider's shape as a list of coloured
// lines, for the debug view (the renderer draws them).
#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace engine {

class PhysicsWorld;

struct PhysicsDebugLine {
    Vector3 from{0.0f};
    Vector3 to{0.0f};
    Vector4 color{1.0f};  // rgba, 0..1
};

struct PhysicsDebugLineOptions {
    // Terrains and meshes can hold hundreds of thousands of edges: only triangles
    // within this many metres (on each axis) of `focus` are drawn. <= 0 draws all.
    Vector3 focus{0.0f};
    float meshRadius = 60.0f;
    int circleSegments = 16;  // per circle of spheres and capsules
};

class PhysicsDebugLines {
public:
    // Colours: static colliders green, awake bodies orange, sleeping bodies grey,
    // kinematic bodies blue, triggers yellow, character controllers cyan.
    static constexpr Vector4 kStatic{0.2f, 0.9f, 0.3f, 1.0f};
    static constexpr Vector4 kAwake{1.0f, 0.6f, 0.1f, 1.0f};
    static constexpr Vector4 kSleeping{0.55f, 0.55f, 0.55f, 1.0f};
    static constexpr Vector4 kKinematic{0.3f, 0.5f, 1.0f, 1.0f};
    static constexpr Vector4 kTrigger{1.0f, 0.95f, 0.2f, 1.0f};
    static constexpr Vector4 kController{0.2f, 0.95f, 0.95f, 1.0f};

    // Clears `out` and fills it (reuse the vector to avoid allocation).
    static void Build(const PhysicsWorld& world, std::vector<PhysicsDebugLine>& out,
                      const PhysicsDebugLineOptions& options);
    static void Build(const PhysicsWorld& world, std::vector<PhysicsDebugLine>& out);
};

}  // namespace engine
