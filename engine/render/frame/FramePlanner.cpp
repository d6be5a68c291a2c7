#include "engine/render/frame/FramePlanner.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/components/Light.h"
#include "engine/render/components/LineRenderer.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/frame/ShadowFit.h"
#include "engine/util/SmallSort.h"

namespace engine {
namespace {

struct Frustum {
    Vector4 planes[6];
    explicit Frustum(const Matrix4& m) {
        for (int i = 0; i < 3; ++i) {
            const Vector4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
            const Vector4 rowi(m[0][i], m[1][i], m[2][i], m[3][i]);
            planes[2 * i] = row3 + rowi;
            planes[2 * i + 1] = row3 - rowi;
        }
    }
    bool Visible(const Bounds& b) const {
        for (const Vector4& p : planes) {
            const Vector3 n(p);
            const float dist = glm::dot(n, b.center) + p.w;
            const float r = glm::dot(glm::abs(n), b.extents);
            if (dist + r < 0.0f) return false;
        }
        return true;
    }
};

// Distance from a point to the nearest point of a box (0 inside).
float DistanceToBounds(const Vector3& p, const Bounds& b) {
    const Vector3 d = glm::max(glm::abs(p - b.center) - b.extents, Vector3(0.0f));
    return glm::length(d);
}

// How much nearer a view makes things look than a 60 degree one: distances for
// the choice of detail are multiplied by it, so the scope sees full detail far out.
float DetailScale(const Camera& cam) {
    const float half = std::clamp(cam.fieldOfView, 0.5f, 170.0f) * 0.5f * math::kDeg2Rad;
    return std::tan(half) / std::tan(30.0f * math::kDeg2Rad);
}

// The shadow map is soft and coarse next to the view: its casters draw the
// detail they would have this many times farther away.
constexpr float kShadowDetailBias = 2.0f;

// The mesh to draw at that distance (already scaled): the last stand-in whose
// distance it has passed, or the mesh itself.
const MeshPtr& DetailFor(const MeshPtr& mesh, float distance) {
    if (mesh->makeLods) {
        // Moved out first: making them clears the field.
        const std::function<void(Mesh&)> make = std::move(mesh->makeLods);
        mesh->makeLods = nullptr;
        make(*mesh);
    }
    const MeshPtr* pick = &mesh;
    for (const Mesh::Lod& lod : mesh->lods)
        if (distance >= lod.distance && lod.mesh) pick = &lod.mesh;
    return *pick;
}

// Whether a renderer throws a shadow at all (a mesh, a lit opaque material).
bool IsCaster(const MeshRenderer& r) {
    if (r.destroyRequested() || !r.castShadows || !r.mesh || r.mesh->indices.empty()) return false;
    const Material* m = r.drawnMaterial();
    return m && !m->transparent && m->lit;
}

// A digest of what the fixed casters' depth depends on beyond being enabled: each
// one's mesh (and its edits), whether it casts, its material's kind, and the view's
// per-layer cull distances. Their fields are plain members a script may set at any
// time, so the cache compares this every frame rather than wait for a notice.
uint64_t FixedCasterState(const Camera& cam) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    for (const MeshRenderer* r : MeshRenderer::allRenderers()) {
        if (!r->fixedInPlace()) continue;
        mix(reinterpret_cast<uintptr_t>(r));
        mix(reinterpret_cast<uintptr_t>(r->mesh.get()));
        mix(r->mesh ? r->mesh->version() : 0);
        const Material* m = r->drawnMaterial();
        mix(reinterpret_cast<uintptr_t>(m));
        mix((r->castShadows ? 1u : 0u) | (m && m->transparent ? 2u : 0u) | (m && m->lit ? 4u : 0u));
    }
    for (const float d : cam.layerCullDistances) mix(std::bit_cast<uint32_t>(d));
    return h;
}

// How far the camera may move from the shadow map's anchor before the map moves
// with it: more than a scope's sway and recoil, little next to the distance.
constexpr float kShadowAnchorSlack = 2.0f;

bool LayerVisible(const Camera& cam, int layer, const Bounds& b, const Vector3& camPos,
                  const Frustum& frustum) {
    if ((cam.cullingMask & (1u << static_cast<unsigned>(layer))) == 0) return false;
    if (DistanceToBounds(camPos, b) > cam.CullDistance(layer)) return false;
    return frustum.Visible(b);
}

}  // namespace

