// GLEdgeFilter: draws the finished scene's picture through the edge-smoothing
// filter (GLShaderSources::kEdgeFilter) into a framebuffer (the window's, or one of
// the picture's own size), stretching it on the way. Its program is built on first
// use.
#pragma once

#include <cstdint>

namespace engine {

class GLEdgeFilter {
public:
    GLEdgeFilter() = default;
    ~GLEdgeFilter();
    GLEdgeFilter(const GLEdgeFilter&) = delete;
    GLEdgeFilter& operator=(const GLEdgeFilter&) = delete;

    // Draws `texture` (width x height) over the whole of framebuffer `into` (0: the
    // window), `intoWidth` x `intoHeight`, which it binds. False (nothing drawn) when
    // the program could not be built; said once in the log.
    bool Draw(uint32_t texture, int width, int height, uint32_t into, int intoWidth,
              int intoHeight);

private:
    uint32_t program_ = 0, vao_ = 0;
    int scene_ = -1, texel_ = -1;
    bool failed_ = false;
};

}  // namespace engine
