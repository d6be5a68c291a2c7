// Texture: RGBA8 pixels on the CPU (rows bottom-up, as OpenGL reads them), shared
// through shared_ptr. The renderer uploads it on first use and after MarkModified().
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Result.h"

namespace engine {

class Texture {
public:
    enum class Filter { Nearest, Linear };
    enum class Wrap { Repeat, Clamp };

    Texture() = default;
    // `pixels` holds width * height * 4 bytes, rows from the bottom up; a short
    // buffer is padded with transparent black (and logged) rather than overread.
    Texture(int width, int height, std::vector<uint8_t> pixels);

    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<uint8_t> pixels);
    // One colour, for placeholders and plain UI panels.
    static std::shared_ptr<Texture> Solid(int width, int height, const Color& color);
    // PNG (or any format stb_image reads); the error names the file and the reason.
    static Result<std::shared_ptr<Texture>> Load(const std::filesystem::path& path);
    // The same from bytes in memory; `source` names them in the error.
    static Result<std::shared_ptr<Texture>> Decode(const uint8_t* data, size_t size,
                                                   const std::string& source);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    std::vector<uint8_t>& mutablePixels() { return pixels_; }
    // x from the left, y from the bottom; out-of-range reads give transparent black.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);

    Filter filter = Filter::Linear;
    Wrap wrap = Wrap::Repeat;
    std::string name;

    void MarkModified() { ++version_; }
    uint64_t version() const { return version_; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
