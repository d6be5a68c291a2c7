/*
 * Takes the scene from drawing to the window through up to three optional off-screen steps:
 * multisampled buffers, a single-sample picture and a filtered copy. Bind settles once per frame
 * which steps are used, makes or reuses their buffers and leaves the first one bound; Finish then
 * walks the same steps in order, so it relies on the flags and sizes the last Bind stored. Each
 * buffer set remembers the size it was made for and the bytes it reported, so unchanged frames
 * allocate nothing and the ledger gets back exactly what was added. A step that fails is dropped
 * and the remaining ones still carry the picture.
 */
#include "engine/render/gl/GLSceneTarget.h"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/render/gl/GLEdgeFilter.h"
#include "engine/util/Log.h"

namespace engine {

bool GLSceneTarget::MakeMultisampled(int width, int height, int samples) {
    // The sizes are stored only once the framebuffer has proved complete, so a half-made set does
    // not pass for a finished one here.
    if (msFbo_ && msWidth_ == width && msHeight_ == height && samples_ == samples) return true;
    ReleaseMultisampled();
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    // Asking for more than GL_MAX_SAMPLES is a GL error, so the request is capped: 8 asked where
    // the driver allows 4 gives n = 4.
    const int n = std::min(samples, static_cast<int>(most));
    if (n <= 1) {
        Log::Warn("renderer: the driver offers no multisampling; edges stay hard");
        msFailed_ = true;
        return false;
    }
    glGenFramebuffers(1, &msFbo_);
    glGenRenderbuffers(1, &msColor_);
    glGenRenderbuffers(1, &msDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
    // Colour and depth need the same sample count and size, or the framebuffer is incomplete.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warn("renderer: a {}-sample target is not supported here; drawing without "
                  "multisampling (a lower graphics quality skips the attempt)",
                  n);
        msFailed_ = true;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    msWidth_ = width;
    msHeight_ = height;
    // The requested count is kept rather than n, because the check at the top compares requests:
    // with 8 capped to 4, storing 4 would rebuild the buffers every frame.
    samples_ = samples;
    // Four bytes a sample of colour and four of depth (24 bits padded).
    msBytes_ = GpuMemoryLedger::TextureBytes(width, height, 8 * n);
    ledger_.Add(GpuMemoryLedger::Kind::RenderTargets, msBytes_);
    return true;
}

bool GLSceneTarget::MakePicture(int width, int height) {
    if (fbo_ && width_ == width && height_ == height) return true;
    ReleasePicture();
    glGenFramebuffers(1, &fbo_);
    glGenTextures(1, &texture_);
    // The picture has its own depth buffer because without multisampling the scene is drawn
    // straight into it.
    glGenRenderbuffers(1, &depth_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Linear: the picture is stretched over the window and the filter reads between pixels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The edge filter reads neighbours past the border; with GL's default repeat, those reads
    // would bring in the opposite side of the picture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Log::Warn("renderer: no picture target here; the scene is drawn at the window's size "
                  "without the edge filter");
        pictureFailed_ = true;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return false;
    }
    width_ = width;
    height_ = height;
    // Four bytes a pixel of colour and four of padded depth, one sample each.
    pictureBytes_ = GpuMemoryLedger::TextureBytes(width, height, 8);
    ledger_.Add(GpuMemoryLedger::Kind::RenderTargets, pictureBytes_);
    return true;
}

// Colour only: the filter's full-screen triangle needs no depth test, hence four bytes a pixel in
// the ledger.
bool GLSceneTarget::MakeFiltered(int width, int height) {
    if (filteredFbo_ && filteredWidth_ == width && filteredHeight_ == height) return true;
    ReleaseFiltered();
    glGenFramebuffers(1, &filteredFbo_);
    glGenTextures(1, &filteredTexture_);
    glBindTexture(GL_TEXTURE_2D, filteredTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, filteredFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, filteredTexture_,
                           0);
    // The status has to be read while this framebuffer is still bound, so it is saved before
    // unbinding.
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        // The filter then draws straight into the window, as at full scale.
        ReleaseFiltered();
        return false;
    }
    filteredWidth_ = width;
    filteredHeight_ = height;
    filteredBytes_ = GpuMemoryLedger::TextureBytes(width, height, 4);
    ledger_.Add(GpuMemoryLedger::Kind::RenderTargets, filteredBytes_);
    return true;
}

