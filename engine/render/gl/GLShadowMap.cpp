#include "engine/render/gl/GLShadowMap.h"

#include <epoxy/gl.h>

#include "engine/render/gl/GLMeshCache.h"
#include "engine/render/gl/GLProgram.h"
#include "engine/util/Log.h"

namespace engine {

GLShadowMap::~GLShadowMap() {
    if (program_) glDeleteProgram(program_);
    for (Target* t : {&cache_, &working_}) {
        if (t->texture) glDeleteTextures(1, &t->texture);
        if (t->fbo) glDeleteFramebuffers(1, &t->fbo);
    }
}

Result<void> GLShadowMap::Init() {
    auto program = GLProgram::Build(GLShaderSources::kShadow);
    if (!program) return Error(program.error());
    program_ = *program;
    viewProj_ = glGetUniformLocation(program_, "uViewProj");
    for (Target* t : {&cache_, &working_}) {
        glGenTextures(1, &t->texture);
        glGenFramebuffers(1, &t->fbo);
    }
    return {};
}

bool GLShadowMap::Allocate(Target& target, int size) {
    target.size = size;
    glBindTexture(GL_TEXTURE_2D, target.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT,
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
    target.size = 0;
    return false;
}

void GLShadowMap::DrawRange(const FramePlan& plan, GLMeshCache& meshes, uint32_t first,
                            uint32_t count) {
    for (uint32_t k = first; k < first + count; ++k) meshes.Draw(plan.items[k]);
}

void GLShadowMap::Draw(const FramePlan& plan, GLMeshCache& meshes) {
    ready_ = false;
    const ShadowView& shadow = plan.shadow;
    if (!program_ || !shadow.enabled || shadow.mapSize <= 0) return;
    if (shadow.mapSize == refused_) return;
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
    }
    current_ = cache_.texture;
    // Nothing moving in the sun's box: the cache is this frame's map as it is.
    if (shadow.itemCount > 0 && (working_.size == size || Allocate(working_, size))) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, cache_.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, working_.fbo);
        glBlitFramebuffer(0, 0, size, size, 0, 0, size, size, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, working_.fbo);
        DrawRange(plan, meshes, shadow.firstItem, shadow.itemCount);
        current_ = working_.texture;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ready_ = true;
}

}  // namespace engine
