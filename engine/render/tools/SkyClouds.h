// SkyClouds: the tiling cloud pattern the sky reads from a texture: four octaves of
// value noise, summed once at start-up instead of for every sky pixel of every frame.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class SkyClouds {
public:
    // Texels a side of the square pattern.
    static constexpr int kSize = 256;
    // Noise cells of the broadest octave across the pattern; the sky scales its
    // cloud-layer coordinates by 1 / kCells to read it.
    static constexpr int kCells = 16;

    // kSize * kSize bytes, row by row: the summed octaves (0 to about 0.94) times
    // 255. Every octave wraps at the pattern's edge, so it repeats without a seam.
    static std::vector<uint8_t> Pattern();
};

}  // namespace engine
