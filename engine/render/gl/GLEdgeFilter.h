// GLEdgeFilter: draws the finished scene's picture into the window through the
// edge-smoothing filter (GLShaderSources::kEdgeFilter), stretching it to the
// window's size on the way. Its program is built on first use.
#pragma once

#include <cstdint>

namespace engine {

class GLEdgeFilter {
public:
    GLEdgeFilter() = default;
    ~GLEdgeFilter();
    GLEdgeFilter(const GLEdgeFilter&) = delete;
    GLEdgeFilter& operator=(const GLEdgeFilter&) = delete;

    // Draws `texture` (width x height) over the whole window, which it binds. False
    // (nothing drawn) when the program could not be built; said once in the log.
    bool Draw(uint32_t texture, int width, int height, int windowWidth, int windowHeight);

private:
    uint32_t program_ = 0, vao_ = 0;
    int scene_ = -1, texel_ = -1;
    bool failed_ = false;
};

}  // namespace engine