void FramePlanner::Plan(const RenderSettings& settings, FramePlan& plan, FrameStats& stats) {
    plan.Clear();
    plan.settings = settings;
    stats = FrameStats{};

    batcher_.Update(MeshRenderer::allRenderers());

    // The sun: the brightest directional light.
    float best = -1.0f;
    for (const Light* l : Light::allLights()) {
        if (l->type != LightType::Directional || l->destroyRequested()) continue;
        const float power = l->intensity * l->color.luminance();
        if (power > best) {
            best = power;
            plan.hasSun = true;
            plan.sunDirection = l->transform().forward();
            plan.sunColor = l->color * l->intensity;
        }
    }

    // By depth, equal depths in creation order.
    cameras_.assign(Camera::allCameras().begin(), Camera::allCameras().end());
    StableSortSmall(cameras_, [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (const Camera* cam : cameras_) {
        if (cam->destroyRequested()) continue;
        const Rect r = cam->pixelRect();
        if (r.width < 1.0f || r.height < 1.0f) continue;
        PlanCamera(*cam, plan, stats);
        // The first camera that paints the sky is the view of the world; its
        // shadows serve the cameras drawn over it (the rifle, the scope).
        if (!plan.shadow.enabled && cam->clearFlags == CameraClearFlags::Sky)
            PlanShadow(*cam, plan, stats);
    }
}

int FramePlanner::AppendOpaque(std::vector<Candidate>& candidates, std::vector<DrawItem>& items,
                               std::vector<Matrix4>& instances, int64_t& triangles,
                               int& instancedDraws) {
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.material != b.material) return a.material < b.material;
        return a.mesh->get() < b.mesh->get();
    });
    groups_.clear();
    for (size_t i = 0; i < candidates.size();) {
        size_t j = i;
        float nearest = candidates[i].distance;
        while (j < candidates.size() && candidates[j].material == candidates[i].material &&
               candidates[j].mesh->get() == candidates[i].mesh->get())
            nearest = std::min(nearest, candidates[j++].distance);
        groups_.push_back({static_cast<uint32_t>(i), static_cast<uint32_t>(j - i), nearest});
        i = j;
    }
    // Nearest first: what is in front fills the depth buffer early and a software
    // rasteriser skips shading what it hides (trees behind the mound, far land
    // behind near trees), where drawing by material shaded every layer.
    std::sort(groups_.begin(), groups_.end(),
              [](const DrawGroup& a, const DrawGroup& b) { return a.distance < b.distance; });
    for (const DrawGroup& g : groups_) {
        DrawItem item;
        item.mesh = *candidates[g.first].mesh;
        item.material = candidates[g.first].material;
        item.firstInstance = static_cast<uint32_t>(instances.size());
        for (uint32_t k = g.first; k < g.first + g.count; ++k)
            instances.push_back(candidates[k].renderer->transform().localToWorldMatrix());
        item.instanceCount = g.count;
        item.nearest = g.distance;
        if (item.instanceCount > 1) ++instancedDraws;
        triangles += static_cast<int64_t>(item.mesh->triangleCount()) * item.instanceCount;
        items.push_back(std::move(item));
    }
    return static_cast<int>(groups_.size());
}

