// StaticBatcher: merges the meshes of static renderers into one mesh per
// material, layer and ground cell, so hundreds of props cost a few draws while
// far cells can still be culled.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Bounds.h"
#include "engine/render/resources/Material.h"
#include "engine/render/resources/Mesh.h"

namespace engine {

class MeshRenderer;

class StaticBatcher {
public:
    struct Batch {
        MeshPtr mesh;
        MaterialPtr material;  // kept alive while the batch exists
        int layer = 0;
        bool castShadows = true;
        Bounds bounds;
        int sourceCount = 0;
    };

    // Side of the square ground cells batches are split into, in metres.
    float cellSize = 80.0f;

    // Rebuilds the batches when the static set has changed since the last call.
    // Returns true when it rebuilt.
    bool Update(const std::vector<MeshRenderer*>& renderers);
    const std::vector<Batch>& batches() const { return batches_; }
    // Whether this renderer is drawn by a batch (so not on its own).
    bool IsBatched(const MeshRenderer& r) const;
    static bool Eligible(const MeshRenderer& r);
    // Counts the rebuilds: the batches (and their meshes) are the same while it is.
    uint64_t generation() const { return generation_; }

private:
    void Rebuild(const std::vector<MeshRenderer*>& renderers);

    std::vector<Batch> batches_;
    uint64_t builtVersion_ = 0;
    uint64_t generation_ = 0;
};

}  // namespace engine
