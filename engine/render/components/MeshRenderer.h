// MeshRenderer: draws a mesh with a material at its object's transform. Static
// renderers (objects that never move) are merged by material into a few batches.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Bounds.h"
#include "engine/core/Component.h"
#include "engine/render/resources/Material.h"
#include "engine/render/resources/Mesh.h"

namespace engine {

class MeshRenderer final : public Component {
public:
    MeshPtr mesh;
    MaterialPtr sharedMaterial;
    // Set by the scene builder for scenery that never moves, before the object
    // wakes. Static renderers are merged into batches; moving one afterwards
    // leaves its drawn copy where it was until a renderer is enabled or disabled.
    bool isStatic = false;
    // Whether the sun's shadow map draws it. Small scenery (grass) whose shadow a
    // player would not miss turns it off, which saves a share of the shadow pass.
    bool castShadows = true;
    // Set by the scene builder, before the object wakes, for scenery that never
    // moves but draws on its own (already merged, with far stand-ins of its own):
    // the sun's shadow map keeps its depth in a cache instead of drawing it every
    // frame. Static renderers never move either.
    bool neverMoves = false;
    // Small detail (grass) that a lower graphics quality draws only near the view.
    bool smallDetail = false;
    bool fixedInPlace() const { return isStatic || neverMoves; }

    // World-space box around the mesh (empty without a mesh).
    Bounds bounds() const;

    // This renderer's own copy of the shared material, made on first use, so a
    // colour change affects this object only (it then leaves its static batch).
    Material& material();
    // The material drawn: the own copy while it belongs to the current shared material.
    const Material* drawnMaterial() const;
    bool hasOwnMaterial() const { return ownMaterial_ && ownOrigin_ == sharedMaterial.get(); }

    // Every enabled renderer on an active object.
    static const std::vector<MeshRenderer*>& allRenderers();
    // Changes whenever the set of static or never-moving renderers (or their
    // materials) changes.
    static uint64_t staticVersion();

    void OnEnable() override;
    void OnDisable() override;
    ~MeshRenderer() override;

private:
    friend class StaticBatcher;
    void Unregister();

    MaterialPtr ownMaterial_;
    // Its place in allRenderers(), -1 when not in it: scenes hold thousands, and a
    // search for it on every enable, disable and destroy walked them all.
    int registryIndex_ = -1;
    uint64_t batchGeneration_ = 0;  // the batcher's build that holds this renderer
    const Material* ownOrigin_ = nullptr;
    // bounds() as of this pose and mesh: asked for by every camera and the shadow
    // map each frame, while most renderers stand still.
    mutable Bounds bounds_, boundsOfMesh_;
    mutable uint64_t boundsPose_ = 0;
};

}  // namespace engine
