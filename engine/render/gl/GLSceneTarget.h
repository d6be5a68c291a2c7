// GLSceneTarget: where the 3-D scene is drawn before it reaches the window. With
// multisampling, a multisampled framebuffer resolved at the end; at a resolution
// scale below 1, or for the edge filter, a framebuffer with a texture that is then
// stretched over the window. The edge filter reads that texture: into the window
// when the scene has the window's size, else into a second texture of the scene's
// size that is then stretched (filtered per scene pixel, not per window pixel:
// the governor's smaller scene makes the filter cheaper too). With none of
// these the scene is drawn straight into the window. Buffers are made on first use
// and again when a size or the way changes; a driver that refuses one falls back to
// the next simpler way, with one warning.
#pragma once

#include <cstdint>

#include "engine/render/GpuMemoryLedger.h"

namespace engine {

class GLEdgeFilter;

class GLSceneTarget {
public:
    struct Way {
        int sceneWidth = 0, sceneHeight = 0;  // the scene's pixels
        int windowWidth = 0, windowHeight = 0;
        int samples = 0;      // 0 or 1: none
        bool filter = false;  // through the edge filter into the window
    };

    explicit GLSceneTarget(GpuMemoryLedger& ledger) : ledger_(ledger) {}
    ~GLSceneTarget() { Release(); }
    GLSceneTarget(const GLSceneTarget&) = delete;
    GLSceneTarget& operator=(const GLSceneTarget&) = delete;

    // Binds the framebuffer the scene is drawn into; false when that is the window's.
    bool Bind(const Way& way);
    // Brings the bound scene into the window (resolving, stretching, filtering) and
    // binds the window's framebuffer.
    void Finish(GLEdgeFilter& filter);
    void Release();

    // What the frame bound last actually does, after any fallback: the scene's size
    // (the window's when it could not be smaller) and its samples.
    int sceneWidth() const { return way_.sceneWidth; }
    int sceneHeight() const { return way_.sceneHeight; }
    int samples() const { return multisampled_ ? samples_ : 0; }

private:
    bool MakeMultisampled(int width, int height, int samples);
    bool MakePicture(int width, int height);
    bool MakeFiltered(int width, int height);
    void ReleaseMultisampled();
    void ReleasePicture();
    void ReleaseFiltered();

    GpuMemoryLedger& ledger_;
    int64_t msBytes_ = 0, pictureBytes_ = 0, filteredBytes_ = 0;  // what each way's buffers hold
    Way way_;
    // Which buffers this frame goes through.
    bool multisampled_ = false, pictured_ = false, filtered_ = false;
    uint32_t msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
    int msWidth_ = 0, msHeight_ = 0, samples_ = 0;
    uint32_t fbo_ = 0, texture_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    uint32_t filteredFbo_ = 0, filteredTexture_ = 0;
    int filteredWidth_ = 0, filteredHeight_ = 0;
    bool msFailed_ = false, pictureFailed_ = false;
};

}  // namespace engine
