/*
 * Merges static renderers that share a material, layer, shadow setting and ground cell into single
 * meshes. Update decides whether the batches are out of date and Rebuild remakes them all. A
 * generation number ties the two together: Rebuild stamps it on each renderer it merges, and
 * IsBatched compares that stamp with the current one.
 */
#include "engine/render/tools/StaticBatcher.h"

#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/tools/MeshBuilder.h"

namespace engine {

bool StaticBatcher::Eligible(const MeshRenderer& r) {
    return r.isStatic && r.mesh && r.sharedMaterial && !r.hasOwnMaterial() &&
           !r.sharedMaterial->transparent && r.mesh->IsValid();
}

// Eligibility is tested again because a renderer may have changed since it was stamped, for
// instance by getting its own material.
bool StaticBatcher::IsBatched(const MeshRenderer& r) const {
    return r.batchGeneration_ == generation_ && generation_ != 0 && Eligible(r);
}

bool StaticBatcher::Update(const std::vector<MeshRenderer*>& renderers) {
    bool stale = builtVersion_ != MeshRenderer::staticVersion();
    if (!stale)
        for (const MeshRenderer* r : renderers)
            if (Eligible(*r) && r->batchGeneration_ != generation_) {
                stale = true;  // became static after it was enabled
                break;
            }
    if (!stale) return false;
    Rebuild(renderers);
    return true;
}

void StaticBatcher::Rebuild(const std::vector<MeshRenderer*>& renderers) {
    // A new generation outdates every earlier stamp at once, so renderers left out of this rebuild
    // need no visit.
    ++generation_;
    builtVersion_ = MeshRenderer::staticVersion();
    batches_.clear();
    using Key = std::tuple<const Material*, int, bool, int, int>;
    struct Group {
        MaterialPtr material;
        int layer = 0;
        bool castShadows = true;
        std::vector<MergeItem> items;
    };
    std::map<Key, Group> groups;
    for (MeshRenderer* r : renderers) {
        if (!Eligible(*r)) continue;
        r->batchGeneration_ = generation_;
        const Bounds b = r->bounds();
        // Floor, not a plain cast, keeps cells equal in size around zero: with a cellSize of 10, x
        // = -3 falls in cell -1 and x = 3 in cell 0. The centre alone decides, so a large mesh may
        // reach beyond its cell.
        const int cx = static_cast<int>(std::floor(b.center.x / cellSize));
        const int cz = static_cast<int>(std::floor(b.center.z / cellSize));
        const Material* m = r->sharedMaterial.get();
        Group& g = groups[Key{m, r->gameObject().layer(), r->castShadows, cx, cz}];
        // These repeat for every member but never conflict, as all three values are part of the
        // key.
        g.material = r->sharedMaterial;
        g.layer = r->gameObject().layer();
        g.castShadows = r->castShadows;
        // The mesh pointer is borrowed and used only until the merge below; the world matrix puts
        // the merged vertices in world space.
        g.items.push_back({r->mesh.get(), r->transform().localToWorldMatrix(), Color::White()});
    }
    for (auto& [key, g] : groups) {
        Batch batch;
        batch.mesh = MeshBuilder::Merge(g.items);
        batch.mesh->name = "StaticBatch";
        batch.material = g.material;
        batch.layer = g.layer;
        batch.castShadows = g.castShadows;
        batch.bounds = batch.mesh->bounds();
        batch.sourceCount = static_cast<int>(g.items.size());
        batches_.push_back(std::move(batch));
    }
}

}  // namespace engine
