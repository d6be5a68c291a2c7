#include "engine/render/components/MeshRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {
namespace {
std::vector<MeshRenderer*>& MeshRendererRegistry() {
    static std::vector<MeshRenderer*> renderers;
    return renderers;
}
uint64_t g_staticVersion = 1;
void Unregister(MeshRenderer* r) {
    auto& reg = MeshRendererRegistry();
    auto it = std::find(reg.begin(), reg.end(), r);
    if (it == reg.end()) return;
    // Swap-remove: order does not matter to the renderer, which sorts by material.
    *it = reg.back();
    reg.pop_back();
    if (r->fixedInPlace()) ++g_staticVersion;
}
}  // namespace

const std::vector<MeshRenderer*>& MeshRenderer::allRenderers() {
    return MeshRendererRegistry();
}
uint64_t MeshRenderer::staticVersion() {
    return g_staticVersion;
}

void MeshRenderer::OnEnable() {
    Unregister(this);
    MeshRendererRegistry().push_back(this);
    if (fixedInPlace()) ++g_staticVersion;
}
void MeshRenderer::OnDisable() {
    Unregister(this);
}
MeshRenderer::~MeshRenderer() {
    Unregister(this);
}

Bounds MeshRenderer::bounds() const {
    if (!mesh) return Bounds::Empty();
    const Transform& t = transform();
    const uint64_t pose = t.worldVersion();
    const Bounds& local = mesh->bounds();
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
        ownOrigin_ = sharedMaterial.get();
        if (fixedInPlace()) ++g_staticVersion;
    }
    return *ownMaterial_;
}

const Material* MeshRenderer::drawnMaterial() const {
    return hasOwnMaterial() ? ownMaterial_.get() : sharedMaterial.get();
}

}  // namespace engine
