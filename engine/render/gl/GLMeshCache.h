// GLMeshCache: the GPU copies of meshes and textures, made on first use and again
// whenever their version changes, and the one per-frame buffer of instance
// matrices every mesh draw reads its transforms from. What they hold is kept in
// the backend's ledger.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/GpuMemoryLedger.h"
#include "engine/render/frame/FramePlan.h"
#include "engine/render/resources/Texture.h"

namespace engine {

class GLMeshCache {
public:
    explicit GLMeshCache(GpuMemoryLedger& ledger);
    ~GLMeshCache();
    GLMeshCache(const GLMeshCache&) = delete;
    GLMeshCache& operator=(const GLMeshCache&) = delete;

    // Copies every instance matrix of the frame in one upload; draws point into it.
    void UploadInstances(const std::vector<Matrix4>& instances);
    // Binds the item's mesh (uploading it when new or changed) and its instances,
    // and draws it with the program in use.
    void Draw(const DrawItem& item);
    // The texture's GL name, uploading it when new or changed; white without one.
    uint32_t TextureId(const std::shared_ptr<const Texture>& texture);
    // Frees the copies of meshes and textures nobody holds any more.
    void Sweep();

private:
    struct GpuMesh;
    struct GpuTexture;
    GpuMesh* Upload(const MeshPtr& mesh);

    GpuMemoryLedger& ledger_;
    std::unordered_map<const Mesh*, std::unique_ptr<GpuMesh>> meshes_;
    std::unordered_map<const Texture*, std::unique_ptr<GpuTexture>> textures_;
    uint32_t instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    uint32_t whiteTexture_ = 0;
};

}  // namespace engine