bool GLSceneTarget::Bind(const Way& way) {
    way_ = way;
    const bool scaled = way.sceneWidth != way.windowWidth || way.sceneHeight != way.windowHeight;
    // Nothing clears the failure flags, not even Release, so a refused way is not attempted again
    // by this object at any size.
    multisampled_ = way.samples > 1 && !msFailed_;
    pictured_ = (scaled || way.filter) && !pictureFailed_;
    if (multisampled_ && !MakeMultisampled(way.sceneWidth, way.sceneHeight, way.samples))
        multisampled_ = false;
    if (pictured_ && !MakePicture(way.sceneWidth, way.sceneHeight)) pictured_ = false;
    // A way given up gives its buffers back (4 x samples are ~30 MB at 1280 x 720).
    filtered_ = pictured_ && way.filter && scaled && MakeFiltered(way.sceneWidth, way.sceneHeight);
    // This also deletes what a failed attempt left behind; its byte count is still zero then, so
    // the ledger does not change.
    if (!multisampled_) ReleaseMultisampled();
    if (!pictured_) ReleasePicture();
    if (!filtered_) ReleaseFiltered();
    // Without the picture the scene can only be drawn at the window's own size.
    if (!pictured_) way_.sceneWidth = way.windowWidth, way_.sceneHeight = way.windowHeight;
    // A multisampled resolve cannot stretch. With a 960 x 540 scene in a 1280 x 720 window and no
    // picture to stretch from, the samples are remade at 1280 x 720 so they can resolve directly
    // into the window.
    if (multisampled_ && !pictured_ && scaled)
        multisampled_ = MakeMultisampled(way.windowWidth, way.windowHeight, way.samples);
    const uint32_t target = multisampled_ ? msFbo_ : pictured_ ? fbo_ : 0;
    // Needed even when the buffers were reused or just made: the Make methods leave differing
    // framebuffers bound, or touch no binding at all.
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    return target != 0;
}

void GLSceneTarget::Finish(GLEdgeFilter& filter) {
    const int sw = way_.sceneWidth, sh = way_.sceneHeight;
    if (multisampled_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, pictured_ ? fbo_ : 0);
        // GL requires equal source and target rectangles when resolving samples, so any stretching
        // waits for the steps below. Depth is not copied, as nothing later reads it.
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    if (pictured_) {
        // If the filter fails here, the next branch tries it straight into the window, and if that
        // fails too the picture is stretched unfiltered.
        if (filtered_ && filter.Draw(texture_, sw, sh, filteredFbo_, sw, sh)) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, filteredFbo_);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, sw, sh, 0, 0, way_.windowWidth, way_.windowHeight,
                              GL_COLOR_BUFFER_BIT, GL_LINEAR);
        } else if (way_.filter &&
                   filter.Draw(texture_, sw, sh, 0, way_.windowWidth, way_.windowHeight)) {
            // Drawn into the window by the filter.
        } else {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, sw, sh, 0, 0, way_.windowWidth, way_.windowHeight,
                              GL_COLOR_BUFFER_BIT, GL_LINEAR);
        }
    }
    // Binding GL_FRAMEBUFFER resets both the read and the draw side, which the blits above set
    // separately.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GLSceneTarget::ReleaseMultisampled() {
    if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
    if (msColor_) glDeleteRenderbuffers(1, &msColor_);
    if (msDepth_) glDeleteRenderbuffers(1, &msDepth_);
    msFbo_ = msColor_ = msDepth_ = 0;
    // Takes back what was added and then zeroes the count, so releasing twice subtracts nothing
    // the second time.
    ledger_.Add(GpuMemoryLedger::Kind::RenderTargets, -msBytes_);
    msBytes_ = 0;
    msWidth_ = msHeight_ = samples_ = 0;
}

void GLSceneTarget::ReleasePicture() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (texture_) glDeleteTextures(1, &texture_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    fbo_ = texture_ = depth_ = 0;
    ledger_.Add(GpuMemoryLedger::Kind::RenderTargets, -pictureBytes_);
    pictureBytes_ = 0;
    width_ = height_ = 0;
}

void GLSceneTarget::ReleaseFiltered() {
    if (filteredFbo_) glDeleteFramebuffers(1, &filteredFbo_);
    if (filteredTexture_) glDeleteTextures(1, &filteredTexture_);
    filteredFbo_ = filteredTexture_ = 0;
    filteredWidth_ = filteredHeight_ = 0;
    ledger_.Add(GpuMemoryLedger::Kind::RenderTargets, -filteredBytes_);
    filteredBytes_ = 0;
}

// The destructor ends here too, so the GL context must still be current if any buffers exist; with
// none made, no GL call is issued.
void GLSceneTarget::Release() {
    ReleaseMultisampled();
    ReleasePicture();
    ReleaseFiltered();
}

}  // namespace engine
