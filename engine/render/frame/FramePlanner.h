// FramePlanner: turns the scene into a FramePlan: cameras by depth, lights,
// culling (frustum, culling mask, per-layer distances), static batches and
// instancing of repeated meshes. Shared by every backend, so the headless
// statistics are the ones the window would show.
#pragma once

#include <vector>

#include "engine/render/frame/FramePlan.h"
#include "engine/render/frame/FrameStats.h"
#include "engine/render/tools/StaticBatcher.h"

namespace engine {

class MeshRenderer;

class FramePlanner {
public:
    // Most point and spot lights a camera uses (the nearest ones).
    static constexpr int kMaxLocalLights = 4;

    // Fills `plan` and the scene part of `stats` (counts of draws and triangles).
    void Plan(const RenderSettings& settings, FramePlan& plan, FrameStats& stats);

    // Texels a side of the sun's shadow map; 0 plans no shadows at all (the
    // setting that turns them off for slow machines).
    void SetShadowMapSize(int texels) { shadowMapSize_ = texels < 0 ? 0 : texels; }
    int shadowMapSize() const { return shadowMapSize_; }

    // Distances are multiplied by this to choose a mesh's far stand-in (above 1 the
    // coarser copies take over nearer); the graphics quality sets it.
    void SetFarDetail(float factor) { farDetail_ = factor > 0.0f ? factor : 1.0f; }
    // Renderers marked small detail are drawn only this near, in metres as an open
    // view sees them; 0 draws them wherever their layer reaches.
    void SetSmallDetailDistance(float metres) { smallDetail_ = metres > 0.0f ? metres : 0.0f; }
    float farDetail() const { return farDetail_; }
    float smallDetailDistance() const { return smallDetail_; }

    StaticBatcher& batcher() { return batcher_; }

private:
    void PlanCamera(const Camera& camera, FramePlan& plan, FrameStats& stats);
    void PlanLights(CameraView& view, FramePlan& plan);
    void PlanLines(const Camera& camera, CameraView& view, FramePlan& plan);
    void PlanShadow(const Camera& camera, FramePlan& plan, FrameStats& stats);
    // Collects the casters that never move into the shadow cache below.
    void CollectFixedCasters(const Camera& camera, const Matrix4& viewProjection,
                             const Vector3& centre);
    struct Candidate {
        const MeshPtr* mesh;  // the renderer's mesh or one of its far stand-ins
        const Material* material;
        const MeshRenderer* renderer;
        float distance;  // opaque: to the nearest point of the bounds; transparent: view depth
        float nearest;   // to the nearest point of the bounds
    };
    // One instanced draw's run of candidates, and its nearest member's distance.
    struct DrawGroup {
        uint32_t first, count;
        float distance;
    };
    // Appends opaque candidates as draws, nearest first, repeats of a mesh and
    // material as one instanced draw. Returns the number of draws added.
    int AppendOpaque(std::vector<Candidate>& candidates, std::vector<DrawItem>& items,
                     std::vector<Matrix4>& instances, int64_t& triangles, int& instancedDraws);

    StaticBatcher batcher_;
    // Scratch reused every frame.
    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> dynamic_;
    std::vector<Candidate> visible_;
    std::vector<Candidate> transparent_;
    std::vector<DrawGroup> groups_;
    struct LightPick {
        float score;
        size_t index;
    };
    std::vector<LightPick> lightPicks_;
    int shadowMapSize_ = 2048;
    float farDetail_ = 1.0f;
    float smallDetail_ = 0.0f;

    // The shadow map's fit stays on this point until the camera leaves it by more
    // than a little (a scope's sway and recoil do not move it).
    Vector3 shadowAnchor_{0.0f};
    bool hasShadowAnchor_ = false;
    // The casters that never move, as of the last time anything they depend on
    // changed; `shadowCacheVersion_` counts those changes.
    struct ShadowCacheKey {
        Matrix4 viewProjection{0.0f};
        uint64_t fixedVersion = 0, batchGeneration = 0;
        uint64_t fixedState = 0;  // FixedCasterState: what their fields say now
        uint32_t cullingMask = 0;
        int mapSize = 0;
        bool operator==(const ShadowCacheKey&) const = default;
    };
    ShadowCacheKey shadowCacheKey_;
    uint64_t shadowCacheVersion_ = 0;
    std::vector<DrawItem> fixedCasters_;
    std::vector<Matrix4> fixedInstances_;
    int fixedDrawCalls_ = 0;
    int64_t fixedTriangles_ = 0;
};

}  // namespace engine
