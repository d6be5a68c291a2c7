/*
 * Lists the enabled renderers, each knowing its own index so that joining and leaving take
 * constant time, and caches world bounds. Changes to renderers fixed in place raise a version
 * counter, which is part of the planner's shadow cache key.
 */
#include "engine/render/components/MeshRenderer.h"

#include "engine/core/Transform.h"

namespace engine {
namespace {
std::vector<MeshRenderer*>& MeshRendererRegistry() {
    static std::vector<MeshRenderer*> renderers;
    return renderers;
}
uint64_t g_staticVersion = 1;
}  // namespace

void MeshRenderer::Unregister() {
    if (registryIndex_ < 0) return;
    auto& reg = MeshRendererRegistry();
    // Swap-remove: order does not matter to the renderer, which sorts by material.
    MeshRenderer* last = reg.back();
    // Removing B from A, B, C moves C into slot 1. When this renderer is itself the last, the next
    // line rewrites its own index, so the reset to -1 has to come after.
    reg[static_cast<size_t>(registryIndex_)] = last;
    last->registryIndex_ = registryIndex_;
    reg.pop_back();
    registryIndex_ = -1;
    if (fixedInPlace()) ++g_staticVersion;
}

const std::vector<MeshRenderer*>& MeshRenderer::allRenderers() {
    return MeshRendererRegistry();
}
uint64_t MeshRenderer::staticVersion() {
    return g_staticVersion;
}

void MeshRenderer::OnEnable() {
    Unregister();
    auto& reg = MeshRendererRegistry();
    registryIndex_ = static_cast<int>(reg.size());
    reg.push_back(this);
    if (fixedInPlace()) ++g_staticVersion;
}
void MeshRenderer::OnDisable() {
    Unregister();
}
MeshRenderer::~MeshRenderer() {
    Unregister();
}

Bounds MeshRenderer::bounds() const {
    if (!mesh) return Bounds::Empty();
    const Transform& t = transform();
    const uint64_t pose = t.worldVersion();
    const Bounds& local = mesh->bounds();
    // The pose alone would miss a swapped or edited mesh, so its local box is compared too.
    if (pose != boundsPose_ || local.center != boundsOfMesh_.center ||
        local.extents != boundsOfMesh_.extents) {
        bounds_ = local.Transformed(t.localToWorldMatrix());
        boundsOfMesh_ = local;
        boundsPose_ = pose;
    }
    return bounds_;
}

Material& MeshRenderer::material() {
    if (!hasOwnMaterial()) {
        ownMaterial_ = sharedMaterial ? std::make_shared<Material>(*sharedMaterial)
                                      : std::make_shared<Material>();
        if (!sharedMaterial) sharedMaterial = ownMaterial_;
        // Records which material was copied. Assigning another sharedMaterial makes the copy
        // stale: drawnMaterial() returns the new one and the next call here copies afresh.
        ownOrigin_ = sharedMaterial.get();
        if (fixedInPlace()) ++g_staticVersion;
    }
    return *ownMaterial_;
}

const Material* MeshRenderer::drawnMaterial() const {
    return hasOwnMaterial() ? ownMaterial_.get() : sharedMaterial.get();
}

}  // namespace engine
