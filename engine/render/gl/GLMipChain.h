// GLMipChain: uploads an 8-bit image and its mip levels, each level made on the
// CPU. A software driver compiles a program for its first glGenerateMipmap of a
// format (~65 ms for the ground texture, ~100 ms for the sky's one-channel
// cloud pattern at start-up); halving here costs well under a millisecond.
#pragma once

#include <cstdint>

namespace engine {

class GLMipChain {
public:
    // Uploads `pixels` (width x height texels of `channels` bytes, rows packed)
    // to the bound GL_TEXTURE_2D as level 0 with `internalFormat` / `format`, then
    // every smaller level down to 1 x 1, each texel the mean of the 2 x 2 (on an
    // odd edge, fewer) texels it covers.
    static void Upload(int internalFormat, unsigned format, int channels, const uint8_t* pixels,
                       int width, int height);
};

}  // namespace engine
