#include "engine/render/gl/GLShadowMap.h"

#include <epoxy/gl.h>

#include "engine/render/gl/GLMeshCache.h"
#include "engine/render/gl/GLProgram.h"
#include "engine/util/Log.h"

namespace engine {

GLShadowMap::~GLShadowMap() {
    if (program_) glDeleteProgram(program_);
    if (texture_) glDeleteTextures(1, &texture_);
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
}

Result<void> GLShadowMap::Init() {
    auto program = GLProgram::Build(GLShaderSources::kShadow);
    if (!program) return Error(program.error());
    program_ = *program;
    viewProj_ = glGetUniformLocation(program_, "uViewProj");
    glGenTextures(1, &texture_);
    glGenFramebuffers(1, &fbo_);
    return {};
}

bool GLShadowMap::Resize(int size) {
    size_ = size;
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size_, size_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    // Linear filtering of a comparing sampler blends four comparisons: the
    // cheapest soft edge there is.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    Log::Error("renderer: the driver refuses a {} x {} shadow map; drawing without "
               "shadows (set render.shadowMapSize lower, or render.shadows to false)",
               size_, size_);
    refused_ = size_;
    size_ = 0;
    return false;
}

void GLShadowMap::Draw(const FramePlan& plan, GLMeshCache& meshes) {
    ready_ = false;
    const ShadowView& shadow = plan.shadow;
    if (!program_ || !shadow.enabled || shadow.mapSize <= 0) return;
    if (shadow.mapSize == refused_) return;
    if (size_ != shadow.mapSize && !Resize(shadow.mapSize)) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, size_, size_);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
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
    for (uint32_t k = shadow.firstItem; k < shadow.firstItem + shadow.itemCount; ++k)
        meshes.Draw(plan.items[k]);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ready_ = true;
}

}  // namespace engine
