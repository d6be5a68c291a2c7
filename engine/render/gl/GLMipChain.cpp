/*
 * Upload() sends level 0 as given, then has Halve() average each level from the one before until
 * both sides are 1. Two buffers take turns as source and target, so a level is not overwritten
 * while it is read. The unpack alignment stays at 1 afterwards.
 */
#include "engine/render/gl/GLMipChain.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {
namespace {

void Halve(const uint8_t* src, int w, int h, int channels, std::vector<uint8_t>& dst, int& dw,
           int& dh) {
    dw = std::max(w / 2, 1);
    dh = std::max(h / 2, 1);
    dst.resize(static_cast<size_t>(dw) * static_cast<size_t>(dh) * static_cast<size_t>(channels));
    auto at = [&](int x, int y, int c) {
        return static_cast<unsigned>(
            src[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) *
                    static_cast<size_t>(channels) +
                static_cast<size_t>(c)]);
    };
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            // The clamps matter when a side is 1: both indices are then 0 and the texel counts
            // twice, which keeps the mean right. A width of 5 gives 2 texels, made from columns 0
            // to 3.
            const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
            const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
            for (int c = 0; c < channels; ++c) {
                const unsigned sum = at(x0, y0, c) + at(x1, y0, c) + at(x0, y1, c) + at(x1, y1, c);
                // Adding 2 rounds to the nearest: 1, 2, 2 and 2 sum to 7 and give 2, not 1.
                dst[(static_cast<size_t>(y) * static_cast<size_t>(dw) + static_cast<size_t>(x)) *
                        static_cast<size_t>(channels) +
                    static_cast<size_t>(c)] = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
}

}  // namespace

void GLMipChain::Upload(int internalFormat, unsigned format, int channels, const uint8_t* pixels,
                        int width, int height) {
    // By default GL expects rows to start on 4-byte boundaries, and a one-channel level 2 texels
    // wide has rows of 2 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE,
                 pixels);
    // Each level is halved from the one before; the first from the caller's pixels.
    const uint8_t* source = pixels;
    std::vector<uint8_t> level, next;
    int w = width, h = height;
    // The shorter side waits at 1 for the longer: 8 x 2 becomes 4 x 1, 2 x 1 and 1 x 1. Mipmap
    // filters need the chain complete.
    for (GLint mip = 1; w > 1 || h > 1; ++mip) {
        int nw = 0, nh = 0;
        Halve(source, w, h, channels, next, nw, nh);
        glTexImage2D(GL_TEXTURE_2D, mip, internalFormat, nw, nh, 0, format, GL_UNSIGNED_BYTE,
                     next.data());
        level.swap(next);
        source = level.data();
        w = nw;
        h = nh;
    }
}

}  // namespace engine