void FramePlanner::PlanShadow(const Camera& cam, FramePlan& plan, FrameStats& stats) {
    const RenderSettings& rs = plan.settings;
    if (shadowMapSize_ <= 0 || !rs.shadows || !plan.hasSun || rs.shadowDistance <= 0.0f) return;
    // A sun at or below the horizon lights nothing worth shadowing.
    if (plan.sunDirection.y > -0.02f) return;
    ShadowView& shadow = plan.shadow;
    const float distance = std::min(rs.shadowDistance, cam.farClipPlane);
    const Vector3 eye = cam.transform().position();
    if (!hasShadowAnchor_ ||
        (cam.movesShadows && glm::length(eye - shadowAnchor_) > kShadowAnchorSlack)) {
        shadowAnchor_ = eye;
        hasShadowAnchor_ = true;
    }
    // The sphere reaches the slack farther, so the camera anywhere near the
    // anchor still has its full distance of shadows.
    const ShadowFit::Result fit = ShadowFit::Fit({.centre = shadowAnchor_,
                                                  .distance = distance + kShadowAnchorSlack,
                                                  .sunDirection = plan.sunDirection,
                                                  .mapSize = shadowMapSize_});
    shadow.enabled = true;
    shadow.viewProjection = fit.viewProjection;
    shadow.mapSize = shadowMapSize_;
    shadow.texelSize = fit.texelSize;
    shadow.distance = distance;

    const ShadowCacheKey key{fit.viewProjection,    MeshRenderer::staticVersion(),
                             batcher_.generation(), FixedCasterState(cam),
                             cam.cullingMask,       shadowMapSize_};
    const bool changed = !(key == shadowCacheKey_);
    if (changed) {
        shadowCacheKey_ = key;
        ++shadowCacheVersion_;
        CollectFixedCasters(cam, fit.viewProjection, shadowAnchor_);
        // Only a frame that changed them draws them; the others reuse their depth.
        stats.shadowDrawCalls += fixedDrawCalls_;
        stats.shadowTriangles += fixedTriangles_;
    }
    // Planned every frame all the same, so a backend that lost its cache (or a
    // new one) can draw them again.
    shadow.staticVersion = shadowCacheVersion_;
    shadow.firstStaticItem = static_cast<uint32_t>(plan.items.size());
    const auto base = static_cast<uint32_t>(plan.instances.size());
    plan.instances.insert(plan.instances.end(), fixedInstances_.begin(), fixedInstances_.end());
    for (const DrawItem& item : fixedCasters_) {
        plan.items.push_back(item);
        plan.items.back().firstInstance += base;
    }
    shadow.staticItemCount = static_cast<uint32_t>(fixedCasters_.size());

    // The moving casters, every frame.
    shadow.firstItem = static_cast<uint32_t>(plan.items.size());
    const Frustum frustum(fit.viewProjection);
    const float detail = DetailScale(cam);
    visible_.clear();
    for (const MeshRenderer* r : MeshRenderer::allRenderers()) {
        if (r->fixedInPlace() || !IsCaster(*r)) continue;
        const Bounds b = r->bounds();
        if (!LayerVisible(cam, r->gameObject().layer(), b, eye, frustum)) continue;
        const float far = DistanceToBounds(eye, b) * detail * farDetail_ * kShadowDetailBias;
        visible_.push_back({&DetailFor(r->mesh, far), r->drawnMaterial(), r, 0.0f, 0.0f});
    }
    int instanced = 0;
    stats.shadowDrawCalls +=
        AppendOpaque(visible_, plan.items, plan.instances, stats.shadowTriangles, instanced);
    shadow.itemCount = static_cast<uint32_t>(plan.items.size()) - shadow.firstItem;
}

