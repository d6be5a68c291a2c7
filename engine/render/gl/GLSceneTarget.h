// GLSceneTarget: the multisampled framebuffer the scene is drawn into and then
// resolved to the window, for smooth edges. Made at the surface's size on first
// use and again when the size changes; a driver that refuses it leaves the scene
// drawn straight into the window, with one warning.
#pragma once

#include <cstdint>

namespace engine {

class GLSceneTarget {
public:
    // Samples per pixel wanted; 0 or 1 never makes a target.
    explicit GLSceneTarget(int samples) : wanted_(samples) {}
    ~GLSceneTarget() { Release(); }
    GLSceneTarget(const GLSceneTarget&) = delete;
    GLSceneTarget& operator=(const GLSceneTarget&) = delete;

    // Binds the target at that size; false binds the window's framebuffer instead.
    bool Bind(int width, int height);
    // Averages the samples into the window's framebuffer and binds it.
    void Resolve();
    void Release();

private:
    int wanted_ = 0;
    uint32_t fbo_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
    bool failed_ = false;
};

}  // namespace engine
