// LayerMatrix: which layers collide in the hunting scene: corpses lie on the ground
// without tripping living animals, and bone colliders never block a movement capsule.
#pragma once

namespace content {

class LayerMatrix {
public:
    // Idempotent; the scene builder calls it before creating anything.
    static void Apply();
};

}  // namespace content
