/*
 * Bind picks the framebuffer the scene is drawn into, and its result tells the caller whether
 * Resolve must follow. Release resets the ids and the size together, so an fbo_ of 0 means no
 * target exists. A refusal sets failed_, which nothing here clears, so later calls go straight to
 * framebuffer 0.
 */
#include "engine/render/gl/GLSceneTarget.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/util/Log.h"

namespace engine {

bool GLSceneTarget::Bind(int width, int height) {
    if (wanted_ <= 1 || failed_) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    if (fbo_ == 0 || width_ != width || height_ != height) {
        Release();
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        // With 4 wanted, a limit of 8 gives 4 and a limit of 2 gives 2; a limit of 1 gives up
        // below.
        samples_ = std::min(wanted_, static_cast<int>(most));
        if (samples_ <= 1) {
            Log::Warn("renderer: the driver offers no multisampling; edges stay hard");
            failed_ = true;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &color_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        // Depth needs the same sample count as colour, or the framebuffer is incomplete.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width,
                                         height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Warn("renderer: a {}-sample target is not supported here; drawing without "
                      "anti-aliasing (set window.msaa to false to skip the attempt)",
                      samples_);
            Release();
            failed_ = true;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
        // Recorded only once the target is complete; a later call at this size then skips the
        // rebuild.
        width_ = width;
        height_ = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return true;
}

void GLSceneTarget::Resolve() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // A multisampled source needs equal rectangles, so this cannot scale. Depth stays behind:
    // later drawing cannot test against the scene's.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GLSceneTarget::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteRenderbuffers(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    // Zeroed ids make a repeated call harmless, such as the destructor's after a failed Bind.
    fbo_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

}  // namespace engine
