#include "engine/render/gl/GLShadowMap.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/render/gl/GLMeshCache.h"
#include "engine/render/gl/GLProgram.h"
#include "engine/util/Log.h"

namespace engine {

namespace {
// 16-bit depth texels.
int64_t MapBytes(int size) {
    return GpuMemoryLedger::TextureBytes(size, size, 2);
}
}  // namespace

GLShadowMap::~GLShadowMap() {
    if (program_) glDeleteProgram(program_);
    Release(cache_);
    Release(working_);
}

Result<void> GLShadowMap::Init() {
    auto program = GLProgram::Build(GLShaderSources::kShadow);
    if (!program) return Error(program.error());
    program_ = *program;
    viewProj_ = glGetUniformLocation(program_, "uViewProj");
    return {};
}

void GLShadowMap::Release(Target& target) {
    // The mesh pass binds the current map even when it is not read: never a deleted name.
    if (current_ == target.texture) current_ = 0;
    if (target.texture) glDeleteTextures(1, &target.texture);
    if (target.fbo) glDeleteFramebuffers(1, &target.fbo);
    ledger_.Add(GpuMemoryLedger::Kind::RenderTargets, -MapBytes(target.size));
    target = {};
    if (&target == &working_) workingValid_ = false;
    if (&target == &cache_) cachedVersion_ = 0;
}

bool GLShadowMap::Allocate(Target& target, int size) {
    if (!target.texture) glGenTextures(1, &target.texture);
    if (!target.fbo) glGenFramebuffers(1, &target.fbo);
    ledger_.Add(GpuMemoryLedger::Kind::RenderTargets, MapBytes(size) - MapBytes(target.size));
    target.size = size;
    if (&target == &working_) workingValid_ = false;
    glBindTexture(GL_TEXTURE_2D, target.texture);
    // 16 bits: over the box's depth (a few hundred metres) a step is under a
    // centimetre, finer than the polygon offset, and the cache and the working map
    // together hold what one 24-bit map did.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Linear filtering of a comparing sampler blends four comparisons: the
    // cheapest soft edge there is.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, target.texture, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    Log::Error("renderer: the driver refuses a {} x {} shadow map; drawing without "
               "shadows (set render.shadowMapSize lower, or render.shadows to false)",
               size, size);
    refused_ = size;
    Release(target);
    return false;
}

void GLShadowMap::DrawRange(const FramePlan& plan, GLMeshCache& meshes, uint32_t first,
                            uint32_t count) {
    for (uint32_t k = first; k < first + count; ++k) meshes.Draw(plan.items[k]);
}

void GLShadowMap::RestoreWorking(int size) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, cache_.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, working_.fbo);
    if (!workingValid_) {
        dirty_.clear();
        dirty_.push_back({0, 0, size, size});
        workingValid_ = true;
    }
    // A copy of the whole map costs the software renderer a few milliseconds; an
    // animal's patch of it next to nothing.
    for (const TexelRect& r : dirty_)
        glBlitFramebuffer(r.x0, r.y0, r.x1, r.y1, r.x0, r.y0, r.x1, r.y1, GL_DEPTH_BUFFER_BIT,
                          GL_NEAREST);
    dirty_.clear();
}

void GLShadowMap::MarkMoving(const FramePlan& plan, int size) {
    const ShadowView& shadow = plan.shadow;
    // Past this many patches one box around them all is cheaper to keep.
    constexpr size_t kMostPatches = 32;
    const float half = static_cast<float>(size) * 0.5f;
    for (uint32_t k = shadow.firstItem; k < shadow.firstItem + shadow.itemCount; ++k) {
        const DrawItem& item = plan.items[k];
        for (uint32_t i = 0; i < item.instanceCount; ++i) {
            const Bounds b =
                item.mesh->bounds().Transformed(plan.instances[item.firstInstance + i]);
            Vector2 lo(1e9f), hi(-1e9f);
            for (int c = 0; c < 8; ++c) {
                const Vector3 corner =
                    b.center + b.extents * Vector3(c & 1 ? 1.0f : -1.0f, c & 2 ? 1.0f : -1.0f,
                                                   c & 4 ? 1.0f : -1.0f);
                const Vector4 p = shadow.viewProjection * Vector4(corner, 1.0f);
                lo = glm::min(lo, Vector2(p));
                hi = glm::max(hi, Vector2(p));
            }
            // Two texels of margin: the polygon offset and the rasteriser's rounding.
            const int x0 =
                std::clamp(static_cast<int>(std::floor((lo.x + 1.0f) * half)) - 2, 0, size);
            const int y0 =
                std::clamp(static_cast<int>(std::floor((lo.y + 1.0f) * half)) - 2, 0, size);
            const int x1 =
                std::clamp(static_cast<int>(std::ceil((hi.x + 1.0f) * half)) + 2, 0, size);
            const int y1 =
                std::clamp(static_cast<int>(std::ceil((hi.y + 1.0f) * half)) + 2, 0, size);
            if (x1 > x0 && y1 > y0) dirty_.push_back({x0, y0, x1, y1});
        }
    }
    if (dirty_.size() <= kMostPatches) return;
    TexelRect all = dirty_.front();
    for (const TexelRect& r : dirty_)
        all = {std::min(all.x0, r.x0), std::min(all.y0, r.y0), std::max(all.x1, r.x1),
               std::max(all.y1, r.y1)};
    dirty_.assign(1, all);
}

void GLShadowMap::Draw(const FramePlan& plan, GLMeshCache& meshes) {
    ready_ = false;
    const ShadowView& shadow = plan.shadow;
    if (!program_) return;
    if (!shadow.enabled || shadow.mapSize <= 0 || shadow.mapSize == refused_) {
        // A 2048 map and its working copy are 16 MB the driver can have back.
        Release(cache_);
        Release(working_);
        return;
    }
    const int size = shadow.mapSize;
    if (cache_.size != size) {
        cachedVersion_ = 0;
        if (!Allocate(cache_, size)) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return;
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, size, size);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Both faces: the ground and the crowns are single sheets, and a cull would
    // let the sun through them.
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(program_);
    glUniformMatrix4fv(viewProj_, 1, GL_FALSE, &shadow.viewProjection[0][0]);

    if (cachedVersion_ != shadow.staticVersion || shadow.staticVersion == 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, cache_.fbo);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawRange(plan, meshes, shadow.firstStaticItem, shadow.staticItemCount);
        cachedVersion_ = shadow.staticVersion;
        workingValid_ = false;
    }
    current_ = cache_.texture;
    // Nothing moving in the sun's box: the cache is this frame's map as it is.
    if (shadow.itemCount > 0 && (working_.size == size || Allocate(working_, size))) {
        RestoreWorking(size);
        MarkMoving(plan, size);
        glBindFramebuffer(GL_FRAMEBUFFER, working_.fbo);
        DrawRange(plan, meshes, shadow.firstItem, shadow.itemCount);
        current_ = working_.texture;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ready_ = true;
}

}  // namespace engine