void FramePlanner::CollectFixedCasters(const Camera& cam, const Matrix4& viewProjection,
                                       const Vector3& centre) {
    fixedCasters_.clear();
    fixedInstances_.clear();
    fixedTriangles_ = 0;
    // Casters: what the camera could see by its mask and distances, wherever it
    // stands in the sun's box; unlit and transparent things throw no shadow. The
    // detail is the open view's, from the anchor: the cache serves every zoom.
    const Frustum frustum(viewProjection);
    int draws = 0;
    for (const StaticBatcher::Batch& b : batcher_.batches()) {
        if (!b.castShadows || !b.material || b.material->transparent || !b.material->lit) continue;
        if (!LayerVisible(cam, b.layer, b.bounds, centre, frustum)) continue;
        DrawItem item;
        item.mesh = DetailFor(b.mesh, DistanceToBounds(centre, b.bounds) * kShadowDetailBias);
        item.firstInstance = static_cast<uint32_t>(fixedInstances_.size());
        fixedInstances_.push_back(Matrix4(1.0f));
        ++draws;
        fixedTriangles_ += static_cast<int64_t>(item.mesh->triangleCount());
        fixedCasters_.push_back(std::move(item));
    }
    visible_.clear();
    for (const MeshRenderer* r : MeshRenderer::allRenderers()) {
        if (!r->fixedInPlace() || batcher_.IsBatched(*r) || !IsCaster(*r)) continue;
        const Bounds b = r->bounds();
        if (!LayerVisible(cam, r->gameObject().layer(), b, centre, frustum)) continue;
        const float far = DistanceToBounds(centre, b) * kShadowDetailBias;
        visible_.push_back({&DetailFor(r->mesh, far), r->drawnMaterial(), r, 0.0f, 0.0f});
    }
    int instanced = 0;
    draws += AppendOpaque(visible_, fixedCasters_, fixedInstances_, fixedTriangles_, instanced);
    // Depth needs no material, and a kept pointer could outlive the renderer's.
    for (DrawItem& item : fixedCasters_) item.material = nullptr;
    fixedDrawCalls_ = draws;
}

void FramePlanner::PlanCamera(const Camera& cam, FramePlan& plan, FrameStats& stats) {
    CameraView view;
    view.view = cam.worldToCameraMatrix();
    view.projection = cam.projectionMatrix();
    view.viewProjection = view.projection * view.view;
    view.position = cam.transform().position();
    view.forward = cam.transform().forward();
    view.fieldOfView = cam.fieldOfView;
    view.farClipPlane = cam.farClipPlane;
    view.pixelRect = cam.pixelRect();
    view.clearFlags = cam.clearFlags;
    view.background = cam.backgroundColor;
    ++stats.cameras;
    if (view.clearFlags == CameraClearFlags::Sky) {
        ++stats.drawCalls;  // the sky is one full-screen triangle
        ++stats.triangles;
    }

    const Frustum frustum(view.viewProjection);
    const float seen = DetailScale(cam);  // how near the view makes things look
    const float detail = seen * farDetail_;
    view.firstItem = static_cast<uint32_t>(plan.items.size());

    for (const StaticBatcher::Batch& b : batcher_.batches()) {
        if (!LayerVisible(cam, b.layer, b.bounds, view.position, frustum)) continue;
        DrawItem item;
        item.nearest = DistanceToBounds(view.position, b.bounds);
        item.mesh = DetailFor(b.mesh, item.nearest * detail);
        item.material = b.material.get();
        item.firstInstance = static_cast<uint32_t>(plan.instances.size());
        item.instanceCount = 1;
        plan.instances.push_back(Matrix4(1.0f));
        ++stats.staticBatches;
        ++stats.drawCalls;
        stats.triangles += static_cast<int64_t>(item.mesh->triangleCount());
        plan.items.push_back(std::move(item));
        stats.visibleRenderers += b.sourceCount;
    }

    visible_.clear();
    transparent_.clear();
    for (const MeshRenderer* r : MeshRenderer::allRenderers()) {
        if (r->destroyRequested() || !r->mesh || r->mesh->indices.empty()) continue;
        if (batcher_.IsBatched(*r)) continue;
        const Material* m = r->drawnMaterial();
        if (!m) continue;
        const Bounds b = r->bounds();
        if (!LayerVisible(cam, r->gameObject().layer(), b, view.position, frustum)) {
            ++stats.culledRenderers;
            continue;
        }
        const float nearest = DistanceToBounds(view.position, b);
        if (r->smallDetail && smallDetail_ > 0.0f && nearest * seen > smallDetail_) {
            ++stats.culledRenderers;
            continue;
        }
        const MeshPtr& drawn = DetailFor(r->mesh, nearest * detail);
        if (m->transparent)
            transparent_.push_back(
                {&drawn, m, r, glm::dot(b.center - view.position, view.forward), nearest});
        else
            visible_.push_back({&drawn, m, r, nearest, nearest});
    }
    stats.visibleRenderers += static_cast<int>(visible_.size() + transparent_.size());

    stats.drawCalls +=
        AppendOpaque(visible_, plan.items, plan.instances, stats.triangles, stats.instancedDraws);
    view.itemCount = static_cast<uint32_t>(plan.items.size()) - view.firstItem;

    // Transparent: far to near, one draw each, so blending composes correctly.
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Candidate& a, const Candidate& b) { return a.distance > b.distance; });
    view.firstTransparent = static_cast<uint32_t>(plan.items.size());
    for (const Candidate& c : transparent_) {
        DrawItem item;
        item.mesh = *c.mesh;
        item.material = c.material;
        item.nearest = c.nearest;
        item.firstInstance = static_cast<uint32_t>(plan.instances.size());
        plan.instances.push_back(c.renderer->transform().localToWorldMatrix());
        ++stats.drawCalls;
        stats.triangles += static_cast<int64_t>(item.mesh->triangleCount());
        plan.items.push_back(std::move(item));
    }
    view.transparentCount = static_cast<uint32_t>(plan.items.size()) - view.firstTransparent;

    PlanLights(view, plan);
    PlanLines(cam, view, plan);
    if (view.lineVertexCount > 0) {
        ++stats.drawCalls;
        stats.triangles += view.lineVertexCount / 3;
    }
    plan.cameras.push_back(view);
}

void FramePlanner::PlanLights(CameraView& view, FramePlan& plan) {
    const auto& lights = Light::allLights();
    lightPicks_.clear();
    for (size_t i = 0; i < lights.size(); ++i) {
        const Light* l = lights[i];
        if (l->type == LightType::Directional || l->destroyRequested() || l->intensity <= 0.0f)
            continue;
        const float d = glm::length(l->transform().position() - view.position) - l->range;
        lightPicks_.push_back({d, i});
    }
    std::sort(lightPicks_.begin(), lightPicks_.end(),
              [](const LightPick& a, const LightPick& b) { return a.score < b.score; });
    view.firstLight = static_cast<uint32_t>(plan.lights.size());
    const size_t n = std::min<size_t>(lightPicks_.size(), kMaxLocalLights);
    for (size_t k = 0; k < n; ++k) {
        const Light* l = lights[lightPicks_[k].index];
        PlannedLight p;
        p.type = l->type;
        p.position = l->transform().position();
        p.direction = l->transform().forward();
        p.color = l->color * l->intensity;
        p.range = std::max(l->range, 0.001f);
        p.cosHalfAngle =
            l->type == LightType::Spot
                ? std::cos(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * math::kDeg2Rad)
                : -1.0f;
        plan.lights.push_back(p);
    }
    view.lightCount = static_cast<uint32_t>(n);
}

void FramePlanner::PlanLines(const Camera& cam, CameraView& view, FramePlan& plan) {
    view.firstLineVertex = static_cast<uint32_t>(plan.lineVertices.size());
    for (const LineRenderer* line : LineRenderer::allLines()) {
        if (line->destroyRequested()) continue;
        if ((cam.cullingMask & (1u << static_cast<unsigned>(line->gameObject().layer()))) == 0)
            continue;
        const Vector3 a = line->WorldPoint(0), b = line->WorldPoint(1);
        const Vector3 along = b - a;
        if (glm::dot(along, along) < 1e-12f) continue;
        // A ribbon facing the camera: widen perpendicular to the line and the view ray.
        const Vector3 mid = (a + b) * 0.5f;
        Vector3 side = glm::cross(along, mid - view.position);
        const float len = glm::length(side);
        side = len > 1e-9f ? side / len : Vector3(1, 0, 0);
        side *= std::max(line->width, 0.0f) * 0.5f;
        const uint32_t rgba = line->color.ToRGBA8();
        const Vector3 q[4] = {a - side, a + side, b + side, b - side};
        for (int idx : {0, 1, 2, 0, 2, 3}) plan.lineVertices.push_back({q[idx], rgba});
    }
    view.lineVertexCount = static_cast<uint32_t>(plan.lineVertices.size()) - view.firstLineVertex;
}

}  // namespace engine
